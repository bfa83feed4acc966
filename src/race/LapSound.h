#pragma once

#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;
class NosManager;

// The final lap: when the lap display first reads "2/2", one final-lap clip plays and every
// nitro pickup comes back.
class LapSound : public Component {
 public:
  Label* myLabel = nullptr;
  std::vector<Asset> FinalLapAudio;
  NosManager* nosManager = nullptr;
  bool SecndLap = false;
  bool ThirdLap = false;  // scene data; nothing reads it
  Asset lapSound;         // likewise

  void Update() override;

  static void Reflect(TypeBuilder<LapSound>& t);
};

}  // namespace cw
