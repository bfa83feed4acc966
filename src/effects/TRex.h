#pragma once

#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Animation;

// The walking figure: follows its path clip while the figure walks, then roars and idles by
// turns for as long as it is shown.
class TRex : public Component {
 public:
  std::string WayAnim;
  GameObject* t_Rex = nullptr;
  std::vector<std::string> idleAnim;
  std::vector<Asset> RoarAudio;

  void OnEnable() override;
  Routine AnimateNow();
  Routine Roar();
  Routine Idle();

  static void Reflect(TypeBuilder<TRex>& t);

 private:
  Animation* Figure();
  void RoarSound();
  // Cross-fades the figure to `clip` and answers the clip's length (0 when it has none).
  float FadeTo(const std::string& clip, bool loop);
};

}  // namespace cw
