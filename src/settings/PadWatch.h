#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Tells its own object whether a game controller is plugged in: "OnMoga" when one comes,
// "OffMoga" when the last one goes, and the present state each time the object is shown, so
// that a picture beside it (ChangeTex) is right even if the pad came while it was hidden.
class PadWatch : public Component {
 public:
  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<PadWatch>& t);

 private:
  bool Connected() const;
  void Tell(bool connected);

  bool shown_ = false;  // the state last told
};

}  // namespace cw
