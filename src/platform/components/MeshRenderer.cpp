/*
 * Keeps a renderer's own material values in four maps, one per kind of value, so one name can hold
 * a colour and a float side by side. Setters overwrite, getters fall back to a neutral value, and
 * nothing here touches the shared materials.
 */
#include "platform/components/MeshRenderer.h"

namespace cw {

namespace {

// Works for the four maps alike. Their std::less<> comparison lets a string_view be looked up
// without building a string first.
template <class Map, class Value>
Value Lookup(const Map& map, std::string_view name, Value fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
}

void MeshRenderer::SetColor(const std::string& name, Color value) {
  colors_[name] = value;
}

void MeshRenderer::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
}

void MeshRenderer::SetTexture(const std::string& name, const Asset& value) {
  textures_[name] = value;
}

void MeshRenderer::SetTextureOffset(const std::string& name, Vector2 value) {
  offsets_[name] = value;
}

Color MeshRenderer::GetColor(std::string_view name) const {
  return Lookup(colors_, name, Color::White());
}

float MeshRenderer::GetFloat(std::string_view name) const {
  return Lookup(floats_, name, 0.0f);
}

Asset MeshRenderer::GetTexture(std::string_view name) const {
  return Lookup(textures_, name, Asset{});
}

Vector2 MeshRenderer::GetTextureOffset(std::string_view name) const {
  return Lookup(offsets_, name, Vector2(0.0f, 0.0f));
}

// Tells a name set to the neutral value, such as a float of 0, from one that was never set.
bool MeshRenderer::HasProperty(std::string_view name) const {
  return colors_.count(name) || floats_.count(name) || textures_.count(name) ||
         offsets_.count(name);
}

void MeshRenderer::ClearProperties() {
  colors_.clear();
  floats_.clear();
  textures_.clear();
  offsets_.clear();
}

}  // namespace cw
