#pragma once

namespace cw {

// What each quality level costs. The game offers levels 0, 1 and 3 (2 reads as 1):
//   level | 3D resolution | multisampling | shadows | draw distance | point lights
//   0     | half          | none          | none    | 150 m         | 2
//   1     | full          | none          | none    | 300 m         | 8
//   3     | full          | 4x            | yes     | 600 m         | 8
struct QualitySettings {
  int level = 1;
  float resolutionScale = 1.0f;  // of the 3D picture; the 2D pass is always full size
  int samples = 1;               // multisampling of the 3D picture
  bool shadows = false;          // from the first directional light
  float drawDistance = 300.0f;   // metres; fog closes in before it, objects past it are skipped
  // Scene decoration the level draws (the scenes' BlobShadows, LensFlares, PlanarReflection
  // and ColorGrade); nothing of it touches the game.
  bool blobShadows = true;
  bool lensFlares = true;
  bool reflections = false;
  bool colorGrade = false;
  int pointLights = 8;  // point lights that light surfaces, the first in scene order
};

inline QualitySettings QualityFor(int level) {
  QualitySettings q;
  if (level <= 0) {
    q.level = 0;
    q.resolutionScale = 0.5f;
    q.samples = 1;
    q.shadows = false;
    q.drawDistance = 150.0f;
    q.blobShadows = false;
    q.lensFlares = false;
    q.pointLights = 2;
  } else if (level >= 3) {
    q.level = 3;
    q.resolutionScale = 1.0f;
    q.samples = 4;
    q.shadows = true;
    q.drawDistance = 600.0f;
    q.reflections = true;
    q.colorGrade = true;
  }
  return q;
}

}  // namespace cw
