#pragma once

#include <string>

#include "platform/base/Math.h"

namespace cw {

// How a surface looks, from a material asset name: "material/<colour name>", or a preset
// ("standard", "unlit", "glass", "chrome", "rubber", "asphalt", "grass", "sand"), tuned by
// ?color=&texture=&tiling=&gloss=&emission=&unlit. See docs/engine-reference.md.
struct MaterialDesc {
  Color color = {0.8f, 0.8f, 0.8f, 1.0f};
  std::string texture = "texture/white";  // a texture asset id
  Vector2 tiling = {1, 1};
  float gloss = 0.2f;  // 0 matte .. 1 mirror-like highlight
  Color emission = Color::Black();
  bool unlit = false;
};

MaterialDesc BuildMaterial(const std::string& assetId, bool* known = nullptr);

}  // namespace cw
