/*
 * Turns the object by speed times frame time, after one random turn in Start.
 */
#include "effects/Rotate.h"

#include "effects/DecorRandom.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace cw {

void Rotate::Reflect(TypeBuilder<Rotate>& t) {
  t.Field("speed", &Rotate::speed);
}

void Rotate::Start() {
  // An axis with zero speed gets no offset either.
  transform()->Rotate(speed * DecorRandom::value());
}

void Rotate::Update() {
  transform()->Rotate(speed * Time::deltaTime());
}

}  // namespace cw
