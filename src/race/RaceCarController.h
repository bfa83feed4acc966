#pragma once

#include <string>
#include <vector>

#include "packages/vehicle/VehicleController.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class TouchButton;
class TouchSteeringWheel;

// The vehicle controller of every car on a track, the player's and the computer's: the
// package's VehicleController with the game's hooks added. Scenes name it "RaceCarController";
// finds for a "vehicle controller" (GetComponent<VehicleController>) see it.
//
// Its nitro is the package's boost under the game's rule: on each physics step it burns while
// boostInput is above 1.5 (1.5 itself is off), the throttle is at least 0.8, the reserve NoS is
// above 5 and the car has control; burning drains nitroDrain a second from the reserve,
// otherwise it refills by nitroRefill a second up to 100. Its wheels' skids count drift points
// on the wheels' DriftCounter.
class RaceCarController : public VehicleController {
 public:
  // The boost the game's nitro gives: extra thrust, newtons, and the top speed's rise.
  static constexpr float kNitroForce = 5200.0f;
  static constexpr float kNitroSpeedBonus = 0.15f;
  // The switch: boostInput above this burns; "boosting" writes 1.7, "Noboosting" 1.0.
  static constexpr float kBoostOn = 1.5f;
  static constexpr float kNitroGas = 0.8f;     // the least throttle that burns
  static constexpr float kNitroLeast = 5.0f;   // the reserve must be above this to burn
  static constexpr float kNitroFull = 100.0f;  // the reserve's cap

  RaceCarController();

  float boostInput = 1.0f;   // nitro input, 1 at rest
  float NoS = kNitroFull;    // nitro reserve, 0..100
  float nitroDrain = 10.0f;  // reserve per second while burning
  float nitroRefill = 4.0f;  // reserve per second while not burning

  std::string CarName;
  bool isAI = false;
  VehicleController* PlayerCar = nullptr;  // a computer car's idea of the player's car
  std::vector<GameObject*> boostFlames;
  bool permanentGas = false;
  // On-screen controls the player's car reads besides the keys, the controller and the tilt
  // (none: not read). The wheel adds to the steering; a held pedal or button is a full press.
  TouchSteeringWheel* steeringWheel = nullptr;
  TouchButton* gasPedal = nullptr;
  TouchButton* brakePedal = nullptr;
  TouchButton* brakePedalLeft = nullptr;  // the brake in its place for tilt steering
  TouchButton* handbrakeButton = nullptr;
  TouchButton* steerLeftButton = nullptr;
  TouchButton* steerRightButton = nullptr;

  // Race start and finish.
  void EnableControls();
  void DisableControls();
  // Nitro on and off.
  void boosting();
  void Noboosting();

  void Awake() override;
  void Start() override;
  void Update() override;

  bool nitroBurning() const { return boostActive(); }  // the last physics step burned

  static void Reflect(TypeBuilder<RaceCarController>& t);

 protected:
  void BeforeDrive(float dt) override;

 private:
  void ReadOnScreenControls();
  void CountDrift();
  void BurnNitro(float dt);
  void SendToMainCameraRoot(const MessageName<void>& message);
};

}  // namespace cw
