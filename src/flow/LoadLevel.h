#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "state/HandOver.h"

namespace cw {

class GameObject;
class Label;

// The loading hub: loads whatever scene the caller named, in the background, while the
// spinner and the tip stay up. A scene that cannot be loaded (missing, damaged) does not keep
// the player here: a notice says so, and a few seconds later the player is taken back to the
// scene they came from, or else to the main menu.
class LoadLevel : public Component {
 public:
  // The scene the loading scene loads next; kept across scene loads until a caller sets it.
  static inline ProcessField<std::string>& LevelName = HandOver::LevelName;

  // Our addition: the notice shown when the load fails (hidden until then), the label on it
  // that names the scene and the way back, and how long it stays up before going back.
  GameObject* FailedNotice = nullptr;
  Label* FailedText = nullptr;
  float ReturnDelay = 3.0f;

  static constexpr const char* kHub = "NewMenu";

  void Start() override;

  // What the notice says: `failed` could not be loaded, and where the player goes instead
  // ("" when there is nowhere left to go).
  static std::string FailureText(const std::string& failed, const std::string& back);

  static void Reflect(TypeBuilder<LoadLevel>& t);

 private:
  Routine LoadTarget();
  // Where to go after `failed`, best first: the scene the player came from, then the hub;
  // neither the failed scene nor this one.
  std::vector<std::string> WaysBack(const std::string& failed) const;
  void ShowFailure(const std::string& failed, const std::string& back);
};

}  // namespace cw
