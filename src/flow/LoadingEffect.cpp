/*
 * While loading is on, Update advances the angle and OnGUI draws the texture turned by it;
 * clearing the flag stops both, which is how LoadLevel takes the spinner down after a failure.
 */
#include "flow/LoadingEffect.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"

namespace cw {

void LoadingEffect::Reflect(TypeBuilder<LoadingEffect>& t) {
  t.Field("loading", &LoadingEffect::loading)
      .Field("loadingTexture", &LoadingEffect::loadingTexture)
      .Field("size", &LoadingEffect::size)
      .Field("rotSpeed", &LoadingEffect::rotSpeed)
      .Field("rotAngle", &LoadingEffect::rotAngle);
}

void LoadingEffect::Update() {
  // Scaled by the frame time, so the speed does not depend on the frame rate: 90 over a 0.5 s
  // frame adds 45 degrees.
  if (loading) rotAngle += rotSpeed * Time::deltaTime();
}

void LoadingEffect::OnGUI() {
  if (!loading) return;
  int width = Screen::width();
  int height = Screen::height();
  Gui& gui = Gui::Current();
  // The pivot's halves are whole pixels, as the spinner has always turned.
  gui.RotateAroundPivot(std::fmod(rotAngle, 360.0f),
                        Vector2(static_cast<float>(width / 2), static_cast<float>(height / 2)));
  // Half the leftover space goes on each side: width 800 and size 100 put the left edge at 350.
  gui.DrawTexture(Rect{(static_cast<float>(width) - size) * 0.5f,
                       (static_cast<float>(height) - size) * 0.5f, size, size},
                  loadingTexture);
}

}  // namespace cw
