/*
 * While StartAnimation is on, sets the horizontal texture offset from the clock at each fixed
 * step.
 */
#include "effects/ArrowPanelAnimation.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void ArrowPanelAnimation::Reflect(TypeBuilder<ArrowPanelAnimation>& t) {
  t.Field("StartAnimation", &ArrowPanelAnimation::StartAnimation)
      .Field("AnimationSpeed", &ArrowPanelAnimation::AnimationSpeed)
      .Field("ToLeft", &ArrowPanelAnimation::ToLeft)
      .Field("offset", &ArrowPanelAnimation::offset);
}

void ArrowPanelAnimation::FixedUpdate() {
  if (!StartAnimation) return;
  // Computed from total time, not added up: at 10 seconds and speed 0.5 it is 5, so changing the
  // speed midway makes the texture jump.
  offset = Time::time() * AnimationSpeed;
  if (ToLeft) offset = -offset;
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  Vector2 now = renderer->GetTextureOffset("_MainTex");
  renderer->SetTextureOffset("_MainTex", {offset, now.y});
}

}  // namespace cw
