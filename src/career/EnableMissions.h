#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A group button of the ladder map: the group whose index the mission counter holds pulses and
// opens its rivals; earlier groups stay clickable but open nothing, later ones are disabled.
class EnableMissions : public Component {
 public:
  GameObject* MainEnemy = nullptr;
  std::vector<GameObject*> Ladders;
  std::vector<GameObject*> OtherMissions;
  bool isAvailable = false;
  GameObject* MissionHolder = nullptr;
  std::int32_t MyMissionIndex = 0;

  void Awake() override;
  void OnEnable() override;
  void OnClick();

  static void Reflect(TypeBuilder<EnableMissions>& t);

 private:
  void SetButton(bool enabled);
  void OpenIfCurrent(int counter);
};

}  // namespace cw
