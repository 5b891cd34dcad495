// What the renderer leaves out (outside the camera or the shadow camera) and how it groups the rest.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class CullingTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Renderer::Current().SetScreenSize(800, 600);
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->farClipPlane = 100.f;
    mat = std::make_shared<Material>();
  }
  GameObject* Cube(Vector3 at, float scale = 1.f) {
    GameObject* go = CreatePrimitive("Cube", mat);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(Vector3::one * scale);
    return go;
  }
  const FrameRecord& Frame() {
    Step();
    return Renderer::Current().lastFrame();
  }
  Camera* cam = nullptr;
  std::shared_ptr<Material> mat;
};

TEST_F(CullingTest, OnlyWhatTheCameraCanSeeIsDrawn) {
  struct Case {
    Vector3 at;
    float scale;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, 1, true},    {{0, 0, -10}, 1, false},  // ahead, behind
      {{0, 0, 99}, 1, true},    {{0, 0, 102}, 1, false},  // at and past the far plane
      {{40, 0, 10}, 1, false},  {{0, 30, 10}, 1, false},  // far to the side, far above
      {{0, 0, 0.1f}, 1, true},                            // around the camera itself
      {{9, 0, 10}, 8, true},                              // centre outside, its corner inside
      {{7.2f, 0, 10}, 1, true},                           // just inside the left-right edge (±7.7 at 800x600)
  };
  for (const auto& c : cases) {
    GameObject* go = Cube(c.at, c.scale);
    const FrameRecord& f = Frame();
    EXPECT_EQ(f.meshesDrawn, c.seen ? 1 : 0) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_EQ(f.culled, c.seen ? 0 : 1);
    EXPECT_EQ(f.drawCalls, c.seen ? 1 : 0);
    Object::DestroyImmediate(go);
  }
}

TEST_F(CullingTest, FacingAwayDrawsNothingAndTurningBackDrawsAll) {
  for (int i = 0; i < 100; ++i) Cube({float(i % 10) - 5.f, 0, 10.f + float(i / 10)});
  EXPECT_EQ(Frame().meshesDrawn, 100);
  cam->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_EQ(Frame().meshesDrawn, 0);
  EXPECT_EQ(Renderer::Current().lastFrame().culled, 100);
  cam->transform()->SetEulerAngles({0, 0, 0});
  EXPECT_EQ(Frame().meshesDrawn, 100);
}

TEST_F(CullingTest, BoundsFollowAMeshEditedWithoutRecalculating) {
  auto mesh = std::make_shared<Mesh>(*Mesh::Primitive("Cube"));
  GameObject* go = Cube({0, 0, -10});
  go->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
  EXPECT_EQ(Frame().meshesDrawn, 0);
  for (auto& v : mesh->vertices) v.z += 20.f;  // now 10 m ahead of the camera
  mesh->MarkChanged();
  EXPECT_EQ(Frame().meshesDrawn, 1);
}

TEST_F(CullingTest, ShadowCastersBehindTheCameraStillCastButFarOnesDoNot) {
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->shadows = LightShadows::Hard;
  sun->transform()->SetEulerAngles({50, 0, 0});
  const bool shadowsBefore = QualitySettings::shadows;
  QualitySettings::shadows = true;
  const float before = QualitySettings::shadowDistance;
  QualitySettings::shadowDistance = 40.f;
  Cube({0, 0, 10});   // seen and casting
  Cube({0, 6, -2});   // above and behind the camera, its shadow falling into the view
  Cube({0, 0, 500});  // beyond both
  const FrameRecord& f = Frame();
  EXPECT_EQ(f.meshesDrawn, 1);
  EXPECT_EQ(f.shadowCasters, 2);
  EXPECT_EQ(f.shadowCulled, 1);
  QualitySettings::shadowDistance = before;
  QualitySettings::shadows = shadowsBefore;
}

// A caster out of view only matters where its shadow falls into the view.
TEST_F(CullingTest, CastersOutOfViewWhoseShadowsMissItAreLeftOut) {
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->shadows = LightShadows::Hard;
  const bool shadowsBefore = QualitySettings::shadows;
  QualitySettings::shadows = true;
  const float before = QualitySettings::shadowDistance;
  QualitySettings::shadowDistance = 40.f;
  struct Case {
    Vector3 sun;  // euler angles
    Vector3 at;
    bool casts;
  };
  const Case cases[] = {
      {{50, 0, 0}, {0, 6, -2}, true},     // above and behind the camera, its shadow thrown ahead into view
      {{50, 0, 0}, {0, 0, -3}, false},    // behind and low: the shadow passes under the view
      {{50, 180, 0}, {0, 6, -2}, false},  // the sun throwing it further back
      {{90, 0, 0}, {0, 12, 10}, true},    // above the view, straight down into it
      {{-30, 0, 0}, {0, 12, 10}, false},  // above the view, the light going up and away
      {{0, 90, 0}, {-15, 0, 10}, true},   // left of the view, thrown right across it
      {{0, -90, 0}, {-15, 0, 10}, false}, {{50, 180, 0}, {0, 0, 10}, true},  // seen: always casts
  };
  for (const auto& c : cases) {
    sun->transform()->SetEulerAngles(c.sun);
    GameObject* go = Cube(c.at);
    const FrameRecord& f = Frame();
    EXPECT_EQ(f.shadowCasters, c.casts ? 1 : 0) << c.at.x << "," << c.at.y << "," << c.at.z << " sun " << c.sun.y;
    Object::DestroyImmediate(go);
  }
  QualitySettings::shadowDistance = before;
  QualitySettings::shadows = shadowsBefore;
}

TEST_F(CullingTest, GroupsFollowMaterialChangesAndDestroyedRenderers) {
  std::vector<GameObject*> cubes;
  for (int i = 0; i < 6; ++i) cubes.push_back(Cube({float(i) - 3.f, 0, 10}));
  EXPECT_EQ(Frame().drawCalls, 1);
  auto red = std::make_shared<Material>();
  red->SetColor(Color::red);
  cubes[1]->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
  cubes[4]->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
  EXPECT_EQ(Frame().drawCalls, 2);
  Renderer::Current().instancing = false;
  EXPECT_EQ(Frame().drawCalls, 6);
  Renderer::Current().instancing = true;
  Object::Destroy(cubes[1]);
  Object::Destroy(cubes[4]);
  Step();
  EXPECT_EQ(Frame().drawCalls, 1);
  EXPECT_EQ(Renderer::Current().lastFrame().meshesDrawn, 4);
  cubes[0]->GetComponent<MeshRenderer>()->material()->SetColor(Color::blue);  // its own copy now
  EXPECT_EQ(Frame().drawCalls, 2);
}

// A mesh out of view is culled on what the renderer worked out when it last looked; whatever since
// brings it into view must draw it on the next frame.
TEST_F(CullingTest, AMeshCulledLastFrameIsDrawnOnceAChangeBringsItIntoView) {
  struct Case {
    const char* change;
    std::function<void(GameObject* cube, GameObject* parent)> apply;
  };
  const Case cases[] = {
      {"moved",
       [](GameObject* c, GameObject*) {
         c->transform()->SetPosition({0, 0, 10});
       }},
      {"its parent moved",
       [](GameObject*, GameObject* p) {
         p->transform()->SetPosition({0, 0, 20});
       }},
      {"its parent turned",
       [](GameObject*, GameObject* p) {
         p->transform()->SetEulerAngles({0, 180, 0});
       }},
      {"scaled", [](GameObject* c, GameObject*) { c->transform()->SetLocalScale(Vector3::one * 30.f); }},
      {"given a mesh reaching into view",
       [](GameObject* c, GameObject*) {
         auto longer = std::make_shared<Mesh>(*Mesh::Primitive("Cube"));
         for (auto& v : longer->vertices) v.z *= 40.f;
         longer->MarkChanged();
         c->GetComponent<MeshFilter>()->SetSharedMesh(longer);
       }},
      {"its mesh edited in place",
       [](GameObject* c, GameObject*) {
         for (auto& v : c->GetComponent<MeshFilter>()->mesh()->vertices) v.z += 20.f;
       }},
  };
  for (const auto& c : cases) {
    GameObject* parent = GameObject::Create("Parent");  // at the camera, the cube 10 m behind both
    GameObject* before = Cube({3, 0, -12});             // a neighbour that goes, so the lists close up
    GameObject* cube = Cube({0, 0, -10});
    cube->transform()->SetParent(parent->transform());
    EXPECT_EQ(Frame().meshesDrawn, 0) << c.change;
    EXPECT_EQ(Frame().culled, 2) << c.change;
    Object::DestroyImmediate(before);
    c.apply(cube, parent);
    EXPECT_EQ(Frame().meshesDrawn, 1) << c.change;
    Object::DestroyImmediate(parent);
  }
}

// What leaves a mesh out of drawing is still heeded for one that was culled before.
TEST_F(CullingTest, AMeshCulledBeforeIsNotDrawnWhenSwitchedOffOrMergedOnceInView) {
  GameObject* off = Cube({0, 0, -10});
  GameObject* merged = Cube({1, 0, -10});
  GameObject* unfiltered = Cube({2, 0, -10});
  EXPECT_EQ(Frame().culled, 3);
  Renderer& r = Renderer::Current();
  const int group = r.CreateMergeGroup();
  ASSERT_TRUE(r.AddToMergeGroup(group, merged->GetComponent<MeshRenderer>()));
  off->SetActive(false);
  Object::DestroyImmediate(unfiltered->GetComponent<MeshFilter>());
  cam->transform()->SetEulerAngles({0, 180, 0});
  const FrameRecord& f = Frame();
  EXPECT_EQ(f.meshesDrawn, 1);  // the merge group's one mesh
  EXPECT_EQ(f.drawCalls, 1);
  r.DestroyMergeGroup(group);
  EXPECT_EQ(Frame().meshesDrawn, 1);  // the cube, drawn on its own again
}

}  // namespace
