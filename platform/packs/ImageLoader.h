#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/packs/ImageFetcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace platform::ui {

// Sets images from URLs without holding up the main thread: the fetcher downloads and decodes them
// elsewhere, and the view receives an image that already holds its pixels, which it keeps for
// every frame it is drawn. The view shows the placeholder (none when there is none) from the
// moment the URL is set until the image arrives; a failure leaves the placeholder. For one view
// (one button state), the URL set last wins: a reply for an earlier URL that arrives late is
// dropped, so a reused cell never shows the picture of its previous row. Views are held weakly: a
// reply for a view that has gone does nothing. Main thread only.
class ImageLoader {
 public:
  // The process-wide loader, on the URL session until a fetcher is set.
  static ImageLoader& shared();

  // With no fetcher, images come over the shared URL session.
  explicit ImageLoader(std::shared_ptr<ImageFetcher> fetcher = nullptr);
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  const std::shared_ptr<ImageFetcher>& fetcher() const { return fetcher_; }
  // Requests already sent still answer; nullptr goes back to the URL session.
  void setFetcher(std::shared_ptr<ImageFetcher> fetcher);

  // The image view's image. An empty URL leaves the placeholder and fetches nothing.
  void setImage(const std::shared_ptr<ImageView>& view, const std::string& url,
                std::shared_ptr<Image> placeholder = nullptr);
  // The button's background image for `state`; each state loads on its own.
  void setBackgroundImage(const std::shared_ptr<Button>& button, const std::string& url,
                          ControlState state, std::shared_ptr<Image> placeholder = nullptr);
  // Drops the replies still awaited for `view` (every slot): they will set nothing.
  void cancel(const std::shared_ptr<View>& view);

  // Loads whose replies are still awaited and wanted.
  std::size_t pendingCount() const { return book_->waiting.size(); }

  // Back to the URL session, with every awaited reply dropped.
  void resetForTesting();

 private:
  using Apply = std::function<void(std::shared_ptr<Image>)>;

  // Where an image goes: a view, and for a button the state it is for.
  struct Slot {
    std::weak_ptr<View> view;
    int part = 0;
  };
  struct SlotLess {
    bool operator()(const Slot& a, const Slot& b) const;
  };
  // The newest load of each slot. Replies find it through a weak reference, so a reply that
  // outlives the loader does nothing.
  struct Book {
    std::map<Slot, std::uint64_t, SlotLess> waiting;
    std::uint64_t nextTicket = 1;
  };

  void load(const std::shared_ptr<View>& view, int part, const std::string& url, Apply apply);

  std::shared_ptr<ImageFetcher> fetcher_;
  std::shared_ptr<Book> book_ = std::make_shared<Book>();
};

}  // namespace platform::ui
