// Builds the input as a procedural asset name ("kind/name?key=value&..."), as a scene names its
// meshes, textures and materials: the texture, the mesh and the material the name gives, the
// colour and point lists of its parameters, and the engine's checks of what came out. Texture
// sizes above kMaxSize are left to the builders' own clamp and only parsed here, so that each
// input stays a fraction of a second.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/AssetName.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/TextureBuilder.h"

namespace {

constexpr int kMaxSize = 256;

// Every index must name a vertex: the renderer uploads them as they are.
void CheckMesh(const cw::MeshData& mesh) {
  if (mesh.indices.size() % 3 != 0) std::abort();
  for (std::uint32_t i : mesh.indices)
    if (i >= mesh.vertices.size()) std::abort();
}

void CheckTexture(const cw::TextureData& texture) {
  const cw::Bitmap& image = texture.image;
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) *
                                                  static_cast<std::size_t>(image.height) * 4)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string id(reinterpret_cast<const char*>(data), size);
  cw::AssetName name = cw::AssetName::Parse(id);
  for (const auto& [key, value] : name.params) {
    cw::ParseColor(value);
    cw::ParsePoints(value);
    name.Float(key, 0.0f);
    name.Int(key, 0);
    name.Bool(key, false);
  }
  bool known = false;
  CheckMesh(cw::BuildMesh(id, &known));
  cw::BuildMaterial(id, &known);
  if (name.Int("size", 0) <= kMaxSize) CheckTexture(cw::BuildTexture(id, &known));
  cw::Log::Clear();
  return 0;
}
