#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The season offered through the sibling app: a click asks whether the app is installed and,
// when the question itself fails, shows the dialog in place of the overview. An app that is
// merely absent is no failure, as on the phone.
class LoadSeason : public Component {
 public:
  GameObject* myDialog = nullptr;
  GameObject* SeasonMain = nullptr;
  std::string bundleID = "com.quillstone.copperwave7dunes";

  void OnClick();
  bool IsAppInstalled(const std::string& id);
  void ShowDialog();

  static void Reflect(TypeBuilder<LoadSeason>& t);
};

}  // namespace cw
