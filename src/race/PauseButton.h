#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Every button of the pause: the pause button itself (no flag), and the pause menu's resume,
// restart and exit (also usable on the finish screen). The flags are tested in the order
// resume, restart, exit; the first that is set decides. While paused the game clock and all
// audio stand still; restart and exit set them going again before they leave through the
// loading scene, so the next scene starts with the clock running. Exit leaves a career race for
// the career screen and every other race for the main menu.
class PauseButton : public Component {
 public:
  GameObject* TopBar = nullptr;
  GameObject* Controls = nullptr;
  GameObject* PauseMenu = nullptr;
  bool isResume = false;
  bool isRestart = false;
  bool isExit = false;
  GameObject* fullScreenAd = nullptr;

  static constexpr const char* kMenuScene = "NewMenu";
  // A career race (a mission or drag mission) goes back to the career screen it was chosen on.
  static constexpr const char* kCareerScene = "Career";
  static constexpr const char* kLoadingScene = "Loading";

  void Start() override;
  void OnClick();

  static void Reflect(TypeBuilder<PauseButton>& t);

 private:
  void Pause();
  void Resume();
  void Leave(const std::string& scene);
  void SetActive(GameObject* object, const char* field, bool value);
};

}  // namespace cw
