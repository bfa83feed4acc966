#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;
class ReplayDirector;

// The finish screen's "Replay": plays the race just run again. A recording that cannot be
// played back is refused with the reason on `messageLabel`, and the finish screen stays.
class ReplayButton : public Component {
 public:
  ReplayDirector* director = nullptr;
  Label* messageLabel = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<ReplayButton>& t);
};

}  // namespace cw
