#pragma once

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The loading spinner: a square picture turning about the screen centre.
class LoadingEffect : public Component {
 public:
  bool loading = false;
  Asset loadingTexture;
  float size = 0.0f;
  float rotSpeed = 0.0f;

  void Update() override;
  void OnGUI() override;

  static void Reflect(TypeBuilder<LoadingEffect>& t);

 private:
  float rotAngle = 0.0f;
};

}  // namespace cw
