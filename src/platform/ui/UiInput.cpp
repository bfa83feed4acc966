/*
 * Finds the widget under a point and gives it the tap. Collect walks the tree and lets each later
 * match overwrite the earlier one, so what remains at the end is the topmost. Route adds the
 * pointer's conditions around that search; Tap skips them. Both end text editing elsewhere before
 * the widget reacts.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Widget.h"

namespace cw {

namespace {

void Collect(const GameObject& object, Vector2 point, int width, int height, Widget** top) {
  // Returning here drops the whole subtree, so children of an inactive object are not searched.
  if (object.isDestroyed() || !object.activeSelf()) return;
  for (Widget* w : object.GetComponents<Widget>()) {
    if (w->enabled() && w->TakesTaps() && w->HitRect(width, height).Contains(point)) *top = w;
  }
  for (const auto& child : object.children()) Collect(*child, point, width, height, top);
}

}  // namespace

void UiInput::Install(Engine& engine) {
  engine.SetPostGui([&engine] { Route(engine); });
}

Widget* UiInput::WidgetAt(const Engine& engine, Vector2 screenPoint) {
  Widget* top = nullptr;
  // Roots are always in the hierarchy, so activeSelf on the way down is activeInHierarchy.
  for (const auto& root : engine.roots())
    Collect(*root, screenPoint, engine.screenWidth(), engine.screenHeight(), &top);
  return top;
}

bool UiInput::Route(Engine& engine) {
  Input& input = engine.input();
  // A release claimed earlier leaves before EndEditingExcept, so a text input being edited keeps
  // its focus.
  if (!input.GetMouseButtonUp(0) || input.releaseClaimed()) return false;
  Vector2 at = input.pointerPosition();
  Widget* hit = WidgetAt(engine, at);
  // A press that began elsewhere and slid onto the widget is a drag, not a tap on it.
  if (hit &&
      !hit->HitRect(engine.screenWidth(), engine.screenHeight()).Contains(input.pressPosition()))
    hit = nullptr;
  // Runs with a null hit too: a tap on empty space, or a drag ending on the focused input itself,
  // blurs it.
  EndEditingExcept(engine, hit);
  if (!hit) return false;
  input.ClaimRelease();
  hit->Tap(at, engine.screenWidth(), engine.screenHeight());
  return true;
}

bool UiInput::Tap(Engine& engine, Vector2 screenPoint) {
  Widget* hit = WidgetAt(engine, screenPoint);
  EndEditingExcept(engine, hit);
  if (!hit) return false;
  hit->Tap(screenPoint, engine.screenWidth(), engine.screenHeight());
  return true;
}

void UiInput::EndEditingExcept(const Engine& engine, const Widget* keep) {
  for (const auto& root : engine.roots())
    for (TextInput* input : root->GetComponentsInChildren<TextInput>(true))
      if (input != keep) input->Blur();
}

}  // namespace cw
