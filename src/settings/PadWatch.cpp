/*
 * Compares the controller count with the last told state on each Update, and sends a message only
 * when presence changes.
 */
#include "settings/PadWatch.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "state/MessageNames.h"

namespace cw {

void PadWatch::Reflect(TypeBuilder<PadWatch>&) {}

bool PadWatch::Connected() const {
  Engine* engine = gameObject()->engine();
  return engine && engine->input().gameControllers() > 0;
}

void PadWatch::Tell(bool connected) {
  // Set before the message goes out, so shown_ already holds the new state when a receiver runs.
  shown_ = connected;
  gameObject()->SendMessage(connected ? msg::OnMoga : msg::OffMoga);
}

void PadWatch::OnEnable() {
  Tell(Connected());
}

void PadWatch::Update() {
  bool connected = Connected();
  if (connected != shown_) Tell(connected);
}

}  // namespace cw
