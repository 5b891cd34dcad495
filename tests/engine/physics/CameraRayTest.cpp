#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class CameraRay : public testing_support::TestWorld {};

// What every build tool does: cast from the screen centre through the camera and hit what is aimed at.
TEST_F(CameraRay, ScreenCentreRayHitsTheBoxInFront) {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  cam->transform()->SetPosition(Vector3(0, 1, -5));
  auto* box = GameObject::Create("box");
  box->AddComponent<BoxCollider>();
  box->transform()->SetPosition(Vector3(0, 1, 0));

  const Ray ray = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f));
  EXPECT_EQ(hit.collider->gameObject(), box);
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-3) << "the near face of the box";
  // The ray starts on the near clip plane, so the distance is counted from there.
  EXPECT_NEAR(hit.distance, 4.5f - camera->nearClipPlane, 1e-3);
  EXPECT_FALSE(Physics::Raycast(ray, 4.0f)) << "stops at the maximum distance";
}

}  // namespace
