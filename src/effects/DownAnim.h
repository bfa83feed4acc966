#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The menus' bottom bar: slides down out of the way and back up when a list is left.
class DownAnim : public Component {
 public:
  void GoDown();
  void GoUp();

  static void Reflect(TypeBuilder<DownAnim>& t);

 private:
  void PlayClip(const char* name);
};

}  // namespace cw
