/*
 * Scales the turn by frame time, so the default speed takes 72 seconds a revolution at any frame
 * rate.
 */
#include "effects/Rotator.h"

#include "platform/Engine.h"
#include "platform/Transform.h"

namespace cw {

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
  t.Field("rotateSpeed", &Rotator::rotateSpeed);
}

void Rotator::Update() {
  transform()->Rotate({0.0f, rotateSpeed * Time::deltaTime(), 0.0f});
}

}  // namespace cw
