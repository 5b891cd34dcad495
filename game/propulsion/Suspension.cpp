/*
 * Runs a spring leg built from two joints: joint ties the plate to the machine the leg belongs to,
 * and connectedJoint_, added to the plate's object, locks the plate to the body it carries.
 * CreateJoint() prepares the first; ConnectUpside finds a carried body by ray and
 * FindConnectedMultiblock by saved GUID, and both make the second through CreateJoint(body, part).
 * RPCs let other players' copies rebuild that connection. FixedUpdate turns height and switch into
 * the plate's anchor, and SetForce writes the drives of both joints. GUID searches requested
 * during a level load wait in a shared queue for JoinQueued.
 */
#include "game/propulsion/Suspension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/multiplayer/Sync.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveRecords.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/SuspensionSetupPopup.h"
#include "game/shell/GameManager.h"

namespace game {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RpcTarget;
using engine::Transform;
using engine::Vector3;

// Senders name these handlers by string, so the spelling must match on both sides,
// RPCDestoyConnectedJoint included. The parameter types listed here must also fit the arguments
// given to RPC.
const bool Suspension::rpcRegistered =
    engine::RemoteCalls::Register<Suspension, void(Quaternion)>("RPCCorrectSuspension",
                                                                &Suspension::RPCCorrectSuspension) &&
    engine::RemoteCalls::Register<Suspension, void(int, int)>("RPCCreateJoint", &Suspension::RPCCreateJoint) &&
    engine::RemoteCalls::Register<Suspension, void(Vector3, Vector3, Vector3)>("RPCConfigureConnection",
                                                                               &Suspension::RPCConfigureConnection) &&
    engine::RemoteCalls::Register<Suspension, void(int)>("RPCSetHeight", &Suspension::RPCSetHeight) &&
    engine::RemoteCalls::Register<Suspension, void(float)>("RPCSetForce", &Suspension::RPCSetForce) &&
    engine::RemoteCalls::Register<Suspension, void()>("RPCDestoyConnectedJoint",
                                                      &Suspension::RPCDestoyConnectedJoint) &&
    engine::RemoteCalls::Register<Suspension, void(int)>("RPCSetHelper", &Suspension::RPCSetHelper);

namespace {
constexpr float kWake = 0.01f;
constexpr float kRotationSpring = 500000.f;
constexpr float kRotationDamper = 5000.f;

bool InRoom(engine::NetworkView* view) { return view && view->client() && view->client()->InRoom(); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void SetActive(Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

// Returns null when there is no local player or no build controller; FindConnectedMultiblock then
// searches the scene instead.
std::vector<engine::Ref<MultiBlock>>* AllParts() {
  PlayerController* p = PlayerController::Instance.get();
  BuildController* b = p ? p->buildController.get() : nullptr;
  return b ? &b->multiBlocks : nullptr;
}
}  // namespace

std::vector<engine::Ref<Suspension>>& Suspension::updateJointOrder() {
  static std::vector<engine::Ref<Suspension>> queue;
  return queue;
}

bool Suspension::Loading() { return LevelSaveService::Instance().isLoading; }

void Suspension::JoinQueued() {
  // Every queued suspension is joined: a loaded machine must match the saved one.
  auto& queue = updateJointOrder();
  // Call this only once Loading() is false: during a load FindConnectedMultiblock puts the
  // suspension straight back into the queue and the loop would not end. Each entry is removed
  // before its call, and references to destroyed suspensions are dropped.
  while (!queue.empty()) {
    engine::Ref<Suspension> s = queue.front();
    queue.erase(queue.begin());
    if (s) s->FindConnectedMultiblock(nullptr);
  }
}

Transform* Suspension::head() { return transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr; }

Rigidbody* Suspension::plateBody() { return joint ? joint->GetComponent<Rigidbody>() : nullptr; }

Root* Suspension::ownRoot() {
  MultiBlock* part = multiblock();
  return part ? part->Root() : nullptr;
}

// A sleeping body is not simulated, so the plate is nudged and woken whenever its anchor is about
// to move; otherwise it could stay at its old height. The force is tiny because it only has to
// wake the body.
void Suspension::Push() {
  if (Rigidbody* body = plateBody()) {
    body->AddForce(Vector3::up * kWake);
    body->WakeUp();
  }
}

bool Suspension::connected() const { return static_cast<bool>(connectedJoint_); }

ConfigurableJoint* Suspension::connectedJoint() const { return connectedJoint_.get(); }

void Suspension::SetConnectedJoint(ConfigurableJoint* j) {
  connectedJoint_ = j;
  UpdateConnectedUp();
}

Block* Suspension::connectedBlock() {
  if (connectedBlock_) return connectedBlock_.get();
  MultiBlock* part = connectedMultiblock.get();
  if (!part) return nullptr;
  connectedBlock_ = part->GetNearestBlock(transform()->position());
  return connectedBlock_.get();
}

// This getter can rename the object. The first call on a fresh clone replaces the default name
// with one carrying the number of suspensions found at that moment, so the third one may become
// suspension_3; later calls return that name unchanged.
const std::string& Suspension::name() {
  if (gameObject()->name() == "suspension(Clone)")
    gameObject()->SetName("suspension_" + std::to_string(engine::FindObjectsOfType<Suspension>(true).size()));
  return gameObject()->name();
}

void Suspension::Awake() {
  if (spring && !springHelper) {
    engine::GameObject* helper = engine::GameObject::Create("spring_helper");
    helper->transform()->SetParent(spring.get(), false);
    helper->transform()->SetLocalPosition(Vector3::zero);
    springHelper = helper->transform();
  }
}

void Suspension::Start() { StartRoutine(SetUpRoutine()); }

// The queue is shared by all suspensions, so this one takes itself out, along with entries whose
// object is already gone.
void Suspension::OnDestroy() {
  auto& queue = updateJointOrder();
  std::erase_if(queue, [this](const engine::Ref<Suspension>& s) { return !s || s.get() == this; });
}

engine::Routine Suspension::SetUpRoutine() {
  if (spring && !springSync) springSync = spring->GetComponent<game::Sync>();
  if (joint && !jointRoot) jointRoot = joint->GetComponent<Root>();
  if (jointRoot) jointRoot->multiBlockConnectedTo = multiblock();
  // In a room, a sync that has not had its first take gets one frame before ownership is claimed
  // and the joint is set up. It is a single wait, not a loop, so setup goes on after that frame in
  // either case.
  if (InRoom(networkView()) && springSync && springSync->firstTake) co_await engine::NextFrame();
  if (engine::NetworkView* view = networkView(); view && view->IsMine() && springSync) springSync->SetMaster();
  CreateJoint();
}

engine::Routine Suspension::LoadingWait() {
  while (Loading()) co_await engine::NextFrame();
  // Once loading is over, only the master simulates the plate; on the other copies it is
  // kinematic. This also releases a plate that FindConnectedMultiblock froze during the load.
  if (Rigidbody* body = plateBody()) body->SetIsKinematic(!isMaster());
}

void Suspension::CreateJoint() {
  if (!joint) return;
  // The plate leaves the leg's hierarchy but keeps its world position, because it has to move as a
  // body of its own. DestroyJoint puts it back under the leg.
  if (jointTransform) jointTransform->SetParent(nullptr, true);
  jointRoot = joint->GetComponent<Root>();
  if (jointRoot && !jointRootGUID.IsEmpty()) jointRoot->GUID = jointRootGUID;
  jointTransform = joint->transform();
  Root* own = ownRoot();
  MultiBlock* part = multiblock();
  if (part && !part->Blocks().empty() && part->Blocks()[0]) part->Blocks()[0]->AddJoint(joint.get());
  if (own) own->AddRigidbody(plateBody());
  if (jointRoot) jointRoot->SetConnectedToRoot(own);
  // A joint that already has a body keeps its anchor, so a repeated call does not shift the plate.
  if (!joint->connectedBody()) {
    // The leg stands on the machine it belongs to; the plate starts on top of the base, where the
    // placement tool puts it. The ride height works through the plate's own anchor alone: counted
    // here as well, a leg whose height is set before its first frame (a loaded or copied one, a
    // late joiner's) would stand its plate higher by the same amount again.
    const Vector3 point = transform()->position() + transform()->up() / 2.f;
    Rigidbody* base = own ? own->rigidbody() : nullptr;
    if (base) joint->SetConnectedBody(base);
    // The anchor is given in the base's local frame. Without a base the joint is tied to the
    // world, so the world point is used as it is.
    joint->SetConnectedAnchor(base ? base->transform()->InverseTransformPoint(point) : point);
  }
  SetTriggerIfOnBearing();
  // Any earlier wait is stopped first, so two routines never compete over the plate's kinematic
  // state.
  StopRoutine(loadingWait_);
  loadingWait_ = StartRoutine(LoadingWait());
  SetForce();
}

void Suspension::SetForce() {
  if (!collider) return;
  collider->SetIsTrigger(suspension && connected());
  if (ConfigurableJoint* cj = connectedJoint_.get()) {
    MultiBlock* top = connectedMultiblock.get();
    Rigidbody* topBody = top && top->Root() ? top->Root()->rigidbody() : nullptr;
    // The carried part may have moved to another Root since the joint was made, for example when
    // machines are joined or split. The joint then follows the part to its present body, and the
    // anchors below are updated to match.
    if (topBody && cj->connectedBody() != topBody) {
      cj->SetConnectedBody(topBody);
      if (Root* own = ownRoot()) own->UpdateAnchorWithChilds(true);
    }
  }
  const engine::JointDrive rotation{kRotationSpring, kRotationDamper, engine::Mathf::Infinity};
  // A damper of 0 leaves an undamped spring; no division by it.
  const float damping = damper > 0.f ? force / damper : 0.f;
  // Damping is force divided by damper, so a larger damper damps less: force 1000 with damper 10
  // gives 100. The finite check catches a quotient that overflows because damper is very small.
  const engine::JointDrive linear{force, std::isfinite(damping) ? damping : 0.f, engine::Mathf::Infinity};
  for (ConfigurableJoint* j : {joint.get(), connectedJoint_.get()}) {
    if (!j) continue;
    j->SetRotationDriveMode(engine::RotationDriveMode::Slerp);
    j->SetSlerpDrive(rotation);
    j->SetXDrive(linear);
    j->SetYDrive(linear);
    j->SetZDrive(linear);
  }
}

// Stores, applies and sends the force. The value has to lie between 0 and kMaxForce, since
// RPCSetForce drops anything else on the receiving side.
void Suspension::SetForce(float value) {
  if (!std::isfinite(value)) return;
  force = value;
  SetForce();
  engine::NetworkView* view = networkView();
  if (InRoom(view)) {
    Log("[RPC]: Send SetForce");
    view->RPC("RPCSetForce", RpcTarget::OthersBufferedState, force);
  }
}

void Suspension::SetHeight(int value) {
  // Only the number changes here. The plate moves when FixedUpdate finds that the joint's anchor
  // no longer matches the height.
  height = std::clamp(value, kMinHeight, kMaxHeight);
  engine::NetworkView* view = networkView();
  if (InRoom(view)) {
    Log("[RPC]: Send SetHeight");
    view->RPC("RPCSetHeight", RpcTarget::OthersBufferedState, height);
  }
}

void Suspension::FixedUpdate() {
  // Where a springSync exists, only its master moves the anchor and stretches the spring.
  if (springSync && !springSync->isMaster()) return;
  if (Loading()) return;
  // A player joining a room waits for the master's machines before its legs push anything.
  if (MultiplayerGameManager* game = MultiplayerGameManager::Instance.get(); game && game->waiting) return;
  if (!joint) {
    if (!jointMissingLogged) {
      jointMissingLogged = true;
      engine::Debug::Log(name() + " joint is missing");
    }
    return;
  }
  Transform* plate = joint->transform();
  if (spring) {
    // The collider scale stays between 0.3 and 1 however far the plate is: a distance of 2.5
    // counts as 1, a distance of 0.1 as 0.3. The visible spring further down uses the unclamped
    // distance.
    const float e = std::clamp(Vector3::Distance(spring->position(), plate->position()), 0.3f, 1.f);
    if (colliderTransform) {
      colliderTransform->SetLocalScale({1.f, e, 1.f});
      colliderTransform->SetRotation(spring->rotation());
    }
    if (collider) collider->transform()->SetLocalScale({1.f, e * 0.5f, 1.f});
  }
  // The anchor is a point in the plate's frame, so a lower anchor means a higher plate. Height 3
  // gives y = -2, which aims the plate 2 above the base's connection point; the retracted y = 1
  // aims it 1 below.
  const Vector3 working(0.f, 1.f - static_cast<float>(height), 0.f);
  const Vector3 retracted(0.f, 1.f, 0.f);
  if (!isInputConnected()) {
    // Comparing with the joint's present anchor makes this work run once per change instead of on
    // each step. With no input connected the leg stands at its working height whatever the switch
    // says.
    if (joint->anchor() != working) {
      Push();
      joint->SetAnchor(working);
      SetActive(colliderTransform.get(), true);
      SetActive(springCollider.get(), true);
    }
  } else if (isOn()) {
    if (joint->anchor() != working) {
      Push();
      joint->SetAnchor(working);
      if (collider) collider->SetIsTrigger(suspension);
      SetActive(springCollider.get(), true);
    }
  } else if (joint->anchor() != retracted) {
    // Wired but switched off: the leg retracts. The collider becomes a trigger and the spring
    // collider is disabled, so neither blocks the plate on its way down.
    Push();
    joint->SetAnchor(retracted);
    if (collider) collider->SetIsTrigger(true);
    SetActive(springCollider.get(), false);
  }
  if (!spring) return;
  const float d = Vector3::Distance(spring->position(), plate->position());
  if (springCollider) springCollider->SetLocalScale({1.f, d, 1.f});
  spring->SetLocalScale({1.f, d, 1.f});
  if (springHelper) {
    springHelper->LookAt(plate->position() + Vector3(0.01f, 0.01f, 0.01f));
    // LookAt aims the helper's z axis while the spring stretches along y, hence the 90 degrees
    // about x. The small offset above keeps the look direction from being zero when both positions
    // coincide.
    const Vector3 aim = springHelper->eulerAngles() + Vector3(90.f, 0.f, 0.f);
    spring->SetRotation(Quaternion::RotateTowards(spring->rotation(), Quaternion::Euler(aim), 90.f));
  }
}

Vector3 Suspension::Round(const Vector3& v) {
  auto r = [](float x) { return engine::Mathf::Round(x * 2.f) / 2.f; };
  return {r(v.x), r(v.y), r(v.z)};
}

// Snaps a hit to the middle of a block face, in the part's local frame. The first axis in x, y, z
// order that reaches 0.244 wins and the others become 0: (0.1, 0.25, -0.2) gives (0, 0.25, 0),
// doubled to (0, 0.5, 0) on a part that is a suspension. A point with no such axis is logged and
// not snapped, and a null part returns the world point unchanged.
Vector3 Suspension::CorrectHitPosition(const Vector3& worldPoint, MultiBlock* part) {
  if (!part) return worldPoint;
  Vector3 local = part->transform()->InverseTransformPoint(worldPoint);
  const float axes[3] = {local.x, local.y, local.z};
  int chosen = -1;
  for (int i = 0; i < 3 && chosen < 0; ++i)
    if (std::fabs(axes[i]) >= 0.244f) chosen = i;
  if (chosen < 0) {
    char text[96];
    std::snprintf(text, sizeof text, "Error: (%.4f, %.4f, %.4f)", local.x, local.y, local.z);
    engine::Debug::Log(text);
  } else {
    Vector3 snapped;
    const float v = axes[chosen] < 0.f ? -0.25f : 0.25f;
    (chosen == 0 ? snapped.x : chosen == 1 ? snapped.y : snapped.z) = v;
    local = snapped;
  }
  if (part->GetComponent<Suspension>()) local = local * 2.f;
  return local;
}

void Suspension::ConnectUpside() {
  Log("ConnectUpside");
  if (!spring) return;
  const Vector3 from = spring->position();
  const Vector3 up = spring->up();
  // The ray grows with the stretched spring: a y scale of 2 gives a length of 3.3, well past the
  // plate.
  const float length = 1.1f * 1.5f * spring->localScale().y;
  std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(from, up, length, engine::LayerMask::GetMask({"Default"}));
  // Nearest first: the cast's own order can join a far body over a near one.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  Rigidbody* plate = plateBody();
  Rigidbody* base = ownRoot() ? ownRoot()->rigidbody() : nullptr;
  for (const engine::RaycastHit& hit : hits) {
    engine::Collider* c = hit.collider.get();
    if (!c) continue;
    Transform* t = c->transform();
    // The ray starts inside the leg, so its own colliders are passed over before a hit is
    // considered.
    if (t == colliderTransform.get() || t == transform() || t == springCollider.get() || c == collider.get()) continue;
    if (c->gameObject()->name() == "collider (1)") continue;
    auto* proxy = c->GetComponent<MultiBlockProxy>();
    if (proxy && proxy->MultiBlock.get() == multiblock()) continue;
    MultiBlock* part = proxy ? proxy->MultiBlock.get() : c->GetComponentInParent<MultiBlock>(true);
    if (part == multiblock()) continue;
    // A proxy stands for a part elsewhere, so the body comes from that part's Root rather than
    // from the collider that was hit.
    Rigidbody* body = proxy ? (part && part->Root() ? part->Root()->rigidbody() : nullptr) : hit.rigidbody.get();
    // The leg's own bodies are never what it carries.
    if (!body || body == plate || body == base) continue;
    // The nearest foreign body decides. If it belongs to no part, nothing is joined and farther
    // hits are not tried.
    if (!part) return;
    ConfigurableJoint* made = CreateJoint(body, part);
    if (!made) return;
    // The carried body's axes are stored relative to the plate, so they stay valid however the
    // whole machine is turned in the world.
    const Quaternion plateInverse = Quaternion::Inverse(jointTransform->rotation());
    connectedRootBaseUp = Round(plateInverse * body->transform()->up());
    connectedRootBaseRight = Round(plateInverse * body->transform()->right());
    // Held where it stands: the plate's origin as seen from the carried body.
    made->SetConnectedAnchor(body->transform()->InverseTransformPoint(jointTransform->position()));
    if (engine::NetworkView* view = networkView())
      view->RPC("RPCConfigureConnection", RpcTarget::OthersBufferedState, connectedRootBaseUp, connectedRootBaseRight,
                made->connectedAnchor());
    Root* own = ownRoot();
    if (own && own->gameObject()->tag() != "Terrain") own->SetMaster();
    if (part->Root()) part->Root()->RecalculateMass();
    if (own) own->RecalculateMass();
    SetForce();
    return;
  }
}

// Makes the upper joint without sending anything, so both the local path and JoiningRoutine can
// use it. The caller must have checked that body, part and jointTransform are not null and that no
// upper joint exists yet.
void Suspension::Connect(Rigidbody* body, MultiBlock* part) {
  // A part found again after a load is set back onto the plate as it was saved.
  if (jointRoot) {
    jointRoot->SetBaseConnectedRotation(this);
    jointRoot->SetBaseConnectedPosition(this);
  }
  auto* j = jointTransform->gameObject()->AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 6; ++i) j->SetMotion(i, ConfigurableJointMotion::Locked);
  j->SetConnectedBody(body);
  // Automatic anchors are turned off so that the anchor set later by ConnectUpside or
  // RPCConfigureConnection is not recalculated.
  j->SetAutoConfigureConnectedAnchor(false);
  if (Root* top = part->Root()) {
    top->SetConnectedToRoot(jointRoot.get());
    if (jointRoot) jointRoot->AddRigidbody(top->rigidbody());
  }
  SetConnectedJoint(j);
  connectedMultiblock = part;
  connectedBlock_ = part->GetNearestBlock(transform()->position());
  // When the carried part is itself a suspension, its spring colliders become triggers so that
  // they do not push against this leg.
  if (auto* below = part->GetComponent<Suspension>()) below->SetTrigger(true);
}

ConfigurableJoint* Suspension::CreateJoint(Rigidbody* body, MultiBlock* part) {
  if (connectedJoint_) {
    engine::Debug::Log("Already Connected");
    return nullptr;
  }
  if (!body || !part || !jointTransform) return nullptr;
  Connect(body, part);
  if (engine::NetworkView* view = networkView()) {
    engine::NetworkView* rootView = body->GetComponent<engine::NetworkView>();
    engine::NetworkView* partView = part->GetComponent<engine::NetworkView>();
    // Other players look up both objects by view id, so nothing is sent unless both have a view.
    // The local joint stays either way.
    if (rootView && partView)
      view->RPC("RPCCreateJoint", RpcTarget::OthersBuffered, rootView->viewID(), partView->viewID());
  }
  return connectedJoint_.get();
}

void Suspension::RecalculateConnectedAnchor(bool keepRotation) {
  if (joint && jointRoot) jointRoot->RecalculateConnectedAnchor(keepRotation);
}

// Sends nothing, because RPCDestoyConnectedJoint runs it as well; DestroyMultiBlock sends the
// message itself.
void Suspension::UnjoinLocally() {
  if (ConfigurableJoint* cj = connectedJoint_.get()) engine::Object::Destroy(cj);
  connectedJoint_.Reset();
  if (colliderTransform && collider) collider->SetIsTrigger(false);
}

void Suspension::DestroyJoint() {
  Root* own = ownRoot();
  if (ConfigurableJoint* cj = connectedJoint_.get()) {
    if (Rigidbody* top = cj->connectedBody()) {
      if (jointRoot) jointRoot->RemoveRigidbody(top);
      if (GameManager* gm = GameManager::Instance.get())
        gm->DestroyComponent(cj);
      else
        engine::Object::Destroy(cj);
      // The body that was carried may be asleep; without the nudge it could hang in the air after
      // its joint is gone.
      top->AddForce(Vector3::up * kWake);
      top->WakeUp();
    }
  }
  if (joint && own) own->RemoveRigidbody(plateBody());
  if (jointRoot) {
    if (MultiBlock* part = multiblock()) jointRoot->Delete(part);
    jointRoot->SetParent(transform());
  }
}

void Suspension::DestroyMultiBlock(MultiBlock* part) {
  // Losing the carried part only undoes the upper joint. Any other part, null included, goes on to
  // tie the plate to the base again.
  if (part && part == connectedMultiblock.get()) {
    UnjoinLocally();
    if (engine::NetworkView* view = networkView()) view->RPC("RPCDestoyConnectedJoint", RpcTarget::OthersBuffered);
    return;
  }
  const Quaternion rotation = transform()->rotation();
  // The leg is turned to identity only while the lower joint is reconnected. Its real rotation is
  // put back right after, so no early return may be added in between.
  transform()->SetRotation(Quaternion::identity);
  Root* own = ownRoot();
  if (joint && own && own->rigidbody()) {
    joint->SetConnectedBody(own->rigidbody());
    joint->SetConnectedAnchor({0.f, static_cast<float>(height) - 0.5f, 0.f});
  }
  transform()->SetRotation(rotation);
  if (own) own->SetMaster();
  SetTrigger(false);
}

void Suspension::SetTrigger(bool on) {
  if (!springCollider) return;
  for (engine::Collider* c : springCollider->gameObject()->GetComponents<engine::Collider>()) c->SetIsTrigger(on);
}

void Suspension::SetTriggerIfOnBearing() {
  Root* own = ownRoot();
  if (own && own->MultiblockAttachedToBearing) SetTrigger(true);
}

void Suspension::UpdateConnectedUp() {
  SuspensionSetupPopup* popup = suspensionSetupPopup.get();
  if (popup && popup->spring.get() == this) popup->UpdateButtonUp();
}

void Suspension::FindConnectedMultiblock(const std::vector<MultiBlock*>* parts) {
  // A load or a copy can ask for the connection before Start has set up the plate, so the lower
  // joint is made here if it is still missing.
  if (!jointRoot) CreateJoint();
  Rigidbody* plate = plateBody();
  const bool wasKinematic = plate && plate->isKinematic();
  // The plate is frozen so that physics cannot move it while the anchors are worked out. During a
  // load it stays frozen when this returns, and LoadingWait settles the final state.
  if (plate) plate->SetIsKinematic(true);
  if (Loading()) {
    auto& queue = updateJointOrder();
    // A suspension that is already waiting is not queued a second time.
    if (std::none_of(queue.begin(), queue.end(), [this](const auto& s) { return s.get() == this; }))
      queue.emplace_back(this);
    return;
  }
  Root* own = ownRoot();
  if (joint && own && own->rigidbody()) joint->SetConnectedBody(own->rigidbody());
  if (!connectedMultiblockGUID.IsEmpty()) {
    MultiBlock* found = nullptr;
    // A given list limits the search to those parts; without one, the build controller's parts are
    // searched.
    if (parts) {
      for (MultiBlock* m : *parts)
        if (m && m->GUID == connectedMultiblockGUID) {
          found = m;
          break;
        }
    } else if (auto* all = AllParts()) {
      for (auto& m : *all)
        if (m && m->GUID == connectedMultiblockGUID) {
          found = m.get();
          break;
        }
    } else {
      // No build controller (a scene without a local player): every part of the scene.
      for (MultiBlock* m : engine::FindObjectsOfType<MultiBlock>())
        if (m->GUID == connectedMultiblockGUID) {
          found = m;
          break;
        }
    }
    // A match without a Root or a body is treated like no match, as there is nothing to tie the
    // joint to.
    if (found && found->Root() && found->Root()->rigidbody()) {
      connectedMultiblock = found;
      connectedBlock_ = found->GetNearestBlock(transform()->position());
      if (auto* below = found->GetComponent<Suspension>()) below->SetTrigger(true);
      CreateJoint(found->Root()->rigidbody(), found);
    }
  }
  // The GUID is cleared whether or not a part was found, so one saved connection is searched for
  // only once after loading.
  connectedMultiblockGUID = engine::Guid::Empty();
  if (jointRoot) jointRoot->RecalculateConnectedAnchor(true);
  if (plate) plate->SetIsKinematic(wasKinematic);
  SetTriggerIfOnBearing();
  StopRoutine(loadingWait_);
  loadingWait_ = StartRoutine(LoadingWait());
  SetForce();
}

void Suspension::SetupFromSave(const MultiblockSave& save) {
  if (!save.suspension) return;
  const SuspensionSave& s = *save.suspension;
  // Saved numbers are clamped instead of refused, so a height above kMaxHeight loads as
  // kMaxHeight. No joint is made here: the GUIDs are only stored for CreateJoint and
  // FindConnectedMultiblock.
  force = std::clamp(static_cast<float>(s.force), 0.f, kMaxForce);
  height = std::clamp(s.height, kMinHeight, kMaxHeight);
  if (Finite(s.connectedRootBaseUp)) connectedRootBaseUp = s.connectedRootBaseUp;
  if (Finite(s.connectedRootBaseRight)) connectedRootBaseRight = s.connectedRootBaseRight;
  engine::Guid guid;
  // A GUID that is absent or cannot be parsed becomes empty, which FindConnectedMultiblock reads
  // as no connection to restore.
  connectedMultiblockGUID =
      s.connectedMultiblockGUID && engine::Guid::TryParse(*s.connectedMultiblockGUID, guid) ? guid : engine::Guid();
  jointRootGUID = s.jointRootGUID && engine::Guid::TryParse(*s.jointRootGUID, guid) ? guid : engine::Guid();
  if (Finite(s.eulerAngles)) eulerAngles = s.eulerAngles;
  if (Transform* h = head()) {
    h->SetLocalRotation(Quaternion::Euler(eulerAngles));
    if (engine::NetworkView* view = networkView())
      view->RPC("RPCCorrectSuspension", RpcTarget::OthersBufferedState, h->localRotation());
  }
  Sync();
}

void Suspension::Sync() {
  engine::NetworkView* view = networkView();
  if (!view) return;
  // Without an upper joint a zero anchor is sent. Receivers ignore anchors no longer than 0.1, so
  // it cannot overwrite a real one.
  const Vector3 anchor = connectedJoint_ ? connectedJoint_->connectedAnchor() : Vector3::zero;
  view->RPC("RPCConfigureConnection", RpcTarget::OthersBufferedState, connectedRootBaseUp, connectedRootBaseRight,
            anchor);
  SetForce(force);
  Mechanism::Sync();
}

void Suspension::RPCCorrectSuspension(Quaternion localRotation) {
  if (!std::isfinite(localRotation.x) || !std::isfinite(localRotation.y) || !std::isfinite(localRotation.z) ||
      !std::isfinite(localRotation.w))
    return void(engine::Debug::Log("[Suspension]: dropped a head rotation that is not a number"));
  Transform* h = head();
  if (!h) return;
  // Normalized because a rotation must be a unit quaternion. The Euler angles are then read back
  // from the head so that the field matches what it shows.
  h->SetLocalRotation(localRotation.normalized());
  eulerAngles = h->localEulerAngles();
}

void Suspension::RPCCreateJoint(int rootView, int partView) {
  if (connectedJoint_) return void(engine::Debug::Log("Already Connected"));
  // A newer request replaces one that is still waiting for its objects.
  StopRoutine(joining_);
  joining_ = StartRoutine(JoiningRoutine(rootView, partView));
}

engine::NetworkView* Suspension::FindView(int viewId) {
  // The view of this copy's own room client: every player's copy resolves ids in its own room.
  engine::NetworkView* own = networkView();
  if (own && own->client()) return own->client()->FindView(viewId);
  return engine::NetworkView::Find(viewId);
}

// The message can arrive before the objects it names exist here, so each id is looked up again
// every frame until it resolves.
engine::Routine Suspension::JoiningRoutine(int rootView, int partView) {
  Root* root = nullptr;
  for (;;) {
    engine::NetworkView* v = FindView(rootView);
    root = v ? v->GetComponent<Root>() : nullptr;
    if (root) break;
    co_await engine::NextFrame();
  }
  MultiBlock* part = nullptr;
  for (;;) {
    engine::NetworkView* v = FindView(partView);
    part = v ? v->GetComponent<MultiBlock>() : nullptr;
    if (part) break;
    co_await engine::NextFrame();
  }
  // Frames may have passed since the request, so the conditions for Connect are checked after the
  // wait rather than before it.
  if (connectedJoint_ || !jointTransform || !root->rigidbody()) co_return;
  Connect(root->rigidbody(), part);
  SetForce();
}

void Suspension::RPCConfigureConnection(Vector3 up, Vector3 right, Vector3 anchor) {
  if (!Finite(up) || !Finite(right) || !Finite(anchor))
    return void(engine::Debug::Log("[Suspension]: dropped a connection that is not a number"));
  // The directions are kept even when no upper joint exists yet; the anchor is applied only to a
  // joint that is already there.
  connectedRootBaseUp = up;
  connectedRootBaseRight = right;
  if (connectedJoint_ && anchor.magnitude() > 0.1f) connectedJoint_->SetConnectedAnchor(anchor);
}

void Suspension::RPCSetHeight(int value) {
  if (value < kMinHeight || value > kMaxHeight)
    return void(engine::Debug::Log("[Suspension]: dropped a height out of range"));
  height = value;
}

void Suspension::RPCSetForce(float value) {
  Log("[RPC]: Get Force");
  if (!std::isfinite(value) || value < 0.f || value > kMaxForce)
    return void(engine::Debug::Log("[Suspension]: dropped a force out of range"));
  force = value;
  // The overload without an argument only applies the force. The one that takes a value would send
  // it out again.
  SetForce();
}

void Suspension::RPCDestoyConnectedJoint() { UnjoinLocally(); }

void Suspension::RPCSetHelper(int viewId) {
  Log("[RPC]: Get SetHelper");
  if (engine::NetworkView* v = FindView(viewId)) springHelper = v->transform();
}

}  // namespace game
