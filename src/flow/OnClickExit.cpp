#include "flow/OnClickExit.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"

namespace cw {

void OnClickExit::Reflect(TypeBuilder<OnClickExit>& t) {
  t.Message(msg::OnClick, &OnClickExit::OnClick);
}

void OnClickExit::OnClick() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  Log::Info("the player left the game from the exit prompt");
  // Everything written so far is on disk before the program starts to wind down.
  engine->CommitStore();
  engine->Quit();
}

}  // namespace cw
