/*
 * Each alias below is a std::unique_ptr whose deleter calls the matching cairo, GLib or pango
 * release function, so an object is released once when its handle is destroyed or reset.
 * SavedState pairs cairo_save with cairo_restore on one context across a scope.
 */
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace platform::render {

// Owning handles for the C objects of cairo and pango, released by their own functions.
struct SurfaceRelease {
  // std::unique_ptr calls its deleter only for a non-null pointer, so an empty handle releases
  // nothing.
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct PatternRelease {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct PathRelease {
  void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};
struct RectangleListRelease {
  void operator()(cairo_rectangle_list_t* list) const { cairo_rectangle_list_destroy(list); }
};
struct GObjectRelease {
  // Takes void* so that one deleter serves any GObject, such as PangoLayout; it drops a single
  // reference, which the handle must own.
  void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionRelease {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct AttrListRelease {
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternRelease>;
using PathPtr = std::unique_ptr<cairo_path_t, PathRelease>;
using RectangleListPtr = std::unique_ptr<cairo_rectangle_list_t, RectangleListRelease>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectRelease>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionRelease>;
using AttrListPtr = std::unique_ptr<PangoAttrList, AttrListRelease>;

// Saves the context's state and restores it when the scope ends.
class SavedState {
 public:
  // Every return path, early ones included, restores the matrix, clip, source and operator set
  // inside the scope; the context must outlive this object.
  explicit SavedState(cairo_t* context) : context_(context) { cairo_save(context_); }
  ~SavedState() { cairo_restore(context_); }
  // A copy would call cairo_restore a second time for one cairo_save.
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  cairo_t* context_;
};

}  // namespace platform::render
