#pragma once

// What a game calls: the kit's facade (orvek::Orvek), the callbacks it runs with their
// dictionaries (platform::Value), the purchase target and the extra-data protocol. The store the
// payments go through, and the other outside services, are plugged in with <orvek/Services.h>.

#include "GameModel.h"
#include "Orvek.h"
#include "platform/foundation/Value.h"
