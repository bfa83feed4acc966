/*
 * Draws the garage's arrows and back button and reacts to them in the same OnGUI pass, as
 * immediate-mode buttons report their press from the call that draws them. A press sends Click to
 * the main camera's object, then either messages the CarManager object or loads the menu scene.
 */
#include "garage/GarageGUI.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"
#include "state/MessageNames.h"

namespace cw {

void GarageGUI::Reflect(TypeBuilder<GarageGUI>& t) {
  t.Field("native_width", &GarageGUI::native_width)
      .Field("native_height", &GarageGUI::native_height)
      .Field("R_ArrowR", &GarageGUI::R_ArrowR)
      .Field("L_ArrowR", &GarageGUI::L_ArrowR)
      .Field("BackR", &GarageGUI::BackR)
      .Field("R_Arrow", &GarageGUI::R_Arrow)
      .Field("L_Arrow", &GarageGUI::L_Arrow)
      .Field("BackStyle", &GarageGUI::BackStyle)
      .Field("CarManager", &GarageGUI::CarManager)
      .Field("hide", &GarageGUI::hide)
      .Message(msg::HideBack, &GarageGUI::HideBack)
      .Message(msg::ShowBack, &GarageGUI::ShowBack);
}

void GarageGUI::Click() {
  if (Camera* camera = Camera::main())
    camera->gameObject()->SendMessage(msg::Click);
  else
    ReportMissing(*this, "main camera for the click", LogLevel::Warning);
}

void GarageGUI::Page(bool forward) {
  Click();
  // The click has already been sent at this point, so a press is acknowledged even when there is
  // no pager to message.
  if (!CarManager) {
    ReportMissing(*this, "CarManager to page");
    return;
  }
  CarManager->SendMessage(forward ? msg::fwd : msg::Back);
}

namespace {
// The style is built anew on each pass, so a background changed in the fields shows at the next
// draw.
GuiStyle Look(const char* name, const Asset& background) {
  GuiStyle s = MakeStyle(name, TextAnchor::MiddleCenter);
  s.normalBackground = background;
  return s;
}
}  // namespace

void GarageGUI::OnGUI() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  Gui& gui = engine->gui();
  // Each axis has its own factor: a 1920 x 800 screen gives 1.5 across and 1 down, so the
  // rectangles stay in design units.
  gui.matrix = Gui::ScaleMatrix({static_cast<float>(engine->screenWidth()) / native_width,
                                 static_cast<float>(engine->screenHeight()) / native_height, 1.0f});
  // Skipping the calls removes the drawing and the presses together.
  if (hide) return;
  if (gui.Button(R_ArrowR, "", Look("R_Arrow", R_Arrow))) Page(true);
  if (gui.Button(L_ArrowR, "", Look("L_Arrow", L_Arrow))) Page(false);
  if (gui.Button(BackR, "", Look("BackStyle", BackStyle))) {
    Click();
    SceneManager::LoadScene("Menu");
  }
}

}  // namespace cw
