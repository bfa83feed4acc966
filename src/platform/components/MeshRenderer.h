#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Draws a mesh with its materials. Per-renderer material properties ("_Color", the "_MainTex"
// offset, "_Cube", "_EnvTimer" ...) override the materials' own values for this renderer
// only, so that changing one car's paint never repaints the others that share the material.
class MeshRenderer : public Component {
 public:
  Asset mesh;
  std::vector<Asset> materials;

  void SetColor(const std::string& name, Color value);
  void SetFloat(const std::string& name, float value);
  void SetTexture(const std::string& name, const Asset& value);
  void SetTextureOffset(const std::string& name, Vector2 value);

  // What was set for this renderer; unset names read as the neutral value (white, 0, no
  // texture, no offset).
  Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  Asset GetTexture(std::string_view name) const;
  Vector2 GetTextureOffset(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  void ClearProperties();

  // The first material, the one most code means.
  Asset material() const { return materials.empty() ? Asset{} : materials.front(); }

  static void Reflect(TypeBuilder<MeshRenderer>& t);

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Asset, std::less<>> textures_;
  std::map<std::string, Vector2, std::less<>> offsets_;
};

}  // namespace cw
