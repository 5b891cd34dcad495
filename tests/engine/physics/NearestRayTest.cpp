#include <random>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A machine of unit boxes on whole-number cells, each box on a cell object under a part object, as
// the game builds its parts. Every seventh box is on layer 8, every eleventh a trigger.
class NearestRay : public PhysicsTest {
 protected:
  GameObject* Machine(int side) {
    auto* root = GameObject::Create("machine");
    root->transform()->SetPosition({0.25f, 1.0f, -0.5f});
    root->transform()->SetRotation(Quaternion::Euler(0, 20, 0));
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    int n = 0;
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side; ++y)
        for (int z = 0; z < side; ++z, ++n) {
          auto* part = GameObject::Create("part");
          part->transform()->SetParent(root->transform(), false);
          part->transform()->SetLocalPosition({float(x), float(y), float(z)});
          auto* cell = GameObject::Create("cell");
          cell->transform()->SetParent(part->transform(), false);
          auto* box = cell->AddComponent<BoxCollider>();
          if (n % 7 == 0) cell->SetLayer(8);
          if (n % 11 == 0) box->SetIsTrigger(true);
          cells.push_back(cell);
        }
    return root;
  }
  std::vector<GameObject*> cells;
};

// The nearest hit must be the first of all hits, whatever is pruned to find it.
void ExpectNearestIsFirstOfAll(const Vector3& from, const Vector3& dir, float reach, int mask,
                               QueryTriggerInteraction q) {
  SCOPED_TRACE(testing::Message() << "from " << from.x << "," << from.y << "," << from.z << " dir " << dir.x << ","
                                  << dir.y << "," << dir.z << " mask " << mask << " q " << int(q));
  const auto all = Physics::RaycastAll(from, dir, reach, mask, q);
  RaycastHit hit;
  const bool found = Physics::Raycast(from, dir, hit, reach, mask, q);
  ASSERT_EQ(found, !all.empty());
  if (!found) return;
  EXPECT_EQ(hit.collider, all.front().collider);
  EXPECT_EQ(hit.distance, all.front().distance);
  EXPECT_EQ(hit.point, all.front().point);
  EXPECT_EQ(hit.normal, all.front().normal);
  EXPECT_EQ(hit.rigidbody.get(), all.front().rigidbody.get());
}

}  // namespace

TEST_F(NearestRay, TheNearestHitInAMachineIsTheFirstOfAllHitsForAnyRay) {
  Machine(6);
  Ground(-3.0f);
  Box({2, 3, -6}, {3, 3, 0.5f}, 0, "wall");
  Step();
  const Transform* root = cells.front()->transform()->parent()->parent();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> around(-4.0f, 10.0f), inside(0.0f, 5.0f);
  struct Query {
    int mask;
    QueryTriggerInteraction q;
  };
  const Query queries[] = {{Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
                           {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide},
                           {~(1 << 8), QueryTriggerInteraction::Ignore},
                           {1 << 8, QueryTriggerInteraction::Collide}};
  for (int i = 0; i < 60; ++i) {
    const Vector3 from = root->TransformPoint({around(rng), around(rng), around(rng)});
    const Vector3 to = root->TransformPoint({inside(rng), inside(rng), inside(rng)});
    for (const Query& query : queries) ExpectNearestIsFirstOfAll(from, to - from, 40.0f, query.mask, query.q);
  }
  // Along the machine's axes and the seams between its boxes, where hits on two boxes tie; from
  // inside a box; and too short to reach anything.
  const Vector3 local[][2] = {
      {{2, 9, 2}, {0, -1, 0}},    {{2.5f, 9, 2}, {0, -1, 0}},      {{2.5f, 9, 2.5f}, {0, -1, 0}},
      {{-3, 0.5f, 3}, {1, 0, 0}}, {{9, 4.5f, 4.5f}, {-1, 0, 0}},   {{2, 2, 2}, {0, 0, 1}},
      {{-2, -2, -2}, {1, 1, 1}},  {{2, 9, 2}, {0.01f, -1, 0.02f}}, {{2, 5.6f, 2}, {0, -1, 0}}};
  for (const auto& ray : local)
    for (const Query& query : queries)
      for (float reach : {40.0f, 0.05f})
        ExpectNearestIsFirstOfAll(root->TransformPoint(ray[0]), root->TransformDirection(ray[1]), reach, query.mask,
                                  query.q);
}

TEST_F(NearestRay, AMachineLooksAtTheJoiningPartAloneOnlyWhenNothingElseChanged) {
  Machine(3);
  Step();
  Transform* root = cells.front()->transform()->parent()->parent();
  auto join = [&](const Vector3& cell) {
    auto* part = GameObject::Create("joining");
    part->transform()->SetPosition(root->TransformPoint(cell + Vector3(0, 0, 0.3f)));
    auto* inner = GameObject::Create("cell");
    inner->transform()->SetParent(part->transform(), false);
    inner->AddComponent<BoxCollider>();
    part->transform()->SetParent(root, true);
    part->transform()->SetLocalPosition(cell);  // set again after joining: still the same one part
    return inner;
  };
  auto hitAt = [&](const Vector3& cellAbove) -> GameObject* {
    RaycastHit hit;
    const Vector3 from = root->TransformPoint(cellAbove + Vector3(0, 5, 0));
    if (!Physics::Raycast(from, -root->up(), hit, 5.0f)) return nullptr;
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    return hit.collider->gameObject();
  };

  // A part joins alone.
  GameObject* first = join({0, 3, 0});
  EXPECT_EQ(hitAt({0, 3, 0}), first);
  // A part joins while one already there moves up: both are where they were put.
  GameObject* moved = cells[3 * 3 * 2 + 3 * 2 + 2];  // the cell at (2, 2, 2)
  moved->transform()->parent()->SetLocalPosition({2, 3, 2});
  GameObject* second = join({1, 3, 1});
  EXPECT_EQ(hitAt({2, 3, 2}), moved);
  EXPECT_EQ(hitAt({1, 3, 1}), second);
  // A box inside a part already there moves, then a part joins.
  GameObject* inner = cells[3 * 3 * 1 + 3 * 2 + 0];  // the cell at (1, 2, 0)
  inner->transform()->SetLocalPosition({0, 1, 0});
  GameObject* third = join({2, 3, 0});
  EXPECT_EQ(hitAt({1, 3, 0}), inner);
  EXPECT_EQ(hitAt({2, 3, 0}), third);
}

// A machine grown one part at a time joins each into its compound in place: every part is still
// found where it is, and nearest hits stay the first of all hits.
TEST_F(NearestRay, AMachineGrownPartByPartIsFoundPartByPart) {
  Machine(2);
  Step();
  Transform* root = cells.front()->transform()->parent()->parent();
  std::vector<std::pair<Vector3, GameObject*>> grown;
  for (int i = 0; i < 150; ++i) {
    const Vector3 cell(float(i % 10) - 4.f, 2.f + float(i / 50), float((i / 10) % 5));
    auto* part = GameObject::Create("grown");
    part->transform()->SetParent(root, false);
    part->transform()->SetLocalPosition(cell);
    auto* inner = GameObject::Create("cell");
    inner->transform()->SetParent(part->transform(), false);
    inner->AddComponent<BoxCollider>();
    grown.emplace_back(cell, inner);
    Step();
  }
  // The top of each column of grown parts, seen from above.
  for (const auto& [cell, inner] : grown) {
    if (cell.y < 4.f) continue;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(root->TransformPoint(cell + Vector3(0, 5, 0)), -root->up(), hit, 6.0f));
    EXPECT_EQ(hit.collider->gameObject(), inner) << cell.x << "," << cell.z;
  }
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> around(-8.0f, 10.0f), inside(-4.0f, 5.0f);
  for (int i = 0; i < 40; ++i)
    ExpectNearestIsFirstOfAll(root->TransformPoint({around(rng), around(rng), around(rng)}),
                              root->TransformDirection(Vector3(inside(rng), inside(rng), inside(rng)).normalized()),
                              40.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide);
}

// A big machine keeps a tree of its own for rays; parts leaving, moving inside it and joining it
// change both trees alike, so a ray finds what Bullet's own test finds.
TEST_F(NearestRay, ABigMachineFindsPartsThatLeftMovedAndJoinedAsBulletDoes) {
  Machine(5);
  Step();
  Transform* root = cells.front()->transform()->parent()->parent();
  auto expectAllRays = [&](int seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> around(-4.0f, 9.0f), inside(0.0f, 4.0f);
    for (int i = 0; i < 30; ++i) {
      const Vector3 from = root->TransformPoint({around(rng), around(rng), around(rng)});
      const Vector3 to = root->TransformPoint({inside(rng), inside(rng), inside(rng)});
      ExpectNearestIsFirstOfAll(from, to - from, 40.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Collide);
    }
  };
  auto seenFromAbove = [&](const Vector3& cell) -> GameObject* {
    RaycastHit hit;
    if (!Physics::Raycast(root->TransformPoint(cell + Vector3(0, 8, 0)), -root->up(), hit, 9.0f)) return nullptr;
    return hit.collider->gameObject();
  };
  // The top of column (1, 1) leaves; the part at the top of (3, 3) rises by one.
  Object::DestroyImmediate(cells[1 * 25 + 4 * 5 + 1]->transform()->parent()->gameObject());
  GameObject* raised = cells[3 * 25 + 4 * 5 + 3];
  raised->transform()->parent()->SetLocalPosition({3, 5, 3});
  Step();
  EXPECT_EQ(seenFromAbove({1, 4, 1}), cells[1 * 25 + 3 * 5 + 1]);
  EXPECT_EQ(seenFromAbove({3, 5, 3}), raised);
  expectAllRays(3);
  // Parts join on top.
  for (int x = 0; x < 5; ++x) {
    auto* part = GameObject::Create("joining");
    part->transform()->SetParent(root, false);
    part->transform()->SetLocalPosition({float(x), 6, 0});
    auto* inner = GameObject::Create("cell");
    inner->transform()->SetParent(part->transform(), false);
    inner->AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(seenFromAbove({float(x), 6, 0}), inner);
  }
  expectAllRays(4);
}
