#include "platform/foundation/PropertyListLimits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::string_view kNulInString = "a string or key holds a NUL character";

std::string tooDeep() {
  return "arrays and dictionaries nest deeper than " +
         std::to_string(PropertyListLimits::kMaxDepth) + " levels";
}

// --- XML -------------------------------------------------------------------------------------

// Where `terminator` ends, searching from `from`; the end of the text when it never does.
std::size_t after(std::string_view text, std::size_t from, std::string_view terminator) {
  const std::size_t found = text.find(terminator, from);
  return found == std::string_view::npos ? text.size() : found + terminator.size();
}

bool isNameEnd(char c) {
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The depth of <array> and <dict> elements, counted the way the library's reader walks the text:
// comments, CDATA sections and processing instructions are skipped, every other "<" opens a tag.
// Where the reading could differ it errs towards a deeper count (a ">" inside a quoted attribute
// ends the tag here), so a file can never nest deeper than the count says.
std::optional<std::string> checkXML(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    return std::string(kNulInString);
  }
  std::vector<std::string_view> open;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      i = after(text, i + 4, "-->");
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      i = after(text, i + 9, "]]>");
      continue;
    }
    if (rest.starts_with("<?")) {
      i = after(text, i + 2, "?>");
      continue;
    }
    const std::size_t end = after(text, i + 1, ">");
    const std::string_view tag = text.substr(i, end - i);
    i = end;
    const bool closing = tag.starts_with("</");
    const std::size_t nameStart = closing ? 2 : 1;
    std::size_t nameEnd = nameStart;
    while (nameEnd < tag.size() && !isNameEnd(tag[nameEnd])) {
      ++nameEnd;
    }
    const std::string_view name = tag.substr(nameStart, nameEnd - nameStart);
    if (name != "array" && name != "dict") {
      continue;
    }
    if (closing) {
      if (open.empty() || open.back() != name) {
        return "</" + std::string(name) + "> does not close the element it stands in";
      }
      open.pop_back();
    } else if (!tag.ends_with("/>")) {
      open.push_back(name);
      if (open.size() > PropertyListLimits::kMaxDepth) {
        return tooDeep();
      }
    }
  }
  return std::nullopt;
}

// --- Binary ----------------------------------------------------------------------------------

constexpr std::size_t kTrailerSize = 32;
constexpr std::uint8_t kTypeInteger = 0x1;
constexpr std::uint8_t kTypeASCIIString = 0x5;
constexpr std::uint8_t kTypeUTF16String = 0x6;
constexpr std::uint8_t kTypeArray = 0xA;
constexpr std::uint8_t kTypeSet = 0xC;
constexpr std::uint8_t kTypeDictionary = 0xD;
// A count nibble of 15 means the count follows as an integer object.
constexpr std::uint8_t kCountFollows = 0xF;

// The objects of a binary plist, through its trailer and offset table; every read is bounded by
// the object area, so a damaged file gives an error rather than a read out of bounds.
class BinaryPlist {
 public:
  struct Object {
    std::uint8_t type = 0;
    // The objects a container refers to; dictionaries list their keys, then their values.
    std::vector<std::size_t> children;
  };

  explicit BinaryPlist(std::string_view bytes) : bytes_(bytes) {}

  // Reads the trailer; an error when it does not describe a table inside the file.
  std::optional<std::string> open() {
    if (bytes_.size() < kBinaryMagic.size() + kTrailerSize) {
      return damaged();
    }
    const std::size_t trailer = bytes_.size() - kTrailerSize;
    offsetSize_ = byte(trailer + 6);
    referenceSize_ = byte(trailer + 7);
    const std::uint64_t count = number(trailer + 8, 8);
    const std::uint64_t top = number(trailer + 16, 8);
    const std::uint64_t table = number(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8 ||
        count == 0 || top >= count || table < kBinaryMagic.size() || table > trailer ||
        count > (trailer - table) / offsetSize_) {
      return damaged();
    }
    objectCount_ = static_cast<std::size_t>(count);
    top_ = static_cast<std::size_t>(top);
    table_ = static_cast<std::size_t>(table);
    objectsEnd_ = trailer;
    return std::nullopt;
  }

  std::size_t objectCount() const { return objectCount_; }
  std::size_t top() const { return top_; }

  // The object's type and references; an error when it lies outside the file, or is a string
  // holding a NUL character.
  std::optional<std::string> read(std::size_t index, Object& object) const {
    object.children.clear();
    const std::uint64_t offset = number(table_ + index * offsetSize_, offsetSize_);
    if (offset < kBinaryMagic.size() || offset >= objectsEnd_) {
      return damaged();
    }
    std::size_t at = static_cast<std::size_t>(offset);
    const std::uint8_t marker = byte(at++);
    object.type = marker >> 4;
    switch (object.type) {
      case kTypeASCIIString:
      case kTypeUTF16String:
      case kTypeArray:
      case kTypeSet:
      case kTypeDictionary:
        break;
      default:
        return std::nullopt;
    }
    std::uint64_t count = marker & 0x0F;
    if (count == kCountFollows && !readCount(at, count)) {
      return damaged();
    }
    if (object.type == kTypeASCIIString || object.type == kTypeUTF16String) {
      return checkString(at, count, object.type == kTypeUTF16String ? 2 : 1);
    }
    const std::uint64_t references = object.type == kTypeDictionary ? count * 2 : count;
    if (count > objectsEnd_ || references > (objectsEnd_ - at) / referenceSize_) {
      return damaged();
    }
    object.children.reserve(static_cast<std::size_t>(references));
    for (std::uint64_t i = 0; i < references; ++i) {
      const std::uint64_t child = number(at, referenceSize_);
      at += referenceSize_;
      if (child >= objectCount_) {
        return damaged();
      }
      object.children.push_back(static_cast<std::size_t>(child));
    }
    return std::nullopt;
  }

 private:
  static std::string damaged() { return "the binary property list is damaged"; }

  std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

  // A big-endian unsigned number of `size` bytes; the caller keeps it inside the file.
  std::uint64_t number(std::size_t at, std::size_t size) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value = (value << 8) | byte(at + i);
    }
    return value;
  }

  // The integer object after a marker whose count nibble is 15; `at` moves past it.
  bool readCount(std::size_t& at, std::uint64_t& count) const {
    if (at >= objectsEnd_) {
      return false;
    }
    const std::uint8_t marker = byte(at++);
    const std::size_t size = std::size_t{1} << (marker & 0x0F);
    if ((marker >> 4) != kTypeInteger || size > 8 || size > objectsEnd_ - at) {
      return false;
    }
    count = number(at, size);
    at += size;
    return true;
  }

  std::optional<std::string> checkString(std::size_t at, std::uint64_t length,
                                         std::size_t unit) const {
    if (length > (objectsEnd_ - at) / unit) {
      return damaged();
    }
    for (std::size_t i = 0; i < length; ++i) {
      if (number(at + i * unit, unit) == 0) {
        return std::string(kNulInString);
      }
    }
    return std::nullopt;
  }

  std::string_view bytes_;
  std::size_t offsetSize_ = 0;
  std::size_t referenceSize_ = 0;
  std::size_t objectCount_ = 0;
  std::size_t top_ = 0;
  std::size_t table_ = 0;
  std::size_t objectsEnd_ = 0;
};

bool isContainer(const BinaryPlist::Object& object) {
  return object.type == kTypeArray || object.type == kTypeSet || object.type == kTypeDictionary;
}

// Walks every object reachable from the top one, depth first without recursion. Each object is
// read once; what it unfolds to (its height and the nodes the library would copy out) is
// remembered, so shared objects cost nothing more however often they are referred to.
std::optional<std::string> checkBinary(std::string_view bytes) {
  BinaryPlist plist(bytes);
  if (auto error = plist.open()) {
    return error;
  }
  enum class State : std::uint8_t { Unseen, Open, Done };
  struct Unfolded {
    State state = State::Unseen;
    // Arrays and dictionaries on the deepest path down from the object, itself included.
    std::size_t height = 0;
    std::size_t nodes = 0;
  };
  struct Frame {
    std::size_t index;
    BinaryPlist::Object object;
    std::size_t next = 0;
  };
  std::vector<Unfolded> unfolded(plist.objectCount());
  std::vector<Frame> path;

  const auto enter = [&](std::size_t index) -> std::optional<std::string> {
    Frame frame{index, {}};
    if (auto error = plist.read(index, frame.object)) {
      return error;
    }
    if (isContainer(frame.object) && path.size() >= PropertyListLimits::kMaxDepth) {
      return tooDeep();
    }
    unfolded[index].state = State::Open;
    path.push_back(std::move(frame));
    return std::nullopt;
  };

  if (auto error = enter(plist.top())) {
    return error;
  }
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next < frame.object.children.size()) {
      const std::size_t child = frame.object.children[frame.next++];
      if (unfolded[child].state == State::Open) {
        return std::string("the binary property list contains itself");
      }
      if (unfolded[child].state == State::Unseen) {
        if (auto error = enter(child)) {
          return error;
        }
      }
      continue;
    }
    Unfolded& done = unfolded[frame.index];
    done.state = State::Done;
    done.nodes = 1;
    for (const std::size_t child : frame.object.children) {
      done.height = std::max(done.height, unfolded[child].height);
      done.nodes = std::min(done.nodes + unfolded[child].nodes, PropertyListLimits::kMaxNodes + 1);
    }
    if (isContainer(frame.object)) {
      ++done.height;
    }
    if (done.height > PropertyListLimits::kMaxDepth) {
      return tooDeep();
    }
    if (done.nodes > PropertyListLimits::kMaxNodes) {
      return "the binary property list unfolds into more than " +
             std::to_string(PropertyListLimits::kMaxNodes) + " values";
    }
    path.pop_back();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PropertyListLimits::check(std::string_view bytes) {
  if (bytes.starts_with(kBinaryMagic)) {
    return checkBinary(bytes);
  }
  return checkXML(bytes);
}

}  // namespace platform
