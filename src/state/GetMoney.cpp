#include "state/GetMoney.h"

#include <charconv>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "state/Wallet.h"

namespace cw {

void GetMoney::Reflect(TypeBuilder<GetMoney>& t) {
  t.Requires<Label>();
  t.Field("myPrice", &GetMoney::myPrice)
      .Field("TotalMoney", &GetMoney::TotalMoney)
      .Required()
      .Field("NeedMore", &GetMoney::NeedMore);
}

std::string GetMoney::Message(std::int32_t balance) {
  // Held, not wrapped: a balance far below zero must not turn into "enough".
  NeedMore = Wallet::Subtract(balance, myPrice);
  if (NeedMore >= 0) return "You have enough coins to buy this car";
  NeedMore = Wallet::Subtract(myPrice, balance);
  return "you need " + std::to_string(NeedMore) + " more coins to buy this car";
}

void GetMoney::Start() {
  auto* own = GetComponent<Label>();
  if (!own) return;
  if (!TotalMoney) return ReportMissing(*this, "TotalMoney");
  const std::string& text = TotalMoney->text;
  std::int32_t balance = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), balance);
  if (error != std::errc() || end != text.data() + text.size()) {
    // A label that does not show a plain number leaves the prompt as the scene wrote it.
    Log::Error("GetMoney on " + gameObject()->name() + ": the balance \"" + text +
               "\" is not a number");
    return;
  }
  own->text = Message(balance);
}

}  // namespace cw
