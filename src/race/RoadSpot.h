#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Puts its object on the built track's road when it wakes: `at` a share of the lap after the
// start line and `along` metres further on (negative: back, behind the grid for `at` 0),
// `offset` metres to the right of the road's middle (negative: left), `lift`
// metres up, facing the driving direction turned by `turn` degrees about the vertical. One
// prefab of roadside content so fits every track, whatever its shape. Without a built track
// the object stays where the scene put it.
class RoadSpot : public Component {
 public:
  float at = 0.0f;
  float along = 0.0f;
  float offset = 0.0f;
  float lift = 0.0f;
  float turn = 0.0f;

  void Awake() override;

  static void Reflect(TypeBuilder<RoadSpot>& t);
};

}  // namespace cw
