/*
 * Moves, scales and colours the placement ghost, and tests whether it fits where it stands. The
 * pose methods act on the object found by root(), while the collider tests start from this
 * component's own transform. Once enabled, a routine runs CheckOnce each frame: it gathers
 * overlaps, adds the blocked flag set from outside, asks TestSupport for a neighbour to hold on
 * to, and tints the renderers by the result in IsCollided.
 */
#include "game/construction/Preview.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

namespace {
Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
bool IsZero(const Vector3& v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }
}  // namespace

// The parent is the root, or the grandparent when the parent is named "Cube". The result is kept
// because a ghost that is its own root gets a parent once it is placed on a part, and a later
// search would then move that part instead.
Transform* Preview::root() {
  if (Root) return Root.get();
  Transform* p = transform()->parent();
  if (p && p->gameObject()->name() == "Cube") p = p->parent();
  Root = p ? p : transform();
  return Root.get();
}

Vector3 Preview::position() { return root()->position(); }
void Preview::SetPosition(const Vector3& p) { root()->SetPosition(p); }
Quaternion Preview::rotation() { return root()->rotation(); }
void Preview::SetRotation(const Quaternion& q) { root()->SetRotation(q); }
Vector3 Preview::eulerAngles() { return root()->eulerAngles(); }
void Preview::SetEulerAngles(const Vector3& e) { root()->SetEulerAngles(e); }
Quaternion Preview::localRotation() { return root()->localRotation(); }
void Preview::SetLocalRotation(const Quaternion& q) { root()->SetLocalRotation(q); }
Vector3 Preview::localEulerAngles() { return root()->localEulerAngles(); }
void Preview::SetLocalEulerAngles(const Vector3& e) { root()->SetLocalEulerAngles(e); }
Vector3 Preview::localScale() { return root()->localScale(); }
void Preview::SetLocalScale(const Vector3& s) { root()->SetLocalScale(s); }
Vector3 Preview::scale() { return root()->lossyScale(); }
void Preview::SetScale(const Vector3& s) {
  Transform* r = root();
  Transform* p = r->parent();
  // Without a parent the local scale is the world scale, so s holds in world units whatever the
  // scale of the parent.
  r->SetParent(nullptr, true);
  r->SetLocalScale(s);
  r->SetParent(p, true);
}
Transform* Preview::parent() { return root()->parent(); }
void Preview::SetParent(Transform* p) { root()->SetParent(p, true); }
std::string Preview::name() { return root()->gameObject()->name(); }
void Preview::SetName(const std::string& n) { root()->gameObject()->SetName(n); }
bool Preview::activeSelf() { return root()->gameObject()->activeSelf(); }
bool Preview::activeInHierarchy() { return root()->gameObject()->activeInHierarchy(); }
void Preview::SetActive(bool active) { root()->gameObject()->SetActive(active); }
Transform* Preview::GetChild(int index) { return root()->GetChild(index); }
Vector3 Preview::InverseTransformPoint(const Vector3& p) { return root()->InverseTransformPoint(p); }
Vector3 Preview::forward() { return root()->forward(); }
// Goes by the root object's name, so SetName also changes how Reset and the aimer's rotation treat
// the ghost.
bool Preview::isCube() { return name() == "block"; }

// Leaves the ghost detached and its position untouched; a caller that wants a parent sets it
// afterwards. The addon goes back to its base position because stretching an area shifts it.
void Preview::Reset() {
  SetScale(Vector3::one);
  SetParent(nullptr);
  SetEulerAngles(Vector3::zero);
  if ((isCube() || name() == "cam.multiscreen") && addonTranform) addonTranform->SetLocalPosition(basePosition);
}

void Preview::LoadRenderers() {
  Transform* start = transform();
  // A childless object takes its renderers from its parent's whole subtree, siblings included.
  if (start->childCount() == 0 && start->parent()) start = start->parent();
  std::vector<GameObject*> woken;
  // Inactive direct children are switched on for the search and noted, so that exactly these are
  // switched off again at the end.
  for (Transform* c : start->children())
    if (!c->gameObject()->activeSelf()) {
      c->gameObject()->SetActive(true);
      woken.push_back(c->gameObject());
    }
  Renderers.clear();
  for (MeshRenderer* r : start->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) Renderers.push_back(r);
  for (GameObject* go : woken) go->SetActive(false);
}

void Preview::Tint(const Color& c) {
  for (auto& r : Renderers) {
    if (!r) continue;
    for (auto& m : r->materials()) {
      m->SetColor("_BaseColor", c);
      // The glow is a third of the base colour: a channel of 0.9 emits 0.3.
      m->SetColor("_EmissionColor", Color(c.r / 3.f, c.g / 3.f, c.b / 3.f, 1.f));
    }
  }
}

// The first renderer stands for all of them, since Tint colours them together. Callers use this to
// skip repainting.
bool Preview::FirstRendererHas(const Color& c) {
  if (Renderers.empty() || !Renderers[0]) return false;
  Material* m = Renderers[0]->firstMaterial();
  return m && m->GetColor("_BaseColor") == c;
}

void Preview::OnEnable() {
  layerMask = LayerMask::GetMask({"Default", "Player"});
  if (Renderers.empty()) LoadRenderers();
  StartRoutine(Check());
}

void Preview::OnDisable() {
  Tint(DefaultColor);
  IsCollided = false;
}

void Preview::OnTriggerExit(Collider& other) {
  // A blocked ghost keeps its colour and its collided state even when it leaves the last collider.
  if (blocked) return;
  if (Renderers.empty()) LoadRenderers();
  if (other.gameObject()->tag() == "Terrain") return;
  if (!FirstRendererHas(DefaultColor)) Tint(DefaultColor);
  IsCollided = false;
}

Routine Preview::Check() {
  for (;;) {
    CheckOnce();
    co_await NextFrame();
  }
}

void Preview::CheckOnce() {
  lossyScale = root()->lossyScale();
  Transform* own = transform();
  Transform* holder = own->parent() ? own->parent() : own;
  Collider* mine = GetComponent<Collider>();
  std::vector<Collider*> found;
  if (auto* box = dynamic_cast<BoxCollider*>(mine)) {
    const bool fixed = !IsZero(colliderSize);
    // A dragged area can have negative scales, hence the absolute value: a box of size 1 scaled by
    // -3 is tested as 3 wide, 1.5 to each side of its centre.
    const Vector3 size = fixed ? colliderSize : Abs(Mul(box->size(), own->lossyScale()));
    found = Physics::OverlapBox(fixed ? holder->position() : own->position(), size * 0.5f, own->rotation(), layerMask);
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(mine)) {
    const bool fixed = !IsZero(colliderSize);
    const Vector3 half = fixed ? colliderSize : Abs(mesh->transform()->localScale()) * 0.5f;
    found = Physics::OverlapBox(fixed ? holder->position() : own->position(), half, mesh->transform()->rotation(),
                                layerMask);
  } else {
    found = Physics::OverlapSphere(own->position(), radius, layerMask);
  }
  int counted = 0;
  for (Collider* c : found) {
    // The ghost's own collider, the ground and the ignored layer don't count, so standing on
    // terrain is no collision.
    if (!c || c == mine || c->gameObject()->tag() == "Terrain" || c->gameObject()->layer() == kIgnoredLayer) continue;
    ++counted;
    if (debug) Debug::Log("[Preview]: overlaps " + c->gameObject()->name());
  }
  IsCollided = counted > 0 || blocked;
  // Comes after the assignment above, which would otherwise wipe its verdict; it can set
  // IsCollided but does not clear it.
  TestSupport();
  if (IsCollided) {
    if (!FirstRendererHas(CollidedColor)) Tint(CollidedColor);
  } else {
    Tint(DefaultColor);
  }
}

void Preview::TestSupport() {
  // The order matches axes below, and each flag permits a direction of support. One hit among the
  // permitted directions is enough, and the first in this order is stored in pillar. With no flag
  // set, no support is needed.
  const bool dirs[6] = {needDownPillar,     needUpPillar,    needForwardPillar,
                        needBackwardPillar, needRightPillar, needLeftPillar};
  bool any = false;
  for (bool d : dirs) any = any || d;
  if (!any) return;
  Transform* p = transform()->parent() ? transform()->parent() : transform();
  const Vector3 axes[6] = {-p->up(), p->up(), p->forward(), -p->forward(), p->right(), -p->right()};
  const int mask = LayerMask::GetMask({"Default", "Terrain"});
  for (int i = 0; i < 6; ++i) {
    if (!dirs[i]) continue;
    // The ray starts at the centre, so for a unit cell 0.7 reaches 0.2 past the face.
    if (Physics::Raycast(p->position(), axes[i], 0.7f, mask)) {
      pillar = axes[i];
      return;
    }
  }
  // Terrain underneath supports the ghost even if down is not among its directions; pillar then
  // keeps its earlier value.
  if (Physics::Raycast(p->position(), -p->up(), 0.7f, LayerMask::GetMask({"Terrain"}))) return;
  if (debug) Debug::Log("Pillar is not existed");
  IsCollided = true;
}

}  // namespace game
