#pragma once

#include <string>
#include <vector>

#include "packages/vehicle/VehicleController.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

// The vehicle controller of every car on a track, the player's and the computer's: the
// package's VehicleController with the game's hooks added. Scenes name it "RaceCarController";
// finds for a "vehicle controller" (GetComponent<VehicleController>) see it.
class RaceCarController : public VehicleController {
 public:
  std::string CarName;
  bool isAI = false;
  VehicleController* PlayerCar = nullptr;  // a computer car's idea of the player's car
  std::vector<GameObject*> boostFlames;
  bool permanentGas = false;

  // Race start and finish.
  void EnableControls();
  void DisableControls();
  // Nitro on and off.
  void boosting();
  void Noboosting();

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<RaceCarController>& t);

 private:
  void SendToMainCameraRoot(const MessageName<void>& message);
};

}  // namespace cw
