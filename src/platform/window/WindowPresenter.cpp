/*
 * Passes the game loop's calls on to an owned Window and remembers the engine each call came with,
 * because a screenshot request names none. That pointer is not owned, so the engine must still be
 * alive when Screenshot draws it again.
 */
#include "platform/window/WindowPresenter.h"

#include "platform/base/Log.h"

namespace cw {

std::unique_ptr<WindowPresenter> WindowPresenter::Open(const WindowOptions& options) {
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) return nullptr;
  return std::unique_ptr<WindowPresenter>(new WindowPresenter(std::move(window)));
}

bool WindowPresenter::PumpEvents(Engine& engine) {
  // Set here too, so a screenshot already works after the first pump.
  last_ = &engine;
  return window_->PumpEvents(engine);
}

void WindowPresenter::Present(Engine& engine) {
  last_ = &engine;
  window_->Present(engine);
}

bool WindowPresenter::Screenshot(const std::string& file, std::string* error) {
  if (!last_) {
    if (error) *error = "no frame has been presented yet";
    Log::Error("Screenshot " + file + ": no frame has been presented yet");
    return false;
  }
  return window_->Screenshot(*last_, file, error);
}

}  // namespace cw
