#pragma once

#include <memory>
#include <string>

namespace cw {

class Engine;
class Renderer;
class AudioBackend;
struct Bitmap;

struct WindowOptions {
  int width = 1280;
  int height = 800;
  std::string title = "Copperwave Racer";
  bool vsync = true;
  int quality = 1;          // 0, 1 or 3
  bool audio = true;        // false: no OpenAL at all (the sources keep their state regardless)
  bool fullscreen = false;  // the desktop's own resolution, no mode change
};

// The window mode's backend: an SDL window with an OpenGL ES 3 context, the renderer, the
// audio output and the event pump. It holds no engine: each call is given the one to read
// from or feed, so it can open before the engine exists and outlive it.
class Window {
 public:
  // nullptr, with one error line that says to use --headless, when there is no display or no
  // GL ES 3 context to be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Before each frame: the window's events into engine.input(), its size into the engine's
  // screen size, the screen saver kept off while Screen::neverSleep(). False once the player
  // has closed the window.
  bool PumpEvents(Engine& engine);
  // After the frame's GUI pass: the sound follows the sources, the 3D views, the widgets and
  // the GUI pass are drawn, and the picture is shown.
  void Present(Engine& engine);

  // The engine's current frame drawn again and read back (top row first). Nothing in a scene
  // changes between frames but what a caller changes, so this is what the player sees.
  bool Capture(Engine& engine, Bitmap& out);
  // Capture() as a PNG file; false, with the reason logged and in `error`, on failure.
  bool Screenshot(Engine& engine, const std::string& path, std::string* error = nullptr);

  void SetQuality(int level);
  int quality() const;
  int drawableWidth() const;
  int drawableHeight() const;
  Renderer& renderer();
  // nullptr when opened without audio.
  AudioBackend* audio();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
