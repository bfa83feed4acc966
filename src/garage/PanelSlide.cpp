#include "garage/PanelSlide.h"

#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Message.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widget.h"

namespace cw {

namespace {
// Sent by a panel's own close button.
constexpr MessageName<void> kLeave{"Leave"};
}  // namespace

void PanelSlide::Reflect(TypeBuilder<PanelSlide>& t) {
  t.Field("Clip", &PanelSlide::Clip).Message(kLeave, &PanelSlide::Leave);
}

void PanelSlide::Awake() {
  for (Widget* widget : gameObject()->GetComponentsInChildren<Widget>(true))
    laidOut_.emplace_back(widget, widget->rect);
}

void PanelSlide::Open() {
  leaving_ = false;
  gameObject()->SetActive(true);
  auto* animation = GetComponent<Animation>();
  AnimationState* state = animation ? animation->State(Clip) : nullptr;
  if (!state) return Log::Warning("PanelSlide on " + gameObject()->path() + ": no clip " + Clip);
  state->SetNormalizedTime(0.0f);
  state->speed = 1.0f;
  animation->Play(Clip);
}

void PanelSlide::Leave() {
  auto* animation = GetComponent<Animation>();
  AnimationState* state = animation ? animation->State(Clip) : nullptr;
  if (!state || !gameObject()->activeInHierarchy()) {
    gameObject()->SetActive(false);
    return;
  }
  // A panel still coming in turns round where it is; one that has arrived runs from its end.
  if (!animation->IsPlaying(Clip)) state->SetNormalizedTime(1.0f);
  state->speed = -1.0f;
  animation->Play(Clip);
  leaving_ = true;
}

void PanelSlide::LateUpdate() {
  Place({transform()->localPosition.x, transform()->localPosition.y});
  if (!leaving_) return;
  auto* animation = GetComponent<Animation>();
  if (animation && animation->IsPlaying(Clip)) return;
  leaving_ = false;
  gameObject()->SetActive(false);
}

// Put away, the widgets go back to their layout, so the panel opens where it was laid out.
void PanelSlide::OnDisable() {
  leaving_ = false;
  Place({0.0f, 0.0f});
}

void PanelSlide::Place(Vector2 offset) {
  for (auto& [widget, rect] : laidOut_) {
    widget->rect = rect;
    widget->rect.x += offset.x;
    widget->rect.y += offset.y;
  }
}

}  // namespace cw
