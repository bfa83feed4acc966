#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The stand-alone test screen: six car buttons that open the free-drive test track.
class DemoGUI : public Component {
 public:
  float native_width = 1280.0f;
  float native_height = 800.0f;
  Rect r1, r2, r3, r4, r5, r6;

  void Update() override;
  void OnGUI() override;

  static void Reflect(TypeBuilder<DemoGUI>& t);

 private:
  void Choose(int index);
};

}  // namespace cw
