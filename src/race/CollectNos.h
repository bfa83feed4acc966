#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class NosManager;

// One nitro pickup on the road: the player's car drives through its trigger box to collect
// it, once, until the manager makes it collectable again.
class CollectNos : public Component {
 public:
  GameObject* myEffect = nullptr;
  NosManager* nosManager = nullptr;

  void OnTriggerEnter(Collider& other) override;
  void ResetMe();

  static void Reflect(TypeBuilder<CollectNos>& t);
};

}  // namespace cw
