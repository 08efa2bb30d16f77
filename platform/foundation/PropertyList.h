#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// Property lists (Info.plist, OrvekConfig.plist) to and from Values, in the XML and the binary
// format. A plist dictionary becomes a Dictionary, an array a List, a string a String, an integer
// an Integer, a real a Real, a boolean a Boolean, data Data, and a date a Real of seconds since
// 1 January 1970 UTC.
class PropertyList {
 public:
  // The plist in the file; nothing when the file is missing, unreadable or not a plist. A file
  // that is there but holds no plist the kit reads is logged with the path and the reason.
  static std::optional<Value> read(const std::filesystem::path& path);
  // The plist in `bytes`, XML or binary; nothing when it is neither, or is one that
  // PropertyListLimits refuses (a NUL in a string or key, nesting over 512 deep, a binary plist
  // unfolding into over a million values).
  static std::optional<Value> parse(std::string_view bytes);

  // The value as XML plist text. A URL is written as its text. Nothing when the value holds
  // something a plist cannot: nil, Null or an opaque object.
  static std::optional<std::string> xml(const Value& value);
  // Writes the XML plist of the value to the file, atomically. False when the value cannot be a
  // plist or the file cannot be written.
  static bool writeXML(const Value& value, const std::filesystem::path& path);
};

}  // namespace platform
