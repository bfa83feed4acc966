#pragma once

#include "platform/core/Component.h"

namespace cw {

// The logo scene's clock: 3 s of logo, the fade to black, 2 s more, then the splash.
class LoadSplash : public Component {
 public:
  void Start() override;

 private:
  Routine ShowLogo();
};

}  // namespace cw
