/*
 * Turns string ids into GL objects and keeps them, so that each is built on first use and found
 * again by name later. Meshes, textures and materials come from their builders, render targets
 * from a parsed name, and text from SDL_ttf through a font per size. Callers get references or
 * pointers into node-based maps, which stay valid while other entries are added but not once their
 * own entry is erased. Text is the one cache trimmed by age, using the frame number stamped on
 * each use.
 */
#include "platform/render/RendererImpl.h"

namespace cw {

const GpuMesh& Renderer::Impl::Mesh(const std::string& id) {
  auto it = meshes.find(id);
  if (it != meshes.end()) return it->second;
  bool known = true;
  MeshData data = BuildMesh(id, &known);
  if (!known) WarnOnce("Mesh '" + id + "' is not one the renderer can build; drawing a box");
  GpuMesh m;
  m.count = static_cast<GLsizei>(data.indices.size());
  m.boundsCenter = data.boundsCenter;
  m.boundsRadius = data.boundsRadius;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so drawing later needs only the vertex
  // array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Unbound so that later buffer calls cannot alter this mesh. A caller in the middle of drawing
  // has to bind its own vertex array again.
  glBindVertexArray(0);
  return meshes.emplace(id, m).first->second;
}

// The new texture stays bound on the active unit, and the caller must keep its id and delete it.
GpuTexture Renderer::Impl::Upload(const Bitmap& image, bool smooth, bool repeat) {
  GpuTexture t;
  t.width = image.width;
  t.height = image.height;
  // GL's first row is the bottom of the picture.
  std::vector<std::uint8_t> flipped(image.pixels.size());
  std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.data() + row * (image.height - 1 - y), row, flipped.data() + row * y);
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  // Small pictures get no mipmaps: smooth text 300x12 uses plain linear filtering.
  bool mips = smooth && image.width >= 16 && image.height >= 16;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  // The filter has to match the levels present: a mipmap filter on a texture with only its first
  // level makes it incomplete, and it would not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  !smooth ? GL_NEAREST
                  : mips  ? GL_LINEAR_MIPMAP_LINEAR
                          : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

const GpuTexture& Renderer::Impl::Texture(const std::string& id) {
  // Render textures live in their own map, so a theme change that empties `textures` leaves them
  // alone.
  if (RenderTextureSpec::Names(id)) return RenderTargetFor(id).texture;
  auto it = textures.find(id);
  if (it != textures.end()) return it->second;
  bool known = true;
  TextureData data = BuildTexture(id, &known);
  if (!known) WarnOnce("Texture '" + id + "' is not one the renderer can build; using white");
  // Only textures meant to tile wrap: a panel that wrapped would bleed its far edge into
  // its near one where a 2D draw samples the border.
  GpuTexture t = Upload(data.image, data.smooth, data.repeat);
  t.border = data.border;
  return textures.emplace(id, t).first->second;
}

void Renderer::Impl::ReleaseRenderTarget(RenderTarget& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.texture.id) glDeleteTextures(1, &t.texture.id);
  // Back to zero handles, so a second release does nothing and the map entry can be filled again
  // in place.
  t = RenderTarget{};
}

RenderTarget& Renderer::Impl::RenderTargetFor(const std::string& id) {
  RenderTextureSpec spec = RenderTextureSpec::Parse(id);
  auto it = renderTargets.find(spec.key);
  // Any size in the name is ignored once the target exists: "rendertexture/map?size=512" gets the
  // 1024 target a camera already made.
  if (it != renderTargets.end()) return it->second;
  return MakeRenderTarget(spec);
}

RenderTarget& Renderer::Impl::RenderTargetSized(const RenderTextureSpec& spec) {
  auto it = renderTargets.find(spec.key);
  // A target that came out incomplete is returned as well, so the caller checks `complete` before
  // drawing. Asking for one key at two sizes in turn rebuilds it each time and loses its picture.
  if (it != renderTargets.end() && it->second.texture.width == spec.width &&
      it->second.texture.height == spec.height)
    return it->second;
  return MakeRenderTarget(spec);
}

RenderTarget& Renderer::Impl::MakeRenderTarget(const RenderTextureSpec& spec) {
  // A rebuilt target keeps its place in the map, so pointers to its texture record stay good and
  // see the new GL id.
  RenderTarget& t = renderTargets[spec.key];
  ReleaseRenderTarget(t);
  // Called in the middle of a pass too (an Image met before its camera): whatever is bound
  // is put back.
  GLint boundFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
  // Set after the release, which puts the size back to 1x1.
  t.texture.width = spec.width;
  t.texture.height = spec.height;
  // Zeroed pixels make the picture see-through until a camera draws into it.
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(spec.width) * spec.height * 4, 0);
  glGenTextures(1, &t.texture.id);
  glBindTexture(GL_TEXTURE_2D, t.texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, spec.width, spec.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               clear.data());
  // There is only one level, so the minifying filter must not ask for mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, spec.width, spec.height);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFbo));
  if (!t.complete)
    WarnOnce("The render texture " + spec.key + " cannot be drawn into here; it stays empty");
  return t;
}

const MaterialDesc& Renderer::Impl::Material(const std::string& id) {
  auto it = materials.find(id);
  if (it != materials.end()) return it->second;
  bool known = true;
  MaterialDesc m = BuildMaterial(id, &known);
  if (!known) WarnOnce("Material '" + id + "' is not one the renderer knows; using grey");
  // Plain data without GL handles, which is why FollowTheme can simply clear this map.
  return materials.emplace(id, m).first->second;
}

TTF_Font* Renderer::Impl::Font(int size) {
  // After one failed open, every size returns nullptr until FollowTheme sees a different path;
  // this keeps the error from being logged at each draw.
  if (!ttfStarted || fontMissing) return nullptr;
  // Clamped before the lookup, so sizes 2 and 4 share one font.
  size = std::clamp(size, 4, 512);
  auto it = fonts.find(size);
  if (it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
  if (!font) {
    fontMissing = true;
    Log::Error("Text cannot be drawn: the font " + fontPath + " did not open (" + TTF_GetError() +
               "); install fonts-dejavu-core");
    return nullptr;
  }
  fonts[size] = font;
  return font;
}

const GpuTexture* Renderer::Impl::Text(const std::string& text, int size, int wrap) {
  if (text.empty()) return nullptr;
  // Both numbers come first, so a '|' inside the text cannot make two keys alike.
  std::string key = std::to_string(size) + '|' + std::to_string(wrap) + '|' + text;
  auto it = texts.find(key);
  if (it != texts.end()) {
    // The stamp keeps text that is still shown from being trimmed.
    it->second.lastUsed = frame;
    return &it->second.texture;
  }
  TTF_Font* font = Font(size);
  if (!font) return nullptr;
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::max(wrap, 0)));
  if (!drawn) return nullptr;
  // On a little-endian machine this format lays the bytes out as R, G, B, A, the order Upload
  // hands to GL.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return nullptr;
  Bitmap image(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                image.pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4);
  SDL_FreeSurface(rgba);
  TextPicture picture;
  picture.texture = Upload(image, true, false);
  picture.lastUsed = frame;
  return &texts.emplace(key, picture).first->second.texture;
}

int Renderer::Impl::TextWidth(const std::string& text, int size) {
  TTF_Font* font = Font(size);
  int w = 0, h = 0;
  // Without a font the width is 0, so DrawText asks for no wrapping and then gets no picture
  // either.
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void Renderer::Impl::TrimTexts() {
  // Below the limit even old pictures stay; above it only idle ones go, so the cache can remain
  // larger when all of it is in use.
  if (texts.size() < kTextCacheSoftLimit) return;
  for (auto it = texts.begin(); it != texts.end();) {
    // At frame 500 a picture last used in frame 379 is dropped (121 frames), one from frame 380
    // stays.
    if (frame - it->second.lastUsed > kTextMaxIdleFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      // erase gives the next entry, as the old iterator is no longer valid.
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cw
