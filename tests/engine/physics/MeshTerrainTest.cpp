/*
 * Checks colliders built from data, triangle meshes, convex hulls and terrain, both by ray and by
 * dropping bodies on them. Each test fills a shared mesh or terrain object, hands it to a collider
 * and then queries it. The first rays are cast with no step in between, so a shape must be visible
 * to queries as soon as its data is set. Stepping is needed only where a body has to fall and
 * settle.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Two quads side by side on the ground plane, one per sub-mesh.
std::shared_ptr<CollisionMesh> TwoQuads() {
  auto m = std::make_shared<CollisionMesh>();
  m->vertices = {{-2, 0, -1}, {0, 0, -1}, {0, 0, 1}, {-2, 0, 1}, {2, 0, -1}, {2, 0, 1}};
  // Vertices 1 and 2 lie on the seam at x = 0 and serve both quads. The winding makes (b - a) x (c
  // - a) point up: for 0, 2, 1 it is (2, 0, 2) x (2, 0, 0) = (0, 4, 0).
  m->subMeshes = {{0, 2, 1, 0, 3, 2}, {1, 2, 5, 1, 5, 4}};
  return m;
}

}  // namespace

TEST_F(PhysicsTest, TriangleMeshHitsReportWholeMeshTriangleIndex) {
  auto* go = GameObject::Create("floor");
  auto* mesh = go->AddComponent<MeshCollider>();
  mesh->SetSharedMesh(TwoQuads());
  RaycastHit hit;
  // The first quad is split along z = x + 1. At x = -1.5 the split is at z = -0.5, so z = 0.5
  // falls in the second triangle, index 1.
  ASSERT_TRUE(Physics::Raycast({-1.5f, 1, 0.5f}, Vector3::down, hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  EXPECT_EQ(hit.triangleIndex, 1);
  ASSERT_TRUE(Physics::Raycast({1.5f, 1, -0.5f}, Vector3::down, hit));
  EXPECT_GE(hit.triangleIndex, 2);  // second sub-mesh comes after the first's two triangles
  EXPECT_LE(hit.triangleIndex, 3);
  EXPECT_EQ(hit.collider.get(), mesh);

  // A box dropped on it comes to rest on the triangles.
  auto* box = Box({1, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
  StepSeconds(2.0);
  EXPECT_NEAR(box->transform()->position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, ConvexMeshOnABodyFallsAndLands) {
  Ground();
  auto hull = std::make_shared<CollisionMesh>();
  // Only the eight corners of a unit cube are given, with no index lists: the hull comes from the
  // points alone.
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) hull->vertices.push_back({x, y, z});
  auto* go = GameObject::Create("rock");
  go->transform()->SetPosition({0, 3, 0});
  auto* mc = go->AddComponent<MeshCollider>();
  mc->SetConvex(true);
  mc->SetSharedMesh(hull);
  go->AddComponent<Rigidbody>();
  StepSeconds(2.0);
  EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.triangleIndex, -1);
}

TEST_F(PhysicsTest, TerrainHeightsCarryBodiesAndLayerWeightsReadAtPoint) {
  auto data = std::make_shared<TerrainData>();
  data->size = {20, 10, 20};
  data->SetResolution(5);
  // Heights are fractions of size.y. Five samples span 20 m, so they stand 5 m apart, and x = 1
  // gives 0.1 * 10 = 1 m.
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x) data->SetHeight(x, z, x * 0.1f);  // rises 1 m per 5 m of x
  data->SetAlphamapSize(4, 4, 2);
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) data->SetAlphamap(x, z, {x < 2 ? 1.0f : 0.0f, x < 2 ? 0.0f : 1.0f});
  auto* go = GameObject::Create("terrain");
  go->transform()->SetPosition({-10, 0, -10});
  auto* terrain = go->AddComponent<TerrainCollider>();
  terrain->SetTerrainData(data);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.01f);  // x = 0 is 10 m into the terrain
  // World x = -7.5 is 2.5 m in, halfway between samples of 0 m and 1 m.
  ASSERT_TRUE(Physics::Raycast({-7.5f, 20, 3}, Vector3::down, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
  EXPECT_EQ(hit.collider.get(), terrain);

  const auto left = terrain->LayerWeightsAt({-9, 0, 0});
  ASSERT_EQ(left.size(), 2u);
  EXPECT_FLOAT_EQ(left[0], 1.0f);
  const auto right = terrain->LayerWeightsAt({5, 0, 0});
  EXPECT_FLOAT_EQ(right[1], 1.0f);
  // Outside the terrain the weights come back empty, whereas AlphamapSampleAt clamps.
  EXPECT_TRUE(terrain->LayerWeightsAt({50, 0, 0}).empty());

  auto* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({-5, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  // On this 1 in 5 slope a resting centre is about 1.51 m high. Rolling some 1.5 m downhill would
  // reach the lower bound, so a longer run could fail.
  ball->AddComponent<Rigidbody>()->SetAngularDrag(5.0f);
  Step(55);
  // Resting on (or rolling down) the slope, not through it: ground there is 1 m high.
  EXPECT_GT(ball->transform()->position().y, 1.2f);
  EXPECT_LT(ball->transform()->position().y, 1.7f);
}

TEST_F(PhysicsTest, AlphamapSampleIsClampedIntoTheMapAndLayersNameTheirTextures) {
  auto data = std::make_shared<TerrainData>();
  data->size = {10, 1, 10};
  data->SetAlphamapSize(4, 4, 2);
  data->terrainLayers = {{"grass", nullptr}, {"sand", nullptr}};
  auto* go = GameObject::Create("terrain");
  auto* terrain = go->AddComponent<TerrainCollider>();
  terrain->SetTerrainData(data);

  struct Case {
    Vector3 point;
    int x, z;
  };
  // 10 m over 4 samples: the far edge rounds to 4, one past the last sample.
  const Case cases[] = {{{0, 0, 0}, 0, 0}, {{10, 0, 10}, 3, 3}, {{6.2f, 0, 1.3f}, 2, 1}, {{-3, 0, 12}, 0, 3}};
  for (const Case& c : cases) {
    // Starting at -1, which no case expects, exposes an output left unwritten.
    int x = -1, z = -1;
    ASSERT_TRUE(terrain->AlphamapSampleAt(c.point, x, z));
    EXPECT_EQ(x, c.x) << c.point.x;
    EXPECT_EQ(z, c.z) << c.point.z;
  }
  EXPECT_EQ(terrain->terrainData()->terrainLayers[1].name, "sand");

  terrain->SetTerrainData(nullptr);
  int x = 0, z = 0;
  EXPECT_FALSE(terrain->AlphamapSampleAt({1, 0, 1}, x, z));
}
