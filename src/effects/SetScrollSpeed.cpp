/*
 * Counts a timer by speed times frame time and writes it to the renderer's "_EnvTimer" each frame.
 */
#include "effects/SetScrollSpeed.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void SetScrollSpeed::Reflect(TypeBuilder<SetScrollSpeed>& t) {
  t.Field("flipDirection", &SetScrollSpeed::flipDirection)
      .Field("speed", &SetScrollSpeed::speed)
      .Field("timer", &SetScrollSpeed::timer);
}

void SetScrollSpeed::Update() {
  float step = speed * Time::deltaTime();
  // The timer runs on even without a MeshRenderer; flipDirection changes its direction, not its
  // value.
  timer += flipDirection ? -step : step;
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetFloat("_EnvTimer", timer);
}

}  // namespace cw
