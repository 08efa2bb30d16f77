/*
 * Tests the limits the property list reader applies: nesting depth, total value count, NULs in
 * strings and keys, self-reference, bad references and mismatched XML tags. BinaryPlistBuilder
 * writes binary plists object by object, so the tests can build files no ordinary writer would
 * produce. The XML helpers build nesting of any depth. Each hostile case must make parse return
 * nullopt, and must make read log the file path together with a reason naming the limit. Shared
 * objects and nesting up to kLimit must still read in full.
 */
#include "platform/foundation/PropertyListLimits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "StorageFixture.h"
#include "platform/foundation/PropertyList.h"

namespace platform::testing {
namespace {

using namespace std::string_literals;

constexpr std::size_t kLimit = PropertyListLimits::kMaxDepth;

// Builds binary plists object by object, so that a test can write what no plist writer would: a
// NUL inside a UTF-16 key, an array holding itself, one array shared by thousands of parents.
// References and offsets are four bytes wide.
class BinaryPlistBuilder {
 public:
  using Index = std::uint32_t;

  // Marker type 0x5 with the byte count, then the bytes as given, including any NUL.
  Index ascii(std::string_view text) { return add(marker(0x5, text.size()) + std::string(text)); }
  // Marker type 0x6 counts UTF-16 units, not bytes. Each unit is written high byte first, so
  // 0x00E1 becomes 0x00 then 0xE1.
  Index utf16(std::u16string_view text) {
    std::string object = marker(0x6, text.size());
    for (const char16_t unit : text) {
      object += static_cast<char>(unit >> 8);
      object += static_cast<char>(unit & 0xFF);
    }
    return add(std::move(object));
  }
  // 0x10 marks a one-byte integer, so integer(7) writes the bytes 0x10 0x07.
  Index integer(std::uint8_t value) { return add(std::string{'\x10', static_cast<char>(value)}); }
  Index array(const std::vector<Index>& items) { return add(arrayBytes(items)); }
  // All key references come first, then all value references, each list in entry order.
  Index dictionary(const std::vector<std::pair<Index, Index>>& entries) {
    std::string object = marker(0xD, entries.size());
    for (const auto& entry : entries) {
      object += bigEndian(entry.first);
    }
    for (const auto& entry : entries) {
      object += bigEndian(entry.second);
    }
    return add(std::move(object));
  }
  // An object whose bytes are filled in later (an array that refers to itself).
  Index reserve() { return add({}); }
  // Fills a slot made by reserve(). The items may include that slot's own index.
  void setArray(Index index, const std::vector<Index>& items) {
    objects_[index] = arrayBytes(items);
  }

  // Lays out the header, then the objects in index order while noting each one's offset, then the
  // offset table. The 32-byte trailer follows: six padding bytes, the offset and reference sizes,
  // and then the object count, top object and table offset as 8-byte big-endian numbers.
  std::string build(Index top) const {
    std::string out = "bplist00";
    std::string table;
    for (const std::string& object : objects_) {
      // The offset is taken before the object is appended. After the 8-byte header, object 0
      // starts at offset 8.
      table += bigEndian(static_cast<Index>(out.size()));
      out += object;
    }
    const auto tableOffset = static_cast<std::uint64_t>(out.size());
    out += table;
    out += std::string(6, '\0');
    out += '\x04';  // offset size
    out += '\x04';  // reference size
    out += bigEndian64(objects_.size());
    out += bigEndian64(top);
    out += bigEndian64(tableOffset);
    return out;
  }

 private:
  // An object's index is its position, and references use that index.
  Index add(std::string object) {
    objects_.push_back(std::move(object));
    return static_cast<Index>(objects_.size() - 1);
  }
  static std::string arrayBytes(const std::vector<Index>& items) {
    std::string object = marker(0xA, items.size());
    for (const Index item : items) {
      object += bigEndian(item);
    }
    return object;
  }
  // A count below 15 fits in the marker's low nibble. A larger one sets the nibble to 0xF and
  // follows it with a four-byte integer object (0x12). For 5,000 items that gives 0xAF 0x12 0x00
  // 0x00 0x13 0x88.
  static std::string marker(std::uint8_t type, std::size_t count) {
    if (count < 15) {
      return std::string(1, static_cast<char>(type << 4 | count));
    }
    return std::string{static_cast<char>(type << 4 | 0xF), '\x12'} +
           bigEndian(static_cast<Index>(count));
  }
  // Most significant byte first. Each char cast keeps only the low eight bits.
  static std::string bigEndian(Index value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
  }
  // The high 32 bits first, then the low 32 bits.
  static std::string bigEndian64(std::uint64_t value) {
    return bigEndian(static_cast<Index>(value >> 32)) + bigEndian(static_cast<Index>(value));
  }

  std::vector<std::string> objects_;
};

std::string xmlPlist(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + std::string(body) +
         "</plist>";
}

// depth arrays with inner at the centre. For example, depth 2 gives
// <array><array>inner</array></array>.
std::string nestedXML(std::size_t depth, std::string_view inner = "") {
  std::string body;
  for (std::size_t i = 0; i < depth; ++i) {
    body += "<array>";
  }
  body += inner;
  for (std::size_t i = 0; i < depth; ++i) {
    body += "</array>";
  }
  return xmlPlist(body);
}

// depth dictionaries, each holding the next under key "k", with true at the centre.
std::string nestedXMLDictionaries(std::size_t depth) {
  std::string body;
  for (std::size_t i = 0; i < depth; ++i) {
    body += "<dict><key>k</key>";
  }
  body += "<true/>";
  for (std::size_t i = 0; i < depth; ++i) {
    body += "</dict>";
  }
  return xmlPlist(body);
}

// The innermost empty array is written first and the outermost last, and the outermost is the top.
// depth 1 is a single empty array.
std::string nestedBinary(std::size_t depth) {
  BinaryPlistBuilder plist;
  BinaryPlistBuilder::Index inner = plist.array({});
  for (std::size_t i = 1; i < depth; ++i) {
    inner = plist.array({inner});
  }
  return plist.build(inner);
}

// The Value of `depth` arrays, one inside the other.
Value nestedValue(std::size_t depth) {
  // The same shape that nestedXML(depth) and nestedBinary(depth) are expected to parse to.
  Value value = List{};
  for (std::size_t i = 1; i < depth; ++i) {
    value = List{std::move(value)};
  }
  return value;
}

std::string binaryWithString(std::u16string_view key, std::u16string_view value) {
  BinaryPlistBuilder plist;
  const auto k = plist.utf16(key);
  const auto v = plist.utf16(value);
  return plist.build(plist.dictionary({{k, v}}));
}

// `levels` levels of arrays holding the level below twice: a few hundred bytes that a reader
// copying every reference out would unfold into 2^(levels + 1) values.
std::string sharedObjectBomb(int levels) {
  BinaryPlistBuilder plist;
  // Each level is one new array that refers to the level below twice. For 18 levels that unfolds
  // to 2^19 = 524,288 values, and for 40 levels to about 2.2 trillion.
  BinaryPlistBuilder::Index level = plist.integer(1);
  for (int i = 0; i < levels; ++i) {
    level = plist.array({level, level});
  }
  return plist.build(level);
}

std::string arrayHoldingItself() {
  BinaryPlistBuilder plist;
  // Index 0 is reserved first and the integer becomes index 1, so the array at 0 holds {1, 0},
  // itself included.
  const auto self = plist.reserve();
  plist.setArray(self, {plist.integer(1), self});
  return plist.build(self);
}

TEST(PropertyListLimitsTest, TheBuilderWritesPlistsTheLibraryReads) {
  BinaryPlistBuilder plist;
  const auto title = plist.utf16(u"Tài khoản");
  const auto name = plist.ascii("name");
  const auto shared = plist.ascii("shared");
  // The same string object referenced twice must come out as two equal values.
  const auto list = plist.array({shared, shared, plist.integer(7)});
  const auto root = plist.dictionary({{name, title}, {plist.ascii("list"), list}});
  EXPECT_EQ(PropertyList::parse(plist.build(root)),
            Value(Dictionary{{"name", Value("Tài khoản")},
                             {"list", Value(List{Value("shared"), Value("shared"), Value(7)})}}));
}

TEST(PropertyListLimitsTest, HostileFilesAreErrorsNamingWhyNotAborts) {
  TemporaryFolder temp;
  LogCapture log;
  const std::string damaged = [] {
    BinaryPlistBuilder plist;
    // The integer is object 0 and the array object 1, so reference 9 points past the two objects.
    return plist.build(plist.array({plist.integer(1), 9}));  // object 9 of 2
  }();
  // The s suffixes keep the embedded NULs in the XML and UTF-16 cases.
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"NUL in an XML string", xmlPlist("<dict><key>a</key><string>x\0y</string></dict>"s), "NUL"},
      {"NUL in an XML key", xmlPlist("<dict><key>a\0b</key><string>y</string></dict>"s), "NUL"},
      {"NUL in a UTF-16 string", binaryWithString(u"title", u"á\0y"s), "NUL"},
      {"NUL in a UTF-16 key", binaryWithString(u"á\0b"s, u"value"), "NUL"},
      {"NUL in an ASCII string",
       [] {
         BinaryPlistBuilder plist;
         return plist.build(plist.array({plist.ascii("x\0y"s)}));
       }(),
       "NUL"},
      {"10,000 nested XML arrays", nestedXML(10'000), "deeper than 512"},
      {"10,000 nested XML dictionaries", nestedXMLDictionaries(10'000), "deeper than 512"},
      {"10,000 nested binary arrays", nestedBinary(10'000), "deeper than 512"},
      {"a shared-object bomb", sharedObjectBomb(40), "more than 100000 values"},
      // Read, half a million values took seconds to write back out.
      {"a shared-object bomb of half a million values", sharedObjectBomb(18),
       "more than 100000 values"},
      {"an array holding itself", arrayHoldingItself(), "contains itself"},
      {"a reference past the objects", damaged, "damaged"},
      {"an XML close tag of the wrong kind", xmlPlist("<array><dict></array></dict>"),
       "does not close"},
  };
  // Each case is checked twice: parse must fail, and read must fail and log both the path and the
  // case's reason.
  for (const auto& [name, bytes, reason] : cases) {
    EXPECT_EQ(PropertyList::parse(bytes), std::nullopt) << name;
    const fs::path file = temp.path() / "hostile.plist";
    writeFile(file, bytes);
    log.clear();
    EXPECT_EQ(PropertyList::read(file), std::nullopt) << name;
    EXPECT_TRUE(log.anyContains(file.string() + " is not a readable property list")) << name;
    EXPECT_TRUE(log.anyContains(reason)) << name << ": " << ::testing::PrintToString(log.lines());
  }
}

// Exactly kLimit levels are read, and one more is refused, in both the XML and the binary format.
TEST(PropertyListLimitsTest, NestingUpToTheLimitIsRead) {
  EXPECT_EQ(PropertyList::parse(nestedXML(kLimit)), nestedValue(kLimit));
  EXPECT_EQ(PropertyList::parse(nestedXML(kLimit + 1)), std::nullopt);
  EXPECT_EQ(PropertyList::parse(nestedBinary(kLimit)), nestedValue(kLimit));
  EXPECT_EQ(PropertyList::parse(nestedBinary(kLimit + 1)), std::nullopt);
}

TEST(PropertyListLimitsTest, TagsTheReaderSkipsAreNotCounted) {
  // Markup inside comments, CDATA sections and processing instructions is no element: it neither
  // deepens the nesting nor closes an element early.
  const std::pair<const char*, std::string> accepted[] = {
      {"a comment", nestedXML(kLimit, "<!-- <array><array> </array> -->")},
      {"CDATA", nestedXML(kLimit, "<string><![CDATA[</array><array>]]></string>")},
      {"a processing instruction", nestedXML(kLimit, "<?note <array> ?>")},
      {"empty elements", nestedXML(kLimit, "<array/><dict/><array />")},
  };
  // These already sit kLimit arrays deep. If the skipped markup or the empty elements counted as
  // nesting, parse would fail.
  for (const auto& [name, xml] : accepted) {
    const auto value = PropertyList::parse(xml);
    ASSERT_TRUE(value.has_value()) << name;
  }
}

TEST(PropertyListLimitsTest, AnObjectSharedManyTimesIsReadInFull) {
  // Writers store an equal string once and refer to it wherever it stands.
  BinaryPlistBuilder plist;
  const auto yes = plist.ascii("YES");
  // Five thousand references to one object. The count needs the extended marker, and the values
  // stay below the value limit.
  const std::vector<BinaryPlistBuilder::Index> items(5'000, yes);
  const auto value = PropertyList::parse(plist.build(plist.array(items)));
  ASSERT_TRUE(value.has_value());
  ASSERT_EQ(value->list()->size(), 5'000u);
  EXPECT_EQ(value->list()->back(), Value("YES"));
}

}  // namespace
}  // namespace platform::testing
