#include "flow/OnClickMsg.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/MessageNames.h"

namespace cw {

void OnClickMsg::Reflect(TypeBuilder<OnClickMsg>& t) {
  t.Field("ReceiverGO", &OnClickMsg::ReceiverGO)
      .Field("msg", &OnClickMsg::msg)
      .Message(msg::OnClick, &OnClickMsg::OnClick);
}

void OnClickMsg::OnClick() {
  if (!ReceiverGO) {
    Log::Error("OnClickMsg on " + gameObject()->name() + " has no ReceiverGO for " + msg);
    return;
  }
  ReceiverGO->SendMessageByName(msg);
}

}  // namespace cw
