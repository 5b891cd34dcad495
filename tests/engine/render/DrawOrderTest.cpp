// Opaque batches and their copies go to the GPU nearest first, and come back in slot order.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

Matrix4x4 At(float x, float y, float z) { return Matrix4x4::TRS({x, y, z}, Quaternion::identity, Vector3::one); }

TEST(DrawOrderTest, CopiesAndBatchesGoNearestFirst) {
  auto cube = Mesh::Primitive("Cube");
  // A mesh whose box sits away from its origin: its depth is its box's, not its origin's.
  auto offset = std::make_shared<Mesh>(*cube);
  for (auto& v : offset->vertices) v = v + Vector3(0, 0, 30);
  offset->MarkChanged();
  std::vector<DrawBatch> batches(3);
  batches[0] = {cube.get(), nullptr, {At(0, 0, 20), At(5, 0, 4), At(0, 9, 12), At(-5, 0, 4)}, true, FaceCull::Back};
  batches[1] = {cube.get(), nullptr, {At(0, 0, 2)}, true, FaceCull::None};
  batches[2] = {offset.get(), nullptr, {At(0, 0, -29)}, true, FaceCull::Back};  // its box at z 1
  std::vector<std::pair<float, uint32_t>> keys;
  std::vector<Matrix4x4> scratch;
  // The camera at z -1 looking along +Z: depth is z + 1, whatever the sideways offset.
  const auto order = OrderFrontToBack(batches, {0, 0, -1}, Vector3::forward, keys, scratch);
  ASSERT_EQ(order, (std::vector<uint32_t>{2, 1, 0}));
  EXPECT_EQ(batches[0].mesh, offset.get());
  EXPECT_EQ(batches[1].cull, FaceCull::None);
  const auto& copies = batches[2].models;
  ASSERT_EQ(copies.size(), 4u);
  // Equal depths keep the order they came in.
  EXPECT_EQ(copies[0].GetPosition(), Vector3(5, 0, 4));
  EXPECT_EQ(copies[1].GetPosition(), Vector3(-5, 0, 4));
  EXPECT_EQ(copies[2].GetPosition(), Vector3(0, 9, 12));
  EXPECT_EQ(copies[3].GetPosition(), Vector3(0, 0, 20));

  // Looking the other way round reverses the copies.
  OrderFrontToBack(batches, {0, 0, 40}, Vector3::back, keys, scratch);
  EXPECT_EQ(batches[0].models.front().GetPosition(), Vector3(0, 0, 20));
  EXPECT_TRUE(batches[0].models.back().GetPosition() == Vector3(5, 0, 4) ||
              batches[0].models.back().GetPosition() == Vector3(-5, 0, 4));
}

}  // namespace
