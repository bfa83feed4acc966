#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A prop that spins steadily from a random start angle, so that a row of them is out of step.
class Rotate : public Component {
 public:
  Vector3 speed{0.0f, 0.0f, 0.0f};  // degrees a second about x, y, z

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Rotate>& t);
};

}  // namespace cw
