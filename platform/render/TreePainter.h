#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/BlurCache.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/DrawingWork.h"
#include "platform/render/DrawnValues.h"
#include "platform/render/FadeCache.h"
#include "platform/render/ImagePainter.h"
#include "platform/ui/Painter.h"
#include "platform/ui/View.h"

namespace platform::render {

// Walks a view tree back to front and draws each visible view into a cairo context: its layer
// (background, corners, sub-layers), its own content (which the view draws through the Painter
// calls below), its subviews, clipped where the view clips, and its layer's border over them.
class TreePainter : public platform::ui::Painter {
 public:
  // Told the class name of each view whose content could not be drawn.
  using UndrawnKind = std::function<void(const std::string& className)>;

  TreePainter(cairo_t* context, UndrawnKind undrawn)
      : context_(context), undrawn_(std::move(undrawn)) {}
  // Draws only the views whose recorded drawn area (View::drawnArea, in the root's coordinates)
  // meets `cull`: a picture redrawn in part skips whatever lies outside that part.
  // Blurs with a picture in `blurs` are painted from it, and the others kept there once drawn.
  // Views that fade are composited from what `fades` kept of them, or keep it there once drawn.
  // It shows the views at `values` (their presentation, for a picture kept between frames).
  TreePainter(cairo_t* context, UndrawnKind undrawn, const platform::ui::Rect& cull,
              BlurCache& blurs, FadeCache& fades, DrawnValues values = DrawnValues::model())
      : context_(context),
        undrawn_(std::move(undrawn)),
        cull_(cull),
        blurs_(&blurs),
        fades_(&fades),
        values_(values) {}

  const DrawingWork& work() const { return work_; }

  // Says once per kind, in the log, that a view's content could not be drawn: a picture drawn
  // every frame must not fill the log.
  static void reportUndrawnOnce(const std::string& className);
  // Whether `view` in `frame` at `alpha` is drawn at all: shown, not transparent, and placed
  // where the drawing library can follow.
  static bool isDrawn(const platform::ui::View& view, const platform::ui::Rect& frame,
                      double alpha);
  // Whether the view's layer draws anything: a background that shows, a border, sublayers.
  static bool drawsLayer(const platform::ui::View& view);
  // The rect a view's shadow covers, in its own coordinates; nothing when it casts none.
  static std::optional<platform::ui::Rect> shadowArea(const platform::ui::View& view,
                                                      const platform::ui::Rect& bounds);
  // The picker shown in place of the keyboard for the field editing inside `root` (a whole
  // screen), or nullptr; and where it shows, in the root's superview coordinates.
  static std::shared_ptr<platform::ui::View> inputViewOf(const platform::ui::View& root);
  static platform::ui::Rect inputViewFrame(const platform::ui::View& root,
                                           const platform::ui::View& input);

  // Draws `view` with its top left corner at the context's origin.
  void drawRoot(const platform::ui::View& view);

  void fill(const platform::ui::Rect& rect, double cornerRadius,
            const platform::ui::Color& color) override;
  void border(const platform::ui::Rect& rect, double cornerRadius, double width,
              const platform::ui::Color& color) override;
  void line(platform::ui::Point from, platform::ui::Point to, double width,
            const platform::ui::Color& color) override;
  void text(const Text& text) override;
  double textWidth(std::string_view text, const platform::ui::Font& font) override;
  void image(const platform::ui::Image& image, const platform::ui::Rect& rect,
             platform::ui::ContentMode mode) override;
  void blur(const platform::ui::Rect& rect, std::optional<platform::ui::BlurEffectStyle> style,
            double strength) override;
  void view(const platform::ui::View& view, platform::ui::Point origin) override;
  std::optional<double> presentationTime() const override { return values_.time(); }

 private:
  // `view` in `frame` (its superview's coordinates), which is its own frame but for a view
  // shown where the platform places it (a picker in place of the keyboard).
  void drawView(const platform::ui::View& view, const platform::ui::Rect& frame);
  void drawView(const platform::ui::View& view) { drawView(view, values_.frame(view)); }
  // The views sliding away from `root`'s subviews, over them.
  void drawDepartures(const platform::ui::View& root);
  // The picker of the field being edited inside `root`, where the keyboard would be.
  void drawInputView(const platform::ui::View& root);

  // A layer's shadow, softened by a few widening rings, beneath the layer's own fill.
  void drawShadow(const platform::ui::View& view, const platform::ui::Rect& bounds);
  void drawLayer(const platform::ui::View& view, const platform::ui::Rect& bounds);
  void drawContent(const platform::ui::View& view, const platform::ui::Rect& bounds);
  void drawSubviews(const platform::ui::View& view);
  // Draws what `draw` draws, faded by `alpha` as one picture: the picture kept for `fading` when
  // there is one, else drawn (and kept while `fading` fades).
  void faded(double alpha, const std::function<void()>& draw,
             const platform::ui::View* fading = nullptr);
  bool isCulled(const platform::ui::View& view) const;
  // The whole device pixels what is drawn in `area` (in the root's coordinates) may reach.
  platform::ui::Rect pixelsOf(const platform::ui::Rect& area) const;

  cairo_t* context_;
  UndrawnKind undrawn_;
  std::optional<platform::ui::Rect> cull_;
  BlurCache* blurs_ = nullptr;
  FadeCache* fades_ = nullptr;
  DrawnValues values_ = DrawnValues::model();
  // The blur view whose content is being drawn, when it may mix what it read at the first frame
  // of its fade again.
  const platform::ui::View* blurring_ = nullptr;
  DrawingWork work_;
  // The root's coordinates, where the views' drawn areas are recorded.
  cairo_matrix_t rootMatrix_{};
  // Views drawn outside the tree (a field's side view, a picker in place of the keyboard) have no
  // recorded area: culling stops while they are drawn.
  bool culling_ = true;
  ImagePainter images_;
};

}  // namespace platform::render
