#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;
class RaceTimer;

// The end of the race for the player, on the chase camera object: stops the clock, reads win
// or loss off the position display ("1" wins), records the result and pays the prize in the
// contest modes, opens the finish screen with an interstitial, and 1.2 s later takes control
// away from the cars. LapFinished starts FinishIt once per track load.
class FinishGame : public Component {
 public:
  Label* TimerUI = nullptr;
  RaceTimer* TimerObj = nullptr;
  Label* PositionLabel = nullptr;
  GameObject* FinishMenu = nullptr;
  Label* FinishLabel = nullptr;
  Label* FinishCoins = nullptr;
  Label* XPLabel = nullptr;
  std::vector<GameObject*> Contents;
  GameObject* fullScreenAd = nullptr;
  GameObject* PlayerCar = nullptr;
  GameObject* EnemyCar = nullptr;
  bool Win = false;
  bool lose = false;
  // Our addition: the finish screen's time, given the clock's last text when the screen opens
  // (the clock itself goes with the hidden HUD).
  Label* FinishTime = nullptr;
  // Our addition: the finishing place in a contest ("1st", "2nd"), read off the position
  // display when the screen opens; outside a contest it keeps its scene text.
  Label* FinishPosition = nullptr;

  static constexpr const char* kWinText = "You Win";
  static constexpr const char* kLoseText = "Failed";
  static constexpr const char* kNoCoinsText = "00000";
  static constexpr double kWinScreenDelay = 0.32;
  static constexpr double kControlCutOff = 1.2;

  void Start() override;
  // The finish sequence. The routine is owned by whoever starts it (LapFinished), so this
  // object must outlive it: both live for the whole track scene.
  Routine FinishIt();
  Routine StopTime();
  void AddPrize();

  static void Reflect(TypeBuilder<FinishGame>& t);

 private:
  void StopClockAndRecovery();
  void RecordWin(bool mission);
  void RecordLoss();
  void ShowFinishScreen();
  void ShowFinishPosition();
  void SetText(Label* label, const char* field, const std::string& text);

  // A second FinishIt (another trigger, a driver call) must not pay or record again.
  bool finishStarted_ = false;
};

}  // namespace cw
