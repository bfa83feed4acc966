#pragma once

#include <string>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Types `myText` into the label on its object one letter at a time, with a click per letter.
class TypeWritter : public Component {
 public:
  float letterPause = 0.2f;
  Asset sound;
  std::string myText;

  void Start() override;
  // The letters are taken when typing starts: a text set later waits for the next creation,
  // while whatever the label was given meanwhile is typed on after.
  Routine TypeText();

  static void Reflect(TypeBuilder<TypeWritter>& t);
};

}  // namespace cw
