#pragma once

#include <memory>
#include <string>

#include "platform/driver/Driver.h"
#include "platform/window/Window.h"

namespace cw {

// The window as the program's Presenter: what the game loops and the driver call.
class WindowPresenter : public Presenter {
 public:
  // nullptr, with the error logged (it says to use --headless), without a display.
  static std::unique_ptr<WindowPresenter> Open(const WindowOptions& options = {});

  bool PumpEvents(Engine& engine) override;
  void Present(Engine& engine) override;
  // The frame of the engine last presented, drawn again (see Window::Capture).
  bool Screenshot(const std::string& file, std::string* error) override;

  Window& window() { return *window_; }

 private:
  explicit WindowPresenter(std::unique_ptr<Window> window) : window_(std::move(window)) {}
  std::unique_ptr<Window> window_;
  Engine* last_ = nullptr;
};

}  // namespace cw
