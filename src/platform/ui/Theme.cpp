#include "platform/ui/Theme.h"

#include <charconv>
#include <utility>

namespace cw {

namespace {

struct Slot {
  Theme theme;
  std::uint64_t version = 0;
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

// The shortest text that reads back to the same float, so a colour in an id is the colour.
void Append(std::string& out, float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

std::string ColorText(Color c) {
  std::string out;
  Append(out, c.r);
  out += ',';
  Append(out, c.g);
  out += ',';
  Append(out, c.b);
  out += ',';
  Append(out, c.a);
  return out;
}

std::string PanelLook::TextureId() const {
  std::string id = "texture/panel?color=";
  id += ColorText(color);
  id += "&radius=";
  Append(id, radius);
  id += "&border=";
  Append(id, border);
  id += "&borderColor=";
  id += ColorText(borderColor);
  return id;
}

const Theme& Theme::Current() {
  return TheSlot().theme;
}

void Theme::Use(Theme theme) {
  Slot& slot = TheSlot();
  slot.theme = std::move(theme);
  ++slot.version;
}

std::uint64_t Theme::version() {
  return TheSlot().version;
}

}  // namespace cw
