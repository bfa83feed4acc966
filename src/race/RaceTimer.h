#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// The race clock on the HUD. It runs on the scaled game clock, so time spent paused (time
// scale 0) never counts.
class RaceTimer : public Component {
 public:
  float timecount = 0.0f;
  bool start = false;
  std::int32_t TimeMiliSec = 0;
  Label* myTimerLabel = nullptr;

  void StartNow();
  void StopTimer();
  void Update() override;

  static void Reflect(TypeBuilder<RaceTimer>& t);

 private:
  float starttime = 0.0f;
  std::string timeCounter;
};

}  // namespace cw
