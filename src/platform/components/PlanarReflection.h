#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A wet, mirroring ground: the objects named in `receivers` (the road, the ground) show the
// world mirrored in the level plane at `height`, mixed in by `reflectivity`. Decoration only,
// drawn at the quality levels that allow it.
class PlanarReflection : public Component {
 public:
  std::vector<std::string> receivers;
  float height = 0.0f;        // world y of the mirror
  float reflectivity = 0.4f;  // 0..1
  float resolution = 0.5f;    // of the mirrored picture against the screen's

  static void Reflect(TypeBuilder<PlanarReflection>& t);
};

}  // namespace cw
