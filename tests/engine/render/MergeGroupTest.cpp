// Renderers of one grid drawn as merged meshes, without the faces neighbours hide.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MergeGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class MergeGroupTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -20});
    group = Renderer::Current().CreateMergeGroup();
    grey = std::make_shared<Material>();
  }
  MeshRenderer* Block(Vector3 at, const char* shape = "Cube", std::shared_ptr<Material> mat = nullptr) {
    GameObject* go = CreatePrimitive(shape, mat ? mat : grey);
    go->transform()->SetPosition(at);
    auto* r = go->GetComponent<MeshRenderer>();
    EXPECT_TRUE(Renderer::Current().AddToMergeGroup(group, r));
    return r;
  }
  MergeGroup& Group() { return *Renderer::Current().FindMergeGroup(group); }
  const FrameRecord& Frame() {
    Step();
    return Renderer::Current().lastFrame();
  }
  Camera* cam = nullptr;
  int group = 0;
  std::shared_ptr<Material> grey;
};

TEST_F(MergeGroupTest, NeighboursHideTheFacesBetweenThem) {
  struct Case {
    int size;       // a solid cube of size^3 blocks
    int triangles;  // only its outside is left
  };
  for (const Case c : {Case{1, 12}, Case{2, 6 * 4 * 2}, Case{3, 6 * 9 * 2}}) {
    std::vector<GameObject*> made;
    for (int x = 0; x < c.size; ++x)
      for (int y = 0; y < c.size; ++y)
        for (int z = 0; z < c.size; ++z) made.push_back(Block({float(x), float(y), float(z)})->gameObject());
    const FrameRecord& f = Frame();
    EXPECT_EQ(Group().triangleCount(), c.triangles) << c.size;
    EXPECT_EQ(f.drawCalls, 1) << c.size;
    for (auto* go : made) Object::DestroyImmediate(go);
  }
  Step();
  EXPECT_EQ(Group().memberCount(), 0u);
  EXPECT_EQ(Group().triangleCount(), 0);
}

TEST_F(MergeGroupTest, RebuildsOnAddRemoveRecolourAndMoveButNotOnAStillFrame) {
  auto* a = Block({0, 0, 0});
  auto* b = Block({1, 0, 0});
  Step();
  EXPECT_EQ(Group().triangleCount(), 20);
  const int built = Group().rebuilds();
  Step();
  Step();
  EXPECT_EQ(Group().rebuilds(), built);  // nothing changed
  // A recoloured block gets its own mesh, and the faces between different colours stay hidden.
  b->material()->SetColor(Color::red);
  EXPECT_EQ(Frame().drawCalls, 2);
  EXPECT_EQ(Group().triangleCount(), 20);
  b->material()->SetColor(grey->color());  // looks alike again: one mesh
  EXPECT_EQ(Frame().drawCalls, 1);
  b->transform()->SetPosition({3, 0, 0});  // apart now
  Step();
  EXPECT_EQ(Group().triangleCount(), 24);
  b->transform()->SetPosition({1, 0, 0});
  Renderer::Current().RemoveFromMergeGroup(b);
  const FrameRecord& f = Frame();
  EXPECT_EQ(Group().triangleCount(), 12);
  EXPECT_EQ(f.drawCalls, 2);  // the group's mesh and b on its own
  a->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(Group().triangleCount(), 0);
  EXPECT_GT(Group().rebuilds(), built + 4);
}

TEST_F(MergeGroupTest, AWedgeHidesOnlyWhatItsFullFacesCover) {
  Block({0, 0, 0}, "Wedge");
  Block({0, -1, 0});  // under the wedge's full bottom face
  Step();
  const int together = Group().triangleCount();
  Renderer::Current().DestroyMergeGroup(group);
  group = Renderer::Current().CreateMergeGroup();
  auto* alone = CreatePrimitive("Wedge", grey);
  Renderer::Current().AddToMergeGroup(group, alone->GetComponent<MeshRenderer>());
  Step();
  const int wedge = Group().triangleCount();
  // The cube loses its top (2 triangles), the wedge its bottom (2), and nothing else goes.
  EXPECT_EQ(together, wedge + 12 - 4);
}

TEST_F(MergeGroupTest, DestroyedGroupLetsItsMembersDrawAlone) {
  for (int i = 0; i < 4; ++i) Block({float(i), 0, 0});
  EXPECT_EQ(Frame().meshesDrawn, 1);
  Renderer::Current().DestroyMergeGroup(group);
  EXPECT_EQ(Frame().meshesDrawn, 4);
  EXPECT_FALSE(Renderer::Current().AddToMergeGroup(group, nullptr));
}

}  // namespace
