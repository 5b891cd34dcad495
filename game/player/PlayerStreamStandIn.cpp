/*
 * Sends the player's local pose and body turn when the stream is writing, and otherwise stores
 * what arrives as targets. Update then eases a remote copy toward those targets, but not before
 * the first valid packet.
 */
#include "game/player/PlayerStreamStandIn.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetStream.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A rotation must also have a squared length within 0.01 of 1, so an all-zero quaternion is
// refused.
bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         std::fabs(Quaternion::Dot(q, q) - 1.f) < 0.01f;
}
}  // namespace

void PlayerStreamStandIn::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) {
  PlayerController* p = player.get();
  if (stream.isWriting()) {
    stream.SendNext(transform()->localPosition());
    stream.SendNext(transform()->localRotation());
    stream.SendNext(p && p->body ? p->body->localRotation() : Quaternion::identity);
    return;
  }
  Vector3 pos;
  Quaternion rot, bodyRot;
  // The reads follow the order of the sends above. Nothing is stored until all three values have
  // arrived and passed the checks, so a bad packet leaves the last targets in place.
  if (!stream.TryReceiveNext(pos) || !stream.TryReceiveNext(rot) || !stream.TryReceiveNext(bodyRot)) return;
  if (!Finite(pos) || !Finite(rot) || !Finite(bodyRot)) return;
  // The first pose is taken at once; easing would make the copy glide in from wherever it was
  // created.
  if (!received_) {
    transform()->SetLocalPosition(pos);
    transform()->SetLocalRotation(rot);
    if (p && p->body) p->body->SetLocalRotation(bodyRot);
  }
  received_ = true;
  position_ = pos;
  rotation_ = rot;
  bodyRotation_ = bodyRot;
}

void PlayerStreamStandIn::Update() {
  PlayerController* p = player.get();
  if (!p || !p->IsRemoteCopy()) return;
  const float dt = Time::deltaTime();
  p->FollowHeight(dt);
  // The copy follows the stream, not physics.
  if (Rigidbody* rb = p->rigidbody(); rb && !rb->isKinematic()) rb->SetIsKinematic(true);
  if (!received_) return;
  // At 60 frames a second this is 15 / 60 = 0.25 of the remaining gap per frame.
  const float t = smoothing * dt;
  transform()->SetLocalPosition(Vector3::Lerp(transform()->localPosition(), position_, t));
  transform()->SetLocalRotation(Quaternion::Lerp(transform()->localRotation(), rotation_, t));
  if (p->body) p->body->SetLocalRotation(Quaternion::Lerp(p->body->localRotation(), bodyRotation_, t));
}

}  // namespace game
