#pragma once

// The renderer's own parts, shared by the files that hold its passes (set-up, resources, the 3D
// scene, decoration, the 2D pass): the GL resources, the per-frame lists and the one struct
// behind Renderer. Private to the render room.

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
#include "platform/base/Log.h"
#include "platform/components/BlobShadows.h"
#include "platform/components/Camera.h"
#include "platform/components/ColorGrade.h"
#include "platform/components/LensFlares.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/PlanarReflection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shaders.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gui.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiDrawing.h"

namespace cw {

namespace renderer_detail {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kShadowMapSize = 2048;
// Unused text pictures are dropped after this many frames, once the cache is this big.
constexpr std::uint64_t kTextMaxIdleFrames = 120;
constexpr std::size_t kTextCacheSoftLimit = 256;

// Uniform locations looked up once per program.
class Uniforms {
 public:
  void Bind(GLuint program) { program_ = program; }
  GLint operator[](const char* name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    cache_.emplace(name, loc);
    return loc;
  }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> cache_;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  Vector3 boundsCenter{0};
  float boundsRadius = 0;
};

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

struct TextPicture {
  GpuTexture texture;
  std::uint64_t lastUsed = 0;
};

inline Vector3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// Where a box of `size` sits in `rect` for one of the nine placements (fractions 0, .5, 1).
inline Vector2 Place(const Rect& rect, Vector2 size, Vector2 fraction) {
  return {rect.x + (rect.width - size.x) * fraction.x,
          rect.y + (rect.height - size.y) * fraction.y};
}

}  // namespace renderer_detail

using namespace renderer_detail;

struct Renderer::Impl {
  int width = 1, height = 1;
  QualitySettings quality;
  Stats stats;
  std::uint64_t frame = 0;

  GLuint litProgram = 0, shadowProgram = 0, overlayProgram = 0, gradeProgram = 0;
  Uniforms lit, shadow, overlay, grade;
  GLuint quadVao = 0, quadVbo = 0;

  // 3D target when the picture is scaled or multisampled; 0 when drawn straight to the window.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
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
  bool mainSeen = false;
  struct Flare {
    Vector3 position{0.0f};
    Color light = Color::White();
    bool sun = false;
  };
  std::vector<Flare> flares;
  const LensFlares* flareLook = nullptr;

  GLuint shadowFbo = 0, shadowMap = 0;
  int maxSamples = 1;

  std::unordered_map<std::string, GpuMesh> meshes;
  std::unordered_map<std::string, GpuTexture> textures;
  std::unordered_map<std::string, MaterialDesc> materials;
  // By "rendertexture/<name>"; kept across theme changes, as nothing in them is themed.
  std::unordered_map<std::string, RenderTarget> renderTargets;
  // The picture the camera being drawn writes into, which it must not sample as well.
  const GpuTexture* drawingInto = nullptr;
  std::set<std::string> warned;

  bool ttfStarted = false;
  bool fontMissing = false;
  std::string fontPath = kDefaultFont;
  std::uint64_t themeVersion = 0;
  // Reused from frame to frame, so that its storage is.
  DrawList overlayList;
  std::map<int, TTF_Font*> fonts;
  std::unordered_map<std::string, TextPicture> texts;

  ~Impl();

  void WarnOnce(const std::string& what);

  bool Init();

  void ReleaseTargets();

  int Samples() const { return std::clamp(quality.samples, 1, std::max(maxSamples, 1)); }

  // A graded picture is drawn offscreen too: the grade reads it as a texture.
  bool Offscreen() const;

  void EnsureTargets();

  bool EnsureShadowMap();

  const GpuMesh& Mesh(const std::string& id);

  static GpuTexture Upload(const Bitmap& image, bool smooth, bool repeat);

  const GpuTexture& Texture(const std::string& id);

  static void ReleaseRenderTarget(RenderTarget& t);

  // The target a texture name shows: made, see-through, at the name's size when nothing drew
  // into it yet.
  RenderTarget& RenderTargetFor(const std::string& id);

  // The target at the size a camera asks for, made again when the size changed.
  RenderTarget& RenderTargetSized(const RenderTextureSpec& spec);

  RenderTarget& MakeRenderTarget(const RenderTextureSpec& spec);

  const MaterialDesc& Material(const std::string& id);

  TTF_Font* Font(int size);

  // A picture of the text in white (tinted when drawn), wrapped at `wrap` pixels (0: only at
  // line breaks). nullptr for empty text or without a font.
  const GpuTexture* Text(const std::string& text, int size, int wrap);

  int TextWidth(const std::string& text, int size);

  void TrimTexts();

  struct SceneItem {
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

  struct SceneLists {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<SceneItem> items;
    std::vector<const BlobShadows*> blobShadows;
    const LensFlares* flares = nullptr;
    const PlanarReflection* reflection = nullptr;
    const ColorGrade* grade = nullptr;
  };

  void Collect(Engine& engine, SceneLists& out);

  static void CollectDecoration(Component* comp, SceneLists& out);

  // A soft dark patch in the ground plane of each tagged object.
  void AddBlobShadows(Engine& engine, SceneLists& lists);

  void MarkReceivers(SceneLists& lists);

  SceneItem MeshItem(const GameObject& o, const MeshRenderer& mr);

  SceneItem TextItem(const GameObject& o, const TextMesh& tm);

  static float MaxScale(const Matrix4& m);

  Matrix4 ShadowMatrix(const Light& sun, const Camera* view);

  void DrawShadows(const SceneLists& lists, const Matrix4& lightMatrix);

  void SetLights(const SceneLists& lists);

  void DrawCamera(const Camera& cam, const SceneLists& lists, GLuint target, int tw, int th,
                  bool shadows, const Matrix4& shadowMatrix);

  void DrawItemNow(const SceneItem& item);

  void DrawIntoTexture(const Camera& cam, const SceneLists& lists, bool shadows,
                       const Matrix4& shadowMatrix);

  void RenderScene(Engine& engine);

  // The on-screen main camera, when the scene has a wet ground and the level draws it.
  const Camera* MirroredCamera(const SceneLists& lists, const std::vector<const Camera*>& onScreen);

  void DrawReflection(const Camera& cam, const SceneLists& lists, int tw, int th, bool shadows,
                      const Matrix4& shadowMatrix);

  // The lights a flare shows for this frame: in front of the main camera, near enough, and
  // not behind a collider.
  void CollectFlares(Engine& engine, const SceneLists& lists);

  void DrawFlares();

  // The finished 3D picture onto the screen through the scene's colour grade (a neutral one
  // when the scene has none: the glow and the rim then stay off).
  void Grade(const ColorGrade* look);

  Matrix4 overlayMatrix{1.0f};

  void BeginOverlay();

  void SetOverlayMatrix(const Matrix4& m);

  // u0, v0 at the rectangle's top left; texture t runs bottom to top.
  void Quad(const Rect& r, const GpuTexture& tex, Color color, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1);

  // Stretches the texture, keeping its border pixels at their size (rounded panels).
  void Sliced(const Rect& r, const GpuTexture& tex, Color color);

  void Textured(const Rect& r, const GpuTexture& tex, Color color, QuadFit fit);

  void DrawText(const Rect& r, const std::string& text, int size, Vector2 fraction, Color color,
                bool wrapLong);

  // ---- the 2D pass: draw lists, which widgets and the GUI pass describe

  void DrawQuadItem(const DrawItem& item);

  // Screen rectangles, top left origin; GL's scissor box counts from the bottom.
  void Scissor(const std::vector<Rect>& clips);

  static Rect Intersect(const Rect& a, const Rect& b);

  void Draw(const DrawList& list);

  // What was built from colour names or the font of an older theme is built again.
  void FollowTheme();

  static std::string FontPath();

  void RenderOverlay(Engine& engine);

  bool ReadPixels(Bitmap& out);
};

}  // namespace cw
