#pragma once

#include "platform/core/Message.h"

// The messages the engine's own components send and handle. The game's messages are declared
// in the same way in its own header.
namespace cw::msg {

// What a button or a toggle sends to its own object when it is clicked.
inline constexpr MessageName<void> OnClick{"OnClick"};
// What a text input sends to its own object when its text is submitted.
inline constexpr MessageName<void> OnSubmit{"OnSubmit"};
// What a slider sends to its own object when its value changes.
inline constexpr MessageName<void> OnSliderChange{"OnSliderChange"};

// Handled by AudioSource.
inline constexpr MessageName<void> Play{"Play"};
inline constexpr MessageName<void> Stop{"Stop"};
inline constexpr MessageName<void> Pause{"Pause"};
inline constexpr MessageName<void> UnPause{"UnPause"};

// Handled by FloatingText: the points to add.
inline constexpr MessageName<int> AddFigure{"AddFigure"};

}  // namespace cw::msg
