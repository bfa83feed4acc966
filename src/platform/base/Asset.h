#pragma once

#include <string>

namespace cw {

// A texture, clip, material, mesh, font or audio clip named as "kind/name" in scene files. The
// backends turn the name into a resource (loaded or built in code); game code only passes it on.
struct Asset {
  std::string id;
  bool empty() const { return id.empty(); }
  std::string kind() const {
    auto slash = id.find('/');
    return slash == std::string::npos ? std::string() : id.substr(0, slash);
  }
  std::string name() const {
    auto slash = id.find('/');
    return slash == std::string::npos ? id : id.substr(slash + 1);
  }
  bool operator==(const Asset&) const = default;
};

}  // namespace cw
