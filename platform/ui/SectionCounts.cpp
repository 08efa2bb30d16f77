/*
 * Stores the last reported row count per section and answers range questions from it. Any section
 * outside the counts reads as 0, so contains rejects every row there. whyNotReloadable checks the
 * number of sections first and then each requested section.
 */
#include "platform/ui/SectionCounts.h"

#include <numeric>

namespace platform::ui {

void SectionCounts::forget() {
  loaded_ = false;
  counts_.clear();
}

int SectionCounts::count(int section) const {
  if (section < 0 || section >= sections()) {
    return 0;
  }
  return counts_[static_cast<std::size_t>(section)];
}

int SectionCounts::total() const {
  // With counts [3, 0, 5], total is 8 and no row of section 1 is contained.
  return std::accumulate(counts_.begin(), counts_.end(), 0);
}

bool SectionCounts::contains(const IndexPath& indexPath) const {
  return indexPath.row >= 0 && indexPath.row < count(indexPath.section);
}

std::optional<std::string> SectionCounts::whyNotReloadable(int sectionsNow,
                                                           const std::vector<int>& sections,
                                                           std::string_view list) const {
  const std::string name(list);
  if (sectionsNow != this->sections()) {
    return "the data source now reports " + std::to_string(sectionsNow) + " sections where the " +
           name + " has " + std::to_string(this->sections());
  }
  for (int section : sections) {
    if (section < 0 || section >= sectionsNow) {
      return "section " + std::to_string(section) + " is outside the " + name + "'s " +
             std::to_string(sectionsNow);
    }
  }
  return std::nullopt;
}

void SectionCounts::recount(int section, int count) {
  // A negative count stores 0, as load does.
  counts_[static_cast<std::size_t>(section)] = std::max(0, count);
}

}  // namespace platform::ui
