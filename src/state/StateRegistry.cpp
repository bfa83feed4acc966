/*
 * Runs the start-up registration as the initializer of a function-local static, so the language
 * carries it out once, on the first call, and a later call falls straight through.
 */
#include "state/StateRegistry.h"

#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"
#include "state/AddScore.h"
#include "state/CreditManager.h"
#include "state/GameIcons.h"
#include "state/GameSounds.h"
#include "state/GameTheme.h"
#include "state/GetMoney.h"
#include "state/GetName.h"
#include "state/GetRank.h"
#include "state/GetScore.h"
#include "state/MoneyGUI.h"
#include "state/SetName.h"

namespace cw {

void RegisterStateComponents() {
  static const bool registered = [] {
    RegisterEngineComponents();
    GameTheme::Use();
    RegisterGameSounds();
    RegisterGameIcons();
    // The string is the registered name and stands apart from the C++ identifier, so renaming a
    // class does not change the name it is found under.
    TypeRegistry::Add<CreditManager>("CreditManager");
    TypeRegistry::Add<GetMoney>("GetMoney");
    TypeRegistry::Add<MoneyGUI>("MoneyGUI");
    TypeRegistry::Add<GetName>("GetName");
    TypeRegistry::Add<SetName>("SetName");
    TypeRegistry::Add<GetRank>("GetRank");
    TypeRegistry::Add<GetScore>("GetScore");
    TypeRegistry::Add<AddScore>("AddScore");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
