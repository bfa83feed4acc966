// Writes one frame of keys per commit and reports each frame once it is committed, so that a
// test can kill it at any moment and check what reached the file.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/SettingsStore.h"

int main(int argc, char** argv) {
  int keys = argc == 3 ? std::atoi(argv[2]) : 0;
  if (keys < 1) {
    std::fprintf(stderr, "usage: cw_store_writer <path> <keys-per-frame>\n");
    return 2;
  }
  auto store = cw::SettingsStore::Open(argv[1]);
  if (!store) return 1;

  for (int frame = 1; frame < INT_MAX; ++frame) {
    std::string prefix = "f" + std::to_string(frame) + "_k";
    for (int i = 0; i < keys; ++i) store->SetInt(prefix + std::to_string(i), frame);
    store->SetInt("lastFrame", frame);
    // A frame is reported only once it is on disk; the reader relies on that order.
    if (!store->Commit()) return 1;
    std::printf("%d\n", frame);
    std::fflush(stdout);
  }
  return 0;
}
