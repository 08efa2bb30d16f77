#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/account-server/ServerRecords.h"

namespace orvek::server {

// Each player's trade history, and the store transactions already credited. Not locked: the
// server's state lock guards it.
class TradeLedger {
 public:
  struct Page {
    std::vector<TradeRecord> records;
    int totalPages = 0;
  };

  void add(std::string_view accountId, TradeRecord record);
  // Page `page` (from 0) of the history, newest first.
  Page page(std::string_view accountId, int page, int pageSize) const;

  // Records a store transaction as paid out; false when it was paid out before.
  bool markCredited(std::string_view transactionId);

 private:
  std::map<std::string, std::vector<TradeRecord>, std::less<>> history_;
  std::set<std::string, std::less<>> credited_;
};

}  // namespace orvek::server
