/*
 * Gives the garage its shared helpers for switching models and for recolouring materials. A
 * material's look is text in its id, parameters after a question mark joined by ampersands, so
 * painting edits that text and Dress then hands the result to renderers. Null objects and
 * renderers are skipped throughout.
 */
#include "garage/Showcase.h"

#include <cstdio>
#include <cstdlib>

#include "platform/components/MeshRenderer.h"
#include "platform/core/GameObject.h"

namespace cw::showcase {

void HideAll(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects)
    if (o) o->SetActive(false);
}

void ShowOnly(const std::vector<GameObject*>& objects, int index) {
  HideAll(objects);
  if (InRange(index, objects.size()) && objects[index]) objects[index]->SetActive(true);
}

GameObject* LastActive(const std::vector<GameObject*>& specs, GameObject* previous) {
  // The scan does not stop at the first match, so a later active panel wins over an earlier one.
  for (GameObject* spec : specs)
    if (spec && spec->activeInHierarchy()) previous = spec;
  return previous;
}

namespace {

std::string Number(float v) {
  char buffer[32];
  // Three significant digits keep ids short: 0.33333 becomes 0.333 and 1 stays 1.
  std::snprintf(buffer, sizeof buffer, "%.3g", static_cast<double>(v));
  return buffer;
}

std::string ColorParameter(Color c) {
  // Alpha is written just for see-through colours; ColorOf reads a missing alpha as 1, so opaque
  // colours survive the round trip.
  return "color=" + Number(c.r) + "," + Number(c.g) + "," + Number(c.b) +
         (c.a < 1.0f ? "," + Number(c.a) : std::string());
}

}  // namespace

Asset Painted(const Asset& base, Color color) {
  std::string id = base.empty() ? std::string("material/standard") : base.id;
  std::size_t query = id.find('?');
  if (query == std::string::npos) return Asset{id + "?" + ColorParameter(color)};
  std::string head = id.substr(0, query + 1);
  std::string rest = id.substr(query + 1);
  std::string out;
  bool replaced = false;
  std::size_t at = 0;
  // The bound includes the end of the text, where substr still yields an empty part; empty parts
  // are dropped, so a trailing ampersand leaves no trace.
  while (at <= rest.size()) {
    std::size_t amp = rest.find('&', at);
    std::string part = rest.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    if (part.rfind("color=", 0) == 0) {
      part = ColorParameter(color);
      replaced = true;
    }
    if (!part.empty()) out += (out.empty() ? "" : "&") + part;
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  // A material with parameters but no colour gets it in front: "m?gloss=0.8" painted blue becomes
  // "m?color=0,0,1&gloss=0.8".
  if (!replaced) out = ColorParameter(color) + (out.empty() ? "" : "&" + out);
  return Asset{head + out};
}

Color ColorOf(const Asset& material) {
  Color c = Color::White();
  std::size_t at = material.id.find("color=");
  if (at == std::string::npos) return c;
  const char* p = material.id.c_str() + at + 6;
  float* channels[] = {&c.r, &c.g, &c.b, &c.a};
  // Reading stops at the first channel that is no number or has no comma after it, and the
  // channels not reached stay at 1.
  for (float* channel : channels) {
    char* end = nullptr;
    float v = std::strtof(p, &end);
    if (end == p) break;
    *channel = v;
    if (*end != ',') break;
    p = end + 1;
  }
  return c;
}

void Dress(const std::vector<MeshRenderer*>& renderers, const Asset& material) {
  for (MeshRenderer* r : renderers) {
    if (!r) continue;
    if (r->materials.empty())
      r->materials.push_back(material);
    else
      r->materials.front() = material;
  }
}

}  // namespace cw::showcase
