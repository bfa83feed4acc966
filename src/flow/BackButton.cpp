/*
 * Holds one flag per open garage panel, set through myCondition, and on a click takes the branch
 * of the flag that is set. Part panels go through BackToCustom, which rewinds the camera and
 * refreshes the car's mods; the colour panel switches panels without a camera move. LeaveCustom
 * and LeaveCars return to the main panel and hide the button itself. CarToSelect indexes CarInUse
 * and CarSpecs alike, so the two lists must keep the same order.
 */
#include "flow/BackButton.h"

#include <string>

#include "flow/PanelSwitch.h"
#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void BackButton::Reflect(TypeBuilder<BackButton>& t) {
  t.Field("Cars", &BackButton::Cars)
      .Field("ColorsGO", &BackButton::ColorsGO)
      .Field("CustomGO", &BackButton::CustomGO)
      .Field("KitsGO", &BackButton::KitsGO)
      .Field("RimsGo", &BackButton::RimsGo)
      .Field("TiresGo", &BackButton::TiresGo)
      .Field("SpoilerGO", &BackButton::SpoilerGO)
      .Field("isColor", &BackButton::isColor)
      .Field("isCustom", &BackButton::isCustom)
      .Field("isCars", &BackButton::isCars)
      .Field("isKits", &BackButton::isKits)
      .Field("isRims", &BackButton::isRims)
      .Field("isTires", &BackButton::isTires)
      .Field("isSpoiler", &BackButton::isSpoiler)
      .Field("ExitButton", &BackButton::ExitButton)
      .Field("OtherObj", &BackButton::OtherObj)
      .Field("CarInUse", &BackButton::CarInUse)
      .Field("CarToSelect", &BackButton::CarToSelect)
      .Field("CarSpecs", &BackButton::CarSpecs)
      .Message(msg::OnClick, &BackButton::OnClick)
      .Message(msg::myCondition, &BackButton::myCondition);
}

void BackButton::Awake() {
  CarToSelect = Prefs::GetInt(ProgressKeys::SelectedIndex);
}

void BackButton::myCondition(int cond) {
  // An unknown number leaves the flags as they were.
  if (cond < 0 || cond >= kConditions) return;
  // The order must match the Condition enum, since cond is used as the index: 3 is kKits and sets
  // isKits alone.
  bool* flags[kConditions] = {&isColor, &isCustom, &isCars, &isKits, &isRims, &isTires, &isSpoiler};
  for (int i = 0; i < kConditions; ++i) *flags[i] = i == cond;
}

void BackButton::OnClick() {
  if (isColor) {
    ShowPanel(*this, CustomGO, "CustomGO", true);
    ShowPanel(*this, ColorsGO, "ColorsGO", false);
    // The message comes back to myCondition, so the next click takes the isCustom branch and
    // leaves the menu.
    gameObject()->SendMessage(msg::myCondition, kCustom);
  } else if (isCustom) {
    LeaveCustom();
  } else if (isKits) {
    BackToCustom("CamToKits", KitsGO, "KitsGO");
  } else if (isRims) {
    BackToCustom("CamToRims", RimsGo, "RimsGo");
  } else if (isTires) {
    // The tires panel shares the rims' camera path.
    BackToCustom("CamToRims", TiresGo, "TiresGo");
  } else if (isSpoiler) {
    BackToCustom("CamToSpoiler", SpoilerGO, "SpoilerGO");
  } else if (isCars) {
    LeaveCars();
  }
}

void BackButton::BackToCustom(const char* clip, GameObject* panel, const char* field) {
  Rewind(clip);
  ShowPanel(*this, CustomGO, "CustomGO", true);
  // Without a valid car only the mods refresh is skipped; the panels still switch.
  if (GameObject* specs = SelectedSpecs()) specs->SendMessage(msg::EvaluateMods);
  ShowPanel(*this, panel, field, false);
  gameObject()->SendMessage(msg::myCondition, kCustom);
}

void BackButton::LeaveCustom() {
  Rewind("CamToCustom");
  ShowPanel(*this, ExitButton, "ExitButton", true);
  ShowPanel(*this, OtherObj, "OtherObj", true);
  ShowPanel(*this, CustomGO, "CustomGO", false);
  // The flags are not cleared here, so whoever shows the button again has to send myCondition for
  // the panel it opens.
  gameObject()->SetActive(false);
}

// Whatever car was only browsed, the stored selection is what the garage shows again.
void BackButton::LeaveCars() {
  // Read again because the stored index may have changed since Awake.
  CarToSelect = Prefs::GetInt(ProgressKeys::SelectedIndex);
  // Every car and spec panel is hidden first, so whichever one was being browsed, only the
  // selected pair can be shown afterwards.
  for (GameObject* car : CarInUse)
    if (car) car->SetActive(false);
  for (GameObject* specs : CarSpecs)
    if (specs) specs->SetActive(false);
  if (GameObject* specs = SelectedSpecs()) {
    // SelectedSpecs has checked the index against both lists, so this access is in range, though
    // the entry itself may be null.
    GameObject* car = CarInUse[CarToSelect];
    if (car) car->SetActive(true);
    specs->SetActive(true);
    specs->SendMessage(msg::EvaluateMods);
  }
  ShowPanel(*this, OtherObj, "OtherObj", true);
  ShowPanel(*this, Cars, "Cars", false);
  ShowPanel(*this, ExitButton, "ExitButton", true);
  gameObject()->SetActive(false);
}

GameObject* BackButton::SelectedSpecs() const {
  // The index has to fit both lists: with five specs and four cars, index 4 is refused. A null
  // spec entry is logged and answered the same way.
  const bool inRange = CarToSelect >= 0 &&
                       static_cast<std::size_t>(CarToSelect) < CarSpecs.size() &&
                       static_cast<std::size_t>(CarToSelect) < CarInUse.size();
  if (!inRange || !CarSpecs[CarToSelect]) {
    Log::Error("BackButton on " + gameObject()->path() + ": no car " + std::to_string(CarToSelect) +
               " in CarInUse and CarSpecs");
    return nullptr;
  }
  return CarSpecs[CarToSelect];
}

// The entry buttons played the clip forwards; played from its end at speed -1 the camera
// flies back the same way.
void BackButton::Rewind(const char* clip) const {
  Camera* camera = Camera::main();
  // A missing camera, Animation or clip all end in the one warning below, and the caller goes on
  // switching panels.
  Animation* animation = camera ? camera->GetComponent<Animation>() : nullptr;
  AnimationState* state = animation ? animation->State(clip) : nullptr;
  if (!state) {
    Log::Warning(std::string("BackButton: the main camera has no clip ") + clip);
    return;
  }
  state->SetNormalizedTime(1.0f);
  // The speed stays on the clip's state, so playing the clip forwards later needs it set back to a
  // positive value.
  state->speed = -1.0f;
  animation->Play(clip);
}

}  // namespace cw
