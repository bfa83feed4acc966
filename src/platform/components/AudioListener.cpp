#include "platform/components/AudioListener.h"

// The listener carries no data of its own; this unit keeps the one-class-per-pair layout.
