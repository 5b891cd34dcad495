/*
 * Checks how wire lines look and lie in the world, apart from the rules that decide what may be
 * wired. The cases cover a wire instantiated straight from its template, the trigger box laid
 * along a line, and a decorative line that tracks a target. Looks and end points are updated by
 * frames, so the tests call Step before reading them.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/logic/Line.h"
#include "game/logic/LineRendererInit.h"
#include "tests/game/logic/WiringFixture.h"

using namespace engine;
using namespace game;

namespace {

using WireLines = wiring_testing::WiringWorld;

// Nothing assigns the LineRendererInit its lineRenderer here, so its first frame must leave the
// width at 1 and the colour as set.
TEST_F(WireLines, AWireTemplateNotFilledByTheTableKeepsItsOwnLook) {
  GameObject* wire = Instantiate(Template{"miscs/wire"});
  ASSERT_NE(wire, nullptr);
  auto* line = wire->GetComponent<LineRenderer>();
  line->startColor = Color(0.2f, 0.3f, 0.4f, 1.f);
  Step(1);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 1.f);
  EXPECT_EQ(line->startColor, Color(0.2f, 0.3f, 0.4f, 1.f));
  EXPECT_FALSE(wire->GetComponent<LineRendererInit>()->lineRenderer);
}

TEST_F(WireLines, TheAimingBoxLiesAlongTheFirstSegmentAndHasNoDepthForAPoint) {
  struct Case {
    Vector3 p0, p1;
    float depth;
  };
  // The second case has two equal points, so the length is 0 and there is no direction to turn the
  // box to. The third runs 3 along x and 4 along z: depth 5, centre (1.5, 1, 2).
  for (const Case& c : {Case{Vector3(0, 0, 0), Vector3(0, 0, 4), 4.f}, Case{Vector3(1, 2, 3), Vector3(1, 2, 3), 0.f},
                        Case{Vector3(0, 1, 0), Vector3(3, 1, 4), 5.f}}) {
    auto* line = GameObject::Create("Wire")->AddComponent<LineRenderer>();
    line->SetPositions({c.p0, c.p1});
    LineRendererInit::AddColliderToLine(line);
    auto* box = line->GetComponentInChildren<BoxCollider>(true);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->gameObject()->layer(), LayerMask::NameToLayer("ConnectMode"));
    EXPECT_NEAR(box->size().z, c.depth, 1e-4f);
    EXPECT_LT(Vector3::Distance(box->transform()->position(), (c.p0 + c.p1) * 0.5f), 1e-3f) << "centred on the segment";
  }
}

TEST_F(WireLines, ALineFollowsItsTargetInTheNextFrame) {
  GameObject* owner = GameObject::Create("Lamp");
  auto glow = std::make_shared<Material>();
  // The line has no colour set by the test; it must take this emission colour from the owner's
  // shared material.
  glow->SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
  owner->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
  Transform* target = GameObject::Create("Target")->transform();
  target->SetPosition(Vector3(0, 0, 2));
  auto* decor = owner->AddComponent<Line>();
  decor->target = target;
  decor->width = 0.03f;
  Step(1);
  EXPECT_EQ(decor->lineRenderer()->startColor, Color(1, 0.5f, 0, 1)) << "in its object's glow";
  EXPECT_EQ(decor->lineRenderer()->gameObject()->layer(), LayerMask::NameToLayer("ConnectMode"));
  // Point 1 is the target's end of the line, and one frame must be enough to move it from y 0 to y
  // 3.
  target->SetPosition(Vector3(0, 3, 2));
  Step(1);
  EXPECT_EQ(decor->lineRenderer()->GetPosition(1), Vector3(0, 3, 2));
}

}  // namespace
