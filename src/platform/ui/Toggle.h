#pragma once

#include "platform/ui/Widget.h"

namespace cw {

// An on/off box. Toggles that share a group number other than 0 act as radio buttons: turning
// one on turns the rest of its group in the scene off, and clicking the one that is on keeps
// it on, so a group never ends up with none chosen by a click.
class Toggle : public Widget {
 public:
  int group = 0;

  bool value() const { return value_; }
  void SetValue(bool on);
  // Flips the value (see the group rule) and sends "OnClick" to the toggle's object, only
  // while the toggle is enabled and its object active; returns whether it did.
  bool Click();
  bool interactable() const { return Reachable(); }

  bool TakesTaps() const override { return true; }
  void Tap(Vector2 screenPoint, int screenWidth, int screenHeight) override;
  // The theme's check box at the left of its rectangle, checked while on; nothing when a
  // picture on its object shows it instead.
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<Toggle>& t);

 private:
  void OnValueChanged() { SetValue(value_); }
  void TurnOffGroupMates();

  bool value_ = false;
};

}  // namespace cw
