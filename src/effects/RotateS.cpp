/*
 * Turns the object each frame by axis, rate and frame time multiplied, so a longer axis spins
 * faster.
 */
#include "effects/RotateS.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace cw {

void RotateS::Reflect(TypeBuilder<RotateS>& t) {
  t.Field("axis", &RotateS::axis).Field("rate", &RotateS::rate);
}

void RotateS::Update() {
  transform()->Rotate(axis * Time::deltaTime() * rate);
}

}  // namespace cw
