#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform::ui {

// A font by name and point size: what the screens asked for. The renderer maps the name to an
// installed family.
class Font {
 public:
  static constexpr const char* kSystemName = "System";
  static constexpr const char* kBoldSystemName = "System-Bold";

  Font() = default;
  Font(std::string name, double size) : name_(std::move(name)), size_(size) {}

  static Font systemFont(double size) { return Font(kSystemName, size); }
  static Font boldSystemFont(double size) { return Font(kBoldSystemName, size); }
  static Font named(std::string name, double size) { return Font(std::move(name), size); }
  // "SFUFuturaBook 17", a bare size for the system font (17), or {"name": ..., "size": ...}.
  static std::optional<Font> fromValue(const platform::Value& value);

  const std::string& name() const { return name_; }
  double pointSize() const { return size_; }
  Font withSize(double size) const { return Font(name_, size); }

  bool operator==(const Font&) const = default;
  // "SFUFuturaBook 17".
  std::string describe() const;

 private:
  std::string name_ = kSystemName;
  double size_ = 17;
};

}  // namespace platform::ui
