/*
 * Checks that loading fails with a readable reason. Each case writes a small broken storyboard or
 * nib into a temporary bundle folder, loads it, and checks the exact error text. It also checks
 * that exactly one "Load failed:" line reaches the fixture's captured log. Error texts name the
 * file, the scene (and the prototype where there is one), and the offending object in parentheses.
 * The fixture's LiveCount counters prove that a failed scene leaves no controller or cell instance
 * alive.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StoryboardFixture.h"

namespace platform::ui::testing {
namespace {

namespace fs = std::filesystem;

// A bundle folder of its own for files a case writes; removed afterwards.
class BrokenBundle {
 public:
  // The process id in the folder name keeps test processes that run at the same time from sharing,
  // or removing, each other's files.
  BrokenBundle()
      : folder_(fs::path(::testing::TempDir()) /
                ("orvek-storyboard-errors-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
  }
  // The error_code overload of remove_all reports failure without throwing, so cleanup cannot
  // throw out of a destructor.
  ~BrokenBundle() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::shared_ptr<Bundle> write(const std::string& file, const std::string& text) const {
    // Truncating lets cases reuse one file name. The temporary stream is flushed and closed at the
    // end of this statement, so the file is complete before the bundle reads it.
    std::ofstream(folder_ / file, std::ios::binary | std::ios::trunc) << text;
    return std::make_shared<Bundle>(folder_);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

// A login screen whose view holds `subviews` (JSON text), the rest of the scene being valid.
std::string loginScene(const std::string& subviews, const std::string& rootExtras = "") {
  // rootExtras goes after the subviews array but inside the root view object, so it must begin
  // with a comma. For example, loginScene("", ", \"gestures\": [...]") yields a view with
  // "subviews": [] followed by "gestures": [...].
  return R"({"class": "LoginScreen", "view": {"class": "View", "subviews": [)" + subviews + "]" +
         rootExtras + "}}";
}

// what labels the case in the trace, scene is the JSON placed under identifier "S", and message is
// the exact error expected.
struct ErrorCase {
  const char* what;
  std::string scene;
  std::string message;
};

// Each test gets its own scratch folder, removed when the fixture object is destroyed.
class StoryboardErrorTest : public StoryboardTest {
 protected:
  BrokenBundle broken;
};

TEST_F(StoryboardErrorTest, EachKindOfMissingNameFailsTheSceneNamingIt) {
  // This is the prefix of every scene-level error; the two prototype cases have a longer prefix,
  // so they spell theirs out in full.
  const std::string at = "Broken.storyboard, scene \"S\": ";
  const std::vector<ErrorCase> cases = {
      {"controller class", R"({"class": "NoSuchScreen"})",
       at + "unknown controller class \"NoSuchScreen\""},
      {"view class", loginScene(R"({"class": "FancyButton", "outlet": "btnLogin"})"),
       at + "unknown view class \"FancyButton\" (FancyButton \"btnLogin\")"},
      {"outlet", loginScene(R"({"class": "Label", "outlet": "labelGone"})"),
       at + "LoginScreen has no outlet \"labelGone\" (Label \"labelGone\")"},
      {"constraint", loginScene(R"({"class": "View", "constraints": [{"name": "heightCard"}]})"),
       at + "LoginScreen has no constraint outlet \"heightCard\" (constraint of View)"},
      {"action selector",
       loginScene(R"({"class": "Button", "actions": [{"selector": "onNothing:"}]})"),
       at + "LoginScreen has no action \"onNothing:\" (touchUpInside of Button)"},
      {"recogniser selector",
       loginScene("",
                  R"(, "gestures": [{"class": "TapGestureRecognizer", "selector": "onNothing:"}])"),
       at + "LoginScreen has no action \"onNothing:\" (the TapGestureRecognizer of View)"},
      {"recogniser class",
       loginScene("",
                  R"(, "gestures": [{"class": "SwipeRecognizer", "selector": "hideKeyboard:"}])"),
       at + "unknown gesture recogniser class \"SwipeRecognizer\" (gesture recogniser of View)"},
      {"control event",
       loginScene(
           R"({"class": "Button", "actions": [{"event": "touchSideways", "selector": "onBtnLogin:"}]})"),
       at + "unknown control event \"touchSideways\" (action \"onBtnLogin:\" of Button)"},
      {"property", loginScene(R"({"class": "Label", "properties": {"txt": "Đăng nhập"}})"),
       at + "Label does not take the property \"txt\" = \"Đăng nhập\""},
      {"property value", loginScene(R"({"class": "Label", "properties": {"hidden": "yes"}})"),
       at + "Label does not take the property \"hidden\" = \"yes\""},
      {"image", loginScene(R"({"class": "ImageView", "properties": {"image": "icon_gone"}})"),
       at + "no image \"icon_gone\" in the bundle " + broken.folder().string() +
           " (\"image\" of ImageView)"},
      {"key", loginScene(R"({"class": "Label", "subview": []})"),
       at + "unknown key \"subview\" in Label"},
      {"data source", loginScene(R"({"class": "TableView", "dataSource": "owner"})"),
       at + "LoginScreen is not a TableViewDataSource (the dataSource of TableView)"},
      {"prototype kind",
       loginScene(
           R"({"class": "TableView", "prototypes": {"Row": {"class": "NoteCollectionCell"}}})"),
       "Broken.storyboard, scene \"S\", prototype \"Row\": the root object NoteCollectionCell is "
       "not a TableViewCell"},
      {"prototype outlet",
       loginScene(R"({"class": "TableView", "prototypes": {"Row": {"class": "NoteTableCell",
           "subviews": [{"class": "Label", "outlet": "labelGone"}]}}})"),
       "Broken.storyboard, scene \"S\", prototype \"Row\": NoteTableCell has no outlet "
       "\"labelGone\" (Label \"labelGone\")"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the log per case lets the check below expect exactly one line, the one for this
    // case.
    logLines.clear();
    // Each file is valid JSON with a scenes object, so naming the storyboard succeeds and the
    // failure only appears at instantiation.
    auto storyboard = Storyboard::named(
        "Broken", broken.write("Broken.storyboard", R"({"scenes": {"S": )" + c.scene + "}}"));
    ASSERT_TRUE(storyboard) << storyboard.error();
    auto loaded = storyboard->instantiateViewController("S");
    EXPECT_FALSE(loaded);
    // A failed result still yields a value, and it is null.
    EXPECT_EQ(loaded.value(), nullptr);
    EXPECT_EQ(loaded.error(), c.message);
    EXPECT_EQ(logLines, std::vector<std::string>{"Load failed: " + c.message});
    // Nothing of the half-built screen is kept anywhere.
    EXPECT_EQ(LiveCount<LoginScreen>::count, 0);
    EXPECT_EQ(LiveCount<NoteTableCell>::count, 0);
  }
}

TEST_F(StoryboardErrorTest, MissingScenesAndFilesAreNamed) {
  auto screen = Storyboard::named("Screen", bundle);
  ASSERT_TRUE(screen);
  auto missingScene = screen->instantiateViewController("VCNowhere");
  EXPECT_EQ(missingScene.error(), "Screen.storyboard: no scene with identifier \"VCNowhere\"");

  // bundlePath() is the folder that absent-file errors name.
  const std::string folder = bundle->bundlePath().string();
  EXPECT_EQ(Storyboard::named("Absent", bundle).error(),
            "no file \"Absent.storyboard\" in the bundle " + folder);
  EXPECT_EQ(Nib::named("Absent", bundle).error(), "no file \"Absent.nib\" in the bundle " + folder);

  // The unclosed bracket makes the text unparseable, which is reported as not being a JSON object.
  EXPECT_EQ(
      Storyboard::named("Broken", broken.write("Broken.storyboard", "{\"scenes\": [")).error(),
      "Broken.storyboard: the file is not a JSON object");
  EXPECT_EQ(Storyboard::named("Broken", broken.write("Broken.storyboard", "{}")).error(),
            "Broken.storyboard: \"scenes\" must be an object of scenes by identifier");
  EXPECT_EQ(Nib::named("Broken", broken.write("Broken.nib", R"({"root": []})")).error(),
            "Broken.nib: \"root\" must be the root object's node");
  // A navigation scene whose root controller is itself is reported as containing itself.
  EXPECT_EQ(
      Storyboard::named("Broken", broken.write("Broken.storyboard",
                                               R"({"scenes": {"S": {"class": "NavigationController",
                                                   "rootViewController": "S"}}})"))
          ->instantiateViewController("S")
          .error(),
      "Broken.storyboard, scene \"S\": the scene \"S\" contains itself");

  // Seven failures: the missing scene, the two absent files, the three malformed files and the
  // self-containing scene.
  EXPECT_EQ(logLines.size(), 7u) << "every failure is logged";
  EXPECT_TRUE(std::all_of(logLines.begin(), logLines.end(), [](const std::string& line) {
    return line.starts_with("Load failed: ");
  }));
}

// A storyboard is read within a bound, so an endless or huge file cannot fill memory.
TEST_F(StoryboardErrorTest, AFileOverTheSizeLimitIsRefusedByName) {
  const auto bundle = broken.write("Huge.storyboard", R"({"scenes": {}})");
  // resize_file pads the file with zero bytes to one byte past the limit; the refusal comes as a
  // read error, not a parse error.
  fs::resize_file(broken.folder() / "Huge.storyboard", StoryboardLoader::kMaxDocumentBytes + 1);
  const auto huge = Storyboard::named("Huge", bundle);
  ASSERT_FALSE(huge);
  EXPECT_TRUE(huge.error().starts_with("Huge.storyboard: the file cannot be read")) << huge.error();
}

}  // namespace
}  // namespace platform::ui::testing
