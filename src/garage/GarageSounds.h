#pragma once

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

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
