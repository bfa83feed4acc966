#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

// Turn a disc by dragging on it: a pointer stand-in faces the point under the finger, and the
// disc turns about the vertical by as much as the stand-in has since the press.
class Script : public Component {
 public:
  GameObject* dummyPointer = nullptr;
  GameObject* disc = nullptr;
  float dummyOffset = 0.0f;
  float discOffset = 0.0f;
  bool mouseIsUp = true;
  RaycastHit hit;

  void Update() override;

  static void Reflect(TypeBuilder<Script>& t);

 private:
  void Drag();
};

}  // namespace cw
