#pragma once

#include <cstdint>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A full-screen picture whose opacity runs towards clear or towards opaque.
class FadeInOut : public Component {
 public:
  Asset fadeOutTexture;
  float fadeSpeed = 0.3f;
  std::int32_t drawDepth = -1000;

  void Start() override;
  void OnGUI() override;
  void fadeIn();
  void fadeOut();

  static void Reflect(TypeBuilder<FadeInOut>& t);

 private:
  float alpha = 1.0f;
  std::int32_t fadeDir = -1;
};

}  // namespace cw
