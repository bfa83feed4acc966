/*
 * Pages through a row of mission panels with exactly one meant to be visible. OnEnable takes the
 * starting page from the stored mission counter, and OnGUI draws the arrows and turns their
 * presses into fwd or Back. Both hide the panel at Index, move Index and show the new one. The
 * move stays in memory, so the next OnEnable returns to the stored mission.
 */
#include "career/CurrentMission.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Gui.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void CurrentMission::Reflect(TypeBuilder<CurrentMission>& t) {
  t.Field("native_width", &CurrentMission::native_width)
      .Field("native_height", &CurrentMission::native_height)
      .Field("Missions", &CurrentMission::Missions)
      .Field("Index", &CurrentMission::Index)
      .Field("GUIManager", &CurrentMission::GUIManager)
      .Field("R_ArrowR", &CurrentMission::R_ArrowR)
      .Field("L_ArrowR", &CurrentMission::L_ArrowR)
      .Field("L_Arrow", &CurrentMission::L_Arrow)
      .Field("R_Arrow", &CurrentMission::R_Arrow)
      .Message(msg::fwd, &CurrentMission::fwd)
      .Message(msg::Back, &CurrentMission::Back);
}

// Checks the range here because Index can come straight from the stored counter. An index without
// a panel is logged and changes nothing, while a null entry in the list is skipped silently.
void CurrentMission::Show(bool active) {
  if (Index < 0 || Index >= static_cast<int>(Missions.size())) {
    Log::Error("CurrentMission on " + gameObject()->path() + " has no panel " +
               std::to_string(Index) + " of " + std::to_string(Missions.size()));
    return;
  }
  if (GameObject* panel = Missions[Index]) panel->SetActive(active);
}

void CurrentMission::OnEnable() {
  Index = Prefs::GetInt(ProgressKeys::Mission);
  // fwd and Back hide just the panel they leave, so all the others must be hidden here first.
  for (GameObject* panel : Missions)
    if (panel) panel->SetActive(false);
  Show(true);
}

void CurrentMission::fwd() {
  Show(false);
  const int count = static_cast<int>(Missions.size());
  if (Index < count - 1)
    Index += 1;
  else if (Index == count - 1)  // not Index + 1: a stored counter may be the largest int
    Index = 0;
  Show(true);
}

void CurrentMission::Back() {
  Show(false);
  const int count = static_cast<int>(Missions.size());
  // With four panels, 2 goes to 1 and 0 wraps to 3. A counter past the end, such as 9, steps down
  // to 8 instead of jumping into range.
  if (Index > 0)
    Index -= 1;
  else if (Index == 0)
    Index = count - 1;
  Show(true);
}

void CurrentMission::Click() {
  if (GUIManager)
    GUIManager->SendMessage(msg::Click, false);
  else
    ReportMissing(*this, "GUIManager for the click", LogLevel::Warning);
}

void CurrentMission::OnGUI() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  Gui& gui = engine->gui();
  // Each axis is scaled on its own: a 1600 x 1200 screen gives 1.25 across and 1.5 down on the
  // default design size.
  gui.matrix = Gui::ScaleMatrix({static_cast<float>(engine->screenWidth()) / native_width,
                                 static_cast<float>(engine->screenHeight()) / native_height, 1.0f});
  GuiStyle right;
  right.name = "R_Arrow";
  right.normalBackground = R_Arrow;
  if (gui.Button(R_ArrowR, "", right)) {
    Click();
    fwd();
  }
  GuiStyle left;
  left.name = "L_Arrow";
  left.normalBackground = L_Arrow;
  if (gui.Button(L_ArrowR, "", left)) {
    Click();
    Back();
  }
}

}  // namespace cw
