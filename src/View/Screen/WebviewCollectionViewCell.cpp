/*
 * Turns a message body into a page and loads it into the cell's web view; that outlet is bound by
 * name through a one-entry table.
 */
#include "View/Screen/WebviewCollectionViewCell.h"

#include "platform/ui/OutletBinding.h"

namespace orvek {

std::string WebviewCollectionViewCell::htmlForBody(std::string_view body) {
  static constexpr std::string_view kLineBreak = "<br/>";
  std::string html;
  // This is only a lower bound, since each newline grows by four characters: "a\nb" (3 characters)
  // becomes "a<br/>b" (7).
  html.reserve(body.size());
  for (const char c : body) {
    if (c == '\n') {
      html += kLineBreak;
    } else {
      html += c;
    }
  }
  return html;
}

void WebviewCollectionViewCell::setDataForCell(const std::optional<std::string>& html) {
  auto page = webView();
  if (!page) {
    return;
  }
  // The delegate is set even when no body comes; the cast needs the cell to be held by a
  // shared_ptr, and it turns the base type that shared_from_this gives into this cell's type.
  page->setDelegate(std::static_pointer_cast<WebviewCollectionViewCell>(shared_from_this()));
  if (html) {
    page->loadHTMLString(htmlForBody(*html), std::nullopt);
  }
}

bool WebviewCollectionViewCell::connectOutlet(std::string_view name,
                                              const std::shared_ptr<platform::ui::View>& view) {
  using Cell = WebviewCollectionViewCell;
  using platform::ui::bindOutlet;
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"webView", &bindOutlet<&Cell::webView_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
