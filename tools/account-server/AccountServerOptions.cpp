#include "tools/account-server/AccountServerOptions.h"

namespace orvek::server {

std::vector<StorePackage> AccountServerOptions::defaultPackages() {
  return {
      {"com.kestova.orvek.coins100", "$0.99", "", 100, 4},
      {"com.kestova.orvek.coins550", "$4.99", "", 550, 4},
      {"com.kestova.orvek.coins1200", "$9.99", "", 1200, 4},
  };
}

std::vector<PanelTab> AccountServerOptions::defaultMenu() {
  return {
      {"Nạp xu", "PAY"},  {"Tài khoản", "ACCOUNT"}, {"Lịch sử", "TRANS"},
      {"Hỗ trợ", "HELP"}, {"Hộp thư", "MSG"},
  };
}

}  // namespace orvek::server
