#include "garage/SwipeScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace cw {

namespace {
// Pixels of finger travel to one unit of the pointer axes, as the mouse's axes count them.
constexpr float kAxisPerPixel = 0.1f;
}  // namespace

void SwipeScript::Reflect(TypeBuilder<SwipeScript>& t) {
  t.Field("speed", &SwipeScript::speed).Field("TouchArea", &SwipeScript::TouchArea);
}

void SwipeScript::Spin(float mx, float my) {
  Transform& t = gameObject()->transform();
  const Vector3 forward{0.0f, 0.0f, 1.0f};
  t.localRotation = t.localRotation * math::AngleAxis(-mx * speed, forward);
  t.localRotation = t.localRotation * math::AngleAxis(-my * speed, forward);
}

// The touch kit's pointer button is a finger on the screen; its axes are that finger's travel.
void SwipeScript::Update() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  const Input& in = engine->input();
  if (in.touchCount() == 0) return;
  Touch finger = in.GetTouch(0);
  if (finger.phase != Touch::Phase::Moved) return;
  Spin(finger.deltaPosition.x * kAxisPerPixel, finger.deltaPosition.y * kAxisPerPixel);
}

}  // namespace cw
