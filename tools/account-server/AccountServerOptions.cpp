#include "tools/account-server/AccountServerOptions.h"

namespace orvek::server {

std::vector<StorePackage> AccountServerOptions::defaultPackages() {
  return {
      {"com.kestova.orvek.coins100", "$0.99", 0.99, "", 100, 4},
      {"com.kestova.orvek.coins550", "$4.99", 4.99, "", 550, 4},
      {"com.kestova.orvek.coins1200", "$9.99", 9.99, "", 1200, 4},
  };
}

// Every kind of tab the panel knows, so that a game trying the kit sees each of them.
std::vector<PanelTab> AccountServerOptions::defaultMenu() {
  return {
      {"Nạp xu", "PAY"},  {"Tài khoản", "ACCOUNT"}, {"Lịch sử", "TRANS"},
      {"Hỗ trợ", "HELP"}, {"THÔNG BÁO", "MSG"},
  };
}

// Enough for the messages tab to have a list to show, each body an HTML page of its own.
std::vector<InboxMessage> AccountServerOptions::defaultMessages() {
  return {
      {1, "Chào mừng bạn đến với Orvek",
       "<h3>Chào mừng!</h3>\n<p>Cảm ơn bạn đã tham gia. Chúc bạn chơi game vui vẻ.</p>"},
      {2, "Khuyến mãi nạp xu", "<p>Nhận thêm <b>10%</b> xu cho mỗi lần nạp trong tuần này.</p>"},
      {3, "Bảo trì máy chủ",
       "<p>Máy chủ sẽ bảo trì từ <b>02:00</b> đến <b>04:00</b> sáng thứ Hai.</p>\n"
       "<p>Mong bạn thông cảm.</p>"},
  };
}

}  // namespace orvek::server
