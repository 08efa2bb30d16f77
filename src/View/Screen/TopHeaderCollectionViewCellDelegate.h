#pragma once

#include "View/Screen/TopHeaderTableViewCellDelegate.h"

namespace orvek {

// The listener of the collection screens' title bar. Its taps are the table title bar's (back,
// then close), so one interface serves both and a screen can head either kind of list.
using TopHeaderCollectionViewCellDelegate = TopHeaderTableViewCellDelegate;

}  // namespace orvek
