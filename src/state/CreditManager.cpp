#include "state/CreditManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"
#include "state/Wallet.h"

namespace cw {

void CreditManager::Reflect(TypeBuilder<CreditManager>& t) {
  t.Field("TotalCredit", &CreditManager::TotalCredit)
      .Field("MoneyLabel", &CreditManager::MoneyLabel)
      .Required()
      .Field("TotalXP", &CreditManager::TotalXP)
      .Field("XP", &CreditManager::XP)
      .Required()
      .Field("AdReward", &CreditManager::AdReward)
      .Message(msg::AddReward, &CreditManager::AddReward);
}

void CreditManager::UpdateCredits() {
  // The fields are only copies for the labels, so whatever they held is replaced.
  TotalCredit = Prefs::GetInt(ProgressKeys::Money);
  TotalXP = Prefs::GetInt(ProgressKeys::XP);
  if (MoneyLabel)
    MoneyLabel->text = std::to_string(TotalCredit);
  else
    ReportMissing(*this, "MoneyLabel");
  if (XP)
    XP->text = std::to_string(TotalXP);
  else
    ReportMissing(*this, "XP");
}

void CreditManager::AddReward() {
  // The balance is read back from the saved game, which may hold any number: a full purse
  // stays full rather than wrapping round to a debt.
  Wallet::AddTo(ProgressKeys::Money, kReward);
  UpdateCredits();
  if (AdReward)
    AdReward->SetActive(true);
  else
    ReportMissing(*this, "AdReward to show the reward notice");
}

}  // namespace cw
