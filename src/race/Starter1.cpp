/*
 * Runs the race start as a chain of timed routines. Start looks up the cars and launches
 * StartAnim, which takes their controls away, waits out the intro clip and then branches: straight
 * to StartRace, or to ShowInstructionsAndStart, which freezes the game until the
 * StartAfterInstruction message arrives. Both branches step countDown, the index shared by
 * ShowFigure, HideFigure and Figure, and end in Go. The flag frozeGame_ records whether the time
 * scale and the sound still have to be released if the object is destroyed early.
 */
#include "race/Starter1.h"

#include <string>

#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/SceneNames.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/AudioListener.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

namespace {

constexpr const char* kIntroClip = "CamAnim";

}  // namespace

void Starter1::Reflect(TypeBuilder<Starter1>& t) {
  t.Field("countMax", &Starter1::countMax)
      .Field("LabelsObjs", &Starter1::LabelsObjs)
      .Field("Enemy", &Starter1::Enemy)
      .Field("Player", &Starter1::Player)
      .Field("FollowCamera", &Starter1::FollowCamera)
      .Field("myCam", &Starter1::myCam)
      .Field("UITimer", &Starter1::UITimer)
      .Field("UIContents", &Starter1::UIContents)
      .Field("InstructionMenu", &Starter1::InstructionMenu)
      .Field("hasCollider", &Starter1::hasCollider)
      .Field("StarterCollider", &Starter1::StarterCollider)
      .Field("LabelText", &Starter1::LabelText)
      .Field("countDown", &Starter1::countDown)
      .Message(msg::StartAfterInstruction, &Starter1::StartAfterInstruction)
      .Method("StartAnim", &Starter1::StartAnim)
      .Method("StartRace", &Starter1::StartRace)
      .Method("ShowInstructionsAndStart", &Starter1::ShowInstructionsAndStart);
}

void Starter1::Start() {
  Player = GameObject::FindWithTag(kPlayerTag);
  if (!Player) Log::Error("Starter1 found no active car tagged Player to start");
  if (!GameManager::IsTimeTrial()) {
    Enemy = GameObject::FindWithTag("Enemy");
    // A missing rival is an error only in a contest, the one case where it is sent messages.
    if (!Enemy && GameManager::IsContest())
      Log::Error("Starter1 found no active car tagged Enemy to start");
  }
  StartRoutine(StartAnim());
}

// Leaving the track while the instruction screen holds the game (a scene load from outside)
// must not leave the next scene frozen and silent.
void Starter1::OnDestroy() {
  // After a normal start the flag is already false, so the Destroy at the end of Go changes
  // neither clock nor sound.
  if (!frozeGame_) return;
  if (Engine* engine = gameObject()->engine()) engine->SetTimeScale(1.0f);
  AudioSource::SetGlobalPause(false);
  frozeGame_ = false;
}

Routine Starter1::StartAnim() {
  if (GameManager::IsContest()) SendToCar(Enemy, msg::DisableControls);
  SetFollowCamera(false);
  SendToCar(Player, msg::DisableControls);
  double intro = IntroLength();
  co_await WaitForSeconds{intro};
  ChaseCamera* chase = FollowCamera ? FollowCamera->GetComponent<ChaseCamera>() : nullptr;
  // Only the chase behaviour is enabled here; its camera and listener follow in
  // HandOverFromIntroCamera. Without it the start still goes on.
  if (chase) {
    chase->SetEnabled(true);
  } else {
    Log::Error("Starter1 on " + gameObject()->path() + ": the FollowCamera has no car camera");
  }
  if (Prefs::HasKey(ProgressKeys::InstructionShown)) {
    StartRoutine(StartRace());
  } else {
    ShowInstructionsAndStart();
  }
}

// With countMax 3, the beat fills the first second, figures 3, 2 and 1 take a second each, and Go
// runs at second 4.
Routine Starter1::StartRace() {
  HandOverFromIntroCamera();
  co_await WaitForSeconds{kBeatBeforeFigures};
  for (countDown = countMax; countDown > 0; --countDown) {
    ShowFigure();
    co_await WaitForSeconds{kFigureSeconds};
    HideFigure();
  }
  Go();
}

// The cameras are handed over before the freeze, so the chase view is what stands behind the
// instruction screen.
void Starter1::ShowInstructionsAndStart() {
  HandOverFromIntroCamera();
  // Without the screen there would be nothing to close, and the game would stay frozen.
  if (!InstructionMenu) {
    Log::Error("Starter1 on " + gameObject()->path() + " has no InstructionMenu");
    StartRoutine(StartRace());
    return;
  }
  InstructionMenu->SetActive(true);
  if (Engine* engine = gameObject()->engine()) engine->SetTimeScale(0.0f);
  AudioSource::SetGlobalPause(true);
  frozeGame_ = true;
}

// Clock and sound are released before the first wait, and the flag is cleared so that OnDestroy
// does not reset them again. ShowInstructionsAndStart has already switched the cameras, so only
// the beat and the countdown remain.
Routine Starter1::StartAfterInstruction() {
  if (Engine* engine = gameObject()->engine()) engine->SetTimeScale(1.0f);
  AudioSource::SetGlobalPause(false);
  frozeGame_ = false;
  co_await WaitForSeconds{kBeatBeforeFigures};
  for (countDown = countMax; countDown > 0; --countDown) {
    ShowFigure();
    co_await WaitForSeconds{kFigureSeconds};
    HideFigure();
  }
  Go();
}

float Starter1::IntroLength() {
  auto* animation = GetComponent<Animation>();
  const AnimationClip* clip = animation ? animation->GetClip(kIntroClip) : nullptr;
  if (!clip) {
    Log::Error("Starter1 on " + gameObject()->path() + " has no intro clip " + kIntroClip);
    // A length of zero lets the start go on without waiting for a flight.
    return 0.0f;
  }
  return clip->length;
}

void Starter1::SetFollowCamera(bool on) {
  if (!FollowCamera) {
    Log::Error("Starter1 on " + gameObject()->path() + " has no FollowCamera");
    return;
  }
  if (auto* camera = FollowCamera->GetComponent<Camera>()) camera->SetEnabled(on);
  if (auto* ears = FollowCamera->GetComponent<AudioListener>()) ears->SetEnabled(on);
}

void Starter1::HandOverFromIntroCamera() {
  SetFollowCamera(true);
  if (myCam) myCam->SetEnabled(false);
  if (auto* ears = GetComponent<AudioListener>()) Destroy(ears);
}

GameObject* Starter1::Figure() const {
  // Figures are indexed by their number, so countMax 3 needs four entries, 0 to 3. A number
  // outside the list and an empty entry both give nullptr.
  bool inRange = countDown >= 0 && countDown < static_cast<int>(LabelsObjs.size());
  return inRange ? LabelsObjs[countDown] : nullptr;
}

void Starter1::ShowFigure() {
  if (GameObject* figure = Figure()) {
    figure->SetActive(true);
  } else {
    Log::Error("Starter1 on " + gameObject()->path() + " has no countdown figure " +
               std::to_string(countDown));
  }
  // The HUD groups come up even if figure 1 itself is missing, but not when countMax is below 1,
  // as the count then never stands at 1.
  if (countDown != 1) return;
  for (GameObject* group : UIContents)
    if (group) group->SetActive(true);
}

void Starter1::HideFigure() {
  // Relies on countDown still holding the number ShowFigure used, so it has to run before the
  // count moves on.
  if (GameObject* figure = Figure()) figure->SetActive(false);
}

// The last figure ("GO!") comes up in the frame the cars get control, so nobody sits waiting
// behind it, and stays a second into the race. This object goes at once, so the figure's own
// object times it.
void Starter1::Go() {
  // The loops already leave 0 here unless countMax was negative, when index 0 still has to be
  // selected.
  countDown = 0;
  ShowFigure();
  if (GameObject* figure = Figure()) {
    // The routine needs a component to run on; a figure without one is hidden again at once.
    if (Component* owner = figure->GetComponent<Component>()) {
      owner->StartRoutine(HideLater(figure, kFigureSeconds));
    } else {
      figure->SetActive(false);
    }
  }
  if (GameManager::IsContest()) SendToCar(Enemy, msg::EnableControls);
  if (Player) {
    if (auto* controller = Player->GetComponent<VehicleController>()) controller->SetEnabled(true);
  }
  SendToCar(Player, msg::EnableControls);
  if (hasCollider) {
    if (StarterCollider) {
      StarterCollider->SetActive(false);
    } else {
      Log::Error("Starter1 on " + gameObject()->path() + " has no StarterCollider");
    }
  }
  if (UITimer) {
    UITimer->StartNow();
  } else {
    Log::Error("Starter1 on " + gameObject()->path() + " has no UITimer");
  }
  Destroy(gameObject());
}

// Being static, it touches no Starter1 member, which matters because that object is destroyed
// while this waits.
Routine Starter1::HideLater(GameObject* figure, double seconds) {
  co_await WaitForSeconds{seconds};
  figure->SetActive(false);
}

void Starter1::SendToCar(GameObject* car, const MessageName<void>& message) {
  if (car) car->SendMessage(message);
}

}  // namespace cw
