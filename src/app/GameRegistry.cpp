#include "app/GameRegistry.h"

namespace cw {

void RegisterGameComponents() {}

}  // namespace cw
