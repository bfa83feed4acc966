#pragma once

#include "platform/core/Component.h"

namespace cw {

class GameObject;

// Shows or hides a panel a menu component was given in the scene; a field left empty is
// reported by its name and the rest of the switch goes on.
void ShowPanel(const Component& owner, GameObject* panel, const char* field, bool shown);

}  // namespace cw
