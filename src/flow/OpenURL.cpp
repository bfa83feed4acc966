#include "flow/OpenURL.h"

#include "platform/core/EngineMessages.h"
#include "platform/services/SystemOpener.h"

namespace cw {

void OpenURL::Reflect(TypeBuilder<OpenURL>& t) {
  t.Field("myURL", &OpenURL::myURL).Message(msg::OnClick, &OpenURL::OnClick);
}

void OpenURL::OnClick() {
  // The opener refuses anything but an http or https address, an empty one included.
  SystemOpener::OpenAddress(myURL);
}

}  // namespace cw
