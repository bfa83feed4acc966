#pragma once

#include "platform/core/Component.h"

namespace cw {

class AdService;

// The ad service's foothold in the engine, on its own survivor object: each frame's Update
// delivers what the service has due. It runs at time scale 0 as well, as an ad over a paused
// game must still end.
class AdServicePump : public Component {
 public:
  ~AdServicePump() override;
  void Update() override;

 private:
  friend class AdService;
  AdService* service_ = nullptr;
};

}  // namespace cw
