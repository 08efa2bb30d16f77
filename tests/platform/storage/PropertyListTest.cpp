/*
 * Checks that PropertyList reads, parses and writes XML against one reference dictionary. The same
 * content exists as XML text, as a binary plist built with libplist, and as the Value tree from
 * expected(). Both files must read back equal to that tree, with integers and reals keeping their
 * kinds. Malformed, truncated, foreign, missing and folder inputs must all give std::nullopt.
 * Writing is checked by round-tripping expected() through writeXML, and values with no plist kind
 * must be refused without touching the file already there.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

#include "StorageFixture.h"

namespace platform::testing {
namespace {

// 2001-01-01T00:01:00Z, as seconds since 1970.
constexpr double kOneMinuteAfter2001 = 978307260.0;

// Holds each plist kind once, including non-ASCII text, an escaped ampersand that must read back
// as a bare character, a negative integer, and an array that mixes kinds and ends with an empty
// dictionary.
const char* const kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>com.kestova.orvek</string>
  <key>Title</key><string>Tài khoản &amp; thanh toán</string>
  <key>Count</key><integer>42</integer>
  <key>Below</key><integer>-7</integer>
  <key>Ratio</key><real>0.5</real>
  <key>On</key><true/>
  <key>Off</key><false/>
  <key>Bytes</key><data>AP8Q</data>
  <key>When</key><date>2001-01-01T00:01:00Z</date>
  <key>List</key><array><string>a</string><integer>1</integer><dict/></array>
</dict>
</plist>
)";

// The tree that both files and every written file must equal. It is rebuilt on each call, so each
// comparison starts from a new tree.
Value expected() {
  return Dictionary{
      {"CFBundleIdentifier", Value("com.kestova.orvek")},
      {"Title", Value("Tài khoản & thanh toán")},
      {"Count", Value(42)},
      {"Below", Value(-7)},
      {"Ratio", Value(0.5)},
      {"On", Value(true)},
      {"Off", Value(false)},
      {"Bytes", Value(Data{{0x00, 0xff, 0x10}})},
      {"When", Value(kOneMinuteAfter2001)},
      {"List", Value(List{Value("a"), Value(1), Value(Dictionary{})})},
  };
}

// The same plist built node by node with libplist and saved in the binary format.
std::string binaryPlist() {
  plist_t root = plist_new_dict();
  plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string("com.kestova.orvek"));
  plist_dict_set_item(root, "Title", plist_new_string("Tài khoản & thanh toán"));
  plist_dict_set_item(root, "Count", plist_new_uint(42));
  // This constructor takes only an unsigned value, so the 64-bit two's-complement pattern of -7 is
  // stored, and the reader must give back -7.
  plist_dict_set_item(root, "Below", plist_new_uint(static_cast<std::uint64_t>(-7LL)));
  plist_dict_set_item(root, "Ratio", plist_new_real(0.5));
  plist_dict_set_item(root, "On", plist_new_bool(1));
  plist_dict_set_item(root, "Off", plist_new_bool(0));
  plist_dict_set_item(root, "Bytes", plist_new_data("\x00\xff\x10", 3));
  // Plist dates count seconds from the 2001 plist epoch, so 60 is the same instant as
  // kOneMinuteAfter2001.
  plist_dict_set_item(root, "When", plist_new_date(60, 0));
  plist_t list = plist_new_array();
  plist_array_append_item(list, plist_new_string("a"));
  plist_array_append_item(list, plist_new_uint(1));
  plist_array_append_item(list, plist_new_dict());
  plist_dict_set_item(root, "List", list);
  char* bytes = nullptr;
  std::uint32_t length = 0;
  // plist_to_bin allocates the buffer that plist_to_bin_free releases. The buffer is copied into
  // the string before it is freed.
  plist_to_bin(root, &bytes, &length);
  std::string out(bytes, length);
  plist_to_bin_free(bytes);
  // Freeing the root also frees every node added to it, including the array and its items.
  plist_free(root);
  return out;
}

TEST(PropertyListTest, ReadsEveryKindFromXmlAndBinaryAlike) {
  TemporaryFolder temp;
  const std::string binary = binaryPlist();
  // bplist00 is the binary plist magic. Checking it first ensures that the loop reads one file of
  // each format.
  ASSERT_TRUE(binary.starts_with("bplist00"));
  writeFile(temp.path() / "text.plist", kXml);
  writeFile(temp.path() / "binary.plist", binary);

  for (const char* name : {"text.plist", "binary.plist"}) {
    const auto read = PropertyList::read(temp.path() / name);
    ASSERT_TRUE(read.has_value()) << name;
    EXPECT_EQ(*read, expected()) << name << ": " << read->description();
    // These kind checks make sure a whole number and a fraction keep their own kinds, whichever
    // format they came from.
    EXPECT_EQ((*read)["Count"].kind(), Value::Kind::Integer) << name;
    EXPECT_EQ((*read)["Ratio"].kind(), Value::Kind::Real) << name;
  }
}

TEST(PropertyListTest, AnythingButAPlistGivesNothing) {
  TemporaryFolder temp;
  const std::string binary = binaryPlist();
  const std::string xml = kXml;
  // Half an XML document leaves elements unclosed. The binary format keeps its offset table and
  // trailer at the end, so half of it, or the magic alone, lacks them.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"plain text", "CFBundleIdentifier = com.kestova.orvek"},
      {"JSON", R"({"CFBundleIdentifier": "com.kestova.orvek"})"},
      {"XML cut short", xml.substr(0, xml.size() / 2)},
      {"binary cut short", binary.substr(0, binary.size() / 2)},
      {"binary header only", "bplist00"},
  };
  // Each case goes through parse on the bytes and through read on a file holding them. The same
  // file is overwritten on each turn.
  for (const auto& [name, contents] : cases) {
    EXPECT_EQ(PropertyList::parse(contents), std::nullopt) << name;
    writeFile(temp.path() / "bad.plist", contents);
    EXPECT_EQ(PropertyList::read(temp.path() / "bad.plist"), std::nullopt) << name;
  }
  // A path with nothing there and a path that is a folder must both give nothing rather than an
  // error.
  EXPECT_EQ(PropertyList::read(temp.path() / "absent.plist"), std::nullopt);
  EXPECT_EQ(PropertyList::read(temp.path()), std::nullopt) << "a folder";
}

TEST(PropertyListTest, WrittenXmlReadsBackAndUnwritableValuesAreRefused) {
  TemporaryFolder temp;
  LogCapture log;
  const fs::path file = temp.path() / "Info.plist";
  ASSERT_TRUE(PropertyList::writeXML(expected(), file));
  EXPECT_TRUE(readFile(file).starts_with("<?xml"));
  EXPECT_EQ(PropertyList::read(file), expected());

  // A URL has no plist kind of its own: it is kept as its text.
  ASSERT_TRUE(PropertyList::writeXML(Dictionary{{"u", Value(URL{"https://x/y"})}}, file));
  // The URL comes back as a plain string, so it reads back unequal to the Value that was written.
  EXPECT_EQ(PropertyList::read(file), Value(Dictionary{{"u", Value("https://x/y")}}));

  // These are nil, a null, an object inside a list, and a null inside a dictionary. None of them
  // has a plist kind, at the top level or nested.
  const Value refused[] = {Value(), Value(Null{}), Value(List{Value(std::make_shared<Object>())}),
                           Value(Dictionary{{"n", Value(Null{})}})};
  for (const Value& value : refused) {
    EXPECT_EQ(PropertyList::xml(value), std::nullopt) << value.description();
    EXPECT_FALSE(PropertyList::writeXML(value, file)) << value.description();
  }
  // Only the file path is logged, not the refused value.
  EXPECT_TRUE(log.anyContains("refused to write " + file.string()));
  // The file still holds the URL dictionary from the last accepted write.
  EXPECT_EQ(PropertyList::read(file), Value(Dictionary{{"u", Value("https://x/y")}}))
      << "a refused write leaves the file alone";
}

}  // namespace
}  // namespace platform::testing
