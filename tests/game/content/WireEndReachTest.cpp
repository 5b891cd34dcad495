#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Connection.h"
#include "game/logic/ConnectToolLogic.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// A standing player's eyes above the ground, and how far beside a part the player stands.
constexpr float kEyes = 1.65f;
constexpr float kBeside = 1.5f;

// Where the segment from `from` to `to` first enters the mesh's box, as a fraction of its length;
// above 1 when it misses.
float EntersAt(const MeshFilter& filter, const Vector3& from, const Vector3& to) {
  const Transform* t = filter.transform();
  const Vector3 a = t->InverseTransformPoint(from), b = t->InverseTransformPoint(to);
  const Bounds& box = filter.sharedMesh()->bounds();
  float enter = 0.f, leave = 1.f;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = a[axis], d = b[axis] - a[axis], lo = box.min()[axis], hi = box.max()[axis];
    if (std::fabs(d) < 1e-6f) {
      if (o < lo || o > hi) return 2.f;
      continue;
    }
    float t0 = (lo - o) / d, t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return 2.f;
  }
  return enter;
}

class WireEndReach : public shell_test::GameSceneTest {};

// Every wireable part, on the ground or standing on a 1 m block, shows its wire end to a player
// standing beside it: the wire aim from the eyes finds it, no part of the part's own body hides
// it, and the player need not look steeply up or down.
TEST_F(WireEndReach, APlayerBesideAPartSeesAndAimsAtItsWireEnd) {
  const int wiring = LayerMask::GetMask({"ConnectMode"});
  int checked = 0;
  for (const std::string& path : TemplateRegistry::Paths()) {
    if (path.rfind("blocks/", 0) != 0) continue;
    for (float base : {0.f, 1.f}) {
      GameObject* part = Instantiate(path, Vector3(0.f, base + 0.5f, 0.f), Quaternion::identity);
      if (!part) break;
      Connection* end = nullptr;
      for (Connection* c : part->GetComponentsInChildren<Connection>())
        if (c->transform()->parent() == part->transform()) end = c;
      // Bearings sit on a block's face, not on the ground: their own test covers them.
      if (!end || path.find("earing") != std::string::npos) {
        Object::Destroy(part);
        Step(1);
        break;
      }
      Step(1);
      SCOPED_TRACE(path + (base > 0.f ? " on a block" : " on the ground"));
      const Vector3 at = end->transform()->position();
      Vector3 side(at.x, 0.f, at.z);
      side = side.magnitude() > 1e-3f ? side.normalized() : Vector3::forward;
      const Vector3 eyes = side * kBeside + Vector3(0.f, kEyes, 0.f);
      const Vector3 toEnd = at - eyes;
      const float pitch = std::atan2(std::fabs(toEnd.y), Vector3(toEnd.x, 0.f, toEnd.z).magnitude()) * 57.2958f;
      EXPECT_LT(pitch, 60.f) << "the wire end sits at " << at.y << " m";
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(eyes, toEnd.normalized(), hit, ConnectToolLogic::kAimDistance, wiring));
      EXPECT_EQ(hit.collider->gameObject(), end->gameObject());
      const float entry = hit.distance / toEnd.magnitude();
      for (MeshFilter* body : part->GetComponentsInChildren<MeshFilter>()) {
        if (body->transform()->IsChildOf(end->transform()) || !body->sharedMesh()) continue;
        EXPECT_GT(EntersAt(*body, eyes, at), entry)
            << body->gameObject()->name() << " hides the wire end at " << at.x << ", " << at.y << ", " << at.z;
      }
      ++checked;
      Object::Destroy(part);
      Step(1);
    }
  }
  EXPECT_GE(checked, 40) << "the game's wireable parts, each two ways";
}

}  // namespace
