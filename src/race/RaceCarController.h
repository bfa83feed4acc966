#pragma once

#include <string>
#include <vector>

#include "platform/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"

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
  void SendToMainCameraRoot(const char* message);
};

// Registers RaceCarController and CarCamera (after the vehicle package's own classes, which it
// registers first).
void RegisterRaceCarHooks();

}  // namespace cw
