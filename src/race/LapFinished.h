#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;

// Starts the finish once the lap display reads "Finished", once per race.
class LapFinished : public Component {
 public:
  GameObject* FollowCam = nullptr;
  Label* myLabel = nullptr;
  bool Finished = false;

  void Update() override;

  static void Reflect(TypeBuilder<LapFinished>& t);

 private:
  void StartFinish();
};

}  // namespace cw
