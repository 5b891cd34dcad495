/*
 * Hangs one Root on a part of another through a configurable joint and keeps that joint alike on
 * every player's machine. The local methods change the joint, the links and the block's joint
 * slots first or around the send, then pass the change on by view id when the Root's view is in a
 * room; the RPC handlers apply it on the receiving side through local helpers, so that nothing is
 * sent back. The anchor work runs through RecalculateConnectedAnchor, which lines the Root up with
 * the part it hangs on, measures the connected anchor in that pose and, for a suspension, re-seats
 * what the leg carries. SyncJoint sends the joint's settings as they stand, so it belongs after
 * the calls that set body, direction and anchor.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Block.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/multiplayer/Sync.h"
#include "game/propulsion/Suspension.h"

namespace game {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::Rigidbody;
using engine::RpcTarget;
using engine::Vector3;

namespace {
constexpr const char* kLog = "[Root]: ";
// Anchors and limits from a peer stay within a machine's reach.
constexpr float kMaxReach = 1e4f;
// Upper bound for the springs, dampers and linear limit that RPCSyncJoint accepts.
constexpr float kMaxDrive = 1e9f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Compares squared lengths, bounds included: (6000, 8000, 0) is exactly 10000 long and passes,
// (6000, 8001, 0) does not.
bool InReach(const Vector3& v) { return Finite(v) && v.sqrMagnitude() <= kMaxReach * kMaxReach; }
// NaN, infinity and negative values fail; zero passes, so a joint without a spring or damper can
// be sent.
bool DriveValue(float f) { return std::isfinite(f) && f >= 0.f && f <= kMaxDrive; }

// The names are the wire format and must match StringToMotion. A value that is neither Locked nor
// Free travels as "Limited", which is also what StringToMotion falls back to.
const char* MotionName(ConfigurableJointMotion m) {
  switch (m) {
    case ConfigurableJointMotion::Locked:
      return "Locked";
    case ConfigurableJointMotion::Free:
      return "Free";
    default:
      return "Limited";
  }
}

// Index of the angular motion a face turns about: Up/Bottom about y, Left/Right about x, Back/Forward about z.
int AngularMotionOf(Side side) {
  // The numbers are SetMotion indices: 0 to 2 are the linear x, y, z and 3 to 5 the angular x, y,
  // z, the same order as the array in RPCSyncJoint. Side::None gives -1, which callers must test
  // before using it as an index.
  switch (side) {
    case Side::Up:
    case Side::Bottom:
      return 4;
    case Side::Left:
    case Side::Right:
      return 3;
    case Side::Back:
    case Side::Forward:
      return 5;
    default:
      return -1;
  }
}

// A block travels as its part's view id.
int32_t BlockViewId(const Block* block) {
  // -1 stands for no block, or for a block that belongs to no part.
  return block && block->MultiBlock ? ConstructionNet::ViewId(block->MultiBlock->gameObject()) : -1;
}

// The receiving half of BlockViewId: since only the part's id travels, a part with several blocks
// comes back as the first one found, not necessarily the block the sender meant.
Block* FirstBlockOf(engine::NetworkView* view) {
  return view ? view->gameObject()->GetComponentInChildren<Block>(true) : nullptr;
}
}  // namespace

// Each name must equal the string given to view->RPC, and each signature the argument types sent,
// which is why the senders cast to int32_t and std::string. The && chain stops at the first
// registration that returns false and hands that result back.
bool Root::RegisterJointCalls() {
  using engine::RemoteCalls;
  using S = const std::string&;
  // The wire name RPCAddRigidbody is bound to the handler that takes a list of two ids, not to the
  // member of the same name that takes a single id.
  return RemoteCalls::Register<Root, void(const std::vector<int32_t>&)>("RPCAddRigidbody", &Root::RPCAddRigidbodies) &&
         RemoteCalls::Register<Root, void(int)>("RPCConfigurableJointSetConnectedBody",
                                                &Root::RPCConfigurableJointSetConnectedBody) &&
         RemoteCalls::Register<Root, void(int)>("RPCSetMultiBlockConnectedTo", &Root::RPCSetMultiBlockConnectedTo) &&
         RemoteCalls::Register<Root, void(int)>("RPCSetMultiblockAttachedToBearing",
                                                &Root::RPCSetMultiblockAttachedToBearing) &&
         RemoteCalls::Register<Root, void(S)>("RPCSetConnectionSide", &Root::RPCSetConnectionSide) &&
         RemoteCalls::Register<Root, void(S, int, int)>("RPCSetConfigurableJointDirection",
                                                        &Root::RPCSetConfigurableJointDirection) &&
         RemoteCalls::Register<Root, void(int, S, int)>("RPCSetJointSide", &Root::RPCSetJointSide) &&
         RemoteCalls::Register<Root, void(int, int)>("RPCAddJoint", &Root::RPCAddJoint) &&
         RemoteCalls::Register<Root, void(int)>("RPCDeleteJoint", &Root::RPCDeleteJoint) &&
         RemoteCalls::Register<Root, void(const std::vector<int32_t>&)>("RPCSetBodyIfJointNotNull",
                                                                        &Root::RPCSetBodyIfJointNotNull) &&
         RemoteCalls::Register<Root, void(Vector3, S, S, S, S, S, S, float, bool, Vector3, int, S, float, float, float,
                                          float, float)>("RPCSyncJoint", &Root::RPCSyncJoint) &&
         RemoteCalls::Register<Root, void(int, int)>("RPCSetParent", &Root::RPCSetParent);
}

Root* Root::CreateHanging(const std::string& path, const Vector3& position, const engine::Quaternion& rotation,
                          engine::NetworkClient* client) {
  // Leaving `client` out does not mean offline: the current client is used, and the local branch
  // is taken when there is none or it is in no room.
  if (!client) client = engine::Network::Current();
  Root* root = nullptr;
  if (client && client->InRoom()) {
    engine::GameObject* object = client->Instantiate(path, position, rotation);
    root = object ? object->GetComponent<Root>() : nullptr;
    // Null comes back when the template could not be made or has no Root on it, so callers in a
    // room must check the result.
    if (!root) return nullptr;
    if (Sync* s = root->sync()) s->SetMaster();
    // Named after its template ("objectjoint_", "objecthover_", ...): the world save finds every
    // body by the "object" its name starts with.
    const std::string kind = path.substr(path.find_last_of('/') + 1);
    // For a path "a/objectjoint", nickname "Ann" and view 12 the name is "objectjoint_Ann_12". A
    // path without a slash is used whole, because npos + 1 wraps round to 0.
    root->SetName(engine::Str(kind, "_", client->NickName(), "_", root->networkView()->viewID()));
  } else {
    // Counted before the new Root exists: with three Roots found, the new object is "object3".
    const size_t count = engine::FindObjectsOfType<Root>(true).size();
    engine::GameObject* object = engine::GameObject::Create(engine::Str("object", count));
    object->transform()->SetPositionAndRotation(position, rotation);
    // Body and joint go on before the Root, so both are already there when the Root component is
    // added.
    object->AddComponent<Rigidbody>();
    auto* joint = object->AddComponent<ConfigurableJoint>();
    joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    root = object->AddComponent<Root>();
  }
  if (Rigidbody* body = root->rigidbody()) {
    body->SetDrag(0.1f);
    body->SetAngularDrag(1.f);
  }
  // With the automatic anchor off, the connected anchor is this code's to set, and
  // ConfigurableJointSetConnectedBody takes its branch that computes one.
  if (ConfigurableJoint* joint = root->configurableJoint()) joint->SetAutoConfigureConnectedAnchor(false);
  return root;
}

// Looked up afresh on each call, so the result should not be kept across DeleteJointLocal.
// Skipping a dying joint also lets RPCSyncJoint add a new one in the same frame in which the old
// one was deleted.
ConfigurableJoint* Root::configurableJoint() {
  // A joint destroyed this frame is still attached until the frame ends; it no longer counts.
  for (ConfigurableJoint* j : gameObject()->GetComponents<ConfigurableJoint>())
    if (!j->IsPendingDestroy()) return j;
  return nullptr;
}

// World-space step from the part to this Root's origin, along the face named by connectionSide. Up
// and None both use the part's own up, and without a part the world's up is returned. The length
// matters to CalculateConnectedAnchor: 1 for an ordinary part, 0.5 for a suspension.
Vector3 Root::connectedUp() {
  MultiBlock* m = multiBlockConnectedTo.get();
  if (!m) return Vector3::up;
  const engine::Transform* t = m->transform();
  Vector3 up;
  switch (connectionSide) {
    case Side::Bottom:
      up = -t->up();
      break;
    case Side::Left:
      up = -t->right();
      break;
    case Side::Right:
      up = t->right();
      break;
    case Side::Back:
      up = -t->forward();
      break;
    case Side::Forward:
      up = t->forward();
      break;
    default:
      up = t->up();
      break;
  }
  if (m->ItemType == ItemKind::suspension) up = up / 2.f;
  return up;
}

// Sets the link, the connected body and a matching anchor, then tells the others. A null parent
// ties the joint to the world.
void Root::ConfigurableJointSetConnectedBody(Root* parent) {
  SetConnectedToRoot(parent);
  if (ConfigurableJoint* joint = configurableJoint()) {
    Rigidbody* body = parent ? parent->rigidbody() : nullptr;
    joint->SetConnectedBody(body);
    // The joint holds the bodies where they are now: with the automatic anchor off, the connected
    // anchor would otherwise stay at the parent's origin and pull this Root into it.
    if (!joint->autoConfigureConnectedAnchor()) {
      // Example without rotation: this Root at (0, 6, 0) with anchor (0, -0.5, 0) gives the world
      // point (0, 5.5, 0); for a parent body at (0, 4, 0) the connected anchor becomes (0, 1.5,
      // 0). With no body the world point itself is the anchor.
      const Vector3 world = transform()->TransformPoint(joint->anchor());
      joint->SetConnectedAnchor(body ? body->transform()->InverseTransformPoint(world) : world);
    }
  }
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCConfigurableJointSetConnectedBody", RpcTarget::OthersBufferedState,
              int32_t(parent ? ConstructionNet::ViewId(parent->gameObject()) : -1));
}

void Root::SetMultiBlockConnectedTo(MultiBlock* m) {
  multiBlockConnectedTo = m;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetMultiBlockConnectedTo", RpcTarget::OthersBufferedState,
              int32_t(m ? ConstructionNet::ViewId(m->gameObject()) : -1));
}

void Root::SetMultiblockAttachedToBearing(MultiBlock* m) {
  MultiblockAttachedToBearing = m;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetMultiblockAttachedToBearing", RpcTarget::OthersBufferedState,
              int32_t(m ? ConstructionNet::ViewId(m->gameObject()) : -1));
}

void Root::SetConnectionSide(Side side) {
  connectionSide = side;
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetConnectionSide", RpcTarget::OthersBufferedState, std::string(SideName(side)));
}

// An empty name means None. An unknown name leaves the current side as it was and is not sent; the
// log gets at most its first 32 characters.
void Root::SetConnectionSide(const std::string& side) {
  if (side.empty()) {
    connectionSide = Side::None;
  } else if (auto parsed = SideFromName(side)) {
    connectionSide = *parsed;
  } else {
    engine::Debug::LogWarning(kLog + std::string("unknown side ") + side.substr(0, 32));
    return;
  }
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCSetConnectionSide", RpcTarget::OthersBufferedState, side);
}

// Shared by the local call and its RPC, and sends nothing itself. It frees the one angular motion
// the face turns about, so Side::Left frees motion 3, the angular x that CreateHanging locked.
// Side::None changes nothing. Joint and blocks may each be missing: connectDir is still set when
// there is no joint.
void Root::ApplyJointDirection(Side side, Block* bearingBlock, Block* connectedBlock) {
  ConfigurableJoint* joint = configurableJoint();
  const int motion = AngularMotionOf(side);
  if (motion < 0) return;
  if (joint) joint->SetMotion(motion, ConfigurableJointMotion::Free);
  if (bearingBlock && joint) bearingBlock->SetJointBySideLocal(side, joint);
  if (connectedBlock) connectedBlock->connectDir = SideAxis(side);
}

void Root::SetConfigurableJointDirection(Side side, Block* bearingBlock, Block* connectedBlock) {
  // Applied here at once and sent to the others: waiting for the room to echo it back would let
  // the SyncJoint that follows send a joint whose axis is still locked.
  ApplyJointDirection(side, bearingBlock, connectedBlock);
  auto* view = networkView();
  if (ConstructionNet::InRoom(view) && IsFace(side))
    view->RPC("RPCSetConfigurableJointDirection", RpcTarget::OthersBuffered, std::string(SideName(side)),
              BlockViewId(bearingBlock), BlockViewId(connectedBlock));
}

// Called on the Root that holds the block, not on the hanging one, because RPCSetJointSide makes
// the receiving Root the parent of the joint's Root.
void Root::SetJointBySide(Block* block, Side side, ConfigurableJoint* joint) {
  if (!block || !IsFace(side)) return;
  // No joint clears the slot (a bearing deleted on its own), for every player.
  if (joint)
    block->SetJointBySide(side, joint);
  else
    block->SetJointBySideLocal(side, nullptr);
  // The joint is named by the view of the object it sits on. Id 0 is the agreed sign for clearing
  // the slot, and RPCSetJointSide tests for exactly that value.
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetJointSide", RpcTarget::OthersBuffered, BlockViewId(block), std::string(SideName(side)),
              int32_t(joint ? ConstructionNet::ViewId(joint->gameObject()) : 0));
}

void Root::AddJoint(Block* block, ConfigurableJoint* joint) {
  if (!block || !joint) return;
  block->AddJointLocal(joint);
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCAddJoint", RpcTarget::OthersBuffered, BlockViewId(block),
              int32_t(ConstructionNet::ViewId(joint->gameObject())));
}

// The part of a joint's removal that runs on every side; it sends nothing. Destroy takes effect at
// the end of the frame, and until then configurableJoint() passes over the joint.
void Root::DeleteJointLocal(bool push) {
  BlockAttachedToBearing.Reset();
  if (ConfigurableJoint* joint = configurableJoint()) engine::Object::Destroy(joint);
  if (push)
    if (Rigidbody* body = rigidbody()) body->AddForce(transform()->up() * 0.01f);
}

// Frees this Root from its parent. It is called on the hanging Root, not on the one that carries
// it.
void Root::DeleteJoint() {
  Log("delete joint");
  auto* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC("RPCDeleteJoint", RpcTarget::OthersBuffered, int32_t(view->viewID()));
  BlockAttachedToBearing.Reset();
  SetMultiblockAttachedToBearing(nullptr);
  // The parent is reached through the link, so its body list has to be updated before the link is
  // cleared on the next line.
  if (Root* parent = connectedToRoot()) parent->RemoveRigidbody(rigidbody());
  SetConnectedToRoot(nullptr);
  DeleteJointLocal(true);
}

void Root::DeleteBlockJoints(Block* block) {
  if (!block) return;
  for (Side s : {Side::Back, Side::Forward, Side::Left, Side::Right, Side::Up, Side::Bottom}) {
    ConfigurableJoint* joint = block->GetJointBySide(s);
    // An empty slot, or one whose joint is already on its way out, is skipped, so a hanging Root
    // is not freed twice within a frame.
    if (!joint || joint->IsPendingDestroy()) continue;
    // The Root that hangs is the one on the joint's own object; the block belongs to the carrier.
    if (Root* hanging = joint->gameObject()->GetComponent<Root>()) hanging->DeleteJoint();
  }
  block->joints.clear();
}

// Re-hangs the Root that owns the joint on another body. The old connected anchor was measured in
// the old body's space, so it is computed anew. The part it hangs on must already belong to the
// new Root by then: RecalculateConnectedAnchor connects the joint to the body of that part's Root
// and would otherwise switch it back.
void Root::ApplyBodyIfJointNotNull(ConfigurableJoint* joint, Rigidbody* body) {
  if (!joint) return;
  if (joint->connectedBody() != body) joint->SetConnectedBody(body);
  Root* hanging = joint->gameObject()->GetComponent<Root>();
  if (!hanging) return;
  hanging->SetConnectedToRoot(body ? body->gameObject()->GetComponent<Root>() : nullptr);
  hanging->RecalculateConnectedAnchor(true);
}

void Root::SetBodyIfJointNotNull(ConfigurableJoint* joint, Rigidbody* body) {
  if (!joint) return;
  // As with the joint direction: applied here at once, so what the separation reads next is true.
  ApplyBodyIfJointNotNull(joint, body);
  auto* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSetBodyIfJointNotNull", RpcTarget::OthersBuffered,
              std::vector<int32_t>{ConstructionNet::ViewId(joint->gameObject()),
                                   body ? ConstructionNet::ViewId(body->gameObject()) : -1});
}

// Moves every live joint listed on the block over to `body`, for instance when the block has
// changed Roots. Entries whose joint is gone are skipped.
void Root::UpdateJoints(Block* block, Rigidbody* body) {
  if (!block) return;
  const auto joints = block->joints;  // a copy: re-hanging may touch the list
  for (auto& j : joints)
    if (ConfigurableJoint* joint = j.get()) SetBodyIfJointNotNull(joint, body);
}

// Sends the whole joint as one message; without a joint nothing is sent. The argument order has to
// match RPCSyncJoint and its registration, and a swap between two of the floats or two of the
// motion names would still compile.
void Root::SyncJoint() {
  ConfigurableJoint* joint = configurableJoint();
  if (!joint) return;
  // The target rotation is not part of the message: both sides reset it to identity themselves.
  joint->SetTargetRotation(engine::Quaternion::identity);
  auto* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Rigidbody* connected = joint->connectedBody();
  // One spring value, taken from the x drive, stands for all three linear axes, and RPCSyncJoint
  // writes it to x, y and z. The three drives must therefore be equal here for the copies to
  // match.
  view->RPC("RPCSyncJoint", RpcTarget::OthersBufferedState, joint->anchor(), std::string(MotionName(joint->xMotion())),
            std::string(MotionName(joint->yMotion())), std::string(MotionName(joint->zMotion())),
            std::string(MotionName(joint->angularXMotion())), std::string(MotionName(joint->angularYMotion())),
            std::string(MotionName(joint->angularZMotion())), joint->xDrive().positionSpring, joint->enableCollision(),
            joint->connectedAnchor(), int32_t(connected ? ConstructionNet::ViewId(connected->gameObject()) : -1),
            std::string(joint->rotationDriveMode() == engine::RotationDriveMode::Slerp ? "Slerp" : "XYAndZ"),
            joint->linearLimit().limit, joint->angularXDrive().positionSpring, joint->angularXDrive().positionDamper,
            joint->angularYZDrive().positionSpring, joint->angularYZDrive().positionDamper);
}

ConfigurableJointMotion Root::StringToMotion(const std::string& name) {
  if (name == "Free") return ConfigurableJointMotion::Free;
  if (name == "Locked") return ConfigurableJointMotion::Locked;
  return ConfigurableJointMotion::Limited;
}

// The message names the parent by its view id, so it is sent when the parent has a view. The
// Root's own id goes first for RPCSetParent to check.
void Root::SetParent(engine::Transform* parent) {
  transform()->SetParent(parent, true);
  auto* view = networkView();
  auto* parentView = parent ? parent->gameObject()->GetComponent<engine::NetworkView>() : nullptr;
  if (ConstructionNet::InRoom(view) && parentView)
    view->RPC("RPCSetParent", RpcTarget::OthersBuffered, int32_t(view->viewID()), int32_t(parentView->viewID()));
}

// Recomputes where the joint meets the part this Root hangs on, then re-seats a suspension's load.
// The Root is turned into line with the part for the measurement. With keepRotation the old
// rotation is put back afterwards, so just the anchor changes; without it the Root stays aligned,
// and a plate that carries something is also moved onto its leg.
void Root::RecalculateConnectedAnchor(bool keepRotation) {
  Log(GUID.ToString() + " RecalculateConnectedAnchor");
  ConfigurableJoint* joint = configurableJoint();
  if (!joint) {
    Log("Have not configurableJoint");
    return;
  }
  // The part may have passed to another Root since the joint was connected. The body is put right
  // first because the anchor below is expressed in that body's space.
  if (MultiBlock* m = multiBlockConnectedTo.get())
    if (Root* carrier = m->Root())
      if (Rigidbody* body = carrier->rigidbody(); body && joint->connectedBody() != body) joint->SetConnectedBody(body);
  Log(GUID.ToString() + " Recalculate");
  Rigidbody* own = rigidbody();
  const bool wasKinematic = own && own->isKinematic();
  if (!multiBlockConnectedTo) {
    engine::Debug::Log(gameObject()->name() + " !multiBlockConnectedTo");
    return;
  }
  const engine::Quaternion rotation = transform()->rotation();
  const Vector3 up = connectedUp();
  Log("SetBase");
  // Must come before CalculateConnectedAnchor, which turns the joint's own anchor by this Root's
  // current rotation.
  SetBaseRotation();
  CalculateConnectedAnchor(joint, up);
  Suspension* leg = suspension();
  if (keepRotation) {
    transform()->SetRotation(rotation);
  } else if (leg) {
    // A plate that carries something goes back onto its leg.
    Block* carried = leg->connectedBlock();
    // The carried Root has to hang on this very plate. If it has been freed or hangs elsewhere,
    // the plate keeps its position.
    Root* carriedRoot = carried ? carried->Root.get() : nullptr;
    if (carriedRoot && carriedRoot->connectedToRoot() == this) SetBasePosition(joint);
  }
  if (leg) {
    Log("SetBaseConnected");
    if (ConfigurableJoint* held = leg->connectedJoint()) {
      MultiBlock* top = leg->connectedMultiblock.get();
      Root* carried = top ? top->Root() : nullptr;
      // Two Roots resting on one plate re-centre what it carries once a frame.
      const float frame = static_cast<float>(engine::Time::frameCount());
      // The mark sits on the carried Root, so the second plate under it in the same frame skips
      // the move but still refreshes its own joint below. Rotation goes before position because
      // turning the carried Root shifts the block that the position is measured from.
      if (carried && carried->lastUpdateFrame != frame) {
        carried->CorrectCenter();
        carried->lastUpdateFrame = frame;
        SetBaseConnectedRotation(leg);
        SetBaseConnectedPosition(leg);
      }
      // The body is read before the connection is cleared, so the same one goes back and the joint
      // is connected anew after the move. The connected anchor is written after that, in the
      // body's space.
      Rigidbody* body = held->connectedBody();
      held->SetConnectedBody(nullptr);
      held->SetConnectedBody(body);
      if (Block* b = leg->connectedBlock(); b && body) {
        // The anchor lies half a unit from the carried block's centre, back towards the leg: for a
        // block at (0, 7, 0) and a leg pointing up that is (0, 6.5, 0).
        const Vector3 point = b->transform()->position() - leg->transform()->up() / 2.f;
        held->SetConnectedAnchor(body->transform()->InverseTransformPoint(point));
      }
    }
  }
  // Whatever the calls in between did to the body, it ends with the kinematic state it had on
  // entry.
  if (own) own->SetIsKinematic(wasKinematic);
}

Suspension* Root::suspension() {
  MultiBlock* m = multiBlockConnectedTo.get();
  if (!m || m->ItemType != ItemKind::suspension) return nullptr;
  return m->GetComponent<Suspension>();
}

void Root::SetBaseConnectedRotation(Suspension* s) {
  MultiBlock* top = s ? s->connectedMultiblock.get() : nullptr;
  Root* carried = top ? top->Root() : nullptr;
  if (!carried) return;
  engine::Transform* c = carried->transform();
  // Axes saved before they were ever measured are zero: they turn nothing.
  const Vector3 up = transform()->TransformDirection(s->connectedRootBaseUp);
  if (up.sqrMagnitude() > 0.01f) c->SetRotation(engine::Quaternion::FromToRotation(c->up(), up) * c->rotation());
  const Vector3 right = transform()->TransformDirection(s->connectedRootBaseRight);
  if (right.sqrMagnitude() > 0.01f)
    c->SetRotation(engine::Quaternion::FromToRotation(c->right(), right) * c->rotation());
}

void Root::SetBaseConnectedPosition(Suspension* s) {
  MultiBlock* top = s ? s->connectedMultiblock.get() : nullptr;
  Root* carried = top ? top->Root() : nullptr;
  Block* b = s ? s->connectedBlock() : nullptr;
  if (!carried || !b) return;
  engine::Transform* leg = s->transform();
  engine::Transform* c = carried->transform();
  // Puts the carried block, not its Root's origin, at `height` along the leg and keeps the offset
  // between the two. Leg at (0, 5, 0), height 2, block at (1, 6, 0), Root at (1, 7, 0): the Root
  // goes to (0, 8, 0) and the block lands on (0, 7, 0).
  c->SetPosition(leg->position() + leg->up() * static_cast<float>(s->height) +
                 (c->position() - b->transform()->position()));
}

void Root::CalculateConnectedAnchor(ConfigurableJoint* joint, const Vector3& up) {
  if (!joint) return;
  MultiBlock* m = multiBlockConnectedTo.get();
  if (!m) return;
  joint->SetAutoConfigureConnectedAnchor(false);
  // The Root's origin belongs one step out from the part it hangs on; the joint's own anchor sits
  // off that origin, and the connected anchor has to meet it there or the joint drags the Root.
  const Vector3 target = m->transform()->position() + up + transform()->TransformVector(joint->anchor());
  Rigidbody* connected = joint->connectedBody();
  joint->SetConnectedAnchor(connected ? connected->transform()->InverseTransformPoint(target) : target);
}

// Aligns this Root's up and then its right with the part's. It uses the part's own axes whatever
// the connectionSide, and changes rotation alone.
void Root::SetBaseRotation() {
  MultiBlock* m = multiBlockConnectedTo.get();
  if (!m) return;
  engine::Transform* t = transform();
  t->SetRotation(engine::Quaternion::FromToRotation(t->up(), m->transform()->up()) * t->rotation());
  t->SetRotation(engine::Quaternion::FromToRotation(t->right(), m->transform()->right()) * t->rotation());
}

// Puts the Root's origin on the connected anchor, so CalculateConnectedAnchor must have run
// before. Without a connected body it falls back to half a unit above the part.
void Root::SetBasePosition(ConfigurableJoint* joint) {
  if (!joint) return;
  if (Rigidbody* connected = joint->connectedBody()) {
    transform()->SetPosition(connected->transform()->TransformPoint(joint->connectedAnchor()));
  } else if (MultiBlock* m = multiBlockConnectedTo.get()) {
    transform()->SetPosition(m->transform()->position() + m->transform()->up() / 2.f);
  }
}

// This Root goes first: with keepRotation false it may turn or move, and the parts that the others
// hang on go with it. Its own body is skipped in the loop because it has just been done.
void Root::UpdateAnchorWithChilds(bool keepRotation) {
  RecalculateConnectedAnchor(keepRotation);
  Rigidbody* own = rigidbody();
  for (auto& ref : GetRigidbodiesList()) {
    Rigidbody* body = ref.get();
    if (!body || body == own) continue;
    if (Root* r = body->gameObject()->GetComponent<Root>()) r->RecalculateConnectedAnchor(keepRotation);
  }
}

// Waits for the end of the frame, so the anchors are measured after the frame's other moves and
// joint removals.
engine::Routine Root::RecalculateAnchorsLater() {
  co_await engine::EndOfFrame();
  UpdateAnchorWithChilds(true);
}

void Root::OnJointBreak(float breakForce) {
  engine::Debug::Log(engine::Str(gameObject()->name(), " A joint has just been broken!, force: ", breakForce));
}

// Expects the pair {root view, body view}. A body already listed is left alone, so receiving the
// message twice adds one entry.
void Root::RPCAddRigidbodies(const std::vector<int32_t>& rootAndBody) {
  if (rootAndBody.size() != 2)
    return void(ConstructionNet::Reject(kLog, engine::Str("RPCAddRigidbody with ", rootAndBody.size(), " ids")));
  engine::NetworkView* rootView = ConstructionNet::FindView(networkView(), rootAndBody[0]);
  Root* target = rootView ? rootView->GetComponent<Root>() : nullptr;
  Rigidbody* body = BodyOfView(rootAndBody[1]);
  if (!target || !body) return void(ConstructionNet::Reject(kLog, "RPCAddRigidbody for unknown views"));
  // Listed here only: this is the receiving half.
  for (auto& r : target->rigidbodies)
    if (r.get() == body) return;
  target->rigidbodies.emplace_back(body);
}

// Sets the link and the body but no connected anchor; on this side that value arrives with
// RPCSyncJoint. An id that finds no view changes nothing.
void Root::RPCConfigurableJointSetConnectedBody(int viewId) {
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), viewId);
  if (!found) return;
  Root* parent = found->GetComponent<Root>();
  SetConnectedToRoot(parent);
  if (ConfigurableJoint* joint = configurableJoint()) {
    Rigidbody* body = parent ? parent->rigidbody() : nullptr;
    if (joint->connectedBody() != body) joint->SetConnectedBody(body);
  }
}

// An id that finds no view clears the link, unlike RPCSetMultiblockAttachedToBearing, where -1
// alone clears it and an unknown id keeps the old part.
void Root::RPCSetMultiBlockConnectedTo(int viewId) {
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), viewId);
  multiBlockConnectedTo = found ? found->GetComponent<MultiBlock>() : nullptr;
}

void Root::RPCSetMultiblockAttachedToBearing(int viewId) {
  if (viewId == -1) {
    MultiblockAttachedToBearing.Reset();
    return;
  }
  if (engine::NetworkView* found = ConstructionNet::FindView(networkView(), viewId))
    MultiblockAttachedToBearing = found->GetComponent<MultiBlock>();
}

void Root::RPCSetConnectionSide(const std::string& side) {
  if (side.empty()) {
    connectionSide = Side::None;
    return;
  }
  auto parsed = SideFromName(side);
  // A refused name keeps the side set before; the empty name above is valid and means None.
  if (!parsed) return void(ConstructionNet::Reject(kLog, "RPCSetConnectionSide with an unknown side"));
  connectionSide = *parsed;
}

void Root::RPCSetConfigurableJointDirection(const std::string& side, int bearingBlockView, int connectedBlockView) {
  auto parsed = SideFromName(side);
  if (!parsed || !IsFace(*parsed))
    return void(ConstructionNet::Reject(kLog, "RPCSetConfigurableJointDirection with a side that is not a face"));
  Block* bearingBlock = FirstBlockOf(ConstructionNet::FindView(networkView(), bearingBlockView));
  Block* connectedBlock = FirstBlockOf(ConstructionNet::FindView(networkView(), connectedBlockView));
  // A block that was not found is passed on as null, and ApplyJointDirection then does the rest
  // without it.
  ApplyJointDirection(*parsed, bearingBlock, connectedBlock);
}

void Root::RPCSetJointSide(int blockView, const std::string& side, int jointView) {
  auto parsed = SideFromName(side);
  if (!parsed || !IsFace(*parsed))
    return void(ConstructionNet::Reject(kLog, "RPCSetJointSide with a side that is not a face"));
  Block* block = FirstBlockOf(ConstructionNet::FindView(networkView(), blockView));
  engine::NetworkView* jointObject = ConstructionNet::FindView(networkView(), jointView);
  ConfigurableJoint* joint = jointObject ? jointObject->GetComponent<ConfigurableJoint>() : nullptr;
  // Has to stand before the check for a missing joint, since a request to clear the slot comes
  // with no joint at all.
  if (block && jointView == 0) return block->SetJointBySideLocal(*parsed, nullptr);
  if (!block || !joint) return;
  // The message arrives at the Root that holds the block, so this Root is the parent of the one
  // that hangs on the joint.
  if (Root* hanging = joint->gameObject()->GetComponent<Root>()) hanging->SetConnectedToRoot(this);
  block->AddJointLocal(joint);
  block->SetJointBySideLocal(*parsed, joint);
}

void Root::RPCAddJoint(int blockView, int jointView) {
  Block* block = FirstBlockOf(ConstructionNet::FindView(networkView(), blockView));
  engine::NetworkView* jointObject = ConstructionNet::FindView(networkView(), jointView);
  ConfigurableJoint* joint = jointObject ? jointObject->GetComponent<ConfigurableJoint>() : nullptr;
  if (block && joint) block->AddJointLocal(joint);
}

// The id is not needed: the message arrives at the hanging Root itself. Calling DeleteJoint here
// instead would send the message out again.
void Root::RPCDeleteJoint(int) {
  SetConnectedToRoot(nullptr);
  DeleteJointLocal(true);
}

void Root::RPCSetBodyIfJointNotNull(const std::vector<int32_t>& jointAndBody) {
  if (jointAndBody.size() != 2)
    return void(
        ConstructionNet::Reject(kLog, engine::Str("RPCSetBodyIfJointNotNull with ", jointAndBody.size(), " ids")));
  engine::NetworkView* jointObject = ConstructionNet::FindView(networkView(), jointAndBody[0]);
  engine::NetworkView* bodyObject = ConstructionNet::FindView(networkView(), jointAndBody[1]);
  ConfigurableJoint* joint = jointObject ? jointObject->GetComponent<ConfigurableJoint>() : nullptr;
  Rigidbody* body = bodyObject ? bodyObject->GetComponent<Rigidbody>() : nullptr;
  // Both ids must resolve; otherwise the joint stays on the body it has.
  if (!joint || !body) return;
  ApplyBodyIfJointNotNull(joint, body);
}

void Root::RPCSyncJoint(Vector3 anchor, const std::string& x, const std::string& y, const std::string& z,
                        const std::string& angularX, const std::string& angularY, const std::string& angularZ,
                        float linearSpring, bool enableCollision, Vector3 connectedAnchor, int connectedView,
                        const std::string& rotationDriveMode, float linearLimit, float angularXSpring,
                        float angularXDamper, float angularYZSpring, float angularYZDamper) {
  // Every value is checked before the joint is touched, so a refused message leaves no
  // half-changed joint behind and adds none.
  if (!InReach(anchor) || !InReach(connectedAnchor))
    return void(ConstructionNet::Reject(kLog, "RPCSyncJoint with an anchor out of range"));
  for (float f : {linearSpring, linearLimit, angularXSpring, angularXDamper, angularYZSpring, angularYZDamper})
    if (!DriveValue(f)) return void(ConstructionNet::Reject(kLog, "RPCSyncJoint with a drive value out of range"));
  if (rotationDriveMode != "XYAndZ" && rotationDriveMode != "Slerp")
    return void(ConstructionNet::Reject(kLog, "RPCSyncJoint with an unknown rotation drive mode"));
  ConfigurableJoint* joint = configurableJoint();
  // A copy may have no joint yet, or may have just lost it, so one is made here and filled in
  // completely below.
  if (!joint) joint = gameObject()->AddComponent<ConfigurableJoint>();
  // An unknown connected view keeps the present body, and the rest of the message still applies.
  if (engine::NetworkView* found = ConstructionNet::FindView(networkView(), connectedView))
    if (Rigidbody* body = found->GetComponent<Rigidbody>(); body && joint->connectedBody() != body)
      joint->SetConnectedBody(body);
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAnchor(anchor);
  // The order fixes the indices for SetMotion: 0 to 2 linear, 3 to 5 angular, as in
  // AngularMotionOf.
  const std::string* motions[6] = {&x, &y, &z, &angularX, &angularY, &angularZ};
  for (int i = 0; i < 6; ++i) joint->SetMotion(i, StringToMotion(*motions[i]));
  const float inf = engine::Mathf::Infinity;
  // The linear drives get no damper and no force limit. Infinity is set here locally; it would not
  // pass DriveValue if it came in the message.
  const engine::JointDrive linear{linearSpring, 0.f, inf};
  joint->SetXDrive(linear);
  joint->SetYDrive(linear);
  joint->SetZDrive(linear);
  joint->SetEnableCollision(enableCollision);
  joint->SetConnectedAnchor(connectedAnchor);
  joint->SetRotationDriveMode(rotationDriveMode == "Slerp" ? engine::RotationDriveMode::Slerp
                                                           : engine::RotationDriveMode::XYAndZ);
  joint->SetAngularXDrive({angularXSpring, angularXDamper, inf});
  joint->SetAngularYZDrive({angularYZSpring, angularYZDamper, inf});
  joint->SetTargetRotation(engine::Quaternion::identity);
  joint->SetLinearLimit({linearLimit, 0.f, 0.f});
}

void Root::RPCSetParent(int childView, int parentView) {
  auto* view = networkView();
  // The child must be this Root's own view, so a message cannot re-parent some other object.
  if (!view || childView != view->viewID())
    return void(ConstructionNet::Reject(kLog, engine::Str("RPCSetParent for another child ", childView)));
  engine::NetworkView* parent = ConstructionNet::FindView(view, parentView);
  // An unknown parent detaches the Root instead of leaving it under its old one.
  if (!parent) {
    transform()->SetParent(nullptr, true);
    engine::Debug::Log(engine::Str("Transform with ", parentView, " not found!"));
    return;
  }
  transform()->SetParent(parent->transform(), true);
}

}  // namespace game
