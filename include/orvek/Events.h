#pragma once

// The event bus and the names on it. A host posts its application's lifecycle
// (Event_AppDidFinishLaunching, Event_AppDidBecomeActive, Event_AppOpenUrl, Event_AppOpenUrlEx)
// to platform::NotificationCenter::defaultCenter(), and may post Request_Logout to sign the player
// out as the kit's own sign-out buttons do (the logout callback follows the server's reply). The
// kit posts the rest.

#include "Utility/EventNames.h"
#include "platform/foundation/NotificationCenter.h"
