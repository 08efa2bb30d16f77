/*
 * Turns a view tree into indented text lines. dump walks depth first and skips any hidden or
 * near-transparent view together with its whole subtree. It adds the owning controller's class to
 * a root view's line, and a keyboard line under an editing field that has an input view. of dumps
 * one view; ofKeyWindow dumps the application's key window.
 */
#include "platform/ui/ScreenDump.h"

#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

// Below this a view is as good as gone, for the eye as for hit-testing.
constexpr double kInvisibleAlpha = 0.01;

bool isShown(const View& view) {
  // An alpha of exactly 0.01 still counts as shown.
  return !view.isHidden() && view.alpha() >= kInvisibleAlpha;
}

void indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void dump(const View& view, int depth, std::string& out) {
  if (!isShown(view)) {
    return;
  }
  indent(out, depth);
  out += view.describe();
  if (const auto controller = view.viewController()) {
    out += " [" + controller->className() + "]";
  }
  out += '\n';
  if (const auto* field = dynamic_cast<const TextField*>(&view);
      field && field->isEditing() && field->inputView()) {
    indent(out, depth + 1);
    out += "keyboard: " + field->inputView()->describe() + '\n';
  }
  for (const auto& child : view.subviews()) {
    dump(*child, depth + 1, out);
  }
}

}  // namespace

std::string ScreenDump::of(const View& view) {
  std::string out;
  dump(view, 0, out);
  return out;
}

std::string ScreenDump::ofKeyWindow() {
  const auto window = Application::shared().keyWindow();
  return window ? of(*window) : "(no key window)\n";
}

}  // namespace platform::ui
