/*
 * Exercises the transform tree of game objects: how local values combine with those of the
 * parents, how children are ordered and moved, and how a change of parent affects activity. Small
 * scenes with worked numbers come first. The last test applies random moves to a larger tree and
 * compares each position with one derived through the parent, to catch stale kept values.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Recorder.h"
#include "engine/World.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::World;

namespace {

// Rotation goes through floating-point sines and cosines, so a quarter turn is not exact and
// positions are compared within a tolerance.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

TEST(TransformTest, WorldPlaceFollowsParentsAndSetParentKeepsItWhenAsked) {
  World world;
  Transform& parent = world.CreateGameObject("parent")->GetTransform();
  parent.SetLocalPosition({10, 0});
  parent.SetLocalScale({2, 2, 1});
  parent.SetLocalRotation(90);
  Transform& child = world.CreateGameObject("child", &parent)->GetTransform();
  child.SetLocalPosition({1, 0});
  // (1, 0) becomes (2, 0) by scale, (0, 2) by rotation and (10, 2) after the parent's offset.
  ExpectNear(child.Position(), {10, 2});  // scaled by 2, turned a quarter
  EXPECT_FLOAT_EQ(child.Rotation(), 90);
  ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
  // A world position is converted into the parent's space before it is stored.
  child.SetPosition({0, 0});
  ExpectNear(child.Position(), {0, 0});

  Transform& other = world.CreateGameObject("other")->GetTransform();
  other.SetLocalPosition({-3, 4});
  other.SetParent(&parent);  // keeps its world place
  ExpectNear(other.Position(), {-3, 4});
  // Under a parent scaled by 2, keeping the world size takes a local scale of one half.
  ExpectNear(other.LossyScale(), {1, 1, 1});
  other.SetParent(nullptr, false);  // keeps its local values
  ExpectNear(other.Position(), other.LocalPosition());
  // A parent placed under its own child would form a cycle, so it is refused.
  EXPECT_THROW(parent.SetParent(&child), std::runtime_error);
}

TEST(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
  World world;
  Transform& root = world.CreateGameObject("root")->GetTransform();
  for (const char* n : {"a", "b", "c"}) world.CreateGameObject(n, &root);
  EXPECT_EQ(root.ChildCount(), 3);
  // Moving c to the front gives c, a, b, which puts a at index 1. Making it last restores a, b, c.
  root.GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0)->Name(), "c");
  EXPECT_EQ(root.GetChild(1)->GetSiblingIndex(), 1);
  root.GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(root.GetChild(2)->Name(), "c");
  EXPECT_THROW(root.GetChild(3), std::out_of_range);
  EXPECT_EQ(root.Find("b")->Name(), "b");
  // A slash descends one level, and a missing step yields null rather than an exception.
  EXPECT_EQ(root.Find("b/none"), nullptr);
}

TEST(TransformTest, MovingUnderAnInactiveParentDisablesItsBehaviours) {
  World world;
  std::vector<std::string> journal;
  GameObject* off = world.CreateGameObject("off");
  off->SetActive(false);
  GameObject* go = world.CreateGameObject("go");
  go->AddComponent<Recorder>(journal, "R");
  // Drops what adding the component recorded, so only the effects of the move remain.
  journal.clear();
  go->GetTransform().SetParent(&off->GetTransform());
  EXPECT_FALSE(go->ActiveInHierarchy());
  // The object's own flag stays set; only the state inherited from the parent changes, which is
  // why leaving that parent enables it again.
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_EQ(journal, (std::vector<std::string>{"R:OnDisable"}));
  go->GetTransform().SetParent(nullptr);
  EXPECT_EQ(journal.back(), "R:OnEnable");
}

namespace {

// Stands for the UI layout transform that derives from Transform.
class LayoutTransform : public Transform {
 public:
  float width = 100;
};

}  // namespace

TEST(TransformTest, AnObjectCanBeMadeWithADerivedTransform) {
  World world;
  GameObject* go = world.CreateGameObjectWith<LayoutTransform>("panel");
  auto* layout = go->GetComponent<LayoutTransform>();
  ASSERT_NE(layout, nullptr);
  // The derived transform takes the place of the plain one, so the object does not carry two.
  EXPECT_EQ(&go->GetTransform(), layout);
  EXPECT_EQ(go->GetComponent<Transform>(), layout);
  world.CreateGameObject("child", layout);
  EXPECT_EQ(layout->ChildCount(), 1);
}

// Positions are kept between moves: over seeded moves of a small tree (each kind of change,
// at every depth, read in between), every node reads exactly what its parents give.
TEST(TransformTest, KeptPositionsFollowEveryMoveAboveThem) {
  World world;
  // A fixed seed and plain modulo arithmetic repeat the same moves everywhere, whereas the
  // standard distributions may differ between libraries.
  std::mt19937 rng(99);
  auto any = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Yields -10.0 to 9.9 in steps of 0.1, so scales can be negative or zero.
  auto value = [&] { return static_cast<float>(any(200) - 100) / 10.0f; };
  std::vector<Transform*> nodes;
  for (int i = 0; i < 24; ++i) {
    // The first node is a root, and so is about one in five of the rest. Others pick an earlier
    // node, so the initial tree has no cycles.
    Transform* parent = i == 0 || any(5) == 0 ? nullptr : nodes[static_cast<size_t>(any(i))];
    nodes.push_back(&world.CreateGameObject("n", parent)->GetTransform());
  }
  for (int step = 0; step < 600; ++step) {
    Transform& t = *nodes[static_cast<size_t>(any(24))];
    switch (any(7)) {
      case 0:
        t.SetLocalPosition({value(), value(), value()});
        break;
      case 1:
        t.SetLocalScale({value(), value(), 1});
        break;
      case 2:
        t.SetLocalRotation(value() * 10);
        break;
      case 3:
        t.SetPosition({value(), value(), 0});
        break;
      case 4:
        t.SetRotation(value() * 10);
        break;
      case 5: {
        Transform* to = nodes[static_cast<size_t>(any(24))];
        // Skips the node itself and its descendants, which SetParent refuses. The last argument
        // varies between keeping world and local values.
        if (to != &t && !to->IsChildOf(t)) t.SetParent(any(3) == 0 ? nullptr : to, any(2) == 0);
        break;
      }
      // Some steps change nothing, so kept values are also read without a move before them.
      default:
        break;
    }
    // Reading some first keeps their positions, which the next move must not leave stale.
    for (int r = 0; r < 4; ++r) nodes[static_cast<size_t>(any(24))]->Position();
    for (Transform* n : nodes) {
      const Vector3 fresh = n->Parent() != nullptr ? n->Parent()->TransformPoint(n->LocalPosition())
                                                   : n->LocalPosition();
      const Vector3 kept = n->Position();
      // Comparison is exact, because a tolerance could hide a stale value after a small move.
      ASSERT_TRUE(kept.x == fresh.x && kept.y == fresh.y && kept.z == fresh.z) << "step " << step;
    }
  }
}
