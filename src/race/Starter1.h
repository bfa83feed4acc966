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
// up with the game frozen behind them; then the countdown shows LabelsObjs[countMax] down to
// LabelsObjs[0] for a second each, brings up the HUD groups with figure 1, and at the go step
// hands out control, drops the start barrier, starts the clock and removes this object.
//
// The rival takes part only in the contest modes ("Mission", "Multiplayer"): outside them it
// is sent no control message, and in a time trial it is not even looked up.
class Starter1 : public Component {
 public:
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
  void SendToCar(GameObject* car, const MessageName<void>& message);

  int countDown = 0;
  bool frozeGame_ = false;  // the instruction screen stopped the clock and the sound
};

}  // namespace cw
