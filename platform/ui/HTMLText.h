#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// The readable text of an HTML page, for a web view that has no HTML engine: tags dropped (with
// the contents of scripts and styles), line breaks and paragraphs and other blocks as new
// lines, runs of white space as one space, and the common entities decoded. Pages come from
// outside: the text is valid UTF-8 (broken bytes read as U+FFFD) and holds no control characters
// but the line breaks made here.
class HTMLText {
 public:
  static std::string plainText(std::string_view html);
};

}  // namespace platform::ui
