/*
 * While the mouse button is held, a ray from the main camera finds the point under the pointer and
 * dummyPointer is turned to face it. The first hit of a press only records both starting angles;
 * later frames turn the disc from them.
 */
#include "effects/Script.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace cw {

void Script::Reflect(TypeBuilder<Script>& t) {
  t.Field("dummyPointer", &Script::dummyPointer)
      .Field("disc", &Script::disc)
      .Field("dummyOffset", &Script::dummyOffset)
      .Field("discOffset", &Script::discOffset)
      .Field("mouseIsUp", &Script::mouseIsUp);
}

void Script::Update() {
  const Input& input = gameObject()->engine()->input();
  if (input.GetMouseButton(0)) {
    Drag();
  } else {
    // Release re-arms the capture, so the next press starts from the disc's angle at that time.
    mouseIsUp = true;
  }
}

void Script::Drag() {
  if (!dummyPointer || !disc) {
    ReportMissing(*this, !dummyPointer ? "dummyPointer" : "disc", LogLevel::Warning);
    return;
  }
  Camera* camera = Camera::main();
  PhysicsWorld* world = PhysicsWorld::For(*this);
  if (!camera || !world) return;
  Vector3 pointer = gameObject()->engine()->input().mousePosition();
  RaycastHit found;
  // A press that starts over nothing takes its offsets on the first frame it meets something.
  if (!world->Raycast(*camera, Vector2(pointer.x, pointer.y), 10000.0f, &found)) return;
  hit = found;
  Transform& pointerTransform = dummyPointer->transform();
  pointerTransform.LookAt(hit.point);
  Transform& discTransform = disc->transform();
  if (mouseIsUp) {
    dummyOffset = pointerTransform.eulerAngles().y;
    discOffset = discTransform.eulerAngles().y;
    mouseIsUp = false;
    return;
  }
  Vector3 angles = discTransform.eulerAngles();
  // Pressed with the disc at 30 and the pointer at 100, a pointer now at 120 puts the disc at 50.
  angles.y = discOffset + (pointerTransform.eulerAngles().y - dummyOffset);
  discTransform.SetEulerAngles(angles);
}

}  // namespace cw
