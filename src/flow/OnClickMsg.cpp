/*
 * A click sends the message named in msg to ReceiverGO without an argument and passes the required
 * flag along; with no receiver it is reported and nothing is sent.
 */
#include "flow/OnClickMsg.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "state/MessageNames.h"

namespace cw {

void OnClickMsg::Reflect(TypeBuilder<OnClickMsg>& t) {
  // Before a :: only namespaces and types are looked up, so msg::OnClick is not confused with the
  // member msg.
  t.Field("ReceiverGO", &OnClickMsg::ReceiverGO)
      .Required()
      .Field("msg", &OnClickMsg::msg)
      .Required()
      .Field("required", &OnClickMsg::required)
      .Message(msg::OnClick, &OnClickMsg::OnClick);
}

void OnClickMsg::OnClick() {
  if (!ReceiverGO) {
    ReportMissing(*this, "ReceiverGO for " + msg);
    return;
  }
  ReceiverGO->SendMessageByName(msg, std::nullopt, required);
}

}  // namespace cw
