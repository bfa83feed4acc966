#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;
class WebRequest;

// The versus panel: each time it is shown it waits a few seconds "connecting", probes the
// network with one GET, and then either shows the no-connection prompt or plays a search of a
// few seconds, sets up a race on a track drawn from its list and shows the race button.
class SetupMultiplayer : public Component {
 public:
  GameObject* ConnectingObj = nullptr;
  GameObject* Prompt = nullptr;
  GameObject* MainScreen = nullptr;
  std::string url = "https://example.com/";
  GameObject* PlayerData = nullptr;
  GameObject* Searching = nullptr;
  GameObject* EnemyData = nullptr;
  GameObject* VS = nullptr;
  GameObject* RaceButton = nullptr;
  std::vector<std::string> Tracks;
  std::int32_t MissionReward = 0;
  std::int32_t MissionXP = 0;
  Label* PrizeLabel = nullptr;
  Label* XPLabel = nullptr;

  SetupMultiplayer();
  ~SetupMultiplayer() override;

  void OnEnable() override;
  void ShowPrompt();
  // The probe in flight or last finished; null before the first.
  const WebRequest* request() const { return request_.get(); }

  static void Reflect(TypeBuilder<SetupMultiplayer>& t);

 private:
  Routine StartDelay();
  Routine CheckConnectionStart();
  Routine LoadData();
  void Show(GameObject* panel, const char* field, bool active);

  std::unique_ptr<WebRequest> request_;
};

}  // namespace cw
