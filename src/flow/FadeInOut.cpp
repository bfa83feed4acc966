/*
 * Moves alpha by fadeDir on each OnGUI call and draws the picture over the whole screen with it;
 * the fade messages only flip the direction.
 */
#include "flow/FadeInOut.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"
#include "state/MessageNames.h"

namespace cw {

void FadeInOut::Reflect(TypeBuilder<FadeInOut>& t) {
  t.Field("fadeOutTexture", &FadeInOut::fadeOutTexture)
      .Field("fadeSpeed", &FadeInOut::fadeSpeed)
      .Field("drawDepth", &FadeInOut::drawDepth)
      .Field("alpha", &FadeInOut::alpha)
      .Field("fadeDir", &FadeInOut::fadeDir)
      .Message(msg::fadeIn, &FadeInOut::fadeIn)
      .Message(msg::fadeOut, &FadeInOut::fadeOut);
}

void FadeInOut::Start() {
  // Starts opaque whatever alpha was set to, so the scene is uncovered gradually.
  alpha = 1.0f;
  fadeIn();
}

void FadeInOut::fadeIn() {
  fadeDir = -1;
}

void FadeInOut::fadeOut() {
  fadeDir = 1;
}

void FadeInOut::OnGUI() {
  alpha += fadeSpeed * static_cast<float>(fadeDir) * Time::deltaTime();
  // Without the clamp alpha would run past its end, and a reversed fade would lag. At speed 0.3 a
  // full fade takes about 3.3 seconds.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  Gui& gui = Gui::Current();
  gui.color.a = alpha;
  gui.depth = drawDepth;
  gui.DrawTexture(
      Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
      fadeOutTexture);
}

}  // namespace cw
