/*
 * Draws six car buttons in a layout made for the native size and scaled to the screen; a press
 * stores the car's index and loads "Level". Releasing Escape quits.
 */
#include "flow/DemoGUI.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "state/HandOver.h"

namespace cw {

void DemoGUI::Reflect(TypeBuilder<DemoGUI>& t) {
  t.Field("native_width", &DemoGUI::native_width)
      .Field("native_height", &DemoGUI::native_height)
      .Field("r1", &DemoGUI::r1)
      .Field("r2", &DemoGUI::r2)
      .Field("r3", &DemoGUI::r3)
      .Field("r4", &DemoGUI::r4)
      .Field("r5", &DemoGUI::r5)
      .Field("r6", &DemoGUI::r6);
}

void DemoGUI::Update() {
  if (gameObject()->engine()->input().GetKeyUp("Escape")) Application::Quit();
}

void DemoGUI::OnGUI() {
  Gui& gui = Gui::Current();
  // A 1920 by 1200 screen gives 1.5 on both axes. Each axis scales on its own, so another aspect
  // ratio stretches the buttons.
  float sx = static_cast<float>(Screen::width()) / native_width;
  float sy = static_cast<float>(Screen::height()) / native_height;
  gui.matrix = Gui::ScaleMatrix(Vector3(sx, sy, 1.0f));
  const std::array<const Rect*, 6> rects = {&r1, &r2, &r3, &r4, &r5, &r6};
  static constexpr std::array<const char*, 6> kCaptions = {"Apollo", "C6 - GTR", "BMW G6",
                                                           "Camaro", "McLaren",  "Lamborghini"};
  // The position k ties rectangle, caption and stored index together, so reordering the captions
  // changes which car a button picks.
  for (int k = 0; k < 6; ++k)
    if (gui.Button(*rects[k], kCaptions[k])) Choose(k);
}

void DemoGUI::Choose(int index) {
  HandOver::PlayerIndex = index;
  SceneManager::LoadScene("Level");
}

}  // namespace cw
