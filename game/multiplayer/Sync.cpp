#include "game/multiplayer/Sync.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Root.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[Sync]: ";

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         Quaternion::Dot(q, q) > 1e-6f;
}
template <class T>
bool AllFinite(const std::vector<T>& list) {
  for (const T& v : list)
    if (!Finite(v)) return false;
  return true;
}
}  // namespace

bool Sync::isMaster() const {
  if (ownershipPending) return true;
  auto* view = GetComponent<NetworkView>();
  return !view || view->IsMine();
}

Rigidbody* Sync::rigidbody() {
  if (!rigidbody_) rigidbody_ = GetComponent<Rigidbody>();
  return rigidbody_.get();
}

NetworkView* Sync::networkView() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

Vector3 Sync::scale() const { return transform()->lossyScale(); }

void Sync::SetScale(const Vector3& value) {
  // Without a parent the local scale is the world scale; the parent is taken back keeping the pose.
  Transform* parent = transform()->parent();
  transform()->SetParent(nullptr, true);
  transform()->SetLocalScale(value);
  transform()->SetParent(parent, true);
}

void Sync::Log(const std::string& message) const {
  if (debug) Debug::Log(gameObject()->name() + " " + message);
}

void Sync::SetMaster() {
  NetworkView* view = networkView();
  if (gameObject()->CompareTag("Player") && view && !view->IsMine()) return;
  if (isMaster()) {
    Log("Set master");
    return;
  }
  // The server refuses a fixed view to anyone who asks; waiting for its answer would leave this
  // client driving a copy it will never own.
  if (view->ownershipRule == OwnershipRule::Fixed) {
    Debug::LogWarning(Str(kLog, "\"", gameObject()->name(), "\" cannot be taken over"));
    return;
  }
  ownershipPending = true;
  view->RequestOwnership();
}

void Sync::SetMasterToHost() {
  if (NetworkView* view = networkView()) view->RPC("RPCSetMasterToHost", RpcTarget::MasterClient);
}

void Sync::RPCSetMasterToHost(const NetMessageInfo& info) {
  NetworkView* view = networkView();
  if (!view || !view->client() || !view->client()->IsMasterClient()) return;
  // Only the player driving the object may hand it to the master.
  if (info.sender != view->controllerActorNr()) {
    Debug::LogWarning(
        Str(kLog, "RPCSetMasterToHost from a player who does not control \"", gameObject()->name(), "\" dropped"));
    return;
  }
  if (Root* root = GetComponent<Root>()) root->controlledByUser.clear();
  SetMaster();
}

void Sync::WakeUp() {
  if (!rigidbody()) return;
  transform()->SetPosition(transform()->position() + Vector3::up * 0.001f);
}

void Sync::OnControllerChanged(int now, int) {
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  if (!client) return;
  if (now == client->ActorNumber()) {
    ownershipPending = false;
    WakeUp();
  } else if (ownershipPending) {
    // Someone else's request won: this client reads again.
    ownershipPending = false;
  }
}

void Sync::OnEnable() {
  NetworkView* view = networkView();
  if (view && subscribedView_.get() != view) {
    subscribedView_ = view;
    controllerSub_ =
        view->onControllerChanged.Subscribe(this, [this](int now, int before) { OnControllerChanged(now, before); });
  }
  if (view && view->IsMine()) SetMaster();
  if (Rigidbody* rb = rigidbody()) {
    playerController_ = GetComponent<PlayerController>();
    rb->SetUseGravity(true);
  }
}

void Sync::OnDisable() {
  if (NetworkView* view = subscribedView_.get()) view->onControllerChanged.Unsubscribe(controllerSub_);
  subscribedView_ = nullptr;
  StopAllRoutines();
}

bool Sync::InPairedRoom() {
  NetworkView* view = networkView();
  const CurrentRoom* room = view && view->client() ? view->client()->room() : nullptr;
  return room && room->playerCount() >= 2;
}

bool Sync::SeatedPlayer() const { return playerController_ && transform()->parent(); }

void Sync::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) {
  if (!InPairedRoom()) return;
  if (stream.isWriting())
    Write(stream);
  else
    Read(stream, info);
}

void Sync::Write(NetStream& stream) {
  firstTake = true;
  receiving = false;
  const Vector3 world = transform()->position();
  movement = world - lastSentPosition;
  lastSentPosition = world;
  if (syncPosition) {
    if (SeatedPlayer()) {
      stream.SendNext(transform()->localPosition());
      stream.SendNext(Vector3::zero);
    } else {
      stream.SendNext(world);
      stream.SendNext(movement);
    }
  }
  if (syncRotation) stream.SendNext(transform()->rotation());
  if (syncScale) stream.SendNext(transform()->localScale());
  if (Rigidbody* rb = rigidbody()) stream.SendNext(rb->velocity());
  if (syncChilds) {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
      positions.push_back(t->GetChild(i)->localPosition());
      rotations.push_back(t->GetChild(i)->localRotation());
    }
    stream.SendNext(positions);
    stream.SendNext(rotations);
  }
}

void Sync::Read(NetStream& stream, const NetMessageInfo& info) {
  // Everything is read first: a value that is not finite drops the whole packet, while a packet cut
  // short by a value of the wrong kind keeps what came before it.
  Vector3 position, moved, scaleValue, velocity;
  Quaternion rotation = Quaternion::identity;
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;
  bool hasPosition = false, hasRotation = false, hasScale = false, hasVelocity = false, hasChilds = false;
  bool ok = true;
  if (syncPosition) ok = hasPosition = stream.TryReceiveNext(position) && stream.TryReceiveNext(moved);
  if (ok && syncRotation) ok = hasRotation = stream.TryReceiveNext(rotation);
  if (ok && syncScale) ok = hasScale = stream.TryReceiveNext(scaleValue);
  if (ok && rigidbody()) ok = hasVelocity = stream.TryReceiveNext(velocity);
  if (ok && syncChilds) hasChilds = stream.TryReceiveNext(positions) && stream.TryReceiveNext(rotations);

  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  const double lag = client ? std::fabs(client->ServerTime() - info.serverTime) : 0.0;
  const Vector3 ahead = position + moved * static_cast<float>(lag);
  if ((hasPosition && (!Finite(position) || !Finite(moved) || !Finite(ahead))) || (hasRotation && !Finite(rotation)) ||
      (hasScale && !Finite(scaleValue)) || (hasVelocity && !Finite(velocity)) ||
      (hasChilds && (!AllFinite(positions) || !AllFinite(rotations)))) {
    Debug::LogWarning(Str(kLog, "a packet for \"", gameObject()->name(), "\" with a value that is not finite dropped"));
    return;
  }

  if (hasPosition) {
    targetPosition = position;
    movement = moved;
    if (firstTake) {
      if (SeatedPlayer())
        transform()->SetLocalPosition(targetPosition);
      else
        transform()->SetPosition(targetPosition);
    } else {
      targetPosition = ahead;
    }
  }
  if (hasRotation) {
    targetRotation = Quaternion::Normalize(rotation);
    if (firstTake) {
      rotationGap = 0.f;
      transform()->SetRotation(targetRotation);
    } else {
      rotationGap = Quaternion::Angle(transform()->rotation(), targetRotation);
    }
  }
  if (hasScale) {
    targetScale = scaleValue;
    if (firstTake) transform()->SetLocalScale(targetScale);
  }
  if (hasVelocity) targetVelocity = velocity;
  if (hasChilds) {
    childPositions = std::move(positions);
    childRotations = std::move(rotations);
  }
  firstTake = false;
  if (!receiving) {
    if (Rigidbody* rb = rigidbody(); rb && !playerController_) rb->SetIsKinematic(true);
    receiving = true;
  }
}

void Sync::Update() {
  NetworkView* view = networkView();
  if (!view || view->IsMine() || !receiving || lerp == 0.f) return;
  const float dt = Time::deltaTime();
  if (dt == 0.f) return;
  const float t = lerp * dt;
  Transform* tr = transform();
  Rigidbody* rb = rigidbody();
  if (rb) {
    rb->SetVelocity(Vector3::Lerp(rb->velocity(), targetVelocity, t));
    rb->SetAngularVelocity(Vector3::Lerp(rb->angularVelocity(), targetAngularVelocity, t));
    if (syncPosition) SyncRigidbodyPosition();
    if (syncRotation) SyncRigidbodyRotation();
  }
  if (syncChilds && tr->childCount() >= static_cast<int>(childPositions.size())) {
    for (size_t i = 0;
         i < static_cast<size_t>(tr->childCount()) && i < childPositions.size() && i < childRotations.size(); ++i) {
      Transform* child = tr->GetChild(static_cast<int>(i));
      child->SetLocalPosition(Vector3::Lerp(child->localPosition(), childPositions[i], t));
      child->SetLocalRotation(Quaternion::Lerp(child->localRotation(), childRotations[i], t));
    }
  }
  if (syncPosition && !rb) {
    const bool jump =
        (Vector3::Distance(tr->position(), targetPosition) > distanceToTeleport && distanceToTeleport > 0.f) ||
        lerp > 19.f;
    tr->SetPosition(jump ? targetPosition : Vector3::Lerp(tr->position(), targetPosition, t));
  }
  if (syncRotation && !rb) tr->SetRotation(Quaternion::Lerp(tr->rotation(), targetRotation, t));
  if (syncScale) SetScale(lerp <= 19.f ? Vector3::Lerp(scale(), targetScale, dt * 10.f) : targetScale);
}

void Sync::SyncRigidbodyPosition() {
  Rigidbody* rb = rigidbody();
  if (!rb) return;
  Transform* tr = transform();
  if (playerController_ && tr->parent()) {
    tr->SetLocalPosition(targetPosition);
    return;
  }
  if ((Vector3::Distance(tr->position(), targetPosition) > distanceToTeleport && distanceToTeleport > 0.f) ||
      lerp > 19.f) {
    tr->SetPosition(targetPosition);
    return;
  }
  const float dt = Time::deltaTime();
  rb->MovePosition(Vector3::Lerp(tr->position(), targetPosition + targetVelocity * dt, lerp * dt));
}

void Sync::SyncRigidbodyRotation() {
  Rigidbody* rb = rigidbody();
  if (!rb) return;
  NetworkView* view = networkView();
  const int rate = view && view->client() ? view->client()->serializationRate : 10;
  // A fixed share of the gap per frame, so the copy arrives about when the next packet does.
  const float step = rate > 0 ? rotationGap / static_cast<float>(rate) : rotationGap;
  rb->MoveRotation(Quaternion::RotateTowards(rb->rotation(), targetRotation, step));
}

}  // namespace game
