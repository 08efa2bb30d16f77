#include "platform/ui/HTMLText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/foundation/UnicodeText.h"

namespace platform::ui {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The tag's name, lower-cased, without a leading '/' or trailing '/'.
std::string tagName(std::string_view tag) {
  std::size_t start = tag.starts_with('/') ? 1 : 0;
  std::size_t end = start;
  while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) {
    ++end;
  }
  return lowered(tag.substr(start, end - start));
}

bool isBlock(const std::string& name) {
  static const std::array<std::string_view, 16> kBlocks = {
      "br", "p",  "div", "li", "ul", "ol", "tr", "table",
      "h1", "h2", "h3",  "h4", "h5", "h6", "hr", "blockquote"};
  return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    code = 0xFFFD;
  }
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The named entities pages commonly use: markup characters, punctuation, and the accented
// letters of Vietnamese that Latin-1 has (editors write "ch&agrave;o" for "chào").
std::uint32_t namedEntity(std::string_view name) {
  static const std::array<std::pair<std::string_view, std::uint32_t>, 20> kSymbols = {{
      {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
      {"apos", '\''},     {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},
      {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018},
      {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bull", 0x2022},
      {"trade", 0x2122},  {"euro", 0x20AC},  {"middot", 0xB7},  {"deg", 0xB0},
  }};
  for (const auto& [symbol, code] : kSymbols) {
    if (name == symbol) {
      return code;
    }
  }
  // Lower-case letters; the capital's name starts with a capital, its code is 0x20 lower.
  static const std::array<std::pair<std::string_view, std::uint32_t>, 16> kLetters = {{
      {"agrave", 0xE0},
      {"aacute", 0xE1},
      {"acirc", 0xE2},
      {"atilde", 0xE3},
      {"egrave", 0xE8},
      {"eacute", 0xE9},
      {"ecirc", 0xEA},
      {"igrave", 0xEC},
      {"iacute", 0xED},
      {"ograve", 0xF2},
      {"oacute", 0xF3},
      {"ocirc", 0xF4},
      {"otilde", 0xF5},
      {"ugrave", 0xF9},
      {"uacute", 0xFA},
      {"yacute", 0xFD},
  }};
  if (name.empty()) {
    return 0;
  }
  const bool capital = std::isupper(static_cast<unsigned char>(name[0])) != 0;
  for (const auto& [letter, code] : kLetters) {
    if (name.size() == letter.size() && name.substr(1) == letter.substr(1) &&
        std::tolower(static_cast<unsigned char>(name[0])) == letter[0]) {
      return capital ? code - 0x20 : code;
    }
  }
  return 0;
}

// The code point of the entity whose body (between '&' and ';') is `body`; nullopt for one we do
// not know, which then stays as written.
std::optional<std::uint32_t> decodeEntity(std::string_view body) {
  if (const std::uint32_t code = namedEntity(body)) {
    return code;
  }
  if (body.size() < 2 || body[0] != '#') {
    return std::nullopt;
  }
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  std::uint32_t code = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return code;
}

// A control character other than white space: a page's text never shows one (a terminal's escape,
// a NUL that would end the text for C code further on).
bool isControl(std::uint32_t code) {
  const bool whiteSpace = code == '\t' || code == '\n' || code == '\f' || code == '\r';
  return (code < 0x20 && !whiteSpace) || (code >= 0x7F && code <= 0x9F);
}

bool isWhiteSpace(std::uint32_t code) {
  return code < 0x80 && std::isspace(static_cast<int>(code));
}

// A '<' starts markup only before a letter (a tag), '/' (an end tag), '!' (a comment or doctype)
// or '?': "age < 18" is text.
bool startsMarkup(std::string_view html, std::size_t at) {
  if (at + 1 >= html.size()) {
    return false;
  }
  const char next = html[at + 1];
  return std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' ||
         next == '?';
}

class Converter {
 public:
  // `html` is valid UTF-8.
  std::string run(std::string_view html) {
    std::size_t at = 0;
    while (at < html.size()) {
      const auto c = static_cast<unsigned char>(html[at]);
      // U+0080 to U+009F are the controls of two bytes; bytes from 0x80 on are parts of them.
      const bool wide =
          c == 0xC2 && at + 1 < html.size() && static_cast<unsigned char>(html[at + 1]) <= 0x9F;
      const bool control = wide || (c < 0x80 && isControl(c));
      if (c == '<' && startsMarkup(html, at)) {
        at = tag(html, at);
      } else if (c == '&') {
        at = entity(html, at);
      } else if (isWhiteSpace(c)) {
        pendingSpace_ = true;
        ++at;
      } else if (control) {
        at += wide ? 2 : 1;
      } else {
        text(std::string_view(&html[at], 1));
        ++at;
      }
    }
    return out_;
  }

 private:
  // Skips the tag starting at `at`; returns where the text goes on.
  std::size_t tag(std::string_view html, std::size_t at) {
    if (html.substr(at).starts_with("<!--")) {
      const auto end = html.find("-->", at + 4);
      return end == std::string_view::npos ? html.size() : end + 3;
    }
    const auto close = html.find('>', at + 1);
    if (close == std::string_view::npos) {
      return html.size();
    }
    const std::string_view inside = html.substr(at + 1, close - at - 1);
    const std::string name = tagName(inside);
    const bool closing = inside.starts_with('/');
    // What a page does not show as its text: scripts, styles and the title of its head.
    if (!closing && (name == "script" || name == "style" || name == "title")) {
      const auto end = closingTag(html, close, name);
      return end == std::string_view::npos ? html.size() : tag(html, end);
    }
    if (name == "br") {
      newLine();
    } else if (isBlock(name)) {
      lineBreak(2);
    }
    return close + 1;
  }

  // Where the tag "</name" (in any case, ended by white space, '/' or '>') starts after `from`:
  // "</scripts>" does not end a script.
  static std::size_t closingTag(std::string_view html, std::size_t from, const std::string& name) {
    for (auto at = html.find("</", from); at != std::string_view::npos;
         at = html.find("</", at + 2)) {
      const std::size_t after = at + 2 + name.size();
      if (after > html.size() || lowered(html.substr(at + 2, name.size())) != name) {
        continue;
      }
      const char next = after < html.size() ? html[after] : '>';
      if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next))) {
        return at;
      }
    }
    return std::string_view::npos;
  }

  std::size_t entity(std::string_view html, std::size_t at) {
    // Entities are short; a lone '&' is text.
    const auto semicolon = html.substr(at, 12).find(';');
    const auto code = semicolon == std::string_view::npos
                          ? std::nullopt
                          : decodeEntity(html.substr(at + 1, semicolon - 1));
    if (!code) {
      text("&");
      return at + 1;
    }
    // "&#0;" reads as U+FFFD, as a page's NUL does in a browser.
    if (isWhiteSpace(*code)) {
      pendingSpace_ = true;
    } else if (*code == 0 || !isControl(*code)) {
      std::string decoded;
      appendUtf8(decoded, *code);
      text(decoded);
    }
    return at + semicolon + 1;
  }

  void text(std::string_view run) {
    if (pendingSpace_ && !out_.empty() && out_.back() != '\n') {
      out_ += ' ';
    }
    pendingSpace_ = false;
    out_ += run;
    newlines_ = 0;
  }

  // A line break always starts a new line (two make an empty one).
  void newLine() {
    pendingSpace_ = false;
    if (out_.empty()) {
      return;
    }
    trimSpaces();
    out_ += '\n';
    ++newlines_;
  }

  void trimSpaces() {
    while (!out_.empty() && out_.back() == ' ') {
      out_.pop_back();
    }
  }

  // `wanted` new lines in a row at most (a paragraph leaves one empty line), none at the start.
  void lineBreak(int wanted) {
    pendingSpace_ = false;
    trimSpaces();
    while (!out_.empty() && newlines_ < wanted) {
      out_ += '\n';
      ++newlines_;
    }
  }

  std::string out_;
  bool pendingSpace_ = false;
  int newlines_ = 0;
};

}  // namespace

std::string HTMLText::plainText(std::string_view html) {
  // Made valid first, so that every byte read below belongs to a whole character.
  std::string text = Converter().run(platform::UnicodeText::validUtf8(html));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace platform::ui
