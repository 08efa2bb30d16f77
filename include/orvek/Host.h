#pragma once

// What the host side of a game uses: where the main bundle, the data folder and the kit's
// resource bundle are; the main loop the game pumps once per frame (every callback of the kit
// runs there); and the window the kit draws its screens on, with the touches it forwards.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
