#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/WebView.h"

namespace orvek {

// The main panel's message page: one message body, shown in place of the tab's content until the
// player picks a tab. The page answers its web view with the platform's defaults.
class WebviewCollectionViewCell : public platform::ui::CollectionViewCell,
                                  public platform::ui::WebViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "WebviewCollectionViewCell";

  WebviewCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "WebviewCollectionViewCell"; }

  // A message body as the server sends it (HTML with plain newlines) made into the page to load:
  // each "\n" becomes "<br/>", so that the lines the server meant stay lines.
  static std::string htmlForBody(std::string_view body);

  // Loads `html` as a message body, without a base URL; nothing loads for a missing body.
  void setDataForCell(const std::optional<std::string>& html);

  std::shared_ptr<platform::ui::WebView> webView() const { return webView_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::WebView> webView_;
};

}  // namespace orvek
