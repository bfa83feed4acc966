#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace cw {

// Builds scenes and prefabs from the JSON files under each assets folder
// (<folder>/scenes/<Name>.json, <folder>/prefabs/<Name>.json). Folders are searched in order,
// so a test's own folder put first can bring or replace scenes. Strict: any fault stops the
// build with one error naming the file, the object path, the field and (where known) the line;
// so do a required field left out and a file past the limits of platform/Limits.h, which keep
// a build bounded in stack, memory and time.
class SceneLoader : public SceneSource {
 public:
  explicit SceneLoader(std::vector<std::string> assetFolders);

  bool Exists(const std::string& scene) const override;
  std::unique_ptr<SceneContents> Build(const std::string& scene, std::string* error) const override;
  std::unique_ptr<GameObject> BuildPrefab(const std::string& prefab,
                                          std::string* error) const override;
  // Builds from JSON text directly; `fileName` names it in errors.
  std::unique_ptr<SceneContents> BuildFromText(const std::string& sceneName,
                                               const std::string& text, const std::string& fileName,
                                               std::string* error) const;

  const std::vector<std::string>& folders() const { return folders_; }
  // The path of a scene's, prefab's or track's file ("scenes", "Logo"), or "" when none.
  std::string FileFor(const std::string& kind, const std::string& name) const;

 private:
  std::vector<std::string> folders_;
};

}  // namespace cw
