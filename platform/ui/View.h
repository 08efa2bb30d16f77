#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class GestureRecognizer;
class LayoutConstraint;
class Painter;
class ViewController;
class Window;
class View;

// One finger on the screen. Its location is kept in window coordinates.
struct Touch {
  Point windowLocation;
  // Where the finger is, in the coordinates of `view` (window coordinates for nullptr).
  Point locationInView(const View* view) const;
};

// Layer properties: kept as data, readable by tests, drawn by the renderer (platform/render).
// Shadows are kept but not drawn.
struct Layer {
  double cornerRadius = 0;
  bool masksToBounds = false;
  double borderWidth = 0;
  Color borderColor = Color::black();
  std::optional<Color> backgroundColor;
  double shadowRadius = 3;
  Color shadowColor = Color::black();
  Size shadowOffset{0, -3};
  std::optional<Rect> shadowPath;
  double shadowOpacity = 0;
  // Plain sub-layers (an underline, a gradient), back to front: the first is the lowest. They
  // are the view's own drawing, so every one of them lies below the view's subviews.
  struct Sublayer {
    Rect frame;
    std::optional<Color> backgroundColor;
    // A gradient runs through its colours from startPoint to endPoint, both in the unit square
    // of the sub-layer's bounds ((0, 0) top left, (1, 1) bottom right); by default top to bottom.
    std::vector<Color> gradientColors;
    Point startPoint{0.5, 0};
    Point endPoint{0.5, 1};
  };
  std::vector<Sublayer> sublayers;

  // Adds `sublayer` below every sub-layer already there.
  void insertSublayerAtBottom(Sublayer sublayer) {
    sublayers.insert(sublayers.begin(), std::move(sublayer));
  }
};

// A node of the retained view tree. A superview owns its subviews; the back reference to the
// superview is weak. Every property is kept and readable; platform/render draws the tree.
class View : public std::enable_shared_from_this<View> {
 public:
  explicit View(Rect frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class name used by dumps, the storyboard and error messages.
  virtual std::string className() const { return "View"; }

  // --- the tree ---
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void removeFromSuperview();
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The window this view is in, or nullptr.
  std::shared_ptr<Window> window() const;
  bool isDescendantOf(const View& ancestor) const;
  // The first view with this tag in this subtree (depth first, this view included).
  std::shared_ptr<View> viewWithTag(int tag);
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}

  // --- geometry ---
  Rect frame() const { return frame_; }
  virtual void setFrame(const Rect& frame);
  Rect bounds() const;
  void setBounds(const Rect& bounds);
  Point center() const { return frame_.center(); }
  void setCenter(Point center);
  // Converts a point in this view's coordinates to `other`'s (window coordinates for nullptr).
  Point convertPointTo(Point point, const View* other) const;
  Point convertPointFrom(Point point, const View* other) const;
  Rect convertRectTo(const Rect& rect, const View* other) const;

  // How this view follows a change of its superview's size; the platform's bit values.
  enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1u << 0,
    FlexibleWidth = 1u << 1,
    FlexibleRightMargin = 1u << 2,
    FlexibleTopMargin = 1u << 3,
    FlexibleHeight = 1u << 4,
    FlexibleBottomMargin = 1u << 5,
  };
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  // --- appearance ---
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // The layer to change: reaching it marks the view for display, so take it afresh for each
  // change rather than keeping the reference across frames.
  Layer& layer() {
    setNeedsDisplay();
    return layer_;
  }
  const Layer& layer() const { return layer_; }
  // The outlet or storyboard name, for dumps and error messages.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Hidden, or effectively transparent, here or in an ancestor.
  bool isVisibleOnScreen() const;

  // --- drawing ---
  // Draws this view's own content (text, image, state) over its layer and below its subviews,
  // in `bounds` (its own coordinates). False when this kind has content it does not know how to
  // draw: a plain View (and a subclass that keeps its class name) is its layer alone, so every
  // other kind says what it draws by overriding this (a container with an empty override).
  virtual bool draw(Painter& painter, const Rect& bounds) const;
  // A view that works on the pixels already below it (a blur) is drawn before its layer and
  // never into a group of its own.
  virtual bool drawsOverPixelsBelow() const { return false; }
  // Marks the view to be drawn again, as its setters do whenever what it draws changes: a
  // renderer that keeps its picture between frames (platform/render's FrameRenderer) redraws the
  // area the view covered when last drawn and the area it covers now, and nothing else. The mark
  // also tells every ancestor that something below it changed, so that an unchanged tree is
  // known to be unchanged from its root alone.
  void setNeedsDisplay();
  // Marks the view as setNeedsDisplay does, for a change of its alpha (a fade): what the view and
  // its subtree draw stays as it was, only how strongly it shows changes, so a renderer that kept
  // a picture of the subtree may show that picture at the new alpha.
  void setNeedsDisplayForAlpha();
  bool needsDisplay() const { return drawingNeedsDisplay_ || alphaNeedsDisplay_; }
  // Marked for what it draws (anything but its alpha), and for its alpha, since the marks were
  // last cleared.
  bool drawingNeedsDisplay() const { return drawingNeedsDisplay_; }
  bool alphaNeedsDisplay() const { return alphaNeedsDisplay_; }
  // This view or a view below it was marked, or a subview was taken away, since the marks were
  // last cleared.
  bool subtreeNeedsDisplay() const { return subtreeNeedsDisplay_; }
  // A subview taken away, or moved among its siblings, since the last picture: the area it
  // covered and the sibling it lies just below among the subviews there now (none when it lay
  // above them all). A sibling that leaves hands its records on to the sibling above it, so the
  // place holds what the view lay below in the last picture, which tells a renderer the pictures
  // it was part of (what a blur above it read). Records in the same place are kept as one.
  struct RemovedArea {
    Rect area;
    std::weak_ptr<View> nextSibling;
  };
  // What a keeping renderer records of the last picture: the area this view and its subtree
  // covered (in the coordinates of the root it was drawn from), and the areas of subviews taken
  // away since (which must be drawn again without them).
  Rect drawnArea() const { return drawnArea_; }
  void setDrawnArea(const Rect& area) { drawnArea_ = area; }
  std::vector<RemovedArea> takeRemovedAreas() { return std::exchange(removedAreas_, {}); }
  // Clears this view's own marks (the renderer walks the marked paths and clears them).
  void clearNeedsDisplay() {
    drawingNeedsDisplay_ = alphaNeedsDisplay_ = subtreeNeedsDisplay_ = false;
  }

  // --- layout ---
  virtual void layoutSubviews() {}
  // Marks the view for layout; the next touch, picture or loop turn lays it out, or
  // layoutIfNeeded at once. Size changes, added subviews and list reloads mark it too.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // This view or one below it waits for layout: the layout pass follows these marks from the
  // root and visits nothing else.
  bool subtreeNeedsLayout() const { return needsLayout_ || subtreeNeedsLayout_; }
  void layoutIfNeeded();
  // Lays out the whole tree `view` is in, from its root: what the phone does before it draws a
  // picture or hit-tests a touch, so both see the frames the pending layouts give.
  static void layoutTreeIfNeeded(View& view);
  void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

  // --- touches ---
  // Whether a point in this view's coordinates is inside it; views may narrow or widen this.
  virtual bool pointInside(Point point) const;
  // The deepest view that takes a touch at `point` (this view's coordinates). Hidden views, views
  // with alpha below 0.01, views with interaction off and views still rising into place (a screen
  // presented with animation) take none and let it through.
  virtual std::shared_ptr<View> hitTest(Point point);
  virtual void touchesBegan(const std::vector<Touch>& touches);
  virtual void touchesMoved(const std::vector<Touch>& touches);
  virtual void touchesEnded(const std::vector<Touch>& touches);
  virtual void touchesCancelled(const std::vector<Touch>& touches);
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return gestureRecognizers_;
  }
  // True when this view and every ancestor take touches (visible, opaque enough, interactive).
  bool takesTouchesWithAncestors() const;

  // --- text input ---
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // The view shown in place of the keyboard while this view is the first responder (a picker);
  // nullptr for the keyboard itself.
  virtual std::shared_ptr<View> inputView() const { return nullptr; }
  // Ends editing of the field that is editing inside this subtree, if any; true when one ended.
  bool endEditing(bool force);

  // --- the controller whose root view this is (not owned) ---
  std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }
  void setViewController(const std::weak_ptr<ViewController>& controller) {
    viewController_ = controller;
  }

  // One line describing this view for screen dumps (texts, titles, image names, state).
  virtual std::string describe() const;
  // This view and its subviews, one describe() line each, indented by depth, front-most last.
  // With `visibleOnly`, hidden and transparent subtrees are left out (what a person sees).
  std::string describeTree(bool visibleOnly = true) const;

  // Sets a property by its name as the storyboard data spells it ("text", "hidden", "frame"...).
  // Each class handles its own keys and falls back to its base; false for an unknown key or a
  // value of the wrong kind. Colours are "RRGGBB", "RRGGBBAA" or a colour name; a frame is a
  // list [x, y, w, h]; layer keys are flat ("cornerRadius", "borderWidth", "borderColor").
  virtual bool setProperty(std::string_view key, const platform::Value& value);

  // The one view in the process that takes keyboard input, or nullptr.
  static std::shared_ptr<View> firstResponder();

 protected:
  // Leaves this view's last drawn area with `parent`, which it is leaving (or where it moves
  // among its siblings, when `stays`), to be drawn again, and moves the records that lay just
  // below it up with it; `nextSibling` is the sibling it lay just below.
  void leaveDrawnArea(View& parent, const std::shared_ptr<View>& nextSibling, bool stays = false);
  // Marks every ancestor as having a subview that waits for layout.
  void markLayoutPath();
  // Marks every ancestor as having something below it to draw again.
  void markDisplayPath();
  // Applies the autoresizing mask after the superview's size changed from `oldSuperviewSize`.
  void resizeWithOldSuperviewSize(Size oldSuperviewSize);
  // Called when the window changes somewhere above this view.
  void notifyWindowChanged();
  // A colour from a storyboard value ("RRGGBB", "RRGGBBAA" or a colour name).
  static std::optional<Color> colorFromValue(const platform::Value& value);
  // True while endEditing(true) resigns a responder: it must end without asking its delegate.
  static bool isForcingResign();
  // Only the Window class answers true; window() relies on that to find the window above a view.
  virtual bool isWindow() const { return false; }
  // The view as a shared pointer of its own class, or nullptr when no shared_ptr owns it.
  template <class T>
  std::shared_ptr<T> selfAs() {
    return std::static_pointer_cast<T>(weak_from_this().lock());
  }

 private:
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::weak_ptr<ViewController> viewController_;
  Rect frame_;
  Point boundsOrigin_;
  double alpha_ = 1.0;
  bool hidden_ = false;
  bool userInteractionEnabled_ = true;
  bool clipsToBounds_ = false;
  bool needsLayout_ = true;
  bool subtreeNeedsLayout_ = false;
  bool drawingNeedsDisplay_ = true;
  bool alphaNeedsDisplay_ = false;
  bool subtreeNeedsDisplay_ = true;
  Rect drawnArea_;
  std::vector<RemovedArea> removedAreas_;
  int tag_ = 0;
  unsigned autoresizingMask_ = AutoresizingNone;
  std::optional<Color> backgroundColor_;
  Layer layer_;
  std::string name_;
};

// Hides or shows an outlet that may be gone (outlets are weak, and a layout may lack one).
inline void setHidden(const std::shared_ptr<View>& view, bool hidden) {
  if (view) {
    view->setHidden(hidden);
  }
}

}  // namespace platform::ui
