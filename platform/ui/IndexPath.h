#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace platform::ui {

// The place of a row (table) or item (collection): its section, then its position in the section.
// Ordered section first, so sorted index paths read top to bottom.
struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return {section, row}; }
  static IndexPath forItem(int item, int section) { return {section, item}; }

  // Collections call the position an item; it is the same number.
  int item() const { return row; }

  auto operator<=>(const IndexPath&) const = default;
  bool operator==(const IndexPath&) const = default;

  // "[section, row]", for logs and test messages.
  std::string describe() const;
};

}  // namespace platform::ui

template <>
struct std::hash<platform::ui::IndexPath> {
  std::size_t operator()(const platform::ui::IndexPath& path) const noexcept {
    const auto section = static_cast<std::size_t>(static_cast<unsigned>(path.section));
    const auto row = static_cast<std::size_t>(static_cast<unsigned>(path.row));
    return (section * 0x9E3779B97F4A7C15ull) ^ row;
  }
};
