#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// The readable text of an HTML page, for a web view that has no HTML engine: tags dropped (with
// the contents of scripts and styles), line breaks and paragraphs and other blocks as new
// lines, runs of white space as one space, and the common entities decoded.
class HTMLText {
 public:
  static std::string plainText(std::string_view html);
};

}  // namespace platform::ui
