#include "View/Screen/TradeHistoryList.h"

#include <algorithm>
#include <string>

#include "Controller/APIHandler.h"

namespace orvek {

namespace {

std::int32_t integerAt(const platform::Dictionary& dict, const char* key) {
  const auto found = dict.find(key);
  if (found == dict.end()) {
    return 0;
  }
  return found->second.intValue();
}

}  // namespace

int TradeHistoryList::rowCount() const {
  if (currentPageData_.empty()) {
    return 0;
  }
  return static_cast<int>(currentPageData_.size()) + 2;
}

TradeHistoryList::Row TradeHistoryList::rowAt(int index) const {
  const int records = static_cast<int>(currentPageData_.size());
  if (records == 0 || index < 0) {
    return {};
  }
  if (index == 0) {
    return {RowKind::ColumnTitles, nullptr};
  }
  if (index <= records) {
    return {RowKind::Record, &currentPageData_[static_cast<std::size_t>(index - 1)]};
  }
  if (index == records + 1) {
    return {RowKind::Pager, nullptr};
  }
  return {};
}

std::int32_t TradeHistoryList::resultTotalPage() const {
  return integerAt(result_, kTotalPageKey);
}

std::int32_t TradeHistoryList::resultCurrentPage() const {
  return integerAt(result_, kCurrentPageKey);
}

void TradeHistoryList::handleAPIWithPage(std::int32_t page, bool isStart, bool isEnd) {
  std::int64_t wanted = page;
  if (isEnd) {
    // Widened, so that no page count a reply can carry overflows. A reply without a count (or
    // a tap while the next reply is awaited) has no last page: the first one is asked instead of
    // a negative page the server cannot have.
    wanted = std::max<std::int64_t>(std::int64_t{resultTotalPage()} - 1, 0);
  } else if (isStart) {
    wanted = 0;
  }
  data_ = platform::Dictionary{{kPageKey, std::to_string(wanted)}};
  result_.clear();
  currentPageData_.clear();
  requestPage();
}

void TradeHistoryList::startHistory(bool forgetResult) {
  currentPageData_.clear();
  if (forgetResult) {
    result_.clear();
  }
  data_ = platform::Dictionary{{kPageKey, "0"}};
  requestPage();
}

void TradeHistoryList::requestPage() {
  std::weak_ptr<TradeHistoryList> list = weakList();
  const std::uint64_t request = ++lastRequest_;
  APIHandler::getInstance()->processGetTransitionHistory(
      platform::Value(data_), [list, request](bool success, const platform::Value& reply) {
        if (auto owner = list.lock()) {
          owner->handleReply(request, success, reply);
        }
      });
}

void TradeHistoryList::handleReply(std::uint64_t request, bool success,
                                   const platform::Value& reply) {
  if (request != lastRequest_) {
    // The player asked for another page since: this one would replace it on screen.
    return;
  }
  if (!success) {
    // Nothing to show and nothing to say: the list stays as the request left it.
    return;
  }
  const auto* dict = reply.dictionary();
  result_ = dict ? *dict : platform::Dictionary{};
  currentPageData_.clear();
  if (const auto* trades = reply[kTradesKey].list()) {
    currentPageData_.reserve(trades->size());
    for (const auto& trade : *trades) {
      currentPageData_.push_back(TransitionModel::createModelFromDictionary(trade));
    }
  }
  reloadList();
}

}  // namespace orvek
