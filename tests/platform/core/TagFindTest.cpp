#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {
namespace {

// The engine keeps what a tag find found until the objects change: every kind of change must
// show in the next find.
TEST(TagFindTest, EveryChangeOfTagActivityPlaceOrLifeShowsInTheNextFind) {
  Engine engine;
  GameObject* group = engine.CreateObject("Group");
  GameObject* a = engine.CreateObject("A", group);
  GameObject* b = engine.CreateObject("B");
  using List = std::vector<GameObject*>;
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), List{});

  a->SetTag("Enemy");
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), List{a});
  b->SetTag("Enemy");
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), (List{a, b}));

  group->SetActive(false);  // an ancestor switched off hides the child
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), List{b});
  a->SetParent(b);  // moved out from under it, after b in scene order
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), (List{b, a}));
  group->SetActive(true);

  GameObject* c = engine.CreateObject("C", group);
  c->SetTag("Enemy");
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), (List{c, b, a}));

  engine.Destroy(b);  // gone from finds at once, with its child
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), List{c});
  engine.Frame();
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), List{c});
  c->SetTag("Untagged");
  EXPECT_EQ(engine.FindAllWithTag("Enemy"), List{});
}

}  // namespace
}  // namespace cw
