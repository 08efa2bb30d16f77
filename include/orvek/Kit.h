#pragma once

// What a game calls: the kit's facade (orvek::Orvek), the callbacks it runs with their
// dictionaries (platform::Value), the purchase target and the extra-data protocol.

#include "GameModel.h"
#include "Orvek.h"
#include "platform/foundation/Value.h"
