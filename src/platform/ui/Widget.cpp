/*
 * Places a widget on the screen and answers whether it can be used and whether another component
 * draws it.
 */
#include "platform/ui/Widget.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

Rect Widget::ScreenRect(int screenWidth, int screenHeight) const {
  return UiLayout::ScreenRect(rect, anchor, screenWidth, screenHeight);
}

Rect Widget::screenRect() const {
  const Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  if (!engine) {
    // At the reference size the scale is 1, so without an engine the result equals rect itself.
    return ScreenRect(static_cast<int>(UiLayout::kReferenceWidth),
                      static_cast<int>(UiLayout::kReferenceHeight));
  }
  return ScreenRect(engine->screenWidth(), engine->screenHeight());
}

bool Widget::Reachable() const {
  const GameObject* o = gameObject();
  return enabled() && o && !o->isDestroyed() && o->activeInHierarchy();
}

bool Widget::Pictured() const {
  const GameObject* o = gameObject();
  if (!o) return false;
  for (const auto& c : o->components()) {
    // Skips itself and inactive components, so a disabled picture lets the widget draw its own
    // look again.
    if (c.get() == this || !c->isActiveAndEnabled()) continue;
    auto* w = dynamic_cast<const Widget*>(c.get());
    if (w && w->ShowsPicture()) return true;
  }
  return false;
}

}  // namespace cw
