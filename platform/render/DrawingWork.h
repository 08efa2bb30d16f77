#pragma once

namespace platform::render {

// What drawing a picture took, for tests and benchmarks: what a frame costs beyond compositing.
struct DrawingWork {
  // Views drawn; not those outside the part redrawn, nor those inside a view composited from the
  // picture kept for its fade.
  int views = 0;
  // Blurs that read and blurred what lay below them.
  int blurs = 0;
};

}  // namespace platform::render
