#pragma once

#include "platform/core/Component.h"

namespace cw {

// The logo scene's clock: 3 s of logo, the fade to black, 2 s more, then the splash. A splash
// that cannot be loaded is stepped over to the main menu, where it leads anyway, rather than
// leaving the player before a black screen.
class LoadSplash : public Component {
 public:
  static constexpr const char* kSplash = "Splash";
  static constexpr const char* kMenu = "NewMenu";

  void Start() override;

 private:
  Routine ShowLogo();
};

}  // namespace cw
