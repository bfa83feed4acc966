/*
 * Closes a garage sub-menu in one click: the camera runs back, the shown car gets EvaluateMods,
 * the listed menus go dark, and the main menu and exit button return. The button then switches off
 * its own object, so something else has to switch it on for the next sub-menu, as OnClickCars does
 * with its BackButton.
 */
#include "garage/GarageBackButton.h"

#include <algorithm>

#include "garage/CamAnim.h"
#include "garage/Showcase.h"
#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void GarageBackButton::Reflect(TypeBuilder<GarageBackButton>& t) {
  t.Field("mySpecs", &GarageBackButton::mySpecs)
      .Field("Menus", &GarageBackButton::Menus)
      .Field("MainMenu", &GarageBackButton::MainMenu)
      .Field("ExitButton", &GarageBackButton::ExitButton)
      .Field("myCond", &GarageBackButton::myCond)
      .Message(msg::OnClick, &GarageBackButton::OnClick)
      .Message(msg::myCondition, &GarageBackButton::myCondition);
}

// The camera clips hold their end pose while they stay "playing"; the one still playing is
// where the camera stands, and it runs back from there.
void GarageBackButton::RewindCamera() {
  Animation* animation = CamAnim::MainCameraAnimation(*this);
  if (!animation) return;
  for (const AnimationClip& clip : animation->clips) {
    if (!animation->IsPlaying(clip.name)) continue;
    AnimationState* state = animation->State(clip.name);
    // A clip holding its end pose may report a time beyond 1, and the clamp makes the way back
    // start at the end pose. A time of 0.4 is kept, so an interrupted move returns from where it
    // is.
    float from = std::clamp(state->normalizedTime(), 0.0f, 1.0f);
    CamAnim::PlayFrom(*animation, clip.name, from, -1.0f);
    return;
  }
}

void GarageBackButton::OnClick() {
  RewindCamera();
  if (GameObject* car = showcase::LastActive(mySpecs, nullptr)) car->SendMessage(msg::EvaluateMods);
  showcase::HideAll(Menus);
  if (MainMenu) MainMenu->SetActive(true);
  if (ExitButton) ExitButton->SetActive(true);
  gameObject()->SetActive(false);
}

}  // namespace cw
