#pragma once

#include <cstdint>

namespace orvek {

// The listener of a trade-history pager row: the list that owns the row. The row asks for no
// page itself; each tap names the zero-based page the list should request next, and the list
// sets the row up again once the reply is in. What "first" and "last" mean is the list's to
// decide: it knows the page count of its last reply.
class TradePagerDelegate {
 public:
  virtual ~TradePagerDelegate() = default;

  virtual void backClick(std::int32_t page) = 0;
  virtual void backToFirst() = 0;
  virtual void button1Click(std::int32_t page) = 0;
  virtual void button2Click(std::int32_t page) = 0;
  virtual void button3Click(std::int32_t page) = 0;
  virtual void button4Click(std::int32_t page) = 0;
  virtual void nextClick(std::int32_t page) = 0;
  virtual void nextToEnd() = 0;
};

}  // namespace orvek
