/*
 * Adds a saved top speed, on-screen controls, nitro and drift counting to the vehicle controller.
 * Update lets the base class run first, then merges the on-screen controls and the permanent
 * throttle into the same input fields, and BeforeDrive works from those fields. The boosting and
 * Noboosting messages only set the request in boostInput and switch the effects; BurnNitro decides
 * on each step whether nitro really burns.
 */
#include "race/RaceCarController.h"

#include <algorithm>

#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchSteeringWheel.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/SceneNames.h"
#include "packages/vehicle/VehicleWheel.h"
#include "platform/base/Log.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "race/CarCamera.h"
#include "race/DriftCounter.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

RaceCarController::RaceCarController() {
  boostForce = kNitroForce;
  boostSpeedBonus = kNitroSpeedBonus;
}

void RaceCarController::Reflect(TypeBuilder<RaceCarController>& t) {
  t.Inherit<VehicleController>()
      .Field("boostInput", &RaceCarController::boostInput)
      .Field("NoS", &RaceCarController::NoS)
      .Field("nitroDrain", &RaceCarController::nitroDrain)
      .Field("nitroRefill", &RaceCarController::nitroRefill)
      .Field("CarName", &RaceCarController::CarName)
      .Field("isAI", &RaceCarController::isAI)
      .Field("PlayerCar", &RaceCarController::PlayerCar)
      .Field("boostFlames", &RaceCarController::boostFlames)
      .Field("permanentGas", &RaceCarController::permanentGas)
      .Field("steeringWheel", &RaceCarController::steeringWheel)
      .Field("gasPedal", &RaceCarController::gasPedal)
      .Field("brakePedal", &RaceCarController::brakePedal)
      .Field("brakePedalLeft", &RaceCarController::brakePedalLeft)
      .Field("handbrakeButton", &RaceCarController::handbrakeButton)
      .Field("steerLeftButton", &RaceCarController::steerLeftButton)
      .Field("steerRightButton", &RaceCarController::steerRightButton)
      .Message(msg::EnableControls, &RaceCarController::EnableControls)
      .Message(msg::DisableControls, &RaceCarController::DisableControls)
      .Message(msg::boosting, &RaceCarController::boosting)
      .Message(msg::Noboosting, &RaceCarController::Noboosting);
}

void RaceCarController::Awake() {
  // A computer car neither seeds nor reads the player's saved top speed.
  if (isAI) {
    playerInput = false;
    return;
  }
  // The first run with a given CarName stores the car's own maxspeed; after that the stored value
  // replaces the one set on the component.
  std::string key = ProgressKeys::Speed(CarName);
  if (Prefs::HasKey(key)) {
    maxspeed = Prefs::GetFloat(key);
  } else {
    Prefs::SetFloat(key, maxspeed);
  }
}

void RaceCarController::Start() {
  VehicleController::Start();
  // Under autopilot the player's car gets a driver too, unless it already carries one, so that two
  // drivers never work the same car.
  if (AIDriver::autopilot && !isAI && !GetComponent<AIDriver>()) {
    gameObject()->AddComponent<AIDriver>();
  }
}

void RaceCarController::Update() {
  VehicleController::Update();
  if (playerInput && !isAI) ReadOnScreenControls();
  // After the inputs were read, so that a held throttle beats the pedal.
  if (permanentGas) gasInput = 1.0f;
}

namespace {

// A control that is null, disabled or on an inactive object counts as absent, so a button hidden
// while pressed stops acting.
bool Live(const Component* c) {
  return c && c->isActiveAndEnabled();
}

bool Held(const TouchButton* b) {
  return Live(b) && b->pressed;
}

}  // namespace

// On top of what the devices gave this frame; where the car takes touch controls alone, the
// keys gave nothing (the tilt still steers).
void RaceCarController::ReadOnScreenControls() {
  // With no control assigned the inputs stay as the devices left them; going on would zero gas and
  // brake whenever useTouchControls is set.
  if (!steeringWheel && !gasPedal && !brakePedal && !brakePedalLeft && !handbrakeButton &&
      !steerLeftButton && !steerRightButton)
    return;
  float steer = useTouchControls && !useTilt ? 0.0f : steerInput;
  // The player's sensitivity scales the wheel and the steering buttons as it does the tilt.
  if (Live(steeringWheel)) steer += steeringWheel->value * steerSensitivity;
  if (Held(steerLeftButton)) steer -= steerSensitivity;
  if (Held(steerRightButton)) steer += steerSensitivity;
  // Both buttons held cancel out. With a sensitivity of 1, the wheel at 0.7 plus the right button
  // makes 1.7, which is cut to 1.
  steerInput = std::clamp(steer, -1.0f, 1.0f);
  // A factor of 0 drops the device values and 1 keeps them. When kept, a gas of 0.4 stays 0.4
  // while the pedal is free and becomes 1 while it is held.
  float base = useTouchControls ? 0.0f : 1.0f;
  gasInput = std::max(gasInput * base, Held(gasPedal) ? 1.0f : 0.0f);
  brakeInput = std::max(brakeInput * base, Held(brakePedal) || Held(brakePedalLeft) ? 1.0f : 0.0f);
  handbrakeInput = std::max(handbrakeInput * base, Held(handbrakeButton) ? 1.0f : 0.0f);
}

void RaceCarController::BeforeDrive(float dt) {
  CountDrift();
  // On the autopilot's nitro the foot goes down at once, as a player's would; the computer
  // driver keeps it there from the next step on.
  if (AIDriver::autopilot && !isAI && boostInput > kBoostOn && !boostActive()) {
    gasInput = 1.0f;
    brakeInput = 0.0f;
  }
  // Has to follow the autopilot's change above, because BurnNitro tests gasInput in this same
  // step.
  BurnNitro(dt);
}

// Each skidding wheel counts for itself: two of them with a DriftCounter make two calls in one
// step. A wheel without a counter is passed over.
void RaceCarController::CountDrift() {
  for (VehicleWheel* wheel : wheels()) {
    if (!wheel->skidding()) continue;
    if (auto* counter = wheel->GetComponent<DriftCounter>()) counter->CountSkid();
  }
}

void RaceCarController::BurnNitro(float dt) {
  // The request alone is not enough. Lifting the gas or losing control stops the burn while
  // boostInput stays up, and the burn resumes once all four conditions hold again.
  boost = canControl && boostInput > kBoostOn && gasInput >= kNitroGas && NoS > kNitroLeast;
  if (boost) {
    NoS = std::max(0.0f, NoS - nitroDrain * dt);
  } else {
    // Refills whenever nothing burns, even with nitro still switched on, and stops at kNitroFull.
    NoS = std::min(kNitroFull, NoS + nitroRefill * dt);
  }
}

// A computer car takes its top speed from the player's car at this moment: 60 there gives 65 here.
// The sum starts from the player's value each time, so repeated calls do not add up. If no player
// car is found, the method returns before canControl is set, and this call gives the computer car
// no control.
void RaceCarController::EnableControls() {
  if (isAI) {
    Engine* engine = gameObject()->engine();
    GameObject* player = engine ? engine->FindWithTag(kPlayerTag) : nullptr;
    VehicleController* car = player ? player->GetComponent<VehicleController>() : nullptr;
    if (!car) {
      Log::Error("EnableControls on " + gameObject()->path() +
                 ": no object tagged Player carries a vehicle controller");
      return;
    }
    PlayerCar = car;
    maxspeed = PlayerCar->maxspeed + 5.0f;
  }
  canControl = true;
}

void RaceCarController::DisableControls() {
  // Also ends a running burn at the next BurnNitro, which requires canControl.
  canControl = false;
}

void RaceCarController::boosting() {
  boostInput = 1.7f;
  for (GameObject* flame : boostFlames)
    if (flame) flame->SetActive(true);
  // Sent after the flames are switched, so they light even when there is no main camera.
  SendToMainCameraRoot(msg::BoostingEffect);
}

void RaceCarController::Noboosting() {
  boostInput = 1.0f;
  Log::Info("NoBoosting");
  for (GameObject* flame : boostFlames)
    if (flame) flame->SetActive(false);
  SendToMainCameraRoot(msg::NoBoostingEffect);
}

// The message goes to the topmost object above the camera, not to the camera's own object, so that
// is where a receiver has to be reachable.
void RaceCarController::SendToMainCameraRoot(const MessageName<void>& message) {
  Camera* camera = Camera::main();
  if (!camera) {
    Log::Error(std::string(message.name()) + " from " + gameObject()->path() +
               ": there is no main camera");
    return;
  }
  camera->gameObject()->root()->SendMessage(message);
}

}  // namespace cw
