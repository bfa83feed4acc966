#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class AIDriver;
class AudioSource;
class GameObject;
class VehicleController;

// A police car of a cop chase. Its light bar flashes from the moment its group is brought out.
// It waits at the roadside until the race is under way and the player's car (tag "Player")
// comes within `wakeDistance`; then its siren starts and the computer driver on its object
// takes it round the track after the player, at `speedShare` of the player's top speed, so
// that it gains on the straights. Within `closeIn` metres of the player, it drives for the
// spot `besideGap` metres to the player's side, quicker the further back it is, and then keeps
// level. A `parked` car (a roadblock) only flashes.
class CopCar : public Component {
 public:
  float wakeDistance = 90.0f;
  float closeIn = 40.0f;
  float speedShare = 1.2f;
  float besideGap = 3.2f;
  bool parked = false;
  std::vector<GameObject*> flashers;  // lit one at a time, in turn
  float flashRate = 5.0f;             // changes a second, on the game clock
  AudioSource* siren = nullptr;

  bool chasing() const { return chasing_; }
  // Which of `flashers` is lit at this game-clock time.
  int LitAt(double time) const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<CopCar>& t);

 private:
  void Flash();
  bool PlayerInReach() const;
  void Wake();
  Vector3 PaceSpot();

  VehicleController* car_ = nullptr;
  AIDriver* driver_ = nullptr;
  GameObject* player_ = nullptr;
  bool chasing_ = false;
  float side_ = 0.0f;  // which side of the player it rides: -1 left, 1 right, 0 not chosen
};

}  // namespace cw
