#include "platform/foundation/DateFormatter.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/foundation/AsciiText.h"

namespace platform {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// About 31,700 years either side of 1970: inside what the calendar types can name.
constexpr double kLimitSeconds = 1e12;

struct Token {
  char letter = 0;  // 0 for literal text
  int count = 0;
  std::string literal;
};

bool isPatternLetter(char c) {
  return std::string_view("yMLdEHkhKamsSZ").find(c) != std::string_view::npos;
}

std::vector<Token> tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  const auto appendLiteral = [&tokens](char c) {
    if (tokens.empty() || tokens.back().letter != 0) {
      tokens.push_back(Token{});
    }
    tokens.back().literal.push_back(c);
  };
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        appendLiteral('\'');
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
      continue;
    }
    if (quoted || !isPatternLetter(c)) {
      appendLiteral(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < pattern.size() && pattern[end] == c) {
      ++end;
    }
    tokens.push_back(Token{c, static_cast<int>(end - i), {}});
    i = end;
  }
  return tokens;
}

bool isNumeric(const Token& token) {
  switch (token.letter) {
    case 'y':
    case 'd':
    case 'H':
    case 'k':
    case 'h':
    case 'K':
    case 'm':
    case 's':
    case 'S':
      return true;
    case 'M':
    case 'L':
      return token.count <= 2;
    default:
      return false;
  }
}

// The calendar fields of a moment as seen in one zone.
struct Fields {
  long long year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;  // 0 is Sunday; 1 January 1970 was a Thursday
  int offset = 0;
};

std::optional<Fields> breakDown(Date date, const TimeZone& zone) {
  const double seconds = date.timeIntervalSince1970();
  if (!std::isfinite(seconds) || std::fabs(seconds) > kLimitSeconds) {
    return std::nullopt;
  }
  Fields f;
  f.offset = zone.secondsFromGMT(date);
  // Whole milliseconds, rounded down, so that a fraction never rounds up into the next second.
  const auto ms = static_cast<long long>(std::floor(seconds * 1000.0)) + f.offset * 1000LL;
  long long days = ms / 86'400'000;
  long long rest = ms % 86'400'000;
  if (rest < 0) {
    rest += 86'400'000;
    --days;
  }
  const sys_days day{std::chrono::days{days}};
  const year_month_day ymd{day};
  f.year = static_cast<int>(ymd.year());
  f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  f.weekday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
  f.hour = static_cast<int>(rest / 3'600'000);
  f.minute = static_cast<int>(rest / 60'000 % 60);
  f.second = static_cast<int>(rest / 1000 % 60);
  f.millisecond = static_cast<int>(rest % 1000);
  return f;
}

std::string padded(long long value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

std::string offsetText(int offset, bool colon) {
  const int magnitude = std::abs(offset);
  return std::string(offset < 0 ? "-" : "+") + padded(magnitude / 3600, 2) + (colon ? ":" : "") +
         padded(magnitude / 60 % 60, 2);
}

std::string formatField(const Token& token, const Fields& f) {
  const int n = token.count;
  switch (token.letter) {
    case 'y':
      return n == 2 ? padded(((f.year % 100) + 100) % 100, 2) : padded(f.year, n);
    case 'M':
    case 'L':
      if (n >= 3) {
        const std::string_view name = kMonths[static_cast<std::size_t>(f.month - 1)];
        return std::string(n == 3 ? name.substr(0, 3) : n == 4 ? name : name.substr(0, 1));
      }
      return padded(f.month, n);
    case 'd':
      return padded(f.day, n);
    case 'E': {
      const std::string_view name = kWeekdays[static_cast<std::size_t>(f.weekday)];
      return std::string(n <= 3 ? name.substr(0, 3) : n == 4 ? name : name.substr(0, 1));
    }
    case 'H':
      return padded(f.hour, n);
    case 'k':
      return padded(f.hour == 0 ? 24 : f.hour, n);
    case 'h':
      return padded(f.hour % 12 == 0 ? 12 : f.hour % 12, n);
    case 'K':
      return padded(f.hour % 12, n);
    case 'a':
      return f.hour < 12 ? "AM" : "PM";
    case 'm':
      return padded(f.minute, n);
    case 's':
      return padded(f.second, n);
    case 'S': {
      // Milliseconds are all a date keeps here; further digits are zeros.
      std::string digits = padded(f.millisecond, 3);
      digits.resize(static_cast<std::size_t>(n), '0');
      return digits;
    }
    case 'Z':
      if (n == 4) {
        return f.offset == 0 ? "GMT" : "GMT" + offsetText(f.offset, true);
      }
      if (n >= 5) {
        return f.offset == 0 ? "Z" : offsetText(f.offset, true);
      }
      return offsetText(f.offset, false);
    default:
      return {};
  }
}

// What parsing has read so far.
struct Parsed {
  Fields fields;
  bool twoDigitYear = false;
  char hourLetter = 0;
  bool pm = false;
  double fraction = 0.0;
  std::optional<int> offset;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ == text_.size(); }

  bool literal(std::string_view expected) {
    if (text_.substr(pos_).starts_with(expected)) {
      pos_ += expected.size();
      return true;
    }
    return false;
  }

  // Between `least` and `most` digits; the number of digits read goes to `count`.
  std::optional<long long> digits(int least, int most, int& count) {
    long long value = 0;
    count = 0;
    while (count < most && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    if (count < least) {
      return std::nullopt;
    }
    return value;
  }

  // Index of the longest of `names` (or of their first `shortLength` letters) that the text
  // continues with, ignoring case.
  template <std::size_t N>
  std::optional<int> name(const std::array<std::string_view, N>& names, std::size_t shortLength) {
    std::optional<int> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < N; ++i) {
      for (const std::string_view candidate : {names[i], names[i].substr(0, shortLength)}) {
        const std::string_view here = text_.substr(pos_, candidate.size());
        if (candidate.size() > bestLength && AsciiText::equalsIgnoringCase(here, candidate)) {
          best = static_cast<int>(i);
          bestLength = candidate.size();
        }
      }
    }
    pos_ += bestLength;
    return best;
  }

  std::optional<int> offset() {
    if (literal("Z")) {
      return 0;
    }
    const bool named = literal("GMT") || literal("UTC");
    if (pos_ == text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) {
      return named ? std::optional<int>(0) : std::nullopt;
    }
    const int sign = text_[pos_] == '-' ? -1 : 1;
    ++pos_;
    int count = 0;
    const auto hours = digits(1, 2, count);
    if (!hours) {
      return std::nullopt;
    }
    long long minutes = 0;
    if (count == 2) {
      literal(":");
      minutes = digits(0, 2, count).value_or(0);
      if (count == 1) {
        return std::nullopt;
      }
    }
    if (*hours > 23 || minutes > 59) {
      return std::nullopt;
    }
    return sign * static_cast<int>(*hours * 3600 + minutes * 60);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool readNumber(Reader& reader, const Token& token, bool abutting, Parsed& p) {
  int count = 0;
  // Touching number fields ("yyyyMMdd") can only be told apart by their widths.
  const auto value = abutting ? reader.digits(token.count, token.count, count)
                              : reader.digits(1, token.letter == 'S' ? 18 : 9, count);
  if (!value) {
    return false;
  }
  const int v = static_cast<int>(*value);
  switch (token.letter) {
    case 'y':
      p.fields.year = *value;
      p.twoDigitYear = token.count == 2 && count == 2;
      return true;
    case 'M':
    case 'L':
      p.fields.month = v;
      return v >= 1 && v <= 12;
    case 'd':
      p.fields.day = v;
      return v >= 1 && v <= 31;
    case 'H':
      p.hourLetter = 'H';
      p.fields.hour = v;
      return v <= 23;
    case 'k':
      p.hourLetter = 'k';
      p.fields.hour = v % 24;
      return v >= 1 && v <= 24;
    case 'h':
      p.hourLetter = 'h';
      p.fields.hour = v % 12;
      return v >= 1 && v <= 12;
    case 'K':
      p.hourLetter = 'K';
      p.fields.hour = v;
      return v <= 11;
    case 'm':
      p.fields.minute = v;
      return v <= 59;
    case 's':
      p.fields.second = v;
      return v <= 59;
    case 'S':
      p.fraction = static_cast<double>(*value) / std::pow(10.0, count);
      return true;
    default:
      return false;
  }
}

bool readText(Reader& reader, const Token& token, Parsed& p) {
  switch (token.letter) {
    case 'M':
    case 'L': {
      const auto month = reader.name(kMonths, 3);
      if (month) {
        p.fields.month = *month + 1;
      }
      return month.has_value();
    }
    case 'E':
      // The weekday follows from the date; it only has to be there.
      return reader.name(kWeekdays, 3).has_value();
    case 'a': {
      static constexpr std::array<std::string_view, 2> kHalves = {"AM", "PM"};
      const auto half = reader.name(kHalves, 2);
      p.pm = half == 1;
      return half.has_value();
    }
    case 'Z':
      p.offset = reader.offset();
      return p.offset.has_value();
    default:
      return false;
  }
}

long long resolveTwoDigitYear(long long twoDigits, const TimeZone& zone) {
  const auto now = breakDown(Date::now(), zone);
  const long long start = (now ? now->year : 2000) - 80;
  long long year = start - ((start % 100) + 100) % 100 + twoDigits;
  if (year < start) {
    year += 100;
  }
  return year;
}

}  // namespace

std::string DateFormatter::stringFromDate(Date date) const {
  const auto fields = breakDown(date, timeZone());
  if (!fields) {
    return {};
  }
  std::string out;
  for (const Token& token : tokenize(pattern_)) {
    out += token.letter == 0 ? token.literal : formatField(token, *fields);
  }
  return out;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
  const TimeZone zone = timeZone();
  const std::vector<Token> tokens = tokenize(pattern_);
  Reader reader(text);
  Parsed p;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    bool ok;
    if (token.letter == 0) {
      ok = reader.literal(token.literal);
    } else if (isNumeric(token)) {
      const bool abutting = (i + 1 < tokens.size() && isNumeric(tokens[i + 1])) ||
                            (i > 0 && isNumeric(tokens[i - 1]));
      ok = readNumber(reader, token, abutting, p);
    } else {
      ok = readText(reader, token, p);
    }
    if (!ok) {
      return std::nullopt;
    }
  }
  if (!reader.atEnd()) {
    return std::nullopt;
  }

  Fields& f = p.fields;
  if (p.twoDigitYear) {
    f.year = resolveTwoDigitYear(f.year, zone);
  }
  if (p.pm && (p.hourLetter == 'h' || p.hourLetter == 'K')) {
    f.hour += 12;
  }
  if (f.year < -30000 || f.year > 30000) {
    return std::nullopt;
  }
  const year_month_day ymd{std::chrono::year{static_cast<int>(f.year)},
                           std::chrono::month{static_cast<unsigned>(f.month)},
                           std::chrono::day{static_cast<unsigned>(f.day)}};
  if (!ymd.ok()) {
    return std::nullopt;
  }
  const long long days = sys_days{ymd}.time_since_epoch().count();
  const double wall =
      static_cast<double>(days * 86400LL + f.hour * 3600LL + f.minute * 60LL + f.second) +
      p.fraction;
  const int offset = p.offset ? *p.offset : zone.secondsFromGMTForWallClock(wall);
  return Date(wall - offset);
}

}  // namespace platform
