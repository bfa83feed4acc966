/*
 * Turns the object about y by rotateSpeed times frame time; 5 makes a circle in 72 seconds.
 */
#include "effects/Rotator.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace cw {

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
  t.Field("rotateSpeed", &Rotator::rotateSpeed);
}

void Rotator::Update() {
  transform()->Rotate({0.0f, rotateSpeed * Time::deltaTime(), 0.0f});
}

}  // namespace cw
