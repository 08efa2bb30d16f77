/*
 * Checks views that show content and the resources they use: images read from a bundle folder or
 * from PNG data, per-state button values, attributed text with colour runs over UTF-16 ranges, and
 * web views. It also checks layout constraints that request a new layout when their constant
 * changes, and the blur view's content view. pngHeader builds just enough of a PNG for an image to
 * learn its size, and ImageBundleTest writes such headers into a per-test temporary folder that it
 * removes afterwards. WebViewTest installs a FakeWebPageFetcher whose requests stay pending until
 * a test answers them with succeed, fail or redirect, and RecordingWebDelegate logs each delegate
 * callback as a line of text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLSession.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/FakeWebPageFetcher.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/WebView.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

// The first 24 bytes of a PNG file: enough for its size.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
  // The fixed opening of the file and the header of its IHDR chunk; the loop below appends the
  // width and height.
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t value : {width, height}) {
    // Each value is written most significant byte first, shifting by 24, 16, 8 and 0; for example,
    // 600 becomes 00 00 02 58.
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  return bytes;
}

class ImageBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the current test's name, so each test in a
    // run gets its own folder.
    bundle =
        fs::temp_directory_path() /
        ("ui_views_bundle_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(bundle);
  }
  void TearDown() override {
    fs::remove_all(bundle);
    // Clears the global resolver so later tests do not resolve names against this deleted folder.
    Image::setResolver({});
  }
  void write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    // Opened in binary mode so the header bytes are written unaltered.
    std::ofstream out(bundle / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  fs::path bundle;
};

TEST_F(ImageBundleTest, NamedImagesComeFromTheBundleWithTheirNameAndPointSize) {
  write("nutcheckxanh.png", pngHeader(30, 20));
  write("bg_panel@2x.png", pngHeader(600, 400));
  write("placeholder.png", pngHeader(10, 10));

  struct Case {
    const char* name;
    Size size;
    double scale;
  };
  // bg_panel is found through its @2x file, and 600x400 pixels at scale 2 give a 300x200 point
  // size; a name that includes .png is found as given and keeps that name.
  const Case cases[] = {
      {"nutcheckxanh", {30, 20}, 1},
      {"bg_panel", {300, 200}, 2},
      {"placeholder.png", {10, 10}, 1},
  };
  for (const auto& c : cases) {
    auto image = Image::named(c.name, bundle);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->name(), c.name);
    EXPECT_EQ(image->size(), c.size) << c.name;
    EXPECT_EQ(image->scale(), c.scale) << c.name;
  }
  EXPECT_EQ(Image::named("nutkhongcheck", bundle), nullptr);
  EXPECT_EQ(Image::named("", bundle), nullptr);

  // The storyboard goes through the resolver; a missing image is refused, not invented.
  Image::setResolver([this](std::string_view name) { return Image::named(name, bundle); });
  auto button = std::make_shared<Button>();
  EXPECT_TRUE(button->setProperty("backgroundImage", "nutcheckxanh"));
  // A name the resolver cannot find makes setProperty fail, and the normal background set just
  // above stays current.
  EXPECT_FALSE(button->setProperty("backgroundImageHighlighted", "nutkhongcheck"));
  EXPECT_EQ(button->currentBackgroundImage()->name(), "nutcheckxanh");
}

TEST(ImageTest, DataAndStretching) {
  // Bytes that are not a PNG header give no image; for a valid one, the URL becomes its
  // description.
  EXPECT_EQ(Image::withData(Data{{'n', 'o', 'p', 'e'}}, "https://cdn.example/x"), nullptr);
  auto image = Image::withData(Data{pngHeader(64, 32)}, "https://cdn.example/icon.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), (Size{64, 32}));
  EXPECT_EQ(image->describe(), "https://cdn.example/icon.png");

  // resizableImage returns a new image carrying the cap insets; the source keeps its URL and stays
  // non-resizable.
  auto stretched = image->resizableImage({22, 21, 22, 21});
  EXPECT_TRUE(stretched->isResizable());
  EXPECT_EQ(stretched->capInsets(), (EdgeInsets{22, 21, 22, 21}));
  EXPECT_EQ(stretched->resizingMode(), Image::ResizingMode::Stretch);
  EXPECT_FALSE(image->isResizable()) << "the original is left as it was";
  EXPECT_EQ(stretched->url(), image->url());
}

TEST(ButtonTest, PerStateValuesFallBackToNormal) {
  auto normal = Image::withName("btn_normal");
  auto pressed = Image::withName("btn_pressed");
  Button button;
  button.setBackgroundImage(normal);
  button.setBackgroundImage(pressed, ControlState::Highlighted);
  button.setTitle("Đăng nhập");
  button.setTitleColor(Color::gray());
  ASSERT_TRUE(button.setProperty("titleDisabled", "Chờ"));

  // States without their own value fall back to Normal: selected shows the normal image, and
  // disabled uses its own title while the title colour, set only for Normal, stays gray.
  EXPECT_EQ(button.currentBackgroundImage(), normal);
  button.setHighlighted(true);
  EXPECT_EQ(button.currentBackgroundImage(), pressed);
  EXPECT_EQ(button.currentTitle(), "Đăng nhập");
  button.setHighlighted(false);
  button.setSelected(true);
  EXPECT_EQ(button.currentBackgroundImage(), normal);
  button.setEnabled(false);
  EXPECT_EQ(button.currentTitle(), "Chờ");
  EXPECT_EQ(button.currentTitleColor(), Color::gray());
  EXPECT_EQ(Button::buttonWithType(Button::Type::Custom)->buttonType(), Button::Type::Custom);
}

TEST(LabelTest, AttributedTextKeepsColourRunsOverUtf16Ranges) {
  // The text is nine UTF-16 units long. The red run covers unit 0, the asterisk, the base colour
  // covers units 1 to 8, and index 9, past the end, has no colour.
  AttributedString text("*Mật khẩu", Color::fromString("E5C708"));
  text.addForegroundColor(Color::redColor(), {0, 1});
  EXPECT_EQ(text.length(), 9u);
  EXPECT_EQ(text.foregroundColorAt(0), Color::redColor());
  EXPECT_EQ(text.foregroundColorAt(1), Color::fromString("E5C708"));
  EXPECT_EQ(text.foregroundColorAt(8), Color::fromString("E5C708"));
  EXPECT_EQ(text.foregroundColorAt(9), std::nullopt);
  EXPECT_EQ(text.substring({1, 3}), "Mật");

  // The string is 'a' at unit 0, the emoji as a surrogate pair at units 1 and 2, then 'b' at unit
  // 3.
  AttributedString emoji("a😀b");
  EXPECT_EQ(emoji.length(), 4u) << "a character outside the basic plane is two units";
  EXPECT_EQ(emoji.substring({3, 1}), "b");
  emoji.addForegroundColor(Color::black(), {2, 10});  // past the end: cut to the text
  // The range {2,10} is cut to the text's length of 4, leaving a run at start 2 with length 2.
  EXPECT_EQ(emoji.runs().back().range, (TextRange{2, 2}));

  Label label;
  label.setAttributedText(text);
  EXPECT_EQ(label.text(), "*Mật khẩu");
  // describe lists each colour run as start, length and colour, here the red first unit.
  EXPECT_NE(label.describe().find("[0,1 FF0000]"), std::string::npos) << label.describe();
  label.setText("plain");
  // Setting plain text drops the attributed text.
  EXPECT_FALSE(label.attributedText().has_value());
}

// Writes down every web view callback.
class RecordingWebDelegate : public WebViewDelegate {
 public:
  bool webViewShouldStartLoadWithRequest(const std::shared_ptr<WebView>&, const URL& url,
                                         WebViewNavigationType type) override {
    // The navigation type is logged as its integer value, and any URL containing "blocked" is
    // refused.
    log.push_back("should " + url.absoluteString + " " + std::to_string(static_cast<int>(type)));
    return url.absoluteString.find("blocked") == std::string::npos;
  }
  void webViewDidStartLoad(const std::shared_ptr<WebView>&) override { log.push_back("start"); }
  void webViewDidFinishLoad(const std::shared_ptr<WebView>&) override { log.push_back("finish"); }
  void webViewDidFailLoadWithError(const std::shared_ptr<WebView>&,
                                   const std::string& error) override {
    log.push_back("fail " + error);
  }
  std::vector<std::string> log;
};

// Web views whose requested pages wait for the test's answer.
class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting the run loop keeps queued web callbacks from an earlier test out of this one; the
    // fetcher is installed globally and removed in TearDown.
    RunLoop::main().reset();
    WebView::setPageFetcher(fetcher_);
  }
  void TearDown() override { WebView::setPageFetcher(nullptr); }

  std::shared_ptr<FakeWebPageFetcher> fetcher_ = std::make_shared<FakeWebPageFetcher>();
};

TEST_F(WebViewTest, EveryNavigationAsksTheDelegateFirst) {
  auto delegate = std::make_shared<RecordingWebDelegate>();
  auto web = std::make_shared<WebView>();
  web->setDelegate(delegate);

  EXPECT_TRUE(web->loadRequest(URL{"https://id.example/terms"}));
  EXPECT_TRUE(web->isLoading());
  // A simulated navigation during a load is put to the delegate too, and, as the log shows, it
  // starts and finishes.
  EXPECT_TRUE(web->simulateNavigation(URL{"https://id.example/terms/v2"},
                                      WebViewNavigationType::Other));  // a redirect
  // A refused navigation leaves currentURL at the last allowed address, while loadRequest still
  // records the refused request as lastRequest.
  EXPECT_FALSE(web->simulateNavigation(URL{"https://blocked.example/"}));
  EXPECT_FALSE(web->loadRequest(URL{"https://blocked.example/again"}));
  EXPECT_EQ(web->lastRequest()->absoluteString, "https://blocked.example/again");
  EXPECT_EQ(web->currentURL()->absoluteString, "https://id.example/terms/v2");
  EXPECT_EQ(delegate->log,
            (std::vector<std::string>{"should https://id.example/terms 5", "start",
                                      "should https://id.example/terms/v2 5", "start", "finish",
                                      "should https://blocked.example/ 0",
                                      "should https://blocked.example/again 5"}));

  delegate->log.clear();
  web->loadRequest(URL{"https://id.example/down"});
  web->failLoad("offline");
  // failLoad with no load in progress is ignored, so the second failure never reaches the
  // delegate.
  web->failLoad("twice");  // nothing is loading any more
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should https://id.example/down 5", "start",
                                                     "fail offline"}));
}

TEST_F(WebViewTest, HtmlFinishesOnTheMainQueueAndAFreedViewIsLeftAlone) {
  auto delegate = std::make_shared<RecordingWebDelegate>();
  auto web = std::make_shared<WebView>();
  web->setDelegate(delegate);
  // HTML loads are put to the delegate as about:blank, and their finish is posted to the main
  // queue, arriving only once it is drained.
  web->loadHTMLString("<p>Nội dung</p>");
  EXPECT_EQ(web->lastHTML(), "<p>Nội dung</p>");
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should about:blank 5", "start"}));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->log.back(), "finish");

  web->loadHTMLString("<p>again</p>", URL{"https://base.example/"});
  // The view is freed with its finish still queued; draining must not reach the delegate, so the
  // log still ends at start.
  web.reset();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->log.back(), "start");
}

TEST_F(WebViewTest, ARequestedPageShowsItsTextWhenItComesAndALateAnswerIsDropped) {
  auto delegate = std::make_shared<RecordingWebDelegate>();
  auto web = std::make_shared<WebView>();
  web->setDelegate(delegate);

  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/terms"}));
  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/terms/v2"}));
  // Both requests reach the fetcher, which answers them in order, so the first answer is for a
  // request the view no longer waits for.
  EXPECT_EQ(fetcher_->requestedURLs(),
            (std::vector<std::string>{"https://id.example/terms", "https://id.example/terms/v2"}));
  // The first page answers after the second was asked for: it is not what the view shows.
  ASSERT_TRUE(fetcher_->succeed("Bản cũ"));
  EXPECT_TRUE(web->isLoading());
  EXPECT_EQ(web->shownText(), "");
  ASSERT_TRUE(fetcher_->succeed("Điều khoản sử dụng"));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->shownText(), "Điều khoản sử dụng");
  EXPECT_EQ(delegate->log.back(), "finish");

  // A page that cannot be had fails, and the old text goes with the new load.
  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/down"}));
  ASSERT_TRUE(fetcher_->fail("the page could not be loaded"));
  EXPECT_EQ(delegate->log.back(), "fail the page could not be loaded");
  // A new load clears the shown text at once, so the failure leaves it empty rather than showing
  // the previous page.
  EXPECT_EQ(web->shownText(), "");

  // A view that went is left alone.
  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/later"}));
  web.reset();
  // succeed still reports that a request was pending, but the freed view receives nothing.
  EXPECT_TRUE(fetcher_->succeed("late"));
}

// The page fetcher follows no redirect: the view asks its delegate about each hop, as a phone's
// does, and fetches the next address only when allowed.
TEST_F(WebViewTest, EachRedirectIsPutToTheDelegateBeforeItIsFollowed) {
  auto delegate = std::make_shared<RecordingWebDelegate>();
  auto web = std::make_shared<WebView>();
  web->setDelegate(delegate);

  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/dialog"}));
  // Each redirect is put to the delegate first; if allowed, currentURL moves to it and it is
  // fetched while the same load stays in progress, with no second start.
  ASSERT_TRUE(fetcher_->redirect("https://id.example/login?step=2"));
  EXPECT_TRUE(web->isLoading());
  EXPECT_EQ(web->currentURL()->absoluteString, "https://id.example/login?step=2");
  ASSERT_TRUE(fetcher_->redirect("https://game.example/cb?code=C"));
  ASSERT_TRUE(fetcher_->succeed("Xong"));
  EXPECT_EQ(
      fetcher_->requestedURLs(),
      (std::vector<std::string>{"https://id.example/dialog", "https://id.example/login?step=2",
                                "https://game.example/cb?code=C"}));
  EXPECT_EQ(web->shownText(), "Xong");
  EXPECT_EQ(web->lastRequest()->absoluteString, "https://id.example/dialog");
  EXPECT_EQ(web->currentURL()->absoluteString, "https://game.example/cb?code=C");
  // One load: started once, finished once, each hop asked about with the type of a redirect.
  EXPECT_EQ(delegate->log,
            (std::vector<std::string>{"should https://id.example/dialog 5", "start",
                                      "should https://id.example/login?step=2 5",
                                      "should https://game.example/cb?code=C 5", "finish"}));

  // A refused redirect is not fetched and ends the load where it stood.
  delegate->log.clear();
  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/dialog"}));
  ASSERT_TRUE(fetcher_->redirect("https://blocked.example/"));
  EXPECT_FALSE(web->isLoading());
  // The refused hop is not fetched: the count grows only by the new dialog request, from three to
  // four, and nothing is left pending.
  EXPECT_EQ(fetcher_->pendingCount(), 0u);
  EXPECT_EQ(fetcher_->requestedURLs().size(), 4u);
  EXPECT_EQ(web->currentURL()->absoluteString, "https://id.example/dialog");
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"should https://id.example/dialog 5", "start",
                                                     "should https://blocked.example/ 5",
                                                     "fail frame load interrupted"}));

  // A page that redirects for ever ends after as many hops as the URL session follows.
  delegate->log.clear();
  ASSERT_TRUE(web->loadRequest(URL{"https://id.example/loop"}));
  int hops = 0;
  // redirect returns false once nothing is pending. With kMaxRedirects equal to N, N + 1 redirects
  // are answered: the first N are asked about and followed, and the next ends the load with "too
  // many redirects" without an ask. The delegate therefore sees N + 1 asks, counting the first
  // request.
  while (fetcher_->redirect("https://id.example/loop")) {
    ++hops;
  }
  EXPECT_EQ(hops, URLSession::kMaxRedirects + 1);
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(delegate->log.back(), "fail too many redirects");
  EXPECT_EQ(
      std::count(delegate->log.begin(), delegate->log.end(), "should https://id.example/loop 5"),
      URLSession::kMaxRedirects + 1)
      << "the first request and each redirect followed";
}

// A redirect the URL session would not follow (to an app's own scheme, or from https down to
// http) still reaches the delegate, which may be waiting for its address; the view then ends the
// load rather than fetch it, and logs the address without its query.
TEST_F(WebViewTest, ARedirectTheSessionWouldNotFollowIsPutToTheDelegateButNotFetched) {
  const struct {
    const char* from;
    const char* to;
    bool followed;
    const char* logged;
  } cases[] = {
      {"https://id.example/dialog", "fb1234://authorize/?code=SECRET#_=_", false,
       "fb1234://authorize/"},
      {"https://id.example/dialog", "http://game.example/cb?code=SECRET", false,
       "http://game.example/cb"},
      {"http://id.example/dialog", "file:///etc/passwd?SECRET", false, "file:///etc/passwd"},
      {"http://id.example/dialog", "https://game.example/cb?code=C", true, nullptr},
      {"http://id.example/dialog", "http://game.example/cb?code=C", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    auto delegate = std::make_shared<RecordingWebDelegate>();
    auto web = std::make_shared<WebView>();
    web->setDelegate(delegate);
    const std::size_t requestedBefore = fetcher_->requestedURLs().size();
    std::vector<std::string> lines;
    // Log lines are captured for this case only, and the sink is cleared before the checks.
    Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(web->loadRequest(URL{c.from}));
    ASSERT_TRUE(fetcher_->redirect(c.to));
    Log::setSink({});

    // Entry 2 follows the first ask and the start, so it is the redirect's ask.
    EXPECT_EQ(delegate->log[2], "should " + std::string(c.to) + " 5");
    // A followed redirect adds two requests, the load and the hop; a refused one adds only the
    // load.
    EXPECT_EQ(fetcher_->requestedURLs().size(), requestedBefore + (c.followed ? 2 : 1));
    EXPECT_EQ(web->isLoading(), c.followed);
    if (c.followed) {
      // The followed hop is answered so the fetcher is empty before the next case.
      ASSERT_TRUE(fetcher_->succeed("Xong"));
      continue;
    }
    EXPECT_EQ(delegate->log.back(), "fail the redirect's address may not be loaded");
    EXPECT_EQ(web->currentURL()->absoluteString, c.from);
    ASSERT_EQ(lines.size(), 1u);
    // The logged address is the redirect's without its query or fragment, and the query's marker
    // text must not appear in the line.
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("SECRET"), std::string::npos) << lines[0];
  }
}

TEST(ConstraintTest, ChangingAConstantAsksItsViewToLayOutAgain) {
  class Counting : public View {
   public:
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
  };
  auto view = std::make_shared<Counting>();
  auto width = std::make_shared<LayoutConstraint>(300);
  width->setName("cardWidth");
  view->addConstraint(width);
  // The first layout runs once. Setting the same constant 300 requests nothing, so the count stays
  // at 1, while 504 is a change and brings the second layout.
  view->layoutIfNeeded();
  width->setConstant(300);
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 1);
  width->setConstant(504);
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 2);
  // addConstraint makes the view the constraint's owner.
  EXPECT_EQ(width->owningView(), view);
  EXPECT_EQ(width->describe(), "LayoutConstraint cardWidth constant=504");
}

TEST(VisualEffectViewTest, TheBlurKeepsItsStyleAndContentFollowsItsSize) {
  auto blur = std::make_shared<VisualEffectView>(BlurEffectStyle::Dark, Rect(0, 0, 100, 100));
  auto content = blur->contentView();
  EXPECT_EQ(content->superview(), blur);
  blur->setFrame(Rect(0, 0, 320, 480));
  // The content view follows the blur's frame, here growing from 100x100 to 320x480.
  EXPECT_EQ(content->frame(), Rect(0, 0, 320, 480));
  blur->setAlpha(0);
  // describe reports both the alpha and the blur style.
  EXPECT_NE(blur->describe().find("alpha=0 blur=dark"), std::string::npos) << blur->describe();
}

}  // namespace
}  // namespace platform::ui
