#pragma once

#include "platform/core/Component.h"

namespace cw {

class GameObject;

// Which cars the tracker on this object ranks: the player's always, the rival's only in the
// contest modes ("Mission", "Multiplayer"). In any other mode the player races alone and
// always leads.
class RankedCars : public Component {
 public:
  void Start() override;

 private:
  void Rank(GameObject* car, const char* tag);
};

}  // namespace cw
