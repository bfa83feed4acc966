#pragma once

namespace cw {

// The scenes' looping background sounds ("audio/night-ambience"), made when first played.
void RegisterAmbientSounds();

}  // namespace cw
