/*
 * Opens an SDL window with its GL context, renderer, event pump and optional audio, and then
 * serves one engine's frame at a time. PumpEvents runs before the frame and brings in input and
 * screen size; Present runs after it, matches quality and sound to the engine, draws and swaps.
 * Capture and Screenshot go through the same drawing path without a swap. All resources belong to
 * Impl, whose destructor releases them in order of dependence and also cleans up when Open gives
 * up halfway.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/window/EventPump.h"

#if defined(__SANITIZE_ADDRESS__)
// The system libraries behind a window keep a few one-time allocations to the end of the
// process; they are not ours to free, and a sanitizer build must not fail on them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:_dri.so\nleak:libGLX_mesa.so\nleak:libX11.so\n"
         "leak:libopenal.so\n";
}
#endif

namespace cw {

namespace {

// The sensor system is left out because it is started on its own and may fail without stopping the
// window.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

#if defined(__SANITIZE_ADDRESS__)
// Mesa unloads its driver at exit and leaves its one-time allocations without a name to
// suppress them by; keeping the driver loaded keeps them attributed.
int PinDriver(dl_phdr_info* info, std::size_t, void*) {
  // RTLD_NOLOAD loads nothing new; together with RTLD_NODELETE it only marks a library that is
  // already loaded as never to be unloaded.
  if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
    dlopen(info->dlpi_name, RTLD_NOLOAD | RTLD_NODELETE | RTLD_NOW);
  // Zero tells dl_iterate_phdr to go on to the next library.
  return 0;
}
#endif

// With "offscreen" running, the answer is true when SDL_VIDEODRIVER is unset and false when it
// says "offscreen". Any driver that does draw to a display gives false.
bool NoRealDisplay(const char* driver) {
  if (!driver) return true;
  // SDL falls back to drawing nowhere when it finds no display; a window nobody can see is
  // not a window mode. Someone who asks for such a driver by name gets it.
  bool offscreen = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return offscreen && !(asked && std::strcmp(asked, driver) == 0);
}

void Fail(const std::string& why) {
  Log::Error("No window: " + why + ". Run with --headless to play without a display.");
}

}  // namespace

struct Window::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sensors = false;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<EventPump> pump;
  int drawableW = 0, drawableH = 0;
  // The engine's quality level last put into the renderer; a level set on the window itself
  // (SetQuality) holds until the engine asks for another.
  int engineQuality = -1;
  // Engines told about freed objects; the listener outlives us, so it holds only a weak link.
  std::vector<const Engine*> listening;
  // A shared cell holding the raw backend pointer. Only Impl owns it, so the listeners' weak links
  // expire along with the window.
  std::shared_ptr<AudioBackend*> audioLink;

  // Also runs for a half-built Impl when Open fails, hence the null checks.
  ~Impl() {
    // Cleared before the backend goes, so that an object freed from here on finds no backend to
    // call.
    if (audioLink) *audioLink = nullptr;
    audio.reset();
    pump.reset();
    // The renderer's GL objects can be deleted only while their context is current, and the
    // context has to outlive them.
    if (context) SDL_GL_MakeCurrent(window, context);
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sensors) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    // SDL counts starts and stops per subsystem, so this undoes exactly the one start made in
    // Open.
    SDL_QuitSubSystem(kSubsystems);
  }

  // Compares with the engine's last request and not with the renderer's level. If the engine stays
  // at 1 and SetQuality(3) is called, 3 holds until the engine's level changes.
  void FollowQuality(const Engine& engine) {
    int level = engine.qualityLevel();
    if (level < 0 || level == engineQuality) return;
    engineQuality = level;
    renderer->SetQuality(level);
    Log::Info("quality " + std::to_string(renderer->quality().level));
  }

  void FollowSize(Engine& engine) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised: keep the last size
    // A window 1280 points wide with 2560 drawable pixels gives a scale of 2.
    pump->SetPixelScale(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f,
                        wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f);
    if (dw != drawableW || dh != drawableH) {
      drawableW = dw;
      drawableH = dh;
      renderer->Resize(dw, dh);
    }
    // Checked apart from the renderer's size, because a different engine may be passed in while
    // the window has not changed.
    if (engine.screenWidth() != dw || engine.screenHeight() != dh) engine.SetScreenSize(dw, dh);
  }

  // Runs on every pump and present, but adds the listener once per engine; a second one would be
  // redundant. Without audio there is nothing to forget.
  void Listen(Engine& engine) {
    if (!audio || std::find(listening.begin(), listening.end(), &engine) != listening.end()) return;
    listening.push_back(&engine);
    // The listener captures this weak link and not the window, since the engine may free objects
    // after the window is gone.
    std::weak_ptr<AudioBackend*> link = audioLink;
    engine.AddObjectFreedListener([link](GameObject* object) {
      if (auto l = link.lock(); l && *l && object) (*l)->Forget(*object);
    });
  }

  // Draws into the back buffer without showing it. The size is matched first, so a resize never
  // draws at the old size, and the overlay goes last to lie on top of the scene.
  void Draw(Engine& engine) {
    SDL_GL_MakeCurrent(window, context);
    FollowSize(engine);
    renderer->RenderScene(engine);
    renderer->RenderOverlay(engine);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Fail(std::string("the video system did not start (") + SDL_GetError() + ")");
    return nullptr;
  }
  // Created only once the subsystems have started, so each early return below also shuts them down
  // through its destructor.
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  // Can be asked only now, because SDL picks its video driver during start-up.
  if (NoRealDisplay(SDL_GetCurrentVideoDriver())) {
    const char* driver = SDL_GetCurrentVideoDriver();
    Fail(std::string("there is no display (SDL found only its '") + (driver ? driver : "?") +
         "' video driver)");
    return nullptr;
  }
  // Phones report tilt through the sensor interface only when it is not posing as a joystick.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  // Remembered so that the destructor stops the sensor system only if it did start.
  impl->sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;

  // SDL reads these attributes while creating the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // A width or height of zero or less falls back to the reference size.
  int w = options.width > 0 ? options.width : 1280;
  int h = options.height > 0 ? options.height : 800;
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl->window) {
    Fail(std::string("the window could not be created (") + SDL_GetError() + ")");
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    Fail(std::string("no OpenGL ES 3 context (") + SDL_GetError() + ")");
    return nullptr;
  }
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(PinDriver, nullptr);
#endif
  // Missing vertical sync is not an error: the window opens anyway.
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    Log::Info("The display offers no vertical sync; frames are paced by the game loop");
  } else if (!options.vsync) {
    SDL_GL_SetSwapInterval(0);
  }

  // On a high-density screen this is larger than the requested size, and the renderer works in
  // these pixels.
  SDL_GL_GetDrawableSize(impl->window, &impl->drawableW, &impl->drawableH);
  // Relies on the new context being current, which SDL_GL_CreateContext has seen to.
  impl->renderer = Renderer::Create(impl->drawableW, impl->drawableH, options.quality);
  if (!impl->renderer) {
    Fail("the renderer could not start on this GL context");
    return nullptr;
  }
  impl->pump = std::make_unique<EventPump>();
  impl->pump->OpenDevices();
  if (options.audio) {
    impl->audio = AudioBackend::Open();
    impl->audioLink = std::make_shared<AudioBackend*>(impl->audio.get());
  }
  // SDL sends typed text only while text input is on; the pump passes it to Input.
  SDL_StartTextInput();
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info("Window " + std::to_string(impl->drawableW) + "x" + std::to_string(impl->drawableH) +
            " on " + (driver ? driver : "?") + ", quality " +
            std::to_string(impl->renderer->quality().level));
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::PumpEvents(Engine& engine) {
  impl_->Listen(engine);
  bool open = impl_->pump->Pump(engine);
  // After the events, so a resize handled in this pump reaches the engine before its next frame.
  impl_->FollowSize(engine);
  return open;
}

// Quality comes before drawing so that a new level shows in this very frame. The swap comes last
// and shows the finished picture.
void Window::Present(Engine& engine) {
  impl_->Listen(engine);
  impl_->FollowQuality(engine);
  if (impl_->audio) impl_->audio->Sync(engine);
  impl_->Draw(engine);
  SDL_GL_SwapWindow(impl_->window);
}

// Draws again because a swap does not promise to keep the back buffer's contents. Nothing is
// swapped here, so the player's screen stays as it was.
bool Window::Capture(Engine& engine, Bitmap& out) {
  impl_->Draw(engine);
  return impl_->renderer->ReadPixels(out);
}

bool Window::Screenshot(Engine& engine, const std::string& path, std::string* error) {
  // Marks the place in the log, so that a failure below can be told from older lines.
  std::size_t since = Log::NextLineNumber();
  Bitmap image;
  bool ok = Capture(engine, image);
  if (!ok) {
    Log::Error("Screenshot " + path + ": the frame could not be read back");
  } else {
    ok = WritePng(path, image);
  }
  if (!ok && error) {
    // The last line logged since the mark serves as the reason; the fixed text stands in when
    // nothing was logged.
    std::vector<LogLine> lines = Log::Since(since);
    *error = lines.empty() ? "the screenshot failed" : lines.back().text;
  }
  return ok;
}

// Leaves engineQuality alone, so the next Present does not put the engine's old level back.
void Window::SetQuality(int level) {
  impl_->renderer->SetQuality(level);
}

int Window::quality() const {
  return impl_->renderer->quality().level;
}

// The size at the last check; while minimised it keeps the last usable one.
int Window::drawableWidth() const {
  return impl_->drawableW;
}

int Window::drawableHeight() const {
  return impl_->drawableH;
}

Renderer& Window::renderer() {
  return *impl_->renderer;
}

AudioBackend* Window::audio() {
  return impl_->audio.get();
}

}  // namespace cw
