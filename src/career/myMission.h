#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;

// A mission button of the career list: locked, open or current by the stored mission counter,
// with a checkmark once its rival is beaten. Choosing it sets up the race against that rival;
// the current one chooses itself each time the list is shown, so the race control can be used
// at once.
class myMission : public Component {
 public:
  std::int32_t myMissionIndex = 0;
  std::string EnemyName;  // also the key of the rival's win record
  std::int32_t MissionReward = 0;
  std::int32_t MissionXP = 0;
  Label* PrizeLabel = nullptr;
  Label* XPLabel = nullptr;
  GameObject* ShowReward = nullptr;
  std::int32_t EnemyCarIndex = 0;
  bool isAvailable = false;  // the rival's record reads "Win"; informational
  // The counter as last read; its scene value seeds the counter when the key is absent.
  std::int32_t CurrentMission = 0;
  std::string GameType = "Mission";
  std::string LevelName = "Track1";
  GameObject* mySprite = nullptr;
  GameObject* LockSprite = nullptr;
  GameObject* Checkmark = nullptr;

  static constexpr const char* kCurrentClip = "CheckmarkLoop";

  // The look recomputed from the store each time the list is shown.
  void OnEnable() override;
  void OnClick();
  // The selection: the session fields for a race against this rival, and the reward panel.
  void ShowSpecs();

  static void Reflect(TypeBuilder<myMission>& t);

 protected:
  // The stored counter this list runs on.
  virtual const char* CounterKey() const;
  // Whether winning the chosen race moves the mission counter on.
  virtual bool IsBossRace() const { return true; }

 private:
  void ReadWinRecord();
  void ReadCounter();
  void ShowLock(bool locked);
  void PlayCurrentLoop();
};

}  // namespace cw
