#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// A prompt beside a price: whether the balance on `TotalMoney` covers `myPrice`, or how many
// coins are missing. Worked out once when it starts; showing it again does not recompute it.
class GetMoney : public Component {
 public:
  std::int32_t myPrice = 0;
  Label* TotalMoney = nullptr;  // shows the balance as a plain number
  std::int32_t NeedMore = 0;

  void Start() override;
  // The prompt's wording for a balance against a price; sets NeedMore on the way.
  std::string Message(std::int32_t balance);

  static void Reflect(TypeBuilder<GetMoney>& t);
};

}  // namespace cw
