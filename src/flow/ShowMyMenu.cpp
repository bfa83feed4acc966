/*
 * OnClick and the ShowMe message end in the same method, which hides RaceButton and the other
 * panels before showing its own. OtherMenus and OtherButtons are matched by index.
 */
#include "flow/ShowMyMenu.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "state/MessageNames.h"

namespace cw {

void ShowMyMenu::Reflect(TypeBuilder<ShowMyMenu>& t) {
  t.Field("myMenu", &ShowMyMenu::myMenu)
      .Required()
      .Field("OtherMenus", &ShowMyMenu::OtherMenus)
      .Field("RaceButton", &ShowMyMenu::RaceButton)
      .Field("SelectedColor", &ShowMyMenu::SelectedColor)
      .Field("OtherColor", &ShowMyMenu::OtherColor)
      .Field("OtherButtons", &ShowMyMenu::OtherButtons)
      .Message(msg::OnClick, &ShowMyMenu::OnClick)
      .Message(msg::ShowMe, &ShowMyMenu::ShowMe);
}

void ShowMyMenu::ShowMe() {
  if (!myMenu) return ReportMissing(*this, "myMenu");
  // A panel that is already active when the scene opens therefore leaves the button colours as the
  // scene set them.
  if (myMenu->activeSelf()) return;
  if (RaceButton) RaceButton->SetActive(false);
  if (OtherButtons.size() < OtherMenus.size())
    Log::Error("ShowMyMenu on " + gameObject()->path() + " has fewer OtherButtons than OtherMenus");
  for (std::size_t i = 0; i < OtherMenus.size(); ++i) {
    if (OtherMenus[i]) OtherMenus[i]->SetActive(false);
    // With three menus and two buttons, the third panel is still hidden and just its recolouring
    // is skipped.
    if (i < OtherButtons.size() && OtherButtons[i]) OtherButtons[i]->color = OtherColor;
  }
  // Done after the loop, so the panel ends up active even if OtherMenus lists it too.
  myMenu->SetActive(true);
  if (auto* own = GetComponent<Sprite>()) own->color = SelectedColor;
}

}  // namespace cw
