#include "platform/packs/ImageLoader.h"

#include <limits>
#include <utility>

#include "platform/packs/URLSessionImageFetcher.h"

namespace platform::ui {
namespace {

// The slot of an image view's image; button states use their own (non-negative) values.
constexpr int kImagePart = -1;

}  // namespace

bool ImageLoader::SlotLess::operator()(const Slot& a, const Slot& b) const {
  // By owner, not address: a view that has gone keeps its place, and a new view that happens to
  // get the same address is a different slot.
  if (a.view.owner_before(b.view)) {
    return true;
  }
  if (b.view.owner_before(a.view)) {
    return false;
  }
  return a.part < b.part;
}

ImageLoader& ImageLoader::shared() {
  static ImageLoader loader;
  return loader;
}

ImageLoader::ImageLoader(std::shared_ptr<ImageFetcher> fetcher) {
  setFetcher(std::move(fetcher));
}

void ImageLoader::setFetcher(std::shared_ptr<ImageFetcher> fetcher) {
  fetcher_ = fetcher ? std::move(fetcher) : std::make_shared<URLSessionImageFetcher>();
}

void ImageLoader::setImage(const std::shared_ptr<ImageView>& view, const std::string& url,
                           std::shared_ptr<Image> placeholder) {
  if (!view) {
    return;
  }
  view->setImage(std::move(placeholder));
  std::weak_ptr<ImageView> weakView = view;
  load(view, kImagePart, url, [weakView](std::shared_ptr<Image> image) {
    if (const auto target = weakView.lock()) {
      target->setImage(std::move(image));
    }
  });
}

void ImageLoader::setBackgroundImage(const std::shared_ptr<Button>& button, const std::string& url,
                                     ControlState state, std::shared_ptr<Image> placeholder) {
  if (!button) {
    return;
  }
  button->setBackgroundImage(std::move(placeholder), state);
  std::weak_ptr<Button> weakButton = button;
  load(button, static_cast<int>(state), url, [weakButton, state](std::shared_ptr<Image> image) {
    if (const auto target = weakButton.lock()) {
      target->setBackgroundImage(std::move(image), state);
    }
  });
}

void ImageLoader::cancel(const std::shared_ptr<View>& view) {
  if (!view) {
    return;
  }
  auto& waiting = book_->waiting;
  // The slots of one view sort together, by part.
  for (auto it = waiting.lower_bound(Slot{view, std::numeric_limits<int>::min()});
       it != waiting.end() && !it->first.view.owner_before(view) &&
       !view.owner_before(it->first.view);) {
    it = waiting.erase(it);
  }
}

void ImageLoader::resetForTesting() {
  setFetcher(nullptr);
  book_ = std::make_shared<Book>();
}

void ImageLoader::load(const std::shared_ptr<View>& view, int part, const std::string& url,
                       Apply apply) {
  Slot slot{view, part};
  // Whatever this slot awaited before is no longer wanted, even when the new URL is empty.
  book_->waiting.erase(slot);
  if (url.empty()) {
    return;
  }
  const std::uint64_t ticket = book_->nextTicket++;
  book_->waiting[slot] = ticket;
  std::weak_ptr<Book> weakBook = book_;
  // Held for the call: a fetcher that answers at once may have a caller swap the fetcher.
  const auto fetcher = fetcher_;
  fetcher->fetch(url,
                 [weakBook, slot, ticket, apply = std::move(apply)](std::shared_ptr<Image> image) {
                   const auto book = weakBook.lock();
                   if (!book) {
                     return;
                   }
                   const auto found = book->waiting.find(slot);
                   if (found == book->waiting.end() || found->second != ticket) {
                     return;
                   }
                   book->waiting.erase(found);
                   if (image) {
                     apply(std::move(image));
                   }
                 });
}

}  // namespace platform::ui
