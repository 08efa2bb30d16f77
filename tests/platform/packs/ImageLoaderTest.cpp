/*
 * Checks ImageLoader, which puts a placeholder on an image view or button state at once and
 * replaces it with the image a fetcher returns for a URL. The fixture wires the loader to a
 * FakeImageFetcher, whose succeed and fail answer a pending request by URL on demand. Each test
 * therefore decides when replies arrive and in what order. pendingCount tells how many loads the
 * loader still awaits. A reply for a URL that is no longer the latest for its target, or one that
 * comes after cancel, a reset or the loader's end, changes nothing.
 */
#include <memory>
#include <string>
#include <vector>

#include "PacksFixture.h"
#include "platform/packs/FakeImageFetcher.h"
#include "platform/packs/ImageLoader.h"

namespace platform::ui::testing {
namespace {

// Each test gets a fresh fetcher, loader, placeholder and 60 x 60 view; the loader is declared
// after the fetcher so that it is built with it.
class ImageLoaderTest : public PacksTest {
 protected:
  // What the view shows, by name or URL ("" for no image).
  static std::string shown(const std::shared_ptr<Image>& image) {
    // describe() gives the image's name or URL, so tests compare strings, and null maps to the
    // empty string.
    return image ? image->describe() : "";
  }

  std::shared_ptr<FakeImageFetcher> fetcher = std::make_shared<FakeImageFetcher>();
  ImageLoader loader{fetcher};
  std::shared_ptr<Image> placeholder = Image::withName("placeholder.png");
  std::shared_ptr<ImageView> view = std::make_shared<ImageView>(Rect(0, 0, 60, 60));
};

TEST_F(ImageLoaderTest, ShowsThePlaceholderUntilTheImageArrives) {
  view->setImage(Image::withName("old"));
  // The placeholder replaces the old image before any reply, and the URL is requested exactly
  // once.
  loader.setImage(view, "https://cdn.example/icon.png", placeholder);
  EXPECT_EQ(shown(view->image()), "placeholder.png");
  EXPECT_EQ(fetcher->requestedURLs(), std::vector<std::string>{"https://cdn.example/icon.png"});

  // After the reply, the view holds the fetched image, whose url() is the requested URL, and no
  // load is left pending.
  ASSERT_TRUE(fetcher->succeed("https://cdn.example/icon.png"));
  EXPECT_EQ(view->image()->url(), "https://cdn.example/icon.png");
  EXPECT_EQ(loader.pendingCount(), 0u);
}

TEST_F(ImageLoaderTest, TheLatestURLSetOnAViewWinsWhateverOrderTheRepliesComeIn) {
  struct Case {
    const char* name;
    bool olderAnswersFirst;
  };
  // Both orders run on a fresh cell, and the cell must end on row-2 whether row-1 answers before
  // or after it.
  for (const Case& c :
       {Case{"late reply of the older URL", false}, Case{"early reply of the older URL", true}}) {
    SCOPED_TRACE(c.name);
    auto cell = std::make_shared<ImageView>();
    loader.setImage(cell, "row-1", placeholder);
    loader.setImage(cell, "row-2", placeholder);  // the cell is reused for another row

    if (c.olderAnswersFirst) {
      fetcher->succeed("row-1");
      // The row-1 reply arrives while row-2 is the latest URL for the cell, so it is dropped and
      // the placeholder stays.
      EXPECT_EQ(shown(cell->image()), "placeholder.png");
      fetcher->succeed("row-2");
    } else {
      fetcher->succeed("row-2");
      fetcher->succeed("row-1");
    }
    EXPECT_EQ(shown(cell->image()), "row-2");
  }
}

TEST_F(ImageLoaderTest, AFailureOrAnEmptyURLLeavesThePlaceholder) {
  loader.setImage(view, "https://cdn.example/missing.png", placeholder);
  fetcher->fail("https://cdn.example/missing.png");
  EXPECT_EQ(shown(view->image()), "placeholder.png");

  // An empty URL fetches nothing and also cancels what was awaited.
  loader.setImage(view, "https://cdn.example/slow.png", placeholder);
  // Only two requests are made, the failed one and the slow one; the empty URL adds none, and the
  // slow reply is then ignored.
  loader.setImage(view, "", placeholder);
  fetcher->succeed("https://cdn.example/slow.png");
  EXPECT_EQ(shown(view->image()), "placeholder.png");
  EXPECT_EQ(fetcher->requestedURLs().size(), 2u);

  // No placeholder: no image until one arrives, and none after a failure.
  view->setImage(Image::withName("stale"));
  // Without a placeholder argument, the stale image is cleared to null rather than kept.
  loader.setImage(view, "https://cdn.example/row.png");
  EXPECT_EQ(view->image(), nullptr);
  fetcher->fail("https://cdn.example/row.png");
  EXPECT_EQ(view->image(), nullptr);
}

TEST_F(ImageLoaderTest, AReplyAfterTheViewOrTheLoaderIsGoneDoesNothing) {
  std::weak_ptr<ImageView> weakView = view;
  loader.setImage(view, "icon", placeholder);
  // The loader holds the view weakly: dropping the test's reference destroys the view, and the
  // reply then only clears the pending entry.
  view.reset();
  EXPECT_TRUE(weakView.expired()) << "a pending load does not keep its view alive";
  EXPECT_TRUE(fetcher->succeed("icon"));
  EXPECT_EQ(loader.pendingCount(), 0u);

  auto reset = std::make_shared<ImageView>();
  loader.setImage(reset, "before reset", placeholder);
  // resetForTesting forgets the pending load, so the reply that follows leaves the placeholder
  // alone.
  loader.resetForTesting();
  EXPECT_EQ(loader.pendingCount(), 0u);
  EXPECT_TRUE(fetcher->succeed("before reset"));
  EXPECT_EQ(shown(reset->image()), "placeholder.png");

  auto shortLived = std::make_unique<ImageLoader>(fetcher);
  auto survivor = std::make_shared<ImageView>();
  shortLived->setImage(survivor, "late", placeholder);
  // The loader is destroyed before its reply arrives; the reply must neither reach the dead loader
  // nor change the view.
  shortLived.reset();
  EXPECT_TRUE(fetcher->succeed("late"));
  EXPECT_EQ(shown(survivor->image()), "placeholder.png");
}

TEST_F(ImageLoaderTest, AnAnswerGivenAtOnceIsNotOverwrittenByThePlaceholder) {
  // The fake answers this URL inside the fetch call, so the image arrives before setImage returns;
  // setImage must not set the placeholder after that call, or it would cover the image.
  fetcher->answerAtOnce("cached", FakeImageFetcher::imageFor("cached"));
  loader.setImage(view, "cached", placeholder);
  EXPECT_EQ(shown(view->image()), "cached");
  EXPECT_EQ(loader.pendingCount(), 0u);
}

TEST_F(ImageLoaderTest, EachButtonStateLoadsOnItsOwn) {
  auto button = std::make_shared<Button>(Rect(0, 0, 40, 40));
  // Each control state has its own pending load, so replies in the reverse order still reach their
  // own states.
  loader.setBackgroundImage(button, "help-gray", ControlState::Normal);
  loader.setBackgroundImage(button, "help-yellow", ControlState::Highlighted);
  EXPECT_EQ(button->backgroundImageForState(ControlState::Normal), nullptr);

  fetcher->succeed("help-yellow");
  fetcher->succeed("help-gray");
  EXPECT_EQ(shown(button->backgroundImageForState(ControlState::Normal)), "help-gray");
  EXPECT_EQ(shown(button->backgroundImageForState(ControlState::Highlighted)), "help-yellow");

  // A failed download leaves that state's placeholder.
  loader.setBackgroundImage(button, "gone", ControlState::Highlighted, placeholder);
  fetcher->fail("gone");
  EXPECT_EQ(shown(button->backgroundImageForState(ControlState::Highlighted)), "placeholder.png");
  EXPECT_EQ(shown(button->backgroundImageForState(ControlState::Normal)), "help-gray");
}

TEST_F(ImageLoaderTest, CancelDropsEveryPendingLoadOfTheViewOnly) {
  auto button = std::make_shared<Button>();
  auto other = std::make_shared<ImageView>();
  loader.setBackgroundImage(button, "normal", ControlState::Normal);
  loader.setBackgroundImage(button, "pressed", ControlState::Highlighted);
  loader.setImage(other, "other");

  // Cancel drops both of the button's loads and keeps the other view's load, leaving one pending;
  // later replies for the button set nothing.
  loader.cancel(button);
  EXPECT_EQ(loader.pendingCount(), 1u);
  fetcher->succeed("normal");
  fetcher->succeed("pressed");
  fetcher->succeed("other");
  EXPECT_EQ(button->backgroundImageForState(ControlState::Normal), nullptr);
  EXPECT_EQ(button->backgroundImageForState(ControlState::Highlighted), nullptr);
  EXPECT_EQ(shown(other->image()), "other");
}

}  // namespace
}  // namespace platform::ui::testing
