#pragma once

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The older garage's interface sounds on the main camera: "Click" and "Buy" play their clip
// once on the object's AudioSource.
class GarageSounds : public Component {
 public:
  Asset ClickClip{"audio/click"};
  Asset BuyClip{"audio/purchase"};

  void Click() { Play(ClickClip); }
  void Buy() { Play(BuyClip); }

  static void Reflect(TypeBuilder<GarageSounds>& t);

 private:
  void Play(const Asset& clip);
};

}  // namespace cw
