#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

// How many rows (or items) each section of a table (or collection) has, as its data source last
// reported. The list asks for rows only inside these counts, so a data source that changes its
// mind between reloads cannot make it ask for a row that is not there.
class SectionCounts {
 public:
  bool isLoaded() const { return loaded_; }

  // Asks `sections()` for the number of sections and `countIn(section)` for each one's count; a
  // negative answer counts as 0. The counts read as loaded, and empty, from before the first
  // question, so a data source that asks its list for counts while it answers starts no second
  // load.
  template <class Sections, class CountIn>
  void load(Sections&& sections, CountIn&& countIn) {
    loaded_ = true;
    counts_.clear();
    const int number = std::max(0, sections());
    for (int section = 0; section < number; ++section) {
      counts_.push_back(std::max(0, countIn(section)));
    }
  }
  // Not loaded and empty: the next use loads again.
  void forget();

  int sections() const { return static_cast<int>(counts_.size()); }
  // Every section's count, in order.
  const std::vector<int>& perSection() const { return counts_; }
  // 0 for a section outside the counts.
  int count(int section) const;
  int total() const;
  bool contains(const IndexPath& indexPath) const;

  // Why `sections` cannot be asked for again one by one when the data source now reports
  // `sectionsNow` sections, for the log; nothing when they can. `list` names the list ("table").
  std::optional<std::string> whyNotReloadable(int sectionsNow, const std::vector<int>& sections,
                                              std::string_view list) const;
  // A section's new count (negative counts as 0); the section must be inside the counts.
  void recount(int section, int count);

 private:
  bool loaded_ = false;
  std::vector<int> counts_;
};

}  // namespace platform::ui
