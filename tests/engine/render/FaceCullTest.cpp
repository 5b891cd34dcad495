// Which faces the renderer leaves out: back faces of solids, nothing of open or cut-open meshes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Shapes expected to be closed; the open ones, Plane and Quad, are checked by name at the end of
// the first test.
const char* const kSolids[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Wedge", "Corner", "Wheel"};

// Every shape the engine makes that is marked closed must wind each triangle to face out of it
// (clockwise seen from outside): a triangle wound inwards would vanish once back faces go.
TEST(FaceCullMeshTest, EverySolidPrimitiveIsClosedAndWoundOutwards) {
  for (const char* name : kSolids) {
    auto mesh = Mesh::Primitive(name);
    ASSERT_TRUE(mesh) << name;
    EXPECT_TRUE(mesh->closed()) << name;
    int checked = 0;
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
      const unsigned ia = mesh->triangles[t], ib = mesh->triangles[t + 1], ic = mesh->triangles[t + 2];
      const Vector3 a = mesh->vertices[ia], b = mesh->vertices[ib], c = mesh->vertices[ic];
      // Points to the side from which a, b, c run clockwise. With X to the right and Y up, seen
      // from -Z, the corners (0,0,0), (0,1,0), (1,0,0) run clockwise and give (0,0,-1), towards
      // the viewer.
      const Vector3 n = Vector3::Cross(b - a, c - a);
      if (n.magnitude() < 1e-6f) continue;  // the poles' slivers have no side
      // The shapes are convex: the whole solid lies behind each face's plane.
      float ahead = -1.f, behind = 1.f;
      // Finds the largest and smallest signed distance of the vertices from this face's plane. For
      // a cube of side 1 they are 0 and -1; wound inwards they would be 1 and 0, and the check on
      // ahead would fail.
      for (const Vector3& v : mesh->vertices) {
        const float h = Vector3::Dot(n.normalized(), v - a);
        ahead = std::max(ahead, h);
        behind = std::min(behind, h);
      }
      ASSERT_LT(ahead, 1e-4f) << name << " triangle " << t / 3 << " faces inwards";
      // Some vertex must lie clearly behind the plane, or a flat mesh would pass the check above.
      ASSERT_LT(behind, -1e-3f) << name << " triangle " << t / 3;
      // Only the sign of the dot product counts, so the sum of the three normals needs no scaling.
      const Vector3 shaded = mesh->normals[ia] + mesh->normals[ib] + mesh->normals[ic];
      ASSERT_GT(Vector3::Dot(n, shaded), 0.f) << name << " triangle " << t / 3 << " is lit from behind";
      ++checked;
    }
    // Fails a mesh whose triangles were all skipped as slivers, which would otherwise pass
    // unchecked.
    EXPECT_GT(checked, 0) << name;
  }
  EXPECT_FALSE(Mesh::Primitive("Plane")->closed());
  EXPECT_FALSE(Mesh::Primitive("Quad")->closed());
  EXPECT_FALSE(Mesh().closed());
}

TEST(FaceCullMeshTest, AnEditedCopyOfASolidDrawsBothSides) {
  Mesh copy(*Mesh::Primitive("Cube"));
  EXPECT_TRUE(copy.closed());  // the same shape until it changes
  std::swap(copy.triangles[0], copy.triangles[1]);
  copy.MarkChanged();
  EXPECT_FALSE(copy.closed());
  // SetClosed takes the caller's word: the first triangle is still flipped, yet the mesh counts as
  // closed again.
  copy.SetClosed(true);
  EXPECT_TRUE(copy.closed());
}

TEST(FaceCullMeshTest, FacesToCullFollowsShapeMirrorAndNearPlane) {
  struct Case {
    const char* mesh;
    Vector3 scale;
    bool nearPlaneCuts;
    FaceCull want;
  };
  // An odd number of negative scale factors turns the winding round: {-1, 1, 1} wants Front, while
  // {1, -1, -1} cancels out and wants Back. An open shape or a cut by the near plane gives None
  // whatever the scale.
  const Case cases[] = {
      {"Cube", {1, 1, 1}, false, FaceCull::Back},     {"Cube", {2, 0.5f, 3}, false, FaceCull::Back},
      {"Cube", {-1, 1, 1}, false, FaceCull::Front},   {"Wheel", {1, -1, -1}, false, FaceCull::Back},
      {"Sphere", {1, 1, -2}, false, FaceCull::Front}, {"Cube", {1, 1, 1}, true, FaceCull::None},
      {"Plane", {1, 1, 1}, false, FaceCull::None},    {"Quad", {-1, 1, 1}, false, FaceCull::None},
  };
  for (const auto& c : cases) {
    // The turn and the offset must not change the answer, as neither mirrors the shape.
    const Matrix4x4 model = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), c.scale);
    EXPECT_EQ(FacesToCull(*Mesh::Primitive(c.mesh), model, c.nearPlaneCuts), c.want)
        << c.mesh << " scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z;
  }
}

class FaceCullTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // DrawnWith searches the list of draws that this setting makes the renderer keep.
    Renderer::Current().recordDraws = true;
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    mat = std::make_shared<Material>();
  }
  GameObject* Shape(const char* shape, Vector3 at, std::shared_ptr<Material> m = nullptr) {
    GameObject* go = CreatePrimitive(shape, m ? m : mat);
    go->transform()->SetPosition(at);
    return go;
  }
  // The cull mode each named object was drawn with this frame.
  FaceCull DrawnWith(const std::string& object) {
    for (const auto& d : Renderer::Current().lastFrame().draws)
      if (d.object == object) return d.cull;
    // ASSERT macros cannot be used in a function that returns a value. The failure is recorded
    // here, so a test expecting None still fails when the object was never drawn.
    ADD_FAILURE() << object << " was not drawn";
    return FaceCull::None;
  }
  Camera* cam = nullptr;
  std::shared_ptr<Material> mat;
};

TEST_F(FaceCullTest, EachDrawLeavesOutOnlyFacesThatCannotShow) {
  Shape("Cube", {0, 0, 10})->SetName("solid");
  Shape("Plane", {0, -2, 10})->SetName("ground");
  GameObject* mirrored = Shape("Cylinder", {3, 0, 10});
  mirrored->SetName("mirrored");
  mirrored->transform()->SetLocalScale({-1, 1, 1});
  auto glass = std::make_shared<Material>();
  glass->SetShader(ShaderKind::Transparent);
  Shape("Sphere", {-3, 0, 10}, glass)->SetName("glass");
  Shape("Cube", {0, 0, 0.5f})->SetName("around the camera");  // the near plane cuts into it
  // Spans z 0.7 to 1.7, so it lies wholly beyond the near plane, while the cube before it spans 0
  // to 1 and is cut.
  Shape("Cube", {0.f, 0.f, 1.2f})->SetName("just past the near plane");
  Step();
  EXPECT_EQ(DrawnWith("solid"), FaceCull::Back);
  EXPECT_EQ(DrawnWith("ground"), FaceCull::None);
  EXPECT_EQ(DrawnWith("mirrored"), FaceCull::Front);
  EXPECT_EQ(DrawnWith("glass"), FaceCull::None);  // its far side shows through
  EXPECT_EQ(DrawnWith("around the camera"), FaceCull::None);
  EXPECT_EQ(DrawnWith("just past the near plane"), FaceCull::Back);
}

TEST_F(FaceCullTest, AMergedMachineIsSolidOnlyWhenEveryBlockIs) {
  auto& r = Renderer::Current();
  const int solid = r.CreateMergeGroup(), open = r.CreateMergeGroup();
  GameObject* last = nullptr;
  for (int x = 0; x < 3; ++x) {
    last = Shape("Cube", {float(x), 0, 10});
    r.AddToMergeGroup(solid, last->GetComponent<MeshRenderer>());
  }
  // Both groups are recorded as "Merged", so the red colour is what tells the open one from the
  // solid one.
  auto other = std::make_shared<Material>();
  other->SetColor(Color::red);
  r.AddToMergeGroup(open, Shape("Cube", {0, 3, 10}, other)->GetComponent<MeshRenderer>());
  // This one open shape is enough to make the whole group draw both sides.
  r.AddToMergeGroup(open, Shape("Quad", {1, 3, 10}, other)->GetComponent<MeshRenderer>());
  Step();
  int merged = 0;
  for (const auto& d : r.lastFrame().draws) {
    if (d.object != "Merged") continue;
    ++merged;
    EXPECT_EQ(d.cull, d.color == Color::red ? FaceCull::None : FaceCull::Back);
  }
  // Without this count the loop would also pass if no merged mesh had been drawn.
  EXPECT_EQ(merged, 2);
  // A mirrored block turns its faces inside out in the merged mesh: the group draws both sides.
  last->transform()->SetLocalScale({1, 1, -1});
  // The group takes in the new scale only when the next frame is drawn.
  Step();
  for (const auto& d : r.lastFrame().draws) {
    if (d.object == "Merged" && d.color != Color::red) {
      EXPECT_EQ(d.cull, FaceCull::None);
    }
  }
}

}  // namespace
