#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cw {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// World values are kept between reads; every way a local value or the chain above it can change
// must show in the next read.
TEST(TransformTest, WorldValuesFollowEveryChangeAboveAndBelow) {
  auto rootOwner = std::make_unique<GameObject>("Root");
  GameObject* root = rootOwner.get();
  GameObject* middle = root->AddChild(std::make_unique<GameObject>("Middle"));
  GameObject* leaf = middle->AddChild(std::make_unique<GameObject>("Leaf"));
  leaf->transform().localPosition = {1, 0, 0};
  ExpectNear(leaf->transform().position(), {1, 0, 0});

  root->transform().localPosition = {0, 5, 0};
  ExpectNear(leaf->transform().position(), {1, 5, 0});

  middle->transform().localRotation = math::Euler({0, 90, 0});
  ExpectNear(leaf->transform().position(), {0, 5, -1});
  ExpectNear(leaf->transform().forward(), {1, 0, 0});

  root->transform().localScale = {2, 2, 2};
  ExpectNear(leaf->transform().position(), {0, 5, -2});
  ExpectNear(leaf->transform().lossyScale(), {2, 2, 2});
  ExpectNear(leaf->transform().InverseTransformPoint({0, 5, -2}), {0, 0, 0});

  leaf->transform().localPosition = {0, 0, 1};
  ExpectNear(leaf->transform().position(), {2, 5, 0});

  // Reparented to the root, keeping its world pose; then the old parent moves without it.
  leaf->SetParent(root);
  ExpectNear(leaf->transform().position(), {2, 5, 0});
  middle->transform().localPosition = {100, 0, 0};
  ExpectNear(leaf->transform().position(), {2, 5, 0});
  root->transform().localPosition = {0, 0, 0};
  ExpectNear(leaf->transform().position(), {2, 0, 0});
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// Inside a read pass a world value is checked once; the pass ends and the next read sees what
// changed meanwhile.
TEST(TransformTest, AReadPassChecksEachTransformOnceAndForgetsWhenItEnds) {
  auto rootOwner = std::make_unique<GameObject>("Root");
  GameObject* leaf = rootOwner->AddChild(std::make_unique<GameObject>("Leaf"));
  leaf->transform().localPosition = {1, 0, 0};
  {
    Transform::ReadPass pass;
    ExpectNear(leaf->transform().position(), {1, 0, 0});
    rootOwner->transform().localPosition = {0, 5, 0};  // a write a pass promises not to make
    ExpectNear(leaf->transform().position(), {1, 0, 0});
  }
  ExpectNear(leaf->transform().position(), {1, 5, 0});
  {
    Transform::ReadPass pass;
    ExpectNear(leaf->transform().position(), {1, 5, 0});
  }
}

}  // namespace
}  // namespace cw
