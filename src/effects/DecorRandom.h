#pragma once

namespace cw {

// The draws of the decoration (a lamp's sputter, a prop's start angle) come from a generator of
// their own: a lamp placed on a track must not move a single draw of the game's shared generator,
// or a seeded race would no longer run as it did without the lamp.
class DecorRandom {
 public:
  // A float between a and b, whichever order they come in.
  static float Range(float a, float b);
  static float value();
};

}  // namespace cw
