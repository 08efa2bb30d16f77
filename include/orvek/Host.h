#pragma once

// What the host side of a game uses: where the main bundle, the data folder and the kit's
// resource bundle are; the main loop the game pumps once per frame (every callback of the kit
// runs there); the window the kit draws its screens on, with the touches it forwards and the text
// it types into the focused field; the renderer that draws that window for the game to show; and
// the log, whose lines the game may send to its own.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
