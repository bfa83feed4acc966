#pragma once

#include "platform/core/Component.h"

namespace cw {

// Where the ears are: the audio backend places the listener at this object's transform.
class AudioListener : public Component {};

}  // namespace cw
