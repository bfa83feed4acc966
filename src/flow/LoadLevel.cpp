/*
 * Start runs one routine that loads the scene named in LevelName and, if that fails, works through
 * the list from WaysBack, putting up the notice and waiting ReturnDelay seconds before each try.
 * The first load that succeeds ends the routine. When none does, the notice stays up with the text
 * that there is nothing to go back to.
 */
#include "flow/LoadLevel.h"

#include "flow/LoadingEffect.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace cw {

void LoadLevel::Reflect(TypeBuilder<LoadLevel>& t) {
  t.Field("FailedNotice", &LoadLevel::FailedNotice)
      .Field("FailedText", &LoadLevel::FailedText)
      .Field("ReturnDelay", &LoadLevel::ReturnDelay);
}

void LoadLevel::Start() {
  StartRoutine(LoadTarget());
}

Routine LoadLevel::LoadTarget() {
  // A copy, because LevelName is shared across scenes and may be set again while this routine is
  // suspended; the notice and the log must keep naming the scene that was asked for.
  const std::string target = LevelName;
  const AsyncOperation* load = SceneManager::LoadSceneAsync(target);
  co_await WaitForOperation{load};
  if (!load->failed()) co_return;
  // The engine has logged why; each step back is logged as well, so the log tells the story.
  const std::vector<std::string> ways = WaysBack(target);
  for (const std::string& back : ways) {
    // On a second pass this rewrites the notice with the next destination; it still names the
    // original target, not the way back that failed.
    ShowFailure(target, back);
    Log::Error("LoadLevel: " + target + " could not be loaded; going back to " + back);
    co_await WaitForSeconds{ReturnDelay};
    const AsyncOperation* retreat = SceneManager::LoadSceneAsync(back);
    co_await WaitForOperation{retreat};
    if (!retreat->failed()) co_return;
  }
  // Reached when the list was empty or its last scene failed as well; the empty name selects the
  // final wording.
  ShowFailure(target, "");
  Log::Error("LoadLevel: " + target + " could not be loaded and there is no scene to go back to");
}

std::vector<std::string> LoadLevel::WaysBack(const std::string& failed) const {
  std::vector<std::string> ways;
  const std::string here = SceneManager::ActiveSceneName();
  for (const std::string& scene : {SceneManager::PreviousSceneName(), std::string(kHub)}) {
    bool usable = !scene.empty() && scene != failed && scene != here;
    // At most one entry exists when the second candidate is tested, so comparing with the front is
    // enough to drop a duplicate. Coming from "NewMenu" with another scene failed gives just
    // "NewMenu"; if "NewMenu" itself failed, the list is empty.
    if (usable && (ways.empty() || ways.front() != scene)) ways.push_back(scene);
  }
  return ways;
}

namespace {

// A scene as the player knows it: the main menu by that name, any other by its own.
std::string Place(const std::string& scene) {
  return scene == LoadLevel::kHub ? std::string("the main menu") : "\"" + scene + "\"";
}

}  // namespace

std::string LoadLevel::FailureText(const std::string& failed, const std::string& back) {
  // Without the empty case the player would read a pair of bare quotes as the scene's name.
  std::string text = failed.empty()   ? std::string("No scene was named to load.")
                     : failed == kHub ? std::string("The main menu could not be loaded.")
                                      : Place(failed) + " could not be loaded.";
  if (back.empty()) return text + " There is nothing to go back to; please reinstall the game.";
  return text + " Going back to " + Place(back) + ".";
}

void LoadLevel::ShowFailure(const std::string& failed, const std::string& back) {
  // The spinner would say the load is still going.
  if (auto* spinner = GetComponent<LoadingEffect>()) spinner->loading = false;
  if (FailedText)
    FailedText->text = FailureText(failed, back);
  else
    ReportMissing(*this, "FailedText to say the scene could not be loaded");
  if (FailedNotice) FailedNotice->SetActive(true);
}

}  // namespace cw
