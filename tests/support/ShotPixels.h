#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/PngReader.h"

namespace cw::test_support {

// Whether window tests can open a window here (run the tests under xvfb-run otherwise).
inline bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// The share of a screenshot's rectangle [x0, x1) x [y0, y1) whose pixels pass `test`. A file
// that does not decode, or a rectangle reaching past the picture (something cut off), is a
// failure of the test and counts as 0.
template <class Test>
double ShareOf(const std::filesystem::path& png, int x0, int y0, int x1, int y1, const Test& test) {
  std::string why;
  auto image = cw::testpng::DecodeFile(png, &why);
  if (!image) {
    ADD_FAILURE() << png << ": " << why;
    return 0.0;
  }
  if (x0 < 0 || y0 < 0 || x1 > image->width || y1 > image->height) {
    ADD_FAILURE() << png << ": the box " << x0 << "," << y0 << " - " << x1 << "," << y1
                  << " is cut off";
    return 0.0;
  }
  int pass = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) pass += test(image->At(x, y)) ? 1 : 0;
  return all ? static_cast<double>(pass) / all : 0.0;
}

}  // namespace cw::test_support
