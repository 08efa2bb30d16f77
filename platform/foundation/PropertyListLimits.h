#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the plist library may safely be handed. It aborts the process on a string or key holding a
// NUL character, and its reader, its destructor and our conversion recurse once per level of
// nesting; binary plists may also share an object between many containers, which the library
// copies out in full, so a few hundred bytes can stand for billions of nodes. Every plist the kit
// reads (each bundle's Info.plist, the game's settings) goes through check() first.
//
// The check reads only as much of the format as these limits need; everything else stays the
// library's to judge.
class PropertyListLimits {
 public:
  // Arrays and dictionaries nested deeper than this are refused.
  static constexpr std::size_t kMaxDepth = 512;
  // Binary plists whose shared objects would unfold into more nodes than this are refused. A
  // bundle's Info.plist or a game's settings hold hundreds; a million took seconds to write back
  // out as XML.
  static constexpr std::size_t kMaxNodes = 100'000;

  // Why `bytes` must not reach the plist library, in words fit for a log line ("a string or key
  // holds a NUL character"); nothing when they may.
  static std::optional<std::string> check(std::string_view bytes);
};

}  // namespace platform
