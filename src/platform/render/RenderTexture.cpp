/*
 * Recognises render texture names and parses them into a key without parameters and a clamped
 * size.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/AssetName.h"

namespace cw {

namespace {
constexpr const char* kKind = "rendertexture";
}  // namespace

bool RenderTextureSpec::Names(const std::string& assetId) {
  return assetId.rfind(std::string(kKind) + "/", 0) == 0;
}

RenderTextureSpec RenderTextureSpec::Parse(const std::string& assetId) {
  AssetName a = AssetName::Parse(assetId);
  RenderTextureSpec spec;
  spec.key = std::string(kKind) + "/" + a.name;
  // `size` is the fallback for both sides, so "?size=512&width=1024" gives 1024 x 512.
  int size = a.Int("size", kDefaultSize);
  spec.width = std::clamp(a.Int("width", size), 1, kMaxSize);
  spec.height = std::clamp(a.Int("height", size), 1, kMaxSize);
  return spec;
}

}  // namespace cw
