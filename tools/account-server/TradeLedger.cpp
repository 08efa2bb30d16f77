/*
 * Appends each account's records in arrival order and reads them back in pages, newest first.
 * Credited transactions live in a separate set with no link to the history.
 */
#include "tools/account-server/TradeLedger.h"

#include <algorithm>

namespace orvek::server {

void TradeLedger::add(std::string_view accountId, TradeRecord record) {
  auto found = history_.find(accountId);
  if (found == history_.end()) {
    found = history_.emplace(std::string(accountId), std::vector<TradeRecord>{}).first;
  }
  found->second.push_back(std::move(record));
}

TradeLedger::Page TradeLedger::page(std::string_view accountId, int page, int pageSize) const {
  Page result;
  const auto found = history_.find(accountId);
  if (found == history_.end() || pageSize <= 0) {
    return result;
  }
  const std::vector<TradeRecord>& records = found->second;
  const auto count = static_cast<long long>(records.size());
  // This rounds up: 25 records at 10 a page make 3 pages, page 0 yields records 24 down to 15, and
  // page 2 yields records 4 down to 0. Working in long long keeps count + pageSize - 1 from
  // overflowing an int, and an out-of-range page still reports the total with no records.
  result.totalPages = static_cast<int>((count + pageSize - 1) / pageSize);
  if (page < 0 || page >= result.totalPages) {
    return result;
  }
  // Kept oldest first; shown newest first.
  const long long first = static_cast<long long>(page) * pageSize;
  const long long last = std::min(count, first + pageSize);
  for (long long i = first; i < last; ++i) {
    result.records.push_back(records[static_cast<std::size_t>(count - 1 - i)]);
  }
  return result;
}

bool TradeLedger::markCredited(std::string_view transactionId) {
  // emplace's second is true only when the id was not yet in the set.
  return credited_.emplace(transactionId).second;
}

}  // namespace orvek::server
