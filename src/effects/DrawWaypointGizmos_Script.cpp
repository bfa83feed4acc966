/*
 * Update handles the key, and LateUpdate then places or hides the markers, so a switch shows in
 * the same frame. Place gathers the objects afresh each time and matches markers to them by index,
 * so waypoints added, moved or removed are followed.
 */
#include "effects/DrawWaypointGizmos_Script.h"

#include <vector>

#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace cw {

namespace {

// Depth first with the parent ahead of its children; the starting object is included.
void Collect(const GameObject& object, std::vector<const GameObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children()) Collect(*child, out);
}

}  // namespace

void DrawWaypointGizmos_Script::Reflect(TypeBuilder<DrawWaypointGizmos_Script>& t) {
  t.Field("visible", &DrawWaypointGizmos_Script::visible)
      .Field("toggleKey", &DrawWaypointGizmos_Script::toggleKey)
      .Field("gizmos", &DrawWaypointGizmos_Script::gizmos);
}

void DrawWaypointGizmos_Script::Update() {
  if (!toggleKey.empty() && gameObject()->engine()->input().GetKeyDown(toggleKey))
    visible = !visible;
}

void DrawWaypointGizmos_Script::LateUpdate() {
  if (visible) {
    Place();
  } else if (gizmos) {
    gizmos->SetActive(false);
  }
}

void DrawWaypointGizmos_Script::OnDisable() {
  if (gizmos) gizmos->SetActive(false);
}

void DrawWaypointGizmos_Script::OnDestroy() {
  // The markers are not children of this object, so they would outlive it if not destroyed here.
  if (gizmos) gameObject()->engine()->Destroy(gizmos);
}

void DrawWaypointGizmos_Script::Place() {
  Engine& engine = *gameObject()->engine();
  if (!gizmos) gizmos = engine.CreateObject(gameObject()->name() + " Gizmos");
  gizmos->SetActive(true);
  std::vector<const GameObject*> points;
  Collect(*gameObject(), points);
  // Must stay a reference: the loop below ends only because each new marker, created under gizmos,
  // raises this size.
  const auto& markers = gizmos->children();
  while (markers.size() < points.size()) {
    GameObject* marker = engine.CreateObject("Gizmo", gizmos);
    auto* renderer = marker->AddComponent<MeshRenderer>();
    renderer->mesh = {"mesh/sphere?segments=12&rings=8&radius=1"};
    renderer->materials = {{"material/unlit?color=1,0.85,0.2,0.45"}};
  }
  // Spare markers are hidden and kept for reuse: going from 5 points to 3 switches off markers 3
  // and 4.
  for (std::size_t i = 0; i < markers.size(); ++i) {
    markers[i]->SetActive(i < points.size());
    if (i < points.size()) markers[i]->transform().SetPosition(points[i]->transform().position());
  }
}

}  // namespace cw
