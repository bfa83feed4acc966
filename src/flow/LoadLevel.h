#pragma once

#include <string>

#include "platform/core/Component.h"
#include "state/HandOver.h"

namespace cw {

// The loading hub: loads whatever scene the caller named, in the background, while the
// spinner and the tip stay up.
class LoadLevel : public Component {
 public:
  // The scene the loading scene loads next; kept across scene loads until a caller sets it.
  static inline ProcessField<std::string>& LevelName = HandOver::LevelName;

  void Start() override;

 private:
  Routine LoadTarget();
};

}  // namespace cw
