/*
 * Draws small pictures of objects and judges them by single pixels. The tests build coloured
 * cubes, render them straight from an object or through a registered template, and compare colour
 * channels with loose thresholds, which leave room for shading. Alpha tells the object from the
 * clear ground.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/IconRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class IconPictures : public testing_support::TestWorld {
 protected:
  // Each cube gets its own material, so colouring one leaves the others alone. The position is set
  // after the parent and is relative to it.
  GameObject* Cube(const std::string& name, const Color& colour, const Vector3& at, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube(1.f));
    auto material = std::make_shared<Material>();
    material->SetColor(colour);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
  }
  // Pixels lie row by row: (16, 16) in a picture 32 wide is index 16 * 32 + 16 = 528.
  static Color32 At(const Texture2D& t, int x, int y) { return t.GetPixels32()[size_t(y * t.width() + x)]; }
};

TEST_F(IconPictures, TheObjectFillsTheMiddleOnAClearGroundAndTheNearerFaceWins) {
  GameObject* root = GameObject::Create("Root");
  // With sides of 1, the cubes span z 0.1 to 1.1 and -1.1 to -0.1. The gap of 0.2 keeps them apart
  // in the side view.
  Cube("Far", Color(0.f, 0.f, 1.f), Vector3(0.f, 0.f, 0.6f), root);
  Cube("Near", Color(1.f, 0.f, 0.f), Vector3(0.f, 0.f, -0.6f), root);
  IconRenderer::View straight;
  straight.size = 32;
  straight.rotation = Quaternion::identity;
  auto picture = IconRenderer::Render(*root, straight);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 32);
  const Color32 middle = At(*picture, 16, 16);
  EXPECT_GT(middle.r, 100) << "the red cube stands in front of the blue one";
  EXPECT_EQ(middle.b, 0);
  EXPECT_EQ(At(*picture, 0, 31).a, 0) << "the corners stay clear";
  // Seen from the side the two cubes stand apart and both show.
  IconRenderer::View side = straight;
  // A quarter turn about Y looks along the X axis, so the distance in z becomes a sideways one.
  side.rotation = Quaternion::Euler(0.f, 90.f, 0.f);
  auto sideways = IconRenderer::Render(*root, side);
  ASSERT_TRUE(sideways);
  bool red = false, blue = false;
  for (const Color32& c : sideways->GetPixels32()) {
    red = red || (c.a > 0 && c.r > 100 && c.b == 0);
    blue = blue || (c.a > 0 && c.b > 100 && c.r == 0);
  }
  EXPECT_TRUE(red && blue);
}

TEST_F(IconPictures, TemplatesAreBuiltForThePictureOnlyAndUnknownOnesGiveNone) {
  TemplateRegistry::Register("test/iconcube",
                             [this](GameObject& root) { Cube("Body", Color::green, Vector3::zero, &root); });
  IconRenderer::View view;
  auto picture = IconRenderer::RenderTemplate("test/iconcube", view);
  ASSERT_TRUE(picture);
  EXPECT_GT(At(*picture, 32, 32).g, 100);
  EXPECT_EQ(FindObjectsOfType<MeshRenderer>(true).size(), 0u) << "nothing of it stays in the scene";
  EXPECT_EQ(IconRenderer::RenderTemplate("test/unknown", view), nullptr);
  EXPECT_EQ(IconRenderer::Render(*GameObject::Create("Empty"), view), nullptr);
  // The builder holds a pointer to this fixture, so it must not stay registered after the test
  // ends.
  TemplateRegistry::Unregister("test/iconcube");
}

}  // namespace
