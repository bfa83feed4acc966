#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/window/Window.h"
#include "support/ShotPixels.h"

namespace cw::test_support {

// A test that draws for real: an engine of the given size in window mode, presented through a
// GL ES 3 window of that size. Without a display the test is skipped with a hint.
class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kWindowWidth = 640;
  static constexpr int kWindowHeight = 400;

  void SetUp() override {
    if (!cw::test_support::HaveDisplay())
      GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
    RegisterEngineComponents();
    Engine::Options options;
    options.headless = false;
    options.screenWidth = kWindowWidth;
    options.screenHeight = kWindowHeight;
    engine_ = std::make_unique<Engine>(options);
    WindowOptions w;
    w.width = kWindowWidth;
    w.height = kWindowHeight;
    w.vsync = false;
    w.audio = false;
    window_ = Window::Open(w);
    ASSERT_TRUE(window_) << "a display is set but no GL ES 3 window opened";
    engine_->SetPresent([this] { window_->Present(*engine_); });
    ASSERT_TRUE(window_->PumpEvents(*engine_));
  }

  void TearDown() override {
    window_.reset();
    engine_.reset();
  }

  // True when SetUp opened the window (not skipped, nothing failed).
  bool Opened() const { return window_ != nullptr && !IsSkipped() && !HasFatalFailure(); }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
};

}  // namespace cw::test_support
