#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Rigidbody;

// Keeps the rigid body on its object under a top speed: above `dragStartVelocity` its drag
// rises from the drag it was created with towards `maxDrag`, reached at `dragMaxVelocity`
// (the blend runs on squared speeds), and above `maxVelocity` the speed is cut to it. The
// squares are worked out once, so a body below the start speed costs one squared length and
// one comparison a physics step.
class SimpleVelocityLimiter : public Component {
 public:
  float dragStartVelocity = 0.0f;
  float dragMaxVelocity = 0.0f;
  float maxVelocity = 0.0f;
  float maxDrag = 1.0f;
  float originalDrag = 0.0f;
  float sqrDragStartVelocity = 0.0f;
  float sqrDragVelocityRange = 0.0f;
  float sqrMaxVelocity = 0.0f;

  void Initialize(float dragStart, float dragMax, float maxSpeed, float dragAtMax);
  // The drag at a squared speed, before any cut of the speed itself.
  float DragAt(float sqrSpeed) const;

  void Awake() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<SimpleVelocityLimiter>& t);

 private:
  Rigidbody* rb_ = nullptr;
};

}  // namespace cw
