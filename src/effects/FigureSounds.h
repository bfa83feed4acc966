#pragma once

namespace cw {

// The walking figure's roars, "audio/roar-low" and "audio/roar-high".
void RegisterFigureSounds();

}  // namespace cw
