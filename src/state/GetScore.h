#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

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
