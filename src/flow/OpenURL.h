#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A link button: its web address opens in the system's browser.
class OpenURL : public Component {
 public:
  std::string myURL;

  void OnClick();

  static void Reflect(TypeBuilder<OpenURL>& t);
};

}  // namespace cw
