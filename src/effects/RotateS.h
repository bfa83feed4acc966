#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A prop that spins about an axis at a rate.
class RotateS : public Component {
 public:
  Vector3 axis{0.0f, 1.0f, 0.0f};
  float rate = 0.0f;

  void Update() override;

  static void Reflect(TypeBuilder<RotateS>& t);
};

}  // namespace cw
