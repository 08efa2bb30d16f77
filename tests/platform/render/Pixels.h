#pragma once

#include "platform/ui/Bitmap.h"

namespace platform::render {

// Opaque colours and a clear pixel, as the renderer's pictures hold them.
inline constexpr ui::Pixel kClear{0, 0, 0, 0};
inline constexpr ui::Pixel kRed{255, 0, 0, 255};
inline constexpr ui::Pixel kBlue{0, 0, 255, 255};
inline constexpr ui::Pixel kGreen{0, 255, 0, 255};
inline constexpr ui::Pixel kWhite{255, 255, 255, 255};

}  // namespace platform::render
