#include "View/Screen/TradePager.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/LayoutConstraint.h"

namespace orvek {

namespace {

using platform::ui::Button;
using platform::ui::Color;

// What the four number buttons show, and the zero-based page each asks for.
struct PageWindow {
  std::int32_t currentButton = 0;
  int highlighted = 0;
  std::array<std::string, TradePager::kNumberButtonCount> titles;
  std::array<std::int32_t, TradePager::kNumberButtonCount> pages{};
};

// `currentPage` is one-based and at least 1. A button showing a number asks for that page; a
// "..." asks for the page it stands in for.
PageWindow windowFor(std::int32_t currentPage, std::int32_t totalPage) {
  PageWindow window;
  if (currentPage <= 3) {
    // Pages 1 to 3 sit on their own buttons; the fourth shows page 4 when that is all there is,
    // else "..." for page 4 onwards.
    window.currentButton = currentPage;
    window.highlighted = currentPage - 1;
    for (int index = 0; index < 3; ++index) {
      window.titles[index] = std::to_string(index + 1);
      window.pages[index] = index;
    }
    window.titles[3] = totalPage <= 4 ? "4" : TradePager::kEllipsis;
    window.pages[3] = 3;
    return window;
  }
  // From page 4 on, "..." leads for the pages before the window, and the window is the current
  // page between its neighbours, or the last three pages when the current page is the last.
  const bool onLastPage = currentPage >= totalPage;
  const std::int32_t lastShown = onLastPage ? currentPage : currentPage + 1;
  window.currentButton = 4;
  window.highlighted = onLastPage ? 3 : 2;
  window.titles[0] = TradePager::kEllipsis;
  window.pages[0] = currentPage - 4;
  for (int index = 1; index < TradePager::kNumberButtonCount; ++index) {
    const std::int32_t number = lastShown - (3 - index);
    window.titles[index] = std::to_string(number);
    window.pages[index] = number - 1;
  }
  return window;
}

void setHidden(const std::shared_ptr<Button>& button, bool hidden) {
  if (button) {
    button->setHidden(hidden);
  }
}

}  // namespace

// --- Set-up --------------------------------------------------------------------------------------

void TradePager::setDataForCell(std::int32_t totalPage, std::int32_t currentPage) {
  // The server's numbers are outside input: a page before the first, or past the last of a known
  // count, would show and request pages that do not exist. A count of 0 or less is unknown (a
  // reply without one), so it bounds nothing.
  const std::int64_t oneBased = std::int64_t{currentPage} + 1;
  const std::int64_t highest =
      totalPage >= 1 ? totalPage : std::numeric_limits<std::int32_t>::max();
  currentPage_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(oneBased, 1, highest));
  totalPage_ = totalPage;
  showButtons(totalPage);
  setTextForCell();
}

void TradePager::showButtons(std::int32_t totalPage) {
  // A reused row still shows what its last set-up showed, so every button is set each time.
  const bool smallCount = totalPage >= 1 && totalPage <= 3;
  const int numbersShown = smallCount ? totalPage : kNumberButtonCount;
  const bool arrowsShown = !smallCount || totalPage == 3;
  for (int index = 0; index < kNumberButtonCount; ++index) {
    setHidden(numberButton(index), index >= numbersShown);
  }
  for (const auto& arrow : {buttonBackToFirst(), buttonBack(), buttonNext(), buttonNextToEnd()}) {
    setHidden(arrow, !arrowsShown);
  }
  setOffset(offsetFor(totalPage));
}

double TradePager::offsetFor(std::int32_t totalPage) const {
  switch (totalPage) {
    case 1:
      return layoutOffset_;
    case 2:
      return kOffsetTwoPages;
    case 3:
      return kOffsetThreePages;
    default:
      return kOffsetManyPages;
  }
}

void TradePager::setOffset(double constant) {
  if (auto constraint = contrantCenter()) {
    constraint->setConstant(constant);
  }
}

void TradePager::setTextForCell() {
  // Nothing to number before the first set-up.
  if (currentPage_ < 1) {
    return;
  }
  const PageWindow window = windowFor(currentPage_, totalPage_);
  currentButton_ = window.currentButton;
  for (int index = 0; index < kNumberButtonCount; ++index) {
    if (auto button = numberButton(index)) {
      // Hidden buttons get their titles too: a later set-up may only show them.
      button->setTitle(window.titles[index]);
      button->setTintColor(index == window.highlighted ? Color::yellow() : Color::gray());
    }
  }
}

// --- Taps ----------------------------------------------------------------------------------------

void TradePager::numberButtonClicked(int index) {
  auto listener = delegate();
  if (!isSetUp() || !listener) {
    return;
  }
  const std::int32_t page = windowFor(currentPage_, totalPage_).pages[index];
  switch (index) {
    case 0:
      listener->button1Click(page);
      break;
    case 1:
      listener->button2Click(page);
      break;
    case 2:
      listener->button3Click(page);
      break;
    default:
      listener->button4Click(page);
      break;
  }
}

void TradePager::backToFirst() {
  if (auto listener = delegate()) {
    listener->backToFirst();
  }
}

void TradePager::back() {
  // Before the first set-up there is no current page to step back from.
  auto listener = delegate();
  if (!isSetUp() || !listener) {
    return;
  }
  listener->backClick(currentPage_ == 1 ? 0 : currentPage_ - 2);
}

void TradePager::next() {
  auto listener = delegate();
  if (!isSetUp() || !listener) {
    return;
  }
  // On the last page, "next" asks for the last page again.
  listener->nextClick(currentPage_ == totalPage_ ? currentPage_ - 1 : currentPage_);
}

void TradePager::nextToend() {
  if (auto listener = delegate()) {
    listener->nextToEnd();
  }
}

// --- Bindings ------------------------------------------------------------------------------------

std::shared_ptr<Button> TradePager::numberButton(int index) const {
  if (index < 0 || index >= kNumberButtonCount) {
    return nullptr;
  }
  return numberButtons_[static_cast<std::size_t>(index)].lock();
}

std::weak_ptr<Button>* TradePager::outletSlot(std::string_view name) {
  if (name == "button1") {
    return &numberButtons_[0];
  }
  if (name == "button2") {
    return &numberButtons_[1];
  }
  if (name == "button3") {
    return &numberButtons_[2];
  }
  if (name == "button4") {
    return &numberButtons_[3];
  }
  if (name == "buttonBackToFirst") {
    return &buttonBackToFirst_;
  }
  if (name == "buttonBack") {
    return &buttonBack_;
  }
  if (name == "buttonNext") {
    return &buttonNext_;
  }
  if (name == "buttonNextToEnd") {
    return &buttonNextToEnd_;
  }
  return nullptr;
}

bool TradePager::connectOutlet(std::string_view name,
                               const std::shared_ptr<platform::ui::View>& view) {
  auto* slot = outletSlot(name);
  if (!slot) {
    return false;
  }
  // A view of another class leaves the outlet unbound and fails the load, naming it.
  *slot = std::dynamic_pointer_cast<Button>(view);
  return !slot->expired();
}

bool TradePager::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  if (name != "contrantCenter" || !constraint) {
    return false;
  }
  contrantCenter_ = constraint;
  layoutOffset_ = constraint->constant();
  return true;
}

platform::ui::OutletOwner::Action TradePager::actionNamed(std::string_view selector) {
  struct Entry {
    const char* selector;
    void (TradePager::*handler)();
  };
  static constexpr Entry kActions[] = {
      {"button1Clicked:", &TradePager::button1Clicked},
      {"button2Clicked:", &TradePager::button2Clicked},
      {"button3Clicked:", &TradePager::button3Clicked},
      {"button4Clicked:", &TradePager::button4Clicked},
      {"backToFirst:", &TradePager::backToFirst},
      {"back:", &TradePager::back},
      {"next:", &TradePager::next},
      {"nextToend:", &TradePager::nextToend},
  };
  for (const Entry& entry : kActions) {
    if (selector == entry.selector) {
      return [this, handler = entry.handler](const std::shared_ptr<platform::ui::View>&) {
        (this->*handler)();
      };
    }
  }
  return {};
}

}  // namespace orvek
