#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace platform {

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

Log::Sink& sink() {
  static Log::Sink s;
  return s;
}

Assertion::Handler& handler() {
  static Assertion::Handler h;
  return h;
}

void appendByte(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

// Characters that are drawn as nothing but change how the rest of a line reads: the bidi
// embeddings, overrides and isolates turn "...txt.exe" into "...exe.txt" and can make a line seem
// to say another thing; the line and paragraph separators break a line where a viewer shows
// Unicode; the byte-order mark hides in the middle of a word.
bool invisibleControl(char32_t code) {
  return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x2028 || code == 0x2029 || code == 0xfeff;
}

// The length of the UTF-8 sequence at the start of `text` when it is one a terminal shows as a
// character: well formed, shortest form, no surrogate, no C1 control (U+0080..U+009F, which some
// terminals obey as commands) and none of the invisible controls above. Zero otherwise.
std::size_t printableSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (byte(i) & 0x3f);
  }
  const bool shortest = (length == 2) || (length == 3 && code >= 0x800) ||
                        (length == 4 && code >= 0x10000 && code <= 0x10ffff);
  const bool shown = code >= 0xa0 && !(code >= 0xd800 && code <= 0xdfff) && !invisibleControl(code);
  return shortest && shown ? length : 0;
}

enum class Backslash { Keep, Escape };

// Appends `text` with everything a terminal would not show as a character escaped. Returns how
// many bytes of `text` were taken: all of them, or fewer when `limit` stops it between characters.
std::size_t appendEscaped(std::string& out, std::string_view text, Backslash backslash,
                          std::size_t limit) {
  std::size_t i = 0;
  while (i < text.size() && i < limit) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (const std::size_t length = printableSequence(text.substr(i))) {
        if (i + length > limit) {
          break;
        }
        out.append(text.substr(i, length));
        i += length;
      } else {
        appendByte(out, c);
        ++i;
      }
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += backslash == Backslash::Escape ? "\\\\" : "\\";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          appendByte(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return i;
}

bool needsEscaping(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string Log::outside(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kOutsideTextLimit) + 32);
  const std::size_t taken = appendEscaped(out, text, Backslash::Escape, kOutsideTextLimit);
  if (taken < text.size()) {
    out += "... (cut; " + std::to_string(text.size()) + " bytes in all)";
  }
  return out;
}

void Log::write(std::string_view raw) {
  // Most lines are plain ASCII and go out as they are.
  std::string escaped;
  if (needsEscaping(raw)) {
    appendEscaped(escaped, raw, Backslash::Keep, raw.size());
  }
  const std::string_view line = escaped.empty() ? raw : std::string_view(escaped);
  std::lock_guard lock(logMutex());
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "[orvek] %.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::writeOnce(std::string_view line) {
  // Bounded: past this many distinct lines one may be written again; memory never grows unbounded.
  constexpr std::size_t kRemembered = 256;
  static std::mutex mutex;
  static std::set<std::string, std::less<>> written;
  {
    std::lock_guard lock(mutex);
    if (written.contains(line)) {
      return;
    }
    if (written.size() >= kRemembered) {
      written.clear();
    }
    written.emplace(line);
  }
  write(line);
}

void Log::setSink(Sink s) {
  std::lock_guard lock(logMutex());
  sink() = std::move(s);
}

void Assertion::check(bool condition, const std::string& message) {
  if (!condition) {
    fail(message);
  }
}

void Assertion::fail(const std::string& message) {
  Log::write("Assertion failed: " + message);
  Handler current;
  {
    std::lock_guard lock(logMutex());
    current = handler();
  }
  // Called outside the lock: a test's handler throws, and may log on its way.
  if (current) {
    current(message);
  }
  std::abort();
}

void Assertion::setHandler(Handler h) {
  std::lock_guard lock(logMutex());
  handler() = std::move(h);
}

}  // namespace platform
