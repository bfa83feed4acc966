/*
 * Builds the GL objects the renderer draws with. Init makes the programs and the shared quad,
 * while the offscreen targets and the shadow map are made when a frame first calls for them and
 * kept for later frames. If a framebuffer turns out incomplete, its objects are released and the
 * settings that asked for it are turned off, so drawing goes on without the feature. A name of
 * zero means the object does not exist, and that is what the frame code tests.
 */
#include "platform/render/RendererImpl.h"

namespace cw {

namespace {

// Returns 0 on failure after logging the driver's message under the given name, and leaves no
// shader object behind.
GLuint Compile(GLenum type, const char* source, const char* name) {
  GLuint shader = glCreateShader(type);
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

GLuint Link(const char* vertex, const char* fragment, const char* name) {
  // Both stages are compiled before either is checked, so that one run logs the errors of both.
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
  // An attached shader is only marked for deletion here and goes away with the program, so the
  // link below is not disturbed.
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

}  // namespace

// Needs a current GL context. It fails when one of the programs does not build or a GL error has
// come up by the end; a failed start of SDL_ttf is only logged, as the scene can be drawn without
// text.
bool Renderer::Impl::Init() {
  // Whatever went wrong on the context before it was ours is not the renderer's failure.
  while (glGetError() != GL_NO_ERROR) {
  }
  litProgram = Link(shaders::kLitVertex, shaders::kLitFragment, "lit");
  shadowProgram = Link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
  overlayProgram = Link(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay");
  gradeProgram = Link(shaders::kGradeVertex, shaders::kGradeFragment, "grade");
  if (!litProgram || !shadowProgram || !overlayProgram || !gradeProgram) return false;
  lit.Bind(litProgram);
  shadow.Bind(shadowProgram);
  overlay.Bind(overlayProgram);
  grade.Bind(gradeProgram);

  // Two triangles over the unit square, (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1), drawn without an
  // index buffer.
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
  if (TTF_Init() == 0) {
    ttfStarted = true;
  } else {
    Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
  }
  return glGetError() == GL_NO_ERROR;
}

// The names go back to zero so that a second call does nothing and RenderScene, seeing no
// sceneFbo, draws to the window.
void Renderer::Impl::ReleaseTargets() {
  if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
  if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
  if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
  if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
  if (resolveColor) glDeleteTextures(1, &resolveColor);
  sceneFbo = sceneColor = sceneDepth = resolveFbo = resolveColor = 0;
  sceneW = sceneH = 0;
}

// Any one of the three is enough: multisampling, a picture smaller than the window, or a grade
// that has to read the finished picture.
bool Renderer::Impl::Offscreen() const {
  return Samples() > 1 || quality.resolutionScale < 0.999f || quality.colorGrade;
}

// Called at the start of each frame, and cheap when the size still fits. When it returns, either
// sceneFbo is complete or it is zero and the window is the target.
void Renderer::Impl::EnsureTargets() {
  if (!Offscreen()) {
    if (sceneFbo) ReleaseTargets();
    return;
  }
  // At least one pixel each way, so that a window of no size still gives valid storage. A width of
  // 1280 at a scale of 0.75 gives 960.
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
  // Zero samples makes this call allocate plain storage, so one path serves both cases.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24,
                                   w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // With a lower resolution alone, RenderScene can copy straight from the scene's buffer and no
  // resolve texture is made.
  if (ok && (samples > 1 || quality.colorGrade)) {
    // A multisampled picture is resolved at its own size first: the window's buffer may
    // have another format, which a resolving copy does not allow.
    glGenFramebuffers(1, &resolveFbo);
    glGenTextures(1, &resolveColor);
    glBindTexture(GL_TEXTURE_2D, resolveColor);
    // The grade's glow reads the picture's smaller mip levels.
    resolveLevels = 1;
    // Counts a full mip chain: for 1280 by 720, 1280 >> 10 is still 1 and 1280 >> 11 is 0, so the
    // loop stops at 11 levels.
    if (quality.colorGrade)
      while ((std::max(w, h) >> resolveLevels) > 0) ++resolveLevels;
    glTexStorage2D(GL_TEXTURE_2D, resolveLevels, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    resolveLevels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    // Only level 0 is drawn into; the smaller levels hold nothing useful until they are generated
    // from it.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::Error("The offscreen picture for quality " + std::to_string(quality.level) +
               " is not supported here; drawing straight to the window");
    ReleaseTargets();
    // Turning down all three settings keeps Offscreen from asking again for a target that cannot
    // be made, and this frame already goes to the window.
    quality.samples = 1;
    quality.resolutionScale = 1.0f;
    quality.colorGrade = false;
  }
}

// Makes the map on the first call and afterwards just returns true. On failure it clears
// quality.shadows, which RenderScene tests first, so the attempt and its log line are not repeated
// each frame.
bool Renderer::Impl::EnsureShadowMap() {
  if (shadowFbo) return true;
  glGenTextures(1, &shadowMap);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling then returns the result of a depth comparison instead of the depth, and linear
  // filtering can blend neighbouring results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  // The framebuffer has depth and no colour, so colour output is turned off.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::Error("Shadows are not supported on this GL context; drawing without them");
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    shadowFbo = shadowMap = 0;
    quality.shadows = false;
  }
  return ok;
}

}  // namespace cw
