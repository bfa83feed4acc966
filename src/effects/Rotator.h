#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A turntable: turns its object about the vertical.
class Rotator : public Component {
 public:
  float rotateSpeed = 5.0f;  // degrees a second

  void Update() override;

  static void Reflect(TypeBuilder<Rotator>& t);
};

}  // namespace cw
