#pragma once

#include "platform/base/Math.h"

namespace cw {

class Engine;
class GameObject;
class Widget;

// Hands pointer taps to the retained widgets (Button, Toggle, Slider, TextInput). The widget
// on top wins: later in scene order (depth first, parents before children, later components
// of one object over earlier ones) is on top. Only widgets whose object is active in the
// hierarchy and whose component is enabled are there at all; a Button whose isEnabled is off
// is still there and swallows the tap, as a greyed-out button over another one should.
class UiInput {
 public:
  // Runs Route after every frame's GUI pass.
  static void Install(Engine& engine);

  // The per-frame step: when the pointer was released this frame, no immediate-mode button
  // claimed it, and both the press and the release lie on the topmost widget under the
  // release point, that widget takes the tap and the release is claimed. A routed release
  // that lands on no text input ends text editing. Returns whether a widget took the tap.
  static bool Route(Engine& engine);

  // The topmost tap-taking widget under a screen point (pixels, origin top left).
  static Widget* WidgetAt(const Engine& engine, Vector2 screenPoint);

  // Delivers a tap at a screen point at once, without looking at the pointer.
  static bool Tap(Engine& engine, Vector2 screenPoint);

 private:
  static void EndEditingExcept(const Engine& engine, const Widget* keep);
};

}  // namespace cw
