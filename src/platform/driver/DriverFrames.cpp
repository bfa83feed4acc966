/*
 * Runs frames for commands, singly or in batches that stop early once Halted, and converts seconds
 * to frames.
 */
#include "platform/driver/DriverImpl.h"

namespace cw {

void Driver::Impl::RunFrame() {
  if (settings.runFrame) {
    settings.runFrame(engine);
  } else {
    engine.Frame();
  }
}

int Driver::Impl::RunFrames(int count) {
  int ran = 0;
  for (; ran < count && !Halted(); ++ran) RunFrame();
  return ran;
}

int Driver::Impl::FramesFor(double seconds) const {
  // Rounds up; subtracting 1e-9 keeps a quotient like 30.0000000001 at 30 frames instead of 31.
  double frames = std::ceil(seconds / engine.options().frameTime - 1e-9);
  return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(std::max(frames, 0.0));
}

bool Driver::Impl::Fail(const std::string& why) {
  error = why;
  return false;
}

}  // namespace cw
