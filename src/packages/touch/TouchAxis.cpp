#include "packages/touch/TouchAxis.h"

#include <algorithm>

#include "platform/ui/DrawList.h"

namespace cw {

void TouchAxis::Reflect(TypeBuilder<TouchAxis>& t) {
  t.Field("horizontal", &TouchAxis::horizontal)
      .Field("springBack", &TouchAxis::springBack)
      .Field("texture", &TouchAxis::texture)
      .Field("knobTexture", &TouchAxis::knobTexture)
      .Field("color", &TouchAxis::color)
      .Field("knobColor", &TouchAxis::knobColor)
      .Field("value", &TouchAxis::value);
  ReflectLayout(t);
}

void TouchAxis::Dragged(Vector2 point, const Rect& screen) {
  float half = (horizontal ? screen.width : screen.height) * 0.5f;
  // The knob's centre stays under the finger: it travels the length less its own thickness.
  float travel = half - (horizontal ? screen.height : screen.width) * 0.5f;
  if (travel <= 0.0f) travel = half;
  if (travel <= 0.0f) return;
  // Screen y runs down, the axis up.
  float along = horizontal ? point.x - (screen.x + half) : (screen.y + half) - point.y;
  value = std::clamp(along / travel, -1.0f, 1.0f);
}

void TouchAxis::Describe(DrawList& out, const DrawContext& context) const {
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  out.Sliced(r, texture.empty() ? std::string("texture/panel?color=white&radius=14") : texture.id,
             color);
  // A round knob as thick as the slot, its centre travelling the slot's length.
  float knob = horizontal ? r.height : r.width;
  float v = std::clamp(value, -1.0f, 1.0f);
  Rect k = horizontal ? Rect{r.x + (r.width - knob) * (v + 1.0f) * 0.5f, r.y, knob, knob}
                      : Rect{r.x, r.y + (r.height - knob) * (1.0f - v) * 0.5f, knob, knob};
  out.Quad(k, knobTexture.empty() ? std::string("texture/circle?size=64") : knobTexture.id,
           knobColor);
}

}  // namespace cw
