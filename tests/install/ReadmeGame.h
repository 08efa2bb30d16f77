#pragma once

// What the README's code blocks leave to the game: its folders, its own functions, and what a
// frame has at hand (the touch point, the keyboard's text, the picture's scale, the window).
// Only the entry headers and the standard library are read here, as in a game.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <orvek/Host.h>
#include <orvek/Kit.h>

inline std::filesystem::path gameFolder;
inline std::filesystem::path saveFolder;
inline std::shared_ptr<platform::ui::Window> window;
inline platform::ui::Point point;
inline std::string utf8;
inline double scale = 2;
// The game's renderer of the window, kept between frames.
inline platform::render::FrameRenderer frames(window, scale);

inline void startPlaying(const std::string& /*userID*/, const std::string& /*username*/) {}
inline void backToTitle() {}
inline void uploadRGBA(int /*width*/, int /*height*/, const std::uint8_t* /*pixels*/) {}
// A part of the texture: `width` x `height` pixels at (x, y), whose rows lie `rowPixels` pixels
// apart in `pixels` (a sub-image upload with a row length).
inline void uploadRGBARect(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*rowPixels*/,
                           const std::uint8_t* /*pixels*/) {}

// The touches the game's input layer gathered since the last frame, in window points.
struct GameTouch {
  platform::ui::TouchPhase phase = platform::ui::TouchPhase::Began;
  platform::ui::Point point;
};
inline std::vector<GameTouch> touchesSinceLastFrame;
inline void handleGameTouch(const GameTouch& /*touch*/) {}

inline void writeToGameLog(std::string_view /*line*/) {}

inline void creditThePlayer(std::int64_t /*coins*/) {}
inline void logPurchase(const std::string& /*productId*/) {}
