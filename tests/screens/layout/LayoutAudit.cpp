#include "screens/layout/LayoutAudit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/render/TextPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ReusableCell.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace orvek::testing {
namespace {

using platform::render::TextPainter;
using platform::ui::Rect;
using platform::ui::View;

// Half a point: what rounding in a frame may take without a player seeing it.
constexpr double kSlack = 0.5;
// Text in a bordered frame keeps this much air on each side, or it reads as touching the line.
constexpr double kBorderAir = 4;
// The inset the renderer leaves either side of a bordered text field's text.
constexpr double kFieldInset = 7;

// Siblings that a screen stacks on purpose. Each names the two views as describe() begins
// ("Class 'name'"), in either order.
struct MeantOverlap {
  std::string_view first;
  std::string_view second;
};
// Pictures are not compared (a label on an image is drawing, not two controls), nor are lists
// (the messages accordion lies over its title list's separators).
constexpr MeantOverlap kMeantOverlaps[] = {
    // The account tab's contacts: a clear button over each address makes the whole line a tap
    // target for updating it.
    {"Button 'buttonMailUpdate'", "Label 'labelMail'"},
    {"Button 'buttonPhoneUpdate'", "Label 'labelPhone'"},
};

// Texts that cannot show whole, as describe() begins: their box, font and text are all fixed and
// the text is longer than the box.
constexpr std::string_view kMeantCuts[] = {
    // The login box's user field: at any readable size the prompt is wider than the field,
    // which scrolls it as it scrolls typed text.
    "TextField 'tfUserName' \"Tên đăng nhập, số điện thoại hoặc email\"",
    // The recovery prompt in the recovery screen's font, in the box's one field.
    "TextField 'tfUserName' \"Nhập số điện thoại đã kích hoạt",
    // A message's title in the accordion: one 40-point line of 20-point text, as wide as the
    // list; a long title ends in an ellipsis and shows whole in the message's body page.
    "Label 'labelHeaderTitle'",
};

template <class... Numbers>
std::string format(const char* pattern, Numbers... numbers) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, static_cast<double>(numbers)...);
  return text;
}

bool isShown(const View& view) {
  return !view.isHidden() && view.alpha() >= 0.01 && view.frame().width() > 0 &&
         view.frame().height() > 0;
}

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool meantOverlap(const std::string& a, const std::string& b) {
  return std::any_of(std::begin(kMeantOverlaps), std::end(kMeantOverlaps), [&](const auto& m) {
    return (startsWith(a, m.first) && startsWith(b, m.second)) ||
           (startsWith(a, m.second) && startsWith(b, m.first));
  });
}

bool meantCut(const View& view) {
  const std::string described = LayoutAudit::describe(view);
  return std::any_of(std::begin(kMeantCuts), std::end(kMeantCuts),
                     [&](std::string_view start) { return startsWith(described, start); });
}

// The text a view shows and how the renderer lays it out, when it shows any. The block reads
// its text from the view, or from `title` (held on the heap, so the block's view of it survives a
// move of this record).
struct ShownText {
  std::shared_ptr<const std::string> title;
  TextPainter::Text block;
};

std::optional<ShownText> shownText(const View& view) {
  const Rect bounds(0, 0, view.bounds().width(), view.bounds().height());
  if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view)) {
    const auto& attributed = label->attributedText();
    const std::string& text = attributed ? attributed->string() : label->text();
    if (text.empty()) {
      return std::nullopt;
    }
    return ShownText{nullptr,
                     {label->text(), attributed ? &*attributed : nullptr, label->font(),
                      label->textColor(), label->textAlignment(), label->numberOfLines(), bounds}};
  }
  if (const auto* button = dynamic_cast<const platform::ui::Button*>(&view)) {
    auto title = std::make_shared<const std::string>(button->currentTitle().value_or(""));
    if (title->empty()) {
      return std::nullopt;
    }
    const auto image = button->currentImage();
    const double imageWidth = image ? image->size().width : 0;
    const std::string_view text = *title;
    return ShownText{std::move(title),
                     {text,
                      nullptr,
                      button->titleFont(),
                      {},
                      platform::ui::TextAlignment::Center,
                      1,
                      Rect(0, 0, bounds.width() - imageWidth, bounds.height())}};
  }
  if (const auto* field = dynamic_cast<const platform::ui::TextField*>(&view)) {
    // What it shows: its text (a read-only field is a label to the player), else the
    // placeholder. Dots stand for a secret and say nothing about its length.
    const std::string& shown = field->text().empty() ? field->placeholder() : field->text();
    if (shown.empty() || (field->isSecureTextEntry() && !field->text().empty())) {
      return std::nullopt;
    }
    double left = field->borderStyle() == platform::ui::TextBorderStyle::None ? 0 : kFieldInset;
    if (const auto leftView = field->leftView(); leftView && field->isLeftViewShown()) {
      left = std::max(left, leftView->frame().width());
    }
    return ShownText{nullptr,
                     {shown,
                      nullptr,
                      field->font(),
                      {},
                      field->textAlignment(),
                      1,
                      Rect(0, 0, bounds.width() - left - kFieldInset, bounds.height())}};
  }
  return std::nullopt;
}

void checkText(const View& view, std::vector<LayoutAudit::Violation>& found) {
  const auto shown = shownText(view);
  if (!shown) {
    return;
  }
  const TextPainter::Text* block = &shown->block;
  const auto add = [&](std::string problem) {
    found.push_back({LayoutAudit::describe(view), std::move(problem)});
  };
  const auto measured = TextPainter::measure(*block);
  const Rect& rect = block->rect;
  if (measured.ellipsized && !meantCut(view)) {
    auto whole = *block;
    // Every line the text needs, not only those its frame holds.
    whole.numberOfLines = 0;
    whole.clipsToRect = true;
    if (block->numberOfLines == 1) {
      whole.rect = Rect(0, 0, 1e4, rect.height());
    }
    const auto needs = TextPainter::measure(whole).size;
    add(format("is cut with an ellipsis: it needs %.1f x %.1f, its frame gives %.1f x %.1f",
               needs.width, needs.height, rect.width(), rect.height()));
  } else if (measured.size.height > rect.height() + kSlack) {
    add(format("is %.1f tall in a frame %.1f tall (%.0f x %.0f)", measured.size.height,
               rect.height(), rect.width(), rect.height()));
  }
  if (measured.brokenMidWord && !meantCut(view)) {
    add(format("breaks a word across lines in its %.1f point width", rect.width()));
  }
  if (view.layer().borderWidth > 0 && !measured.ellipsized) {
    auto oneLine = *block;
    oneLine.numberOfLines = 1;
    oneLine.rect = Rect(0, 0, 1e4, rect.height());
    const double width = TextPainter::measure(oneLine).size.width;
    if (block->numberOfLines == 1 && width + 2 * kBorderAir > rect.width() + kSlack) {
      add(format("touches its border: %.1f of text in %.1f, less than %.0f either side", width,
                 rect.width(), kBorderAir));
    }
  }
}

// Views a player reads or touches; plain backgrounds may sit under them.
bool isControl(const View& view) {
  if (shownText(view)) {
    return true;
  }
  return dynamic_cast<const platform::ui::Control*>(&view) ||
         dynamic_cast<const platform::ui::TextView*>(&view) ||
         dynamic_cast<const platform::ui::ReusableCell*>(&view);
}

// A control, or a group (a bordered box, a row) holding one: two groups over each other put
// their controls over each other. A scroll view's content is judged inside it.
bool holdsControl(const View& view) {
  if (!isShown(view)) {
    return false;
  }
  if (isControl(view)) {
    return true;
  }
  if (dynamic_cast<const platform::ui::ScrollView*>(&view)) {
    return false;
  }
  return std::any_of(view.subviews().begin(), view.subviews().end(),
                     [](const auto& subview) { return holdsControl(*subview); });
}

// A control, a group of them or a list that leaves its superview shows cut or over its
// neighbours (a list's own scrolling cannot bring back what lies outside its frame); a scroll
// view's content may leave it, as the player scrolls to it.
void checkInsideSuperview(const View& view, const View& parent,
                          std::vector<LayoutAudit::Violation>& found) {
  const bool list = isShown(view) && dynamic_cast<const platform::ui::ScrollView*>(&view);
  if ((!list && !holdsControl(view)) || dynamic_cast<const platform::ui::ScrollView*>(&parent) ||
      dynamic_cast<const platform::ui::Window*>(&parent)) {
    return;
  }
  const Rect frame = view.frame();
  const Rect bounds = parent.bounds();
  if (frame.minX() < bounds.minX() - kSlack || frame.minY() < bounds.minY() - kSlack ||
      frame.maxX() > bounds.maxX() + kSlack || frame.maxY() > bounds.maxY() + kSlack) {
    found.push_back({LayoutAudit::describe(view),
                     format("at (%.1f, %.1f) %.1f x %.1f lies outside its superview ", frame.minX(),
                            frame.minY(), frame.width(), frame.height()) +
                         LayoutAudit::describe(parent) +
                         format(" of %.1f x %.1f", bounds.width(), bounds.height())});
  }
}

void checkSiblings(const View& parent, std::vector<LayoutAudit::Violation>& found) {
  // A window stacks whole screens: the game's, the launcher's layer, what the kit presents.
  if (dynamic_cast<const platform::ui::Window*>(&parent)) {
    return;
  }
  std::vector<const View*> controls;
  for (const auto& subview : parent.subviews()) {
    if (holdsControl(*subview)) {
      controls.push_back(subview.get());
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Rect a = controls[i]->frame();
      const Rect b = controls[j]->frame();
      const double across = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
      const double down = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
      const std::string first = LayoutAudit::describe(*controls[i]);
      const std::string second = LayoutAudit::describe(*controls[j]);
      if (across > kSlack && down > kSlack && !meantOverlap(first, second)) {
        found.push_back({first, format("overlaps %.1f x %.1f of ", across, down) + second});
      }
    }
  }
}

void walk(const View& view, std::vector<LayoutAudit::Violation>& found) {
  if (!isShown(view)) {
    return;
  }
  checkText(view, found);
  checkSiblings(view, found);
  for (const auto& subview : view.subviews()) {
    if (isShown(*subview)) {
      checkInsideSuperview(*subview, view, found);
    }
    walk(*subview, found);
  }
}

}  // namespace

std::vector<LayoutAudit::Violation> LayoutAudit::audit(const View& root) {
  std::vector<Violation> found;
  walk(root, found);
  return found;
}

std::string LayoutAudit::describe(const View& view) {
  std::string text = view.className();
  if (!view.name().empty()) {
    text += " '" + view.name() + "'";
  }
  if (const auto block = shownText(view)) {
    text += " \"" + std::string(block->block.text) + "\"";
  }
  return text;
}

}  // namespace orvek::testing
