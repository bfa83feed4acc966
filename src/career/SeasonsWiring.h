#pragma once

#include "platform/core/Component.h"

namespace cw {

class GameObject;

// Switches a panel a season or versus component was given in the scene, or says which field
// was left empty and carries on.
void SetPanelActive(const Component& owner, GameObject* panel, const char* field, bool active);

}  // namespace cw
