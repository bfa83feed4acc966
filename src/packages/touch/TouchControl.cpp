/*
 * Ties each on-screen control to a single finger. Update first serves or drops the finger it
 * holds, then looks for a new one, and idles only if it is still free.
 */
#include "packages/touch/TouchControl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

std::vector<Finger> FingersOf(Engine& engine) {
  const Input& in = engine.input();
  float height = static_cast<float>(engine.screenHeight());
  std::vector<Finger> fingers;
  fingers.reserve(static_cast<std::size_t>(in.touchCount()));
  // On a screen 1080 high, a touch at y 100 becomes 980.
  for (int i = 0; i < in.touchCount(); ++i) {
    Touch t = in.GetTouch(i);
    // Touches count from the bottom left, as the common engines give them.
    fingers.push_back({t.fingerId, {t.position.x, height - t.position.y}, t.phase});
  }
  return fingers;
}

namespace {

const Finger* FindFinger(const std::vector<Finger>& fingers, int id) {
  for (const Finger& f : fingers)
    if (f.id == id) return &f;
  return nullptr;
}

bool Lifted(const Finger& f) {
  return f.phase == Touch::Phase::Ended || f.phase == Touch::Phase::Canceled;
}

}  // namespace

void TouchControl::Update() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  std::vector<Finger> fingers = FingersOf(*engine);
  Rect screen = ScreenRect(engine->screenWidth(), engine->screenHeight());
  if (held()) {
    const Finger* f = FindFinger(fingers, finger_);
    // A finger missing from the list counts as lifted.
    if (!f || Lifted(*f)) {
      LetGo();
    } else {
      Dragged(f->position, screen);
    }
  }
  // Tested afresh, so a control let go above can be caught by another finger in the same frame.
  if (!held()) {
    for (const Finger& f : fingers) {
      if (f.phase != Touch::Phase::Began || !Catches(f.position, screen)) continue;
      finger_ = f.id;
      Pressed(f.position, screen);
      break;
    }
  }
  if (!held()) Idle(engine->unscaledDeltaTime());
}

void TouchControl::OnDisable() {
  if (held()) LetGo();
}

void TouchControl::LetGo() {
  // Cleared first, so held() is already false inside Released.
  finger_ = -1;
  Released();
}

}  // namespace cw
