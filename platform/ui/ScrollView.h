#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

// A view whose content is larger than itself. The content offset is the bounds origin, so the
// subviews of the content (and the cells of tables and collections) keep content coordinates
// and the offset decides which of them fall inside the bounds.
//
// Programmatic offsets are taken as given, animated or not: the model changes at once. A finger
// dragging the view scrolls it only when scrolling is enabled, and stays inside the content.
class ScrollView : public View {
 public:
  explicit ScrollView(Rect frame = {});

  std::string className() const override { return "ScrollView"; }
  // Its content is its subviews.
  bool draw(Painter& /*painter*/, const Rect& /*bounds*/) const override { return true; }
  std::string describe() const override;
  // contentSize [w, h], contentOffset [x, y], contentInset [top, left, bottom, right],
  // scrollEnabled, bounces, pagingEnabled, showsHorizontalScrollIndicator,
  // showsVerticalScrollIndicator; then the keys of View.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset) { setContentOffset(offset, false); }
  // The model moves at once, animated or not; the flag is kept for tests that check it.
  void setContentOffset(Point offset, bool animated);
  bool lastOffsetChangeWasAnimated() const { return lastOffsetChangeAnimated_; }
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets);

  // The offsets that show the top-left and the bottom-right end of the content with its insets.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  // `offset` moved into the range above.
  Point clampedContentOffset(Point offset) const;
  // Scrolls as little as needed to show `rect` (content coordinates), staying inside the content.
  void scrollRectToVisible(const Rect& rect, bool animated);

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }

  // A finger dragging the content: moves the offset against the finger's movement, only when
  // scrolling is enabled, kept inside the content; with paging on, the drag settles on the
  // nearest page (a multiple of the bounds size).
  void dragBy(Point fingerMovement);

  // A finger on the content: a drag scrolls (as dragBy); a touch that ends where it began, give or
  // take a few points, is a tap, handed to didTapContent.
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void touchesCancelled(const std::vector<Touch>& touches) override;

 protected:
  // A tap at `point`, in content coordinates (tables and collections select what is there).
  virtual void didTapContent(Point /*point*/) {}
  // `count` numbers from a list value ([w, h], [top, left, bottom, right] ...), or nothing.
  static std::optional<std::vector<double>> numbersFrom(const platform::Value& value,
                                                        std::size_t count);

 private:
  // How far a finger may wander before a touch stops being a tap and becomes a drag.
  static constexpr double kTapSlop = 10;

  struct TouchTrack {
    Point start;
    Point last;
    bool dragging = false;
  };
  void settleOnPage();

  std::optional<TouchTrack> touch_;
  Size contentSize_;
  EdgeInsets contentInset_;
  bool scrollEnabled_ = true;
  bool bounces_ = true;
  bool pagingEnabled_ = false;
  bool showsHorizontalScrollIndicator_ = true;
  bool showsVerticalScrollIndicator_ = true;
  bool lastOffsetChangeAnimated_ = false;
};

}  // namespace platform::ui
