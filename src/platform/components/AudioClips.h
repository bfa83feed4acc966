#pragma once

#include "platform/base/Asset.h"

namespace cw {

// How long each audio clip plays, in seconds at pitch 1. The audio backend fills it in as it
// loads or builds clips; a clip nobody described lasts one second, so that sources keep a
// believable state even where no audio exists (headless runs, tests).
class AudioClips {
 public:
  static constexpr float kDefaultLength = 1.0f;

  static float Length(const Asset& clip);
  // A length of zero or less, or one that is not a number, is refused with an error.
  static bool SetLength(const Asset& clip, float seconds);
  static void Forget(const Asset& clip);
  static void Clear();
};

}  // namespace cw
