/*
 * The object is turned first by the vertical axis, then by a held Fire1, which starts from that
 * result and overwrites the rotation's y component. DragY measures the drag from the reference
 * point, so FixedUpdate refreshes that point on a press before it asks for the value. Without an
 * engine nothing moves.
 */
#include "garage/touchRotateMouse.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace cw {

void touchRotateMouse::Reflect(TypeBuilder<touchRotateMouse>& t) {
  t.Field("Speed", &touchRotateMouse::Speed)
      .Field("ReferencePointX", &touchRotateMouse::ReferencePointX)
      .Field("ReferencePointY", &touchRotateMouse::ReferencePointY)
      .Field("divider", &touchRotateMouse::divider);
}

float touchRotateMouse::DragY(float x, float y) const {
  if (divider == 0) return 0.0f;  // a scene slip; no drag turns the object then
  // With the reference at (200, 300) and a divider of 100, a pointer at (150, 320) gives (20 + 50)
  // / 100 = 0.7.
  return ((y - static_cast<float>(ReferencePointY)) - (x - static_cast<float>(ReferencePointX))) /
         static_cast<float>(divider);
}

void touchRotateMouse::FixedUpdate() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  const Input& in = engine->input();
  Transform& t = gameObject()->transform();
  float turn = in.GetAxis("Vertical") * static_cast<float>(Speed) * Time::deltaTime();
  if (turn != 0.0f) t.Rotate({0.0f, turn, 0.0f});
  Vector3 pointer = in.mousePosition();
  if (in.GetButtonDown("Fire1") || in.GetButtonUp("Fire1")) {
    ReferencePointX = static_cast<std::int32_t>(pointer.x);
    ReferencePointY = static_cast<std::int32_t>(pointer.y);
  }
  if (!in.GetButton("Fire1")) return;
  Quaternion q = t.localRotation;
  q.y = DragY(pointer.x, pointer.y);
  // A quaternion whose y was replaced is no rotation until it is whole again.
  float length = glm::length(q);
  t.localRotation = length > 0.0f ? q / length : math::Identity();
}

}  // namespace cw
