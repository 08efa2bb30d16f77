#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TransitionModel.h"
#include "View/Screen/TradePagerDelegate.h"
#include "platform/foundation/Value.h"

namespace orvek {

// The trade history's list, one page at a time, shared by the full screen (a table) and the main
// panel's tab (a collection): which page to ask the account server for, the last reply, and what
// each row of the list shows. The owner only turns rows into cells and reloads its list view when
// told to.
//
// As the pager's listener it maps every tap onto a page request. Pages are zero-based here, on
// the wire and in the pager's calls; only the pager shows them from 1.
//
// No request shows a busy indicator or a message: a failed one leaves the list empty.
class TradeHistoryList : public TradePagerDelegate {
 public:
  static constexpr const char* kPageKey = "page";
  static constexpr const char* kTradesKey = "trans";
  static constexpr const char* kTotalPageKey = "totalPage";
  static constexpr const char* kCurrentPageKey = "curPage";

  // What a row of the list shows: the column titles, a record of the page, the pager, or nothing
  // (a row the list view still counts from the previous page while a new one is awaited).
  enum class RowKind { ColumnTitles, Record, Pager, Blank };
  struct Row {
    RowKind kind = RowKind::Blank;
    // The record of a Record row; valid until the next reply or page request.
    const TransitionModel* record = nullptr;
  };

  // The parameters of the next "trans" request: only "page", as decimal text.
  const platform::Dictionary& data() const { return data_; }
  // The last reply as it came, or empty while one is awaited.
  const platform::Dictionary& result() const { return result_; }
  // The records of the page on show, in reply order.
  const std::vector<TransitionModel>& currentPageData() const { return currentPageData_; }

  // None for an empty page, else the column titles, one row per record and the pager.
  int rowCount() const;
  Row rowAt(int index) const;
  // The last reply's "totalPage" and zero-based "curPage" for the pager (0 when missing).
  std::int32_t resultTotalPage() const;
  std::int32_t resultCurrentPage() const;

  // Asks for a page: the last one of the last reply when `isEnd`, else the first when
  // `isStart`, else `page`. The list empties at once but its view is not reloaded: the rows on
  // screen stay until the reply replaces them. Every call sends a request, even while another
  // is out. Only the reply to the latest request fills the list and the pager: an earlier one
  // that arrives later is dropped, so the page shown is always the page asked for last.
  void handleAPIWithPage(std::int32_t page, bool isStart, bool isEnd);

  // --- Pager listener ------------------------------------------------------------------------
  void backClick(std::int32_t page) override { handleAPIWithPage(page, false, false); }
  void backToFirst() override { handleAPIWithPage(0, true, false); }
  void button1Click(std::int32_t page) override { handleAPIWithPage(page, false, false); }
  void button2Click(std::int32_t page) override { handleAPIWithPage(page, false, false); }
  void button3Click(std::int32_t page) override { handleAPIWithPage(page, false, false); }
  void button4Click(std::int32_t page) override { handleAPIWithPage(page, false, false); }
  void nextClick(std::int32_t page) override { handleAPIWithPage(page, false, false); }
  void nextToEnd() override { handleAPIWithPage(0, false, true); }

 protected:
  // Starts the history again at the first page and asks for it. The full screen forgets the
  // last reply too; the panel tab keeps it until the new one arrives.
  void startHistory(bool forgetResult);

  // The owner's list view shows the list again.
  virtual void reloadList() = 0;
  // The owner, held weakly by a request that is out: a late reply to a closed screen or a gone
  // panel does nothing.
  virtual std::weak_ptr<TradeHistoryList> weakList() = 0;

 private:
  void requestPage();
  void handleReply(std::uint64_t request, bool success, const platform::Value& reply);

  platform::Dictionary data_;
  platform::Dictionary result_;
  std::vector<TransitionModel> currentPageData_;
  // Counts the page requests sent, so that a reply knows whether a later request superseded it.
  std::uint64_t lastRequest_ = 0;
};

}  // namespace orvek
