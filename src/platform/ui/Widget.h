#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/UiLayout.h"

namespace cw {

class DrawList;

// What every retained widget shares: a rectangle in the 1280 x 800 reference layout, the
// screen point it hangs from, and saying what it draws. Not registered itself; each widget
// class registers the two fields alongside its own.
class Widget : public Component {
 public:
  Rect rect;
  Anchor anchor = Anchor::TopLeft;

  Rect ScreenRect(int screenWidth, int screenHeight) const;
  // On the screen of the engine the widget lives in (the reference screen when it is in none).
  Rect screenRect() const;

  // The pointer router's side: whether a tap can land on this widget at all, where, and what
  // a tap does. Widgets that only show something never take taps, so they never hide the
  // buttons drawn beneath them.
  virtual bool TakesTaps() const { return false; }
  virtual Rect HitRect(int screenWidth, int screenHeight) const {
    return ScreenRect(screenWidth, screenHeight);
  }
  virtual void Tap(Vector2 screenPoint, int screenWidth, int screenHeight) {
    (void)screenPoint;
    (void)screenWidth;
    (void)screenHeight;
  }

  // The drawing side: what the widget shows this frame, appended to `out` in the 2D pass's
  // terms. The renderer calls it for every widget whose component is enabled on an active
  // object, in scene order, and knows no widget class. Drawing nothing is the default.
  virtual void Describe(DrawList& out, const DrawContext& context) const {
    (void)out;
    (void)context;
  }
  // Whether the widget is a picture of its object (an image, a sprite): a control that would
  // draw a look of its own leaves that to the picture.
  virtual bool ShowsPicture() const { return false; }

 protected:
  // The object must be live in the hierarchy and the component switched on.
  bool Reachable() const;
  // Whether another enabled widget on the same object shows a picture of it.
  bool Pictured() const;

  template <class C>
  static void ReflectLayout(TypeBuilder<C>& t) {
    t.template Field<Rect>("rect", &C::rect).template Field<Anchor>("anchor", &C::anchor);
  }
};

}  // namespace cw
