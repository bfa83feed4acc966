#pragma once

#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;

// The track's cop manager. In cop mode it brings out the first lap's police groups and
// trigger zones as the track loads, and swaps them for the second lap's set when the lap
// display first reads "2/2". Its operations are reached by named messages, which is how the
// trigger zones on the road call them; every radio clip plays as a one-shot on the audio
// source of its object, so calls may overlap. Out of cop mode it does nothing at all.
class EnableCops : public Component {
 public:
  // How long after the track loads the first radio chatter is heard.
  static constexpr double kFirstChatterDelay = 10.0;

  std::vector<GameObject*> CopCases;
  Label* LapUI = nullptr;
  bool ResetIt = false;
  std::vector<Asset> FirstChatter;
  Asset LowRoadBlock;
  Asset RoadBlock;
  Asset SecChatter;
  std::vector<GameObject*> TriggerGo;
  std::vector<GameObject*> Lap2Cases;
  std::vector<GameObject*> Lap2TriggerGo;
  std::vector<GameObject*> Lap3Cases;
  std::vector<GameObject*> Lap3TriggerGo;

  void ResetCops();
  void LapTwo();
  void LapTwoReset();
  void LapTree();
  void Chatter();
  void NewChatter();
  void LowRoadBlocks();
  void RequestRoadBlock();
  void SecChatterCall();

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<EnableCops>& t);

 private:
  Routine ChatterLater();
  void Play(const Asset& clip, const char* what);
  static void ActivateAll(const std::vector<GameObject*>& objects);
  static void ResetAll(const std::vector<GameObject*>& groups);
};

}  // namespace cw
