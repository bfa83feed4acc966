#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// Shows the stored score.
class GetScore : public Component {
 public:
  Label* myLabel = nullptr;

  void Awake() override;

  static void Reflect(TypeBuilder<GetScore>& t);
};

}  // namespace cw
