#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvek::demo {
namespace {

// The demo is built from the kit's source tree: its resources folder sits at the tree's root.
const std::filesystem::path kRoot = std::filesystem::path(ORVEK_DEMO_RESOURCES_DIR).parent_path();

// The quoted includes of a source file ("platform/ui/View.h"), in order.
std::vector<std::string> quotedIncludes(const std::filesystem::path& file) {
  std::vector<std::string> includes;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    constexpr std::string_view kInclude = "#include \"";
    if (line.rfind(kInclude, 0) == 0) {
      const auto end = line.find('"', kInclude.size());
      if (end != std::string::npos) {
        includes.push_back(line.substr(kInclude.size(), end - kInclude.size()));
      }
    }
  }
  return includes;
}

// Every header an installed game gets by including the entry headers, followed through the
// kit's own and the platform's headers as the compiler finds them (the root, then src/).
std::set<std::string> headersTheEntryHeadersBring() {
  std::set<std::string> brought;
  std::vector<std::filesystem::path> pending;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "include" / "orvek")) {
    pending.push_back(entry.path());
  }
  while (!pending.empty()) {
    const auto file = pending.back();
    pending.pop_back();
    for (const auto& include : quotedIncludes(file)) {
      for (const auto& base : {kRoot, kRoot / "src"}) {
        if (std::filesystem::is_regular_file(base / include)) {
          if (brought.insert(include).second) {
            pending.push_back(base / include);
          }
          break;
        }
      }
    }
  }
  return brought;
}

// What the demo may include besides the entry headers (<orvek/...>), the headers they bring and
// its own files: each is the demo's own business, not the kit's.
struct Allowed {
  std::string_view prefix;
  std::string_view why;
};
constexpr Allowed kAllowed[] = {
    {"examples/demo-game/", "the demo's own files"},
    {"tools/account-server/", "the reference account server it starts for itself"},
    {"platform/ui/ScreenDump.h", "what the window shows, as text, for the verbose output"},
    {"platform/services/", "the store of the demo's device (a sandbox)"},
    {"platform/foundation/PropertyList.h", "the main bundle the demo writes for its game"},
    {"platform/foundation/Crypto.h", "the made-up secrets of the embedded server"},
    // The device's store is a sandbox standing in for the platform's store, which in a shipped
    // game knows the products from the store's own console: here it takes them from the
    // catalogue the kit received, so that it sells what any server lists.
    {"Data/IAPData.h", "the store sandbox's products"},
    {"Data/PaymentPackageData.h", "the store sandbox's products"},
};

// The demo learns what it narrates from what a game has; a kit class read by the demo would hide
// a screen that works in the demo and not in a game.
TEST(DemoSourcesTest, IncludeOnlyWhatAGameHas) {
  const auto brought = headersTheEntryHeadersBring();
  ASSERT_TRUE(brought.contains("Orvek.h")) << "the entry headers were not found under " << kRoot;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "examples" / "demo-game")) {
    const auto& file = entry.path();
    if (file.extension() != ".cpp" && file.extension() != ".h") {
      continue;
    }
    for (const auto& include : quotedIncludes(file)) {
      bool allowed = brought.contains(include);
      for (const auto& [prefix, why] : kAllowed) {
        allowed = allowed || include.rfind(prefix, 0) == 0;
      }
      EXPECT_TRUE(allowed) << file.filename().string() << " includes \"" << include
                           << "\", which a game does not have";
    }
  }
}

}  // namespace
}  // namespace orvek::demo
