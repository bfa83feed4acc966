#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Collider;
class GameObject;

// A trigger zone on the road of a cop chase: the first time the player's car (its collider
// tagged "PlayerCar") drives into it, it passes the message `Msg` to the cop manager, and a
// second later the zone removes itself. Rivals and police cars drive through it unnoticed.
class msgToCopManager : public Component {
 public:
  static constexpr double kLingerAfterFiring = 1.0;

  GameObject* copManager = nullptr;
  std::string Msg;

  void OnTriggerEnter(Collider& other) override;
  bool fired() const { return fired_; }

  static void Reflect(TypeBuilder<msgToCopManager>& t);

 private:
  Routine RemoveSoon();

  // The car's other colliders, or the same one entering again in the second before the zone
  // is gone, must not pass the message twice.
  bool fired_ = false;
};

}  // namespace cw
