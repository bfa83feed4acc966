/*
 * Limits a rigid body's speed in two stages on each physics step: drag that grows with speed, then
 * a hard cut. Awake takes the body's drag as the base and hands the tuning values to Initialize,
 * which prepares the squares. FixedUpdate passes the squared speed to DragAt and trims the
 * velocity where needed.
 */
#include "race/SimpleVelocityLimiter.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/GameObject.h"

namespace cw {

void SimpleVelocityLimiter::Reflect(TypeBuilder<SimpleVelocityLimiter>& t) {
  t.Requires<Rigidbody>();
  t.Field("dragStartVelocity", &SimpleVelocityLimiter::dragStartVelocity)
      .Field("dragMaxVelocity", &SimpleVelocityLimiter::dragMaxVelocity)
      .Field("maxVelocity", &SimpleVelocityLimiter::maxVelocity)
      .Field("maxDrag", &SimpleVelocityLimiter::maxDrag)
      .Field("originalDrag", &SimpleVelocityLimiter::originalDrag)
      .Field("sqrDragStartVelocity", &SimpleVelocityLimiter::sqrDragStartVelocity)
      .Field("sqrDragVelocityRange", &SimpleVelocityLimiter::sqrDragVelocityRange)
      .Field("sqrMaxVelocity", &SimpleVelocityLimiter::sqrMaxVelocity)
      .Field("rb", &SimpleVelocityLimiter::rb_);
}

void SimpleVelocityLimiter::Awake() {
  rb_ = GetComponent<Rigidbody>();
  if (!rb_) return;
  // Read before FixedUpdate first overwrites the body's drag, since every later blend starts from
  // this value.
  originalDrag = rb_->drag;
  Initialize(dragStartVelocity, dragMaxVelocity, maxVelocity, maxDrag);
}

// A limit changed later has to go through here, as DragAt and the cut test read the squares, not
// the plain speeds.
void SimpleVelocityLimiter::Initialize(float dragStart, float dragMax, float maxSpeed,
                                       float dragAtMax) {
  dragStartVelocity = dragStart;
  dragMaxVelocity = dragMax;
  maxVelocity = maxSpeed;
  maxDrag = dragAtMax;
  sqrDragStartVelocity = dragStart * dragStart;
  sqrDragVelocityRange = dragMax * dragMax - sqrDragStartVelocity;
  sqrMaxVelocity = maxSpeed * maxSpeed;
}

float SimpleVelocityLimiter::DragAt(float sqrSpeed) const {
  if (sqrSpeed <= sqrDragStartVelocity) return originalDrag;
  // A range of nothing (the drag reaching its top at the start speed) is a step, not a
  // division by zero.
  float t = sqrDragVelocityRange > 0.0f
                ? math::Clamp01((sqrSpeed - sqrDragStartVelocity) / sqrDragVelocityRange)
                : 1.0f;
  // With start 10, top 20, base drag 0 and maxDrag 1, a speed of 15 gives (225 - 100) / 300, a
  // drag of about 0.42.
  return originalDrag + t * (maxDrag - originalDrag);
}

void SimpleVelocityLimiter::FixedUpdate() {
  if (!rb_) return;
  Vector3 v = rb_->velocity;
  float s = glm::dot(v, v);
  rb_->drag = DragAt(s);
  // The cut needs a speed above both thresholds, and the square root is taken only past this test.
  if (s <= sqrDragStartVelocity || s <= sqrMaxVelocity) return;
  float length = std::sqrt(s);
  rb_->velocity = length > 0.00001f ? v / length * maxVelocity : Vector3(0.0f);
}

}  // namespace cw
