/*
 * Draws the scene and the 2D overlay with OpenGL ES 3. RenderScene gathers items, lights and
 * cameras into lists, draws the shadow map, the cameras that fill textures, the mirrored view and
 * then the on-screen cameras, and brings an offscreen picture to the window. RenderOverlay follows
 * and paints lens flares, widgets and the GUI pass over it. Meshes, textures, materials and text
 * pictures are built on first use and cached by name, and scene items point into those caches. GL
 * state is shared between the steps, so their order matters.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Log.h"
#include "platform/components/BlobShadows.h"
#include "platform/components/Camera.h"
#include "platform/components/ColorGrade.h"
#include "platform/components/LensFlares.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/PlanarReflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shaders.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiDrawing.h"

namespace cw {

namespace {

// The last choice: FontPath prefers the environment variable, then the theme's font.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Spread over the 80 units that ShadowMatrix covers, one texel is about 0.04 units wide.
constexpr int kShadowMapSize = 2048;
// Unused text pictures are dropped after this many frames, once the cache is this big.
constexpr std::uint64_t kTextMaxIdleFrames = 120;
constexpr std::size_t kTextCacheSoftLimit = 256;

// ---------------------------------------------------------------- GL programs

GLuint Compile(GLenum type, const char* source, const char* name) {
  GLuint shader = glCreateShader(type);
  // No lengths are passed, so the source must end in a zero byte.
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("Shader ") + name + " did not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Both shaders are compiled before either result is checked, so that errors in both reach the log
// at once. Returns 0 on failure, with nothing left allocated.
GLuint Link(const char* vertex, const char* fragment, const char* name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps attached shaders alive, so deleting them here just drops this function's
  // hold; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("Shader ") + name + " did not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Uniform locations looked up once per program.
class Uniforms {
 public:
  // Call it once, before the first lookup: the cache is not emptied when the program changes.
  void Bind(GLuint program) { program_ = program; }
  GLint operator[](const char* name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    // A name the program does not use gives -1, which is cached too. GL ignores a uniform set at
    // -1, so callers need no check.
    GLint loc = glGetUniformLocation(program_, name);
    cache_.emplace(name, loc);
    return loc;
  }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> cache_;
};

// `count` is the number of indices. The bounds are in the mesh's own space and are scaled per item
// when culling.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  Vector3 boundsCenter{0};
  float boundsRadius = 0;
};

// `border` is in texture pixels and is read by Sliced; 0 means the texture has no fixed edge.
struct GpuTexture {
  GLuint id = 0;
  int width = 1, height = 1;
  int border = 0;
};

// A picture cameras draw into: a colour texture the 2D pass and materials sample, and a
// depth buffer for the cameras.
struct RenderTarget {
  GLuint fbo = 0, depth = 0;
  GpuTexture texture;
  bool complete = false;
};

// `lastUsed` is the value of `frame` when the text was last asked for; TrimTexts goes by it.
struct TextPicture {
  GpuTexture texture;
  std::uint64_t lastUsed = 0;
};

Vector3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// Where a box of `size` sits in `rect` for one of the nine placements (fractions 0, .5, 1).
Vector2 Place(const Rect& rect, Vector2 size, Vector2 fraction) {
  // A box 40 wide in a rectangle 100 wide starts at 0, 30 or 60 for the three fractions. A box
  // larger than the rectangle gets a negative offset, so at 0.5 it sticks out equally on both
  // sides.
  return {rect.x + (rect.width - size.x) * fraction.x,
          rect.y + (rect.height - size.y) * fraction.y};
}

}  // namespace

// Holds the GL objects, the caches and the state that the steps of a frame pass to each other. The
// GL context must be current whenever its methods run, the destructor included. `pass` and
// `drawingInto` are set around a DrawCamera call and reset after it, and the main camera's view
// and the flares carry over from RenderScene to RenderOverlay.
struct Renderer::Impl {
  // The window in pixels, kept at 1 or more so that divisions and buffer sizes hold.
  int width = 1, height = 1;
  // What is really in force: EnsureTargets and EnsureShadowMap turn parts of it off when the
  // context cannot do them, without changing `level`.
  QualitySettings quality;
  Stats stats;
  // Counts RenderScene calls, and is the clock for the age of text pictures.
  std::uint64_t frame = 0;

  GLuint litProgram = 0, shadowProgram = 0, overlayProgram = 0, gradeProgram = 0;
  Uniforms lit, shadow, overlay, grade;
  GLuint quadVao = 0, quadVbo = 0;

  // 3D target when the picture is scaled or multisampled; 0 when drawn straight to the window.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  // A single-sampled copy of the scene picture, made when it is multisampled or graded, since a
  // renderbuffer cannot be sampled as a texture.
  GLuint resolveFbo = 0, resolveColor = 0;
  int sceneW = 0, sceneH = 0;
  int resolveLevels = 1;
  // How the camera being drawn draws: straight, or mirrored for a wet ground, and the
  // mirrored picture the receivers show.
  struct Pass {
    bool mirror = false;
    float planeY = 0.0f;
    float reflectivity = 0.0f;
    const GpuTexture* reflection = nullptr;
  } pass;
  // The main camera's view of the last frame, for what the 2D pass puts over lights.
  Matrix4 mainViewProjection{1.0f};
  Vector3 mainEye{0.0f};
  // False until the main camera has drawn to the screen this frame; without it CollectFlares has
  // no view to work from.
  bool mainSeen = false;
  struct Flare {
    Vector3 position{0.0f};
    Color light = Color::White();
    bool sun = false;
  };
  std::vector<Flare> flares;
  // Borrowed from the scene, not owned. RenderScene sets it anew and DrawFlares reads it in the
  // overlay pass that follows.
  const LensFlares* flareLook = nullptr;

  GLuint shadowFbo = 0, shadowMap = 0;
  int maxSamples = 1;

  // Scene items and `pass` hold pointers to elements of these maps. An unordered_map keeps
  // elements in place when others are added, so building more resources while a list is being
  // collected is fine; erasing one that a list still points to is not.
  std::unordered_map<std::string, GpuMesh> meshes;
  std::unordered_map<std::string, GpuTexture> textures;
  std::unordered_map<std::string, MaterialDesc> materials;
  // By "rendertexture/<name>"; kept across theme changes, as nothing in them is themed.
  std::unordered_map<std::string, RenderTarget> renderTargets;
  // The picture the camera being drawn writes into, which it must not sample as well.
  const GpuTexture* drawingInto = nullptr;
  // Texts already logged by WarnOnce, so that a problem met in every frame fills one line.
  std::set<std::string> warned;

  bool ttfStarted = false;
  // Set once a font fails to open, so that later text does not try again and log again. A new font
  // path clears it.
  bool fontMissing = false;
  std::string fontPath = kDefaultFont;
  std::uint64_t themeVersion = 0;
  // Reused from frame to frame, so that its storage is.
  DrawList overlayList;
  std::map<int, TTF_Font*> fonts;
  std::unordered_map<std::string, TextPicture> texts;

  // Releases whatever was made, also after an Init that failed halfway, which is why the single
  // objects are tested for 0. Fonts have to be closed before TTF_Quit, and TTF_Quit runs only if
  // TTF_Init succeeded.
  ~Impl() {
    for (auto& [id, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [key, t] : texts) glDeleteTextures(1, &t.texture.id);
    for (auto& [key, t] : renderTargets) ReleaseRenderTarget(t);
    ReleaseTargets();
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    if (litProgram) glDeleteProgram(litProgram);
    if (shadowProgram) glDeleteProgram(shadowProgram);
    if (overlayProgram) glDeleteProgram(overlayProgram);
    if (gradeProgram) glDeleteProgram(gradeProgram);
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
  }

  void WarnOnce(const std::string& what) {
    if (warned.insert(what).second) Log::Warning(what);
  }

  // ------------------------------------------------------------ set-up

  bool Init() {
    // Whatever went wrong on the context before it was ours is not the renderer's failure.
    while (glGetError() != GL_NO_ERROR) {
    }
    litProgram = Link(shaders::kLitVertex, shaders::kLitFragment, "lit");
    shadowProgram = Link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    overlayProgram = Link(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay");
    gradeProgram = Link(shaders::kGradeVertex, shaders::kGradeFragment, "grade");
    // The renderer does not start without all four programs. Link has already logged the reason,
    // and the destructor frees the ones that did link.
    if (!litProgram || !shadowProgram || !overlayProgram || !gradeProgram) return false;
    lit.Bind(litProgram);
    shadow.Bind(shadowProgram);
    overlay.Bind(overlayProgram);
    grade.Bind(gradeProgram);

    // Two triangles over the unit square. The overlay shader stretches them by uniforms, so one
    // buffer serves the whole 2D pass and the grade.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    fontPath = FontPath();
    themeVersion = Theme::version();
    // Failing here is not fatal: Font then returns nullptr and the picture is drawn without text.
    if (TTF_Init() == 0) {
      ttfStarted = true;
    } else {
      Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() +
                 ")");
    }
    return glGetError() == GL_NO_ERROR;
  }

  // Zeroing the names matters as much as deleting them: sceneFbo == 0 is what tells the other
  // steps to draw straight to the window.
  void ReleaseTargets() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteTextures(1, &resolveColor);
    sceneFbo = sceneColor = sceneDepth = resolveFbo = resolveColor = 0;
    sceneW = sceneH = 0;
  }

  // Between 1 and what the context supports, so a level asking for 4 gets 2 where 2 is the limit.
  int Samples() const { return std::clamp(quality.samples, 1, std::max(maxSamples, 1)); }

  // A graded picture is drawn offscreen too: the grade reads it as a texture.
  bool Offscreen() const {
    return Samples() > 1 || quality.resolutionScale < 0.999f || quality.colorGrade;
  }

  // Makes the offscreen buffers fit the window size and quality, or frees them when drawing goes
  // straight to the window. It costs next to nothing when the size is unchanged, so RenderScene
  // calls it in each frame and a resize needs no other handling.
  void EnsureTargets() {
    if (!Offscreen()) {
      if (sceneFbo) ReleaseTargets();
      return;
    }
    // At scale 0.5 a window of 1280 x 721 gives 640 x 361. The lower bound of 1 keeps a tiny
    // window from asking for an empty buffer.
    int w = std::max(1, static_cast<int>(std::lround(width * quality.resolutionScale)));
    int h = std::max(1, static_cast<int>(std::lround(height * quality.resolutionScale)));
    if (sceneFbo && w == sceneW && h == sceneH) return;
    ReleaseTargets();
    sceneW = w;
    sceneH = h;
    int samples = Samples();
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    // A sample count of 0 asks for ordinary single-sampled storage. Colour and depth must use the
    // same count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && (samples > 1 || quality.colorGrade)) {
      // A multisampled picture is resolved at its own size first: the window's buffer may
      // have another format, which a resolving copy does not allow.
      glGenFramebuffers(1, &resolveFbo);
      glGenTextures(1, &resolveColor);
      glBindTexture(GL_TEXTURE_2D, resolveColor);
      // The grade's glow reads the picture's smaller mip levels.
      resolveLevels = 1;
      // Counts the levels down to a size of 1: for a longer side of 1920, shifting by 10 leaves 1
      // and by 11 leaves 0, so there are 11.
      if (quality.colorGrade)
        while ((std::max(w, h) >> resolveLevels) > 0) ++resolveLevels;
      glTexStorage2D(GL_TEXTURE_2D, resolveLevels, GL_RGBA8, w, h);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      resolveLevels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Error("The offscreen picture for quality " + std::to_string(quality.level) +
                 " is not supported here; drawing straight to the window");
      // Besides freeing the buffers, the settings that asked for them are switched off.
      // Offscreen() is then false, so the next frame does not try and log again; SetQuality
      // restores the settings and with them the attempt.
      ReleaseTargets();
      quality.samples = 1;
      quality.resolutionScale = 1.0f;
      quality.colorGrade = false;
    }
  }

  // Made when shadows are first needed and then kept, as its size does not depend on the window.
  // Leaves the window's framebuffer bound, so the caller has to bind its own target afterwards.
  bool EnsureShadowMap() {
    if (shadowFbo) return true;
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of the depth test rather than the depth. ES
    // 3 allows linear filtering of a depth texture in this mode, and it blends neighbouring
    // results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // There is no colour attachment, so colour output is turned off for this framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Error("Shadows are not supported on this GL context; drawing without them");
      glDeleteFramebuffers(1, &shadowFbo);
      glDeleteTextures(1, &shadowMap);
      shadowFbo = shadowMap = 0;
      // Keeps RenderScene from trying again in each frame.
      quality.shadows = false;
    }
    return ok;
  }

  // ------------------------------------------------------------ resources

  const GpuMesh& Mesh(const std::string& id) {
    // The reference stays valid for the life of the renderer, since nothing removes meshes from
    // the cache. An unknown name is cached too, as a box under that name.
    auto it = meshes.find(id);
    if (it != meshes.end()) return it->second;
    bool known = true;
    MeshData data = BuildMesh(id, &known);
    if (!known) WarnOnce("Mesh '" + id + "' is not one the renderer can build; drawing a box");
    GpuMesh m;
    // An empty mesh gives 0 here and then draws nothing.
    m.count = static_cast<GLsizei>(data.indices.size());
    m.boundsCenter = data.boundsCenter;
    m.boundsRadius = data.boundsRadius;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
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
    // The index buffer binding belongs to the vertex array, so the array is unbound before other
    // code can bind another index buffer into it.
    glBindVertexArray(0);
    return meshes.emplace(id, m).first->second;
  }

  // Makes a GL texture from a bitmap whose first row is the top. The rows are turned over on the
  // way: of three rows, the third is uploaded first. The caller owns the texture and has to delete
  // it.
  static GpuTexture Upload(const Bitmap& image, bool smooth, bool repeat) {
    GpuTexture t;
    t.width = image.width;
    t.height = image.height;
    // GL's first row is the bottom of the picture.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
      std::copy_n(image.pixels.data() + row * (image.height - 1 - y), row,
                  flipped.data() + row * y);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    // Smaller levels are built just for smooth pictures of at least 16 x 16. The filter below has
    // to match: a mipmap filter on a texture without its levels would make it incomplete.
    bool mips = smooth && image.width >= 16 && image.height >= 16;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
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

  // Render texture names are sent to their own map, so that they are not built as pictures and
  // survive a theme change. The reference to a built texture holds until FollowTheme clears the
  // cache.
  const GpuTexture& Texture(const std::string& id) {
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

  // Resets the whole struct, so it may be called on a fresh target or twice in a row.
  static void ReleaseRenderTarget(RenderTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.texture.id) glDeleteTextures(1, &t.texture.id);
    t = RenderTarget{};
  }

  // The target a texture name shows: made, see-through, at the name's size when nothing drew
  // into it yet.
  RenderTarget& RenderTargetFor(const std::string& id) {
    // The key leaves out the parameters, so "rendertexture/a" and "rendertexture/a?size=512" find
    // the same target. An existing one is returned at its present size, whatever this name asks
    // for.
    RenderTextureSpec spec = RenderTextureSpec::Parse(id);
    auto it = renderTargets.find(spec.key);
    if (it != renderTargets.end()) return it->second;
    return MakeRenderTarget(spec);
  }

  // The target at the size a camera asks for, made again when the size changed.
  RenderTarget& RenderTargetSized(const RenderTextureSpec& spec) {
    auto it = renderTargets.find(spec.key);
    if (it != renderTargets.end() && it->second.texture.width == spec.width &&
        it->second.texture.height == spec.height)
      return it->second;
    return MakeRenderTarget(spec);
  }

  RenderTarget& MakeRenderTarget(const RenderTextureSpec& spec) {
    // A target made again keeps its place in the map. Scene items that took a pointer to its
    // texture before a camera changed the size therefore see the new texture, not a deleted one.
    RenderTarget& t = renderTargets[spec.key];
    ReleaseRenderTarget(t);
    // Called in the middle of a pass too (an Image met before its camera): whatever is bound
    // is put back.
    GLint boundFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
    t.texture.width = spec.width;
    t.texture.height = spec.height;
    // Storage without data would have undefined contents, and a widget may show the target before
    // a camera has drawn into it.
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(spec.width) * spec.height * 4, 0);
    glGenTextures(1, &t.texture.id);
    glBindTexture(GL_TEXTURE_2D, t.texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, spec.width, spec.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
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

  // Materials hold names and numbers but no GL objects, so FollowTheme can simply drop them.
  const MaterialDesc& Material(const std::string& id) {
    auto it = materials.find(id);
    if (it != materials.end()) return it->second;
    bool known = true;
    MaterialDesc m = BuildMaterial(id, &known);
    if (!known) WarnOnce("Material '" + id + "' is not one the renderer knows; using grey");
    return materials.emplace(id, m).first->second;
  }

  // One open font per pixel size asked for, after clamping to 4..512. Returns nullptr when SDL_ttf
  // did not start or the font file did not open, and the callers then draw no text.
  TTF_Font* Font(int size) {
    if (!ttfStarted || fontMissing) return nullptr;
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

  // A picture of the text in white (tinted when drawn), wrapped at `wrap` pixels (0: only at
  // line breaks). nullptr for empty text or without a font.
  const GpuTexture* Text(const std::string& text, int size, int wrap) {
    if (text.empty()) return nullptr;
    // Size and wrap width are part of the key because both change the picture. Colour is not,
    // since the white picture is tinted when drawn and can serve several colours.
    std::string key = std::to_string(size) + '|' + std::to_string(wrap) + '|' + text;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastUsed = frame;
      return &it->second.texture;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::max(wrap, 0)));
    if (!drawn) return nullptr;
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order Upload
    // hands to GL.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    Bitmap image(rgba->w, rgba->h);
    // Copied row by row because a surface may pad its rows: `pitch` can be larger than the width
    // times 4.
    for (int y = 0; y < rgba->h; ++y)
      std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                  image.pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4);
    SDL_FreeSurface(rgba);
    TextPicture picture;
    picture.texture = Upload(image, true, false);
    picture.lastUsed = frame;
    return &texts.emplace(key, picture).first->second.texture;
  }

  // The width on one line, without wrapping. It gives 0 for empty text, without a font or when
  // measuring fails, so DrawText then asks for no wrapping.
  int TextWidth(const std::string& text, int size) {
    TTF_Font* font = Font(size);
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  // Deletes textures, so it runs at the end of the overlay pass, when the pointers handed out by
  // Text are no longer in use. Below the soft limit nothing is dropped, however old it is.
  void TrimTexts() {
    if (texts.size() < kTextCacheSoftLimit) return;
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.lastUsed > kTextMaxIdleFrames) {
        glDeleteTextures(1, &it->second.texture.id);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // ------------------------------------------------------------ 3D

  struct SceneItem {
    // One thing to draw, with material and per-object overrides already merged. The pointers lead
    // into the renderer's caches and the scene and hold for the frame being drawn. `center` is in
    // world space and serves culling and sorting; `object` stays null for text and blob shadows.
    const GpuMesh* mesh = nullptr;
    Matrix4 model{1.0f};
    Color color;
    const GpuTexture* texture = nullptr;
    Vector4 uvTransform{1, 1, 0, 0};
    float gloss = 0.2f;
    Color emission = Color::Black();
    bool unlit = false;
    bool transparent = false;
    bool twoSided = false;
    bool receiver = false;  // mirrors the wet ground's reflection
    const GameObject* object = nullptr;
    Vector3 center{0};
  };

  // Built anew in each RenderScene and gone when it returns.
  struct SceneLists {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<SceneItem> items;
    std::vector<const BlobShadows*> blobShadows;
    const LensFlares* flares = nullptr;
    const PlanarReflection* reflection = nullptr;
    const ColorGrade* grade = nullptr;
  };

  // Walks the active objects once and sorts their enabled components into lists that the camera,
  // shadow and flare steps share. Resources are built here on first sight, so the drawing steps
  // seldom have to stop for an upload.
  void Collect(Engine& engine, SceneLists& out) {
    for (const auto& root : engine.roots()) {
      root->VisitActive([&](const GameObject& o) {
        for (const auto& c : o.components()) {
          Component* comp = c.get();
          if (!comp->isActiveAndEnabled()) continue;
          if (auto* cam = dynamic_cast<Camera*>(comp)) {
            out.cameras.push_back(cam);
          } else if (auto* light = dynamic_cast<Light*>(comp)) {
            out.lights.push_back(light);
          } else if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            out.items.push_back(MeshItem(o, *mr));
          } else if (auto* tm = dynamic_cast<TextMesh*>(comp)) {
            // Text that is empty or could not be drawn comes back without a mesh, and DrawItemNow
            // could not handle that.
            if (auto item = TextItem(o, *tm); item.mesh) out.items.push_back(item);
          } else {
            CollectDecoration(comp, out);
          }
        }
      });
    }
    // Higher depth draws later and so on top. The stable sort keeps scene order between equal
    // depths, so such cameras do not swap from frame to frame.
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  }

  // Blob shadow components add up, but of the flares, the mirror and the colour grade the first
  // one met in scene order wins.
  static void CollectDecoration(Component* comp, SceneLists& out) {
    if (auto* blob = dynamic_cast<BlobShadows*>(comp)) {
      out.blobShadows.push_back(blob);
    } else if (auto* flares = dynamic_cast<LensFlares*>(comp)) {
      if (!out.flares) out.flares = flares;
    } else if (auto* mirror = dynamic_cast<PlanarReflection*>(comp)) {
      if (!out.reflection) out.reflection = mirror;
    } else if (auto* grade = dynamic_cast<ColorGrade*>(comp)) {
      if (!out.grade) out.grade = grade;
    }
  }

  // A soft dark patch in the ground plane of each tagged object.
  void AddBlobShadows(Engine& engine, SceneLists& lists) {
    if (!quality.blobShadows) return;
    for (const BlobShadows* blob : lists.blobShadows) {
      for (const std::string& tag : blob->tags) {
        for (GameObject* o : engine.FindAllWithTag(tag)) {
          SceneItem item;
          item.mesh = &Mesh("mesh/quad");
          // Read from the right: the quad is scaled, laid flat from the xy into the xz plane,
          // raised, then placed by the object. So size.x runs along the object's x and size.y
          // along its z, and the height is in the object's own space, scaled and tilted with it.
          item.model = o->transform().localToWorldMatrix() *
                       glm::translate(Matrix4(1.0f), Vector3(0, blob->height, 0)) *
                       glm::rotate(Matrix4(1.0f), math::kDeg2Rad * 90.0f, Vector3(1, 0, 0)) *
                       glm::scale(Matrix4(1.0f), Vector3(blob->size.x, blob->size.y, 1));
          item.color = {1, 1, 1, std::clamp(blob->opacity, 0.0f, 0.999f)};
          item.texture =
              &Texture("texture/gradient?from=0,0,0,1&to=0,0,0,0&direction=radial&size=64");
          item.unlit = true;
          item.transparent = true;
          item.twoSided = true;
          item.center = Vector3(item.model * Vector4(0, 0, 0, 1));
          lists.items.push_back(item);
          ++stats.blobShadows;
        }
      }
    }
  }

  // Runs after the lists are complete and compares object names exactly. Items without an object
  // (text, blob shadows) and transparent ones are left out, so a see-through pane does not mirror
  // even when it is named.
  void MarkReceivers(SceneLists& lists) {
    if (!lists.reflection || !quality.reflections) return;
    const auto& names = lists.reflection->receivers;
    for (SceneItem& item : lists.items)
      item.receiver = item.object && !item.transparent &&
                      std::find(names.begin(), names.end(), item.object->name()) != names.end();
  }

  // Merges three layers: the material's values, then colour, gloss and emission set on this
  // renderer, and its own texture if it has one. An object without a mesh gets a box and one
  // without a material the standard look.
  SceneItem MeshItem(const GameObject& o, const MeshRenderer& mr) {
    SceneItem item;
    item.object = &o;
    item.mesh = &Mesh(mr.mesh.empty() ? std::string("mesh/box") : mr.mesh.id);
    item.model = o.transform().localToWorldMatrix();
    const MaterialDesc& m =
        Material(mr.material().empty() ? "material/standard" : mr.material().id);
    item.color = mr.HasProperty("_Color") ? mr.GetColor("_Color") : m.color;
    Asset tex = mr.GetTexture("_MainTex");
    item.texture = &Texture(tex.empty() ? m.texture : tex.id);
    Vector2 offset = mr.GetTextureOffset("_MainTex");
    item.uvTransform = {m.tiling.x, m.tiling.y, offset.x, offset.y};
    item.gloss = mr.HasProperty("_Glossiness") ? mr.GetFloat("_Glossiness") : m.gloss;
    item.emission = mr.HasProperty("_EmissionColor") ? mr.GetColor("_EmissionColor") : m.emission;
    item.unlit = m.unlit;
    // Decided by the colour's alpha alone. A texture with see-through pixels on an opaque colour
    // is still drawn in the opaque group.
    item.transparent = item.color.a < 0.999f;
    // Bounds need not be centred on the object's origin, so the centre goes through the model
    // matrix.
    item.center = Vector3(item.model * Vector4(item.mesh->boundsCenter, 1.0f));
    return item;
  }

  SceneItem TextItem(const GameObject& o, const TextMesh& tm) {
    SceneItem item;
    // Drawn large and scaled down, so that text in the world stays sharp close up.
    const GpuTexture* t = Text(tm.text, 64, 0);
    if (!t) return item;
    item.mesh = &Mesh("mesh/quad");
    // `size` is the world height of 64 picture pixels, and the width follows from the picture's
    // shape. At size 1 a picture of 256 x 128 becomes 4 units wide and 2 high.
    float h = tm.size * static_cast<float>(t->height) / 64.0f;
    float w = h * static_cast<float>(t->width) / static_cast<float>(std::max(t->height, 1));
    item.model = o.transform().localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(w, h, 1));
    item.color = tm.color;
    item.texture = t;
    item.unlit = true;
    item.transparent = true;
    item.twoSided = true;
    item.center = Vector3(item.model * Vector4(0, 0, 0, 1));
    return item;
  }

  // The columns of the matrix are the scaled axes, so the longest tells how far a bounding radius
  // can stretch: a scale of (1, 3, 2) gives 3.
  static float MaxScale(const Matrix4& m) {
    return std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
  }

  // The light is seen as an orthographic box 80 units wide and high round a point 24 units ahead
  // of the camera, so the map is spent on what is in view. Its eye stands 80 units back along the
  // light and it sees from 0.1 to 160, which takes in casters between the light and the focus.
  // Without a camera the box is centred on the origin.
  Matrix4 ShadowMatrix(const Light& sun, const Camera* view) {
    Vector3 dir = glm::normalize(sun.transform()->forward());
    Vector3 focus(0);
    float reach = 40.0f;
    if (view) {
      const Transform& t = *view->transform();
      focus = t.position() + t.forward() * (reach * 0.6f);
    }
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light uses
    // z instead of y.
    Vector3 up = std::abs(dir.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 lightView = glm::lookAtLH(focus - dir * (reach * 2.0f), focus, up);
    Matrix4 lightProj = glm::orthoLH_NO(-reach, reach, -reach, reach, 0.1f, reach * 4.0f);
    return lightProj * lightView;
  }

  // Fills the depth map from the light's side. The cameras of a frame share this one map, so it is
  // drawn before them.
  void DrawShadows(const SceneLists& lists, const Matrix4& lightMatrix) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Back faces into the map keep lit surfaces from shadowing themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(shadowProgram);
    for (const SceneItem& item : lists.items) {
      // Transparent items would throw a solid shadow, and unlit ones (text, blob shadows, glowing
      // signs) are left out with them.
      if (item.transparent || item.unlit) continue;
      Matrix4 m = lightMatrix * item.model;
      glUniformMatrix4fv(shadow["uLightModel"], 1, GL_FALSE, glm::value_ptr(m));
      glBindVertexArray(item.mesh->vao);
      glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    }
    // Put back for the camera passes, which cull back faces.
    glCullFace(GL_BACK);
  }

  // Sends the lights to the lit program, which must already be in use, because glUniform acts on
  // the current program. Lights beyond a limit are dropped in scene order rather than by distance.
  void SetLights(const SceneLists& lists) {
    std::vector<Light*> directional, point;
    for (Light* l : lists.lights) {
      if (l->intensity <= 0) continue;
      (l->type == LightType::Directional ? directional : point).push_back(l);
    }
    glUniform3f(lit["uAmbient"], 0.22f, 0.23f, 0.26f);
    Vector3 dirs[shaders::kMaxDirectionalLights];
    Vector3 dirColors[shaders::kMaxDirectionalLights];
    int nd = 0;
    for (Light* l : directional) {
      if (nd == shaders::kMaxDirectionalLights) break;
      dirs[nd] = glm::normalize(l->transform()->forward());
      dirColors[nd] = Rgb(l->color) * l->intensity;
      ++nd;
    }
    // Tests for no light components at all. A scene whose lights are turned down to 0 stays dark
    // apart from the ambient light.
    if (lists.lights.empty()) {
      // A scene without lights is still drawn in the round, lit from above and behind the
      // viewer, rather than flat.
      dirs[0] = glm::normalize(Vector3(0.3f, -1.0f, 0.6f));
      dirColors[0] = Vector3(0.75f);
      nd = 1;
    }
    glUniform1i(lit["uDirectionalCount"], nd);
    if (nd > 0) {
      glUniform3fv(lit["uDirectionalDirection"], nd, glm::value_ptr(dirs[0]));
      glUniform3fv(lit["uDirectionalColor"], nd, glm::value_ptr(dirColors[0]));
    }
    Vector4 pos[shaders::kMaxPointLights];
    Vector3 colors[shaders::kMaxPointLights];
    int np = 0;
    const int pointLimit = std::clamp(quality.pointLights, 0, shaders::kMaxPointLights);
    for (Light* l : point) {
      if (np == pointLimit) break;
      // Position and range travel in one vector. The small lower bound keeps the range from being
      // 0.
      pos[np] = Vector4(l->transform()->position(), std::max(l->range, 0.01f));
      colors[np] = Rgb(l->color) * l->intensity;
      ++np;
    }
    glUniform1i(lit["uPointCount"], np);
    if (np > 0) {
      glUniform4fv(lit["uPointPosition"], np, glm::value_ptr(pos[0]));
      glUniform3fv(lit["uPointColor"], np, glm::value_ptr(colors[0]));
    }
  }

  // Draws the listed items for one camera into its viewport's part of `target`. It reads `pass`
  // and `drawingInto`, which the caller sets first for a mirrored view or a render texture. It
  // binds the framebuffer itself and ends with scissor and blending off and depth writes on, the
  // state that later clears and copies count on.
  void DrawCamera(const Camera& cam, const SceneLists& lists, GLuint target, int tw, int th,
                  bool shadows, const Matrix4& shadowMatrix) {
    const Rect& vp = cam.viewport;
    int x0 = static_cast<int>(std::lround(std::clamp(vp.x, 0.0f, 1.0f) * tw));
    int y0 = static_cast<int>(std::lround(std::clamp(vp.y, 0.0f, 1.0f) * th));
    // Both edges are rounded, rather than the width, so that two viewports sharing an edge meet
    // without a gap: at 0.5 of 1281 pixels one ends and the other starts at 641.
    int x1 = static_cast<int>(std::lround(std::clamp(vp.x + vp.width, 0.0f, 1.0f) * tw));
    int y1 = static_cast<int>(std::lround(std::clamp(vp.y + vp.height, 0.0f, 1.0f) * th));
    // A viewport that is empty or wholly outside draws nothing and is not counted.
    if (x1 <= x0 || y1 <= y0) return;
    ++stats.cameras;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport but obeys the scissor box, so this confines the clear to the
    // camera's own part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    // A clear colour with no alpha keeps what the cameras below drew (an overlay camera).
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (cam.clearColor.a > 0.0f) {
      glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    glClear(clear);

    float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    float nearClip = std::max(cam.nearClip, 0.001f);
    float drawDistance = quality.drawDistance;
    // The nearer of the camera's own limit and the quality level's, but kept beyond the near
    // plane, or the projection would divide by zero.
    float farClip = std::max(std::min(cam.farClip, drawDistance), nearClip + 0.01f);
    Matrix4 projection =
        cam.orthographic
            ? glm::orthoLH_NO(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                              -cam.orthographicSize, cam.orthographicSize, nearClip, farClip)
            : glm::perspectiveLH_NO(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad,
                                    aspect, nearClip, farClip);
    const Transform& t = *cam.transform();
    Vector3 eye = t.position();
    // Built from position and rotation alone, so a scale on the camera's object does not distort
    // the picture.
    Matrix4 view = glm::inverse(glm::translate(Matrix4(1.0f), eye) * glm::mat4_cast(t.rotation()));
    Matrix4 viewProjection = projection * view;
    // The mirrored view and cameras that fill textures are shut out: the flares need the view that
    // is really on screen.
    if (!pass.mirror && !drawingInto && &cam == Camera::main()) {
      mainViewProjection = viewProjection;
      mainEye = eye;
      mainSeen = true;
    }
    if (pass.mirror) {
      // The world turned over in the level plane at the mirror's height; turned over, it
      // winds the other way.
      Matrix4 flip = glm::translate(Matrix4(1.0f), Vector3(0, pass.planeY, 0)) *
                     glm::scale(Matrix4(1.0f), Vector3(1, -1, 1)) *
                     glm::translate(Matrix4(1.0f), Vector3(0, -pass.planeY, 0));
      // The flip acts on world positions before the camera's own matrix does.
      viewProjection = viewProjection * flip;
      // The eye moves to its mirror image as well, so that distances, sorting and highlights fit
      // the flipped view. With the plane at 1, an eye at height 5 goes to -3.
      eye.y = 2.0f * pass.planeY - eye.y;
    }

    glUseProgram(litProgram);
    glUniformMatrix4fv(lit["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit["uCameraPosition"], 1, glm::value_ptr(eye));
    glUniform3f(lit["uFogColor"], cam.clearColor.r, cam.clearColor.g, cam.clearColor.b);
    // Fog only where the quality level cuts the view short: objects fade out instead of
    // popping at the draw distance.
    if (cam.farClip > drawDistance) {
      // With a draw distance of 300 the fog starts at 165 and ends at 300.
      glUniform2f(lit["uFogRange"], drawDistance * 0.55f, drawDistance);
    } else {
      glUniform2f(lit["uFogRange"], 0.0f, 0.0f);
    }
    glUniform1i(lit["uShadows"], shadows ? 1 : 0);
    glUniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(lit["uShadowTexel"], 1.0f / kShadowMapSize);
    glUniform1i(lit["uTexture"], 0);
    glUniform1i(lit["uShadowMap"], 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap : 0);
    glUniform1i(lit["uShowNormals"], cam.showNormals ? 1 : 0);
    glUniform2f(lit["uClip"], pass.mirror ? 1.0f : 0.0f, pass.planeY);
    glUniform4f(lit["uViewportRect"], static_cast<float>(x0), static_cast<float>(y0),
                static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    glUniform1i(lit["uReflection"], 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, pass.reflection ? pass.reflection->id : 0);
    // Unit 0 has to be the active one from here on, as DrawItemNow binds each item's texture
    // without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    SetLights(lists);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(pass.mirror ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);

    std::vector<const SceneItem*> opaque, transparent;
    for (const SceneItem& item : lists.items) {
      // The surfaces that will show the mirrored picture are not part of it.
      if (pass.mirror && item.receiver) continue;
      float radius = item.mesh->boundsRadius * MaxScale(item.model);
      // An item goes once its whole bounding sphere is past the far plane. With a limit of 300 and
      // a radius of 10, a centre at 320 is skipped and one at 305 is still drawn. Items behind the
      // camera or to its side are not tested.
      if (glm::distance(item.center, eye) - radius > farClip) {
        ++stats.meshesCulled;
        continue;
      }
      (item.transparent ? transparent : opaque).push_back(&item);
    }
    // Far to near, so that what is behind a pane shows through it.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const SceneItem* a, const SceneItem* b) {
                       return glm::distance(a->center, eye) > glm::distance(b->center, eye);
                     });
    glDisable(GL_BLEND);
    // Opaque items go first and fill the depth buffer, so that transparent ones behind them are
    // hidden.
    for (const SceneItem* item : opaque) DrawItemNow(*item);
    glEnable(GL_BLEND);
    // Colour blends by the source alpha, while alpha builds up as coverage. A shared factor would
    // multiply the source alpha by itself and leave a render texture too thin.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are tested against depth but do not write it, so one pane does not cut out
    // another.
    glDepthMask(GL_FALSE);
    for (const SceneItem* item : transparent) DrawItemNow(*item);
    // Restored for the clears that follow, in the next camera or the shadow map.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
  }

  // Expects the lit program in use and the camera's uniforms set; it sends what differs from item
  // to item.
  void DrawItemNow(const SceneItem& item) {
    if (item.twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    glUniformMatrix4fv(lit["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
    // Keeps normals perpendicular to the surface when the object is scaled unevenly, which the
    // model matrix itself would not.
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix3fv(lit["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(lit["uUvTransform"], item.uvTransform.x, item.uvTransform.y, item.uvTransform.z,
                item.uvTransform.w);
    glUniform4f(lit["uColor"], item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform3f(lit["uEmission"], item.emission.r, item.emission.g, item.emission.b);
    glUniform1f(lit["uGloss"], item.gloss);
    glUniform1i(lit["uUnlit"], item.unlit ? 1 : 0);
    bool mirrors = item.receiver && pass.reflection && !pass.mirror;
    glUniform1f(lit["uReflectivity"], mirrors ? pass.reflectivity : 0.0f);
    // Sampling a texture while drawing into it is undefined in GL. A screen seen by the camera
    // that fills it is therefore drawn without its picture.
    bool feedback = item.texture && item.texture == drawingInto;
    glBindTexture(GL_TEXTURE_2D, item.texture && !feedback ? item.texture->id : 0);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats.meshesDrawn;
  }

  // A target that cannot be drawn into is skipped and keeps its cleared contents. `drawingInto` is
  // set just for this call, so that items showing the same texture do not sample it and this view
  // is not taken for the main one.
  void DrawIntoTexture(const Camera& cam, const SceneLists& lists, bool shadows,
                       const Matrix4& shadowMatrix) {
    RenderTarget& t = RenderTargetSized(RenderTextureSpec::Parse(cam.targetTexture.id));
    if (!t.complete) return;
    ++stats.textureCameras;
    drawingInto = &t.texture;
    DrawCamera(cam, lists, t.fbo, t.texture.width, t.texture.height, shadows, shadowMatrix);
    drawingInto = nullptr;
  }

  // One frame of the 3D picture, in an order that later steps lean on: collect the lists, fit the
  // buffers, draw the shadow map, then render textures, the mirrored view and the on-screen
  // cameras, and last copy or grade the result to the window. It also resets the statistics, to
  // which RenderOverlay then adds.
  void RenderScene(Engine& engine) {
    ++frame;
    // Has to come before Collect: it may empty the texture cache that the items are about to point
    // into.
    FollowTheme();
    stats = Stats{};
    SceneLists lists;
    Collect(engine, lists);
    AddBlobShadows(engine, lists);
    MarkReceivers(lists);
    mainSeen = false;
    // May free the buffers and lower `quality`, so the target and its size are read after it. A
    // sceneFbo of 0 names the window itself.
    EnsureTargets();
    GLuint target = sceneFbo;
    int tw = sceneFbo ? sceneW : width, th = sceneFbo ? sceneH : height;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Clears the whole target, as the cameras' viewports need not cover it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Light* sun = nullptr;
    for (const Light* l : lists.lights)
      if (l->type == LightType::Directional && l->intensity > 0) {
        sun = l;
        break;
      }
    std::vector<const Camera*> onScreen, intoTextures;
    for (const Camera* cam : lists.cameras)
      (cam->rendersToTexture() ? intoTextures : onScreen).push_back(cam);
    // EnsureShadowMap comes last so that the map is not made until there is a light and a camera
    // to use it.
    bool shadows = quality.shadows && sun && !lists.cameras.empty() && EnsureShadowMap();
    Matrix4 shadowMatrix(1.0f);
    if (shadows) {
      const Camera* main = Camera::main();
      // Without a main camera, the shadow box follows the on-screen camera drawn last, which is
      // the topmost. The check above made sure that there is at least one camera.
      if (!main) main = onScreen.empty() ? lists.cameras.back() : onScreen.back();
      shadowMatrix = ShadowMatrix(*sun, main);
      DrawShadows(lists, shadowMatrix);
    }
    // Pictures first, so that the screen's cameras and the 2D pass show this frame's.
    for (const Camera* cam : intoTextures) DrawIntoTexture(*cam, lists, shadows, shadowMatrix);
    const Camera* mirrored = MirroredCamera(lists, onScreen);
    if (mirrored) DrawReflection(*mirrored, lists, tw, th, shadows, shadowMatrix);
    for (const Camera* cam : onScreen) {
      if (cam != mirrored) pass.reflection = nullptr;
      DrawCamera(*cam, lists, target, tw, th, shadows, shadowMatrix);
    }
    // Drops the pointer to the mirrored picture, so nothing from this frame leaks into the next.
    pass = Pass{};
    CollectFlares(engine, lists);

    if (sceneFbo) {
      GLuint source = sceneFbo;
      if (resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        // The first copy turns several samples per pixel into one. GL requires both sides to have
        // the same size for that, so scaling is left to the second step.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolveFbo;
      }
      if (quality.colorGrade && resolveFbo) {
        Grade(lists.grade);
      } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Linear filtering smooths the enlargement of a half-size picture. At equal size nearest
        // copies the pixels unchanged.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          sceneW == width && sceneH == height ? GL_NEAREST : GL_LINEAR);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(0);
  }

  // ------------------------------------------------------------ decoration

  // The on-screen main camera, when the scene has a wet ground and the level draws it.
  const Camera* MirroredCamera(const SceneLists& lists,
                               const std::vector<const Camera*>& onScreen) {
    if (!lists.reflection || !quality.reflections) return nullptr;
    const Camera* main = Camera::main();
    // With no main camera the search looks for nullptr, finds none and also ends in nullptr.
    return std::find(onScreen.begin(), onScreen.end(), main) != onScreen.end() ? main : nullptr;
  }

  // Draws the scene turned over in the ground plane into a picture of its own, then leaves `pass`
  // set up for the camera that will show it. If the target cannot be used, `pass` keeps its
  // neutral state and the ground is drawn without a reflection.
  void DrawReflection(const Camera& cam, const SceneLists& lists, int tw, int th, bool shadows,
                      const Matrix4& shadowMatrix) {
    const PlanarReflection& mirror = *lists.reflection;
    float share = std::clamp(mirror.resolution, 0.1f, 1.0f);
    RenderTextureSpec spec;
    // This key lacks the "rendertexture/" prefix, so a name used in a scene cannot reach this
    // target.
    spec.key = "(mirror)";
    // For a target 1280 wide, a resolution of 0.5 gives 640.
    spec.width = std::max(1, static_cast<int>(std::lround(tw * share)));
    spec.height = std::max(1, static_cast<int>(std::lround(th * share)));
    RenderTarget& t = RenderTargetSized(spec);
    if (!t.complete) return;
    pass = Pass{};
    pass.mirror = true;
    pass.planeY = mirror.height;
    drawingInto = &t.texture;
    Stats kept = stats;
    DrawCamera(cam, lists, t.fbo, t.texture.width, t.texture.height, shadows, shadowMatrix);
    // The mirrored view counts as decoration, not as another camera.
    stats.cameras = kept.cameras;
    ++stats.reflectionPasses;
    drawingInto = nullptr;
    // From here `pass` describes the straight view again, now with the mirrored picture to show.
    pass = Pass{};
    pass.reflection = &t.texture;
    pass.reflectivity = std::clamp(mirror.reflectivity, 0.0f, 1.0f);
    pass.planeY = mirror.height;
  }

  // The lights a flare shows for this frame: in front of the main camera, near enough, and
  // not behind a collider.
  void CollectFlares(Engine& engine, const SceneLists& lists) {
    flares.clear();
    flareLook = lists.flares;
    // The list is emptied above first, so a scene or level without flares does not show those of
    // the frame before.
    if (!flareLook || !quality.lensFlares || !mainSeen) return;
    const PhysicsWorld* world = PhysicsWorld::Of(&engine);
    std::vector<std::pair<float, Flare>> near;
    for (const Light* l : lists.lights) {
      if (l->intensity <= 0) continue;
      Flare f;
      f.light = l->color;
      if (l->type == LightType::Directional) {
        if (!flareLook->sun) continue;
        // A directional light has no position, so a point 1000 units away against its direction
        // stands in for it.
        f.position = mainEye - glm::normalize(l->transform()->forward()) * 1000.0f;
        f.sun = true;
      } else {
        f.position = l->transform()->position();
      }
      float distance = glm::distance(f.position, mainEye);
      if (!f.sun && distance >= flareLook->fadeDistance) continue;
      Vector3 toLight = f.position - mainEye;
      // The ray stops half a unit short, so that the lamp's own housing does not hide its light.
      // Below 0.6 units the test is left out, which keeps the ray's length positive and the
      // division away from 0.
      if (world && distance > 0.6f) {
        RaycastHit hit;
        if (world->Raycast(mainEye, toLight / distance, distance - 0.5f, &hit)) continue;
      }
      // The sun sorts as distance 0 and so comes ahead of the lamps when the number of flares is
      // limited.
      near.emplace_back(f.sun ? 0.0f : distance, f);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, f] : near) {
      // A limit of 0 or less lets none through.
      if (static_cast<int>(flares.size()) >= std::max(flareLook->maxFlares, 0)) break;
      flares.push_back(f);
    }
  }

  void DrawFlares() {
    if (!flareLook || flares.empty()) return;
    // Glare lights the dark round a lamp but never bleaches what is brighter than itself (a
    // lit light bar keeps its red or blue): each channel keeps the larger of the picture and
    // the glow, whose strength is in its colour rather than its alpha.
    const GpuTexture& glow =
        Texture("texture/gradient?from=1,1,1,1&to=0,0,0,0&direction=radial&size=128");
    // MAX takes no notice of the blend factors, so they matter for alpha alone, where 0 and 1 keep
    // what the window already had.
    glBlendEquationSeparate(GL_MAX, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    // Sizes are given for a window 800 pixels high: at 1600 they double, so a flare covers the
    // same share of the picture.
    float scale = static_cast<float>(height) / 800.0f;
    Vector2 middle(width * 0.5f, height * 0.5f);
    for (const Flare& f : flares) {
      Vector4 clip = mainViewProjection * Vector4(f.position, 1.0f);
      // Behind the camera w is not positive, and dividing by it would put the flare at a mirrored
      // spot on the screen.
      if (clip.w <= 0.0f) continue;
      Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
      // The small margin past 1 keeps a flare while its centre is just outside the edge.
      if (std::abs(ndc.x) > 1.05f || std::abs(ndc.y) > 1.05f) continue;
      // From -1..1 with y up to pixels with y down: (0, 0) lands in the middle and (-1, 1) at the
      // top left.
      Vector2 at((ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height);
      float fade = f.sun ? 1.0f
                         : 1.0f - glm::distance(f.position, mainEye) /
                                      std::max(flareLook->fadeDistance, 0.01f);
      // A lamp shrinks as it fades: halfway to the fade distance it has 0.4 + 0.6 * 0.5 = 0.7 of
      // the size. The sun does not fade and is 2.5 times as large.
      float size = flareLook->size * scale * (f.sun ? 2.5f : 0.4f + 0.6f * fade);
      // The glare has its lamp's colour, tinted by the look: a red lamp throws a red flare.
      float strength = std::clamp(flareLook->brightness * fade, 0.0f, 1.0f);
      Color c = flareLook->color;
      c.r *= f.light.r * strength;
      c.g *= f.light.g * strength;
      c.b *= f.light.b * strength;
      c.a = 1.0f;
      Quad({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, glow, c);
      // The same round glow pulled out to a thin streak, 3.2 sizes wide and a tenth of one high.
      Quad({at.x - size * 1.6f, at.y - size * 0.05f, size * 3.2f, size * 0.1f}, glow, c);
      // Ghosts on the line through the middle of the screen, as a lens throws them.
      const float along[] = {0.6f, 1.3f, 1.75f};
      const float sizes[] = {0.22f, 0.14f, 0.35f};
      for (int i = 0; i < 3; ++i) {
        // Factors below 1 fall between the light and the middle, those above 1 on the far side.
        // With a light at x = 100 and the middle at 500 the ghosts sit at 340, 620 and 800.
        Vector2 g = at + (middle - at) * along[i];
        float gs = size * sizes[i];
        Color gc = c;
        gc.r *= 0.35f;
        gc.g *= 0.35f;
        gc.b *= 0.35f;
        Quad({g.x - gs * 0.5f, g.y - gs * 0.5f, gs, gs}, glow, gc);
      }
      ++stats.flares;
    }
    // Widgets are drawn next and need ordinary alpha blending again.
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  // The finished 3D picture onto the screen through the scene's colour grade (a neutral one
  // when the scene has none: the glow and the rim then stay off).
  void Grade(const ColorGrade* look) {
    glBindTexture(GL_TEXTURE_2D, resolveColor);
    // The smaller levels still hold an older picture at this point, as the copy filled the top one
    // alone.
    if (resolveLevels > 1) glGenerateMipmap(GL_TEXTURE_2D);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // State left by the cameras would hide or cut the full-window quad, so it is turned off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(gradeProgram);
    glUniform1i(grade["uScene"], 0);
    glActiveTexture(GL_TEXTURE0);
    ColorGrade neutral;
    neutral.bloom = 0.0f;
    neutral.contrast = 1.0f;
    neutral.saturation = 1.0f;
    neutral.vignette = 0.0f;
    // The neutral look is used whole when the scene brings none; values are not mixed between the
    // two.
    const ColorGrade& g = look ? *look : neutral;
    glUniform1f(grade["uBloom"], std::max(g.bloom, 0.0f));
    glUniform1f(grade["uThreshold"], std::clamp(g.threshold, 0.0f, 0.99f));
    glUniform1f(grade["uContrast"], g.contrast);
    glUniform1f(grade["uSaturation"], g.saturation);
    glUniform3f(grade["uTint"], g.tint.r, g.tint.g, g.tint.b);
    glUniform1f(grade["uVignette"], std::clamp(g.vignette, 0.0f, 1.0f));
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Reports a grade from the scene; the neutral pass does not count.
    stats.graded = look != nullptr;
  }

  // ------------------------------------------------------------ 2D

  Matrix4 overlayMatrix{1.0f};

  // Sets up the state that Quad and the functions built on it expect, and that the 3D pass leaves
  // otherwise. It must run before the first 2D draw, and the quad's vertex array stays bound until
  // the pass ends.
  void BeginOverlay() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram);
    // Top and bottom are swapped so that (0, 0) is the top left corner and y runs down, in pixels.
    Matrix4 projection =
        glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
    glUniformMatrix4fv(overlay["uProjection"], 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(overlay["uTexture"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao);
    SetOverlayMatrix(Matrix4(1.0f));
  }

  // Keeps a copy beside the uniform, because DrawText has to know whether anything turns or scales
  // the text. The overlay program must be in use.
  void SetOverlayMatrix(const Matrix4& m) {
    overlayMatrix = m;
    glUniformMatrix4fv(overlay["uMatrix"], 1, GL_FALSE, glm::value_ptr(m));
  }

  // u0, v0 at the rectangle's top left; texture t runs bottom to top.
  void Quad(const Rect& r, const GpuTexture& tex, Color color, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1) {
    // Callers such as Sliced count on empty pieces being dropped here.
    if (r.width == 0 || r.height == 0 || color.a <= 0) return;
    glUniform4f(overlay["uRect"], r.x, r.y, r.width, r.height);
    // Upload stores the picture's top row last, so v = 0 at the top becomes t = 1.
    glUniform4f(overlay["uUv"], u0, 1.0f - v0, u1, 1.0f - v1);
    glUniform4f(overlay["uColor"], color.r, color.g, color.b, color.a);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats.overlayDraws;
  }

  // Stretches the texture, keeping its border pixels at their size (rounded panels).
  void Sliced(const Rect& r, const GpuTexture& tex, Color color) {
    // At the texture's own size, give or take a thousandth, there is nothing to stretch and one
    // quad does for nine.
    if (tex.border <= 0 || (r.width >= tex.width * 0.999f && r.width <= tex.width * 1.001f &&
                            r.height >= tex.height * 0.999f && r.height <= tex.height * 1.001f)) {
      Quad(r, tex, color);
      return;
    }
    float b = static_cast<float>(tex.border);
    // The edges shrink when the rectangle is too small for both: a border of 12 in a width of 20
    // becomes 10 on each side, and the middle column of width 0 is skipped by Quad. The texture
    // coordinates still cover the full border, so the corners are squeezed, not cut.
    float bx = std::min(b, r.width * 0.5f), by = std::min(b, r.height * 0.5f);
    float ub = b / static_cast<float>(tex.width), vb = b / static_cast<float>(tex.height);
    float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
    float us[4] = {0, ub, 1 - ub, 1};
    float vs[4] = {0, vb, 1 - vb, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, tex, color, us[i], vs[j],
             us[i + 1], vs[j + 1]);
  }

  // Fits a texture whose shape differs from the rectangle's. Stretch and Sliced fill it, Fit keeps
  // the whole picture and leaves bars, and Crop fills the rectangle and cuts the picture's edges.
  void Textured(const Rect& r, const GpuTexture& tex, Color color, QuadFit fit) {
    float texAspect = static_cast<float>(tex.width) / static_cast<float>(std::max(tex.height, 1));
    float rectAspect = r.height != 0 ? r.width / r.height : 1.0f;
    switch (fit) {
      case QuadFit::Stretch:
        Quad(r, tex, color);
        return;
      case QuadFit::Sliced:
        Sliced(r, tex, color);
        return;
      case QuadFit::Fit: {
        Rect box = r;
        if (texAspect > rectAspect) {
          // A 2:1 picture in a 100 x 100 rectangle is drawn 50 high, starting 25 down.
          box.height = r.width / texAspect;
          box.y = r.y + (r.height - box.height) * 0.5f;
        } else {
          box.width = r.height * texAspect;
          box.x = r.x + (r.width - box.width) * 0.5f;
        }
        Quad(box, tex, color);
        return;
      }
      case QuadFit::Crop: {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (texAspect > rectAspect) {
          // `keep` is the share of the picture that stays visible. For a 2:1 picture in a square
          // it is 0.5, so u runs from 0.25 to 0.75.
          float keep = rectAspect / texAspect;
          u0 = (1 - keep) * 0.5f;
          u1 = u0 + keep;
        } else {
          float keep = texAspect / rectAspect;
          v0 = (1 - keep) * 0.5f;
          v1 = v0 + keep;
        }
        Quad(r, tex, color, u0, v0, u1, v1);
        return;
      }
    }
  }

  // Draws the cached picture of the text as one tinted quad, placed in the rectangle by
  // `fraction`. Text that does not fit runs over the edge; cutting it off is left to the clip
  // items.
  void DrawText(const Rect& r, const std::string& text, int size, Vector2 fraction, Color color,
                bool wrapLong) {
    if (text.empty() || size <= 0 || color.a <= 0) return;
    // Wrapping is asked for just when the line is too long. Text that fits uses width 0 and so
    // shares one cached picture between rectangles of different widths. The half pixel of slack
    // absorbs rounding.
    bool wrap = wrapLong && r.width > 0 && TextWidth(text, size) > r.width + 0.5f;
    const GpuTexture* t = Text(text, size, wrap ? static_cast<int>(r.width) : 0);
    if (!t) return;
    Vector2 at = Place(r, {static_cast<float>(t->width), static_cast<float>(t->height)}, fraction);
    bool plain = overlayMatrix == Matrix4(1.0f);
    // Glyphs sampled off the pixel grid go soft; snap where nothing turns or scales them.
    if (plain) at = glm::round(at);
    Quad({at.x, at.y, static_cast<float>(t->width), static_cast<float>(t->height)}, *t, color);
  }

  // ---- the 2D pass: draw lists, which widgets and the GUI pass describe

  void DrawQuadItem(const DrawItem& item) {
    const GpuTexture& t =
        Texture(item.texture.empty() ? std::string("texture/white") : item.texture);
    // The item's own part of the texture counts for plain stretching; the other fits work out
    // their coordinates themselves.
    if (item.fit == QuadFit::Stretch) {
      Quad(item.rect, t, item.color, item.uv.x, item.uv.y, item.uv.x + item.uv.width,
           item.uv.y + item.uv.height);
    } else {
      Textured(item.rect, t, item.color, item.fit);
    }
  }

  // Screen rectangles, top left origin; GL's scissor box counts from the bottom.
  void Scissor(const std::vector<Rect>& clips) {
    if (clips.empty()) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    // The last entry already includes the clips around it, so it alone is enough.
    const Rect& c = clips.back();
    // Rounded outwards, so that a pixel which is partly inside is kept.
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.x + c.width));
    int y1 = static_cast<int>(std::ceil(c.y + c.height));
    glEnable(GL_SCISSOR_TEST);
    // In a window 600 high, a clip from y = 100 to 150 starts at 600 - 150 = 450 from the bottom.
    // Negative sizes would be a GL error.
    glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }

  // Rectangles that do not overlap give a size of 0, not a negative one, so what lies inside both
  // clips is nothing.
  static Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }

  // Plays the items back in order, later ones over earlier ones. A matrix holds until the next
  // matrix item, and clips nest as a stack. Clips are screen rectangles and are not moved by the
  // matrix.
  void Draw(const DrawList& list) {
    std::vector<Rect> clips;
    for (const DrawItem& item : list.items()) {
      switch (item.kind) {
        case DrawItem::Kind::Quad:
          DrawQuadItem(item);
          break;
        case DrawItem::Kind::Text:
          DrawText(item.rect, item.text, item.size, item.alignment, item.color, item.wrap);
          break;
        case DrawItem::Kind::PushClip:
          // Each entry is stored already cut to its parent, so taking it off brings back the
          // parent's clip without further work.
          clips.push_back(clips.empty() ? item.rect : Intersect(clips.back(), item.rect));
          Scissor(clips);
          break;
        case DrawItem::Kind::PopClip:
          // A pop without a matching push is ignored.
          if (!clips.empty()) clips.pop_back();
          Scissor(clips);
          break;
        case DrawItem::Kind::Matrix:
          SetOverlayMatrix(list.matrix(item.matrix));
          break;
      }
    }
    // Leaves neutral state behind even if the list ended with a clip or a matrix still in force.
    glDisable(GL_SCISSOR_TEST);
    SetOverlayMatrix(Matrix4(1.0f));
  }

  // What was built from colour names or the font of an older theme is built again.
  void FollowTheme() {
    // Called at the start of both passes, before either takes pointers into the caches. While the
    // version is unchanged it costs one comparison.
    if (themeVersion == Theme::version()) return;
    themeVersion = Theme::version();
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    materials.clear();
    std::string path = FontPath();
    // Text pictures hold no theme colours, so they and the open fonts are kept unless the font
    // itself changed.
    if (path == fontPath) return;
    fontPath = path;
    fontMissing = false;
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
    for (auto& [key, t] : texts) glDeleteTextures(1, &t.texture.id);
    texts.clear();
  }

  // The environment variable wins over the theme whenever it is set.
  static std::string FontPath() {
    if (const char* font = std::getenv("COPPERWAVE_FONT")) return font;
    const std::string& themed = Theme::Current().font;
    return themed.empty() ? std::string(kDefaultFont) : themed;
  }

  // Paints the 2D layer onto the window, in order: flares, widgets, then the GUI pass, so that the
  // glow lies under the interface and the GUI over the widgets. It must follow RenderScene, which
  // finds the flares, resets the statistics and puts the picture there that this is blended over.
  void RenderOverlay(Engine& engine) {
    FollowTheme();
    BeginOverlay();
    DrawFlares();
    // Empties the list but keeps the object, so that items of the last frame are not drawn again.
    overlayList.Clear();
    DrawContext context = DrawContext::For(
        engine, [this](const std::string& text, int size) { return TextWidth(text, size); });
    UiDrawing::CollectWidgets(engine, context, overlayList);
    UiDrawing::DescribeGui(engine.gui().lastPass(), Theme::Current(), overlayList);
    Draw(overlayList);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    TrimTexts();
  }

  // Reads the window's framebuffer, so it belongs after both passes and before the buffers are
  // swapped, when the contents may become undefined. `out` is replaced by a bitmap of the window's
  // size, also when the read fails.
  bool ReadPixels(Bitmap& out) {
    glFinish();
    // Clears errors left by earlier calls, so that the check below reports on this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    out = Bitmap(width, height);
    std::vector<std::uint8_t> raw(out.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
      std::uint8_t* dst = out.pixels.data() + row * y;
      // GL delivers the bottom row first and the bitmap wants the top one first.
      std::copy_n(raw.data() + row * (height - 1 - y), row, dst);
      // The window has no use for alpha; a screenshot must not come out see-through.
      for (std::size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return true;
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// Needs a current GL ES 3 context. Sizes below 1 are raised to 1, and nullptr means that Init
// failed; what it had made is released with `impl`.
std::unique_ptr<Renderer> Renderer::Create(int width, int height, int quality) {
  auto impl = std::make_unique<Impl>();
  impl->width = std::max(width, 1);
  impl->height = std::max(height, 1);
  impl->quality = QualityFor(quality);
  if (!impl->Init()) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Just notes the size: the offscreen buffers follow in the next RenderScene. A size of 0 or less,
// as a minimised window may report, is ignored and the old one stays.
void Renderer::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  impl_->width = width;
  impl_->height = height;
}

// Replaces the settings as a whole, so features that were switched off because the context refused
// them are tried again. Level 2 ends up as 1.
void Renderer::SetQuality(int level) {
  impl_->quality = QualityFor(level);
  impl_->EnsureTargets();
}

// May show less than the level promises, once a feature has been switched off for lack of support.
const QualitySettings& Renderer::quality() const {
  return impl_->quality;
}

void Renderer::RenderScene(Engine& engine) {
  impl_->RenderScene(engine);
}

void Renderer::RenderOverlay(Engine& engine) {
  impl_->RenderOverlay(engine);
}

bool Renderer::ReadPixels(Bitmap& out) {
  return impl_->ReadPixels(out);
}

// Describes the frame since the last RenderScene; the overlay's draws and flares are in it after
// RenderOverlay. The reference shows later frames too, so copy it to compare.
const Renderer::Stats& Renderer::stats() const {
  return impl_->stats;
}

}  // namespace cw
