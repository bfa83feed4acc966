#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Opens the sibling game when it is installed, else its store page.
class OpenAppOnClick : public Component {
 public:
  std::string bundleID = kSiblingApp;
  std::string StoreURL;

  void OnClick();
  bool IsAppInstalled(const std::string& id);

  static constexpr const char* kSiblingApp = "com.quillstone.copperwave7dunes";

  static void Reflect(TypeBuilder<OpenAppOnClick>& t);
};

}  // namespace cw
