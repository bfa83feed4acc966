#include "flow/DontDestry.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// The copies that are keeping their objects alive, so that a scene visited again can tell
// that its object is already there.
std::vector<const DontDestry*>& Keepers() {
  static std::vector<const DontDestry*> keepers;
  return keepers;
}

}  // namespace

void DontDestry::Reflect(TypeBuilder<DontDestry>&) {}

void DontDestry::Awake() {
  Screen::SetNeverSleep(true);
  for (const DontDestry* other : Keepers()) {
    if (other->gameObject()->name() == gameObject()->name()) {
      if (Engine* engine = gameObject()->engine()) engine->Destroy(gameObject());
      return;
    }
  }
  Keepers().push_back(this);
  if (Engine* engine = gameObject()->engine()) engine->DontDestroyOnLoad(gameObject());
}

void DontDestry::OnDestroy() {
  auto& keepers = Keepers();
  keepers.erase(std::remove(keepers.begin(), keepers.end(), this), keepers.end());
}

}  // namespace cw
