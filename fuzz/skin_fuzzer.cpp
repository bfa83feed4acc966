// Reads the input as a GUI skin file (skins/<Name>.json), as a screen's first request for the
// skin reads it. A fault must come back as an error that leaves the skin it was given as it
// was; a skin read without a fault must read the same a second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSkins.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  cw::GuiSkin skin;
  skin.label.name = "untouched";
  std::string error;
  if (!cw::GuiSkins::Parse(text, &skin, &error)) {
    // A refused file must say why and keep the skin as it was.
    if (error.empty() || skin.label.name != "untouched") std::abort();
  } else {
    cw::GuiSkin again;
    std::string second;
    if (!cw::GuiSkins::Parse(text, &again, &second) ||
        again.customStyles.size() != skin.customStyles.size())
      std::abort();
  }
  cw::Log::Clear();
  return 0;
}
