#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Camera;
class GameObject;
class Label;
class RaceTimer;

// The race start, on the intro camera object (which also carries the intro camera, an audio
// listener and an Animation with the clip "CamAnim"). The cars are held without control while
// the intro flight plays; on the first race of an installation the control instructions come
// up with the game frozen behind them; then, after a second's beat on the chase view, the
// countdown shows LabelsObjs[countMax] down to LabelsObjs[1] for a second each and brings up
// the HUD groups with figure 1. At the go step, countMax + 1 seconds after the countdown began,
// LabelsObjs[0] ("GO!") comes up together with control, the start barrier drops, the clock
// starts and this object removes itself; the figure goes a second into the race.
//
// The rival takes part only in the contest modes ("Mission", "Multiplayer"): outside them it
// is sent no control message, and in a time trial it is not even looked up.
class Starter1 : public Component {
 public:
  // The countdown's first second passes on the chase view without a figure, so that the go
  // step, which shows the last figure, still comes countMax + 1 seconds after the flight.
  static constexpr double kBeatBeforeFigures = 1.0;
  static constexpr double kFigureSeconds = 1.0;

  int countMax = 3;
  std::vector<GameObject*> LabelsObjs;
  GameObject* Enemy = nullptr;
  GameObject* Player = nullptr;
  GameObject* FollowCamera = nullptr;  // the chase camera: Camera, AudioListener, CarCamera
  Camera* myCam = nullptr;
  RaceTimer* UITimer = nullptr;
  std::vector<GameObject*> UIContents;
  GameObject* InstructionMenu = nullptr;
  bool hasCollider = false;
  GameObject* StarterCollider = nullptr;
  Label* LabelText = nullptr;  // scene data; the sequence does not use it

  void Start() override;
  void OnDestroy() override;

  Routine StartAnim();
  Routine StartRace();
  void ShowInstructionsAndStart();
  Routine StartAfterInstruction();

  static void Reflect(TypeBuilder<Starter1>& t);

 private:
  float IntroLength();
  void SetFollowCamera(bool on);
  void HandOverFromIntroCamera();
  void ShowFigure();
  void HideFigure();
  GameObject* Figure() const;
  void Go();
  static Routine HideLater(GameObject* figure, double seconds);
  void SendToCar(GameObject* car, const MessageName<void>& message);

  int countDown = 0;
  bool frozeGame_ = false;  // the instruction screen stopped the clock and the sound
};

}  // namespace cw
