/*
 * Ends a debris object by waiting, shrinking and destroying it, with the network taken into
 * account. Outside a room the local copy runs the whole routine; inside one only the owner does,
 * and it also sends everyone a random pitch for the start sound. The final destruction goes
 * through the network client for an owned object in a room and is local otherwise.
 */
#include "game/construction/BrickAutoDestroy.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "game/construction/BlockBrick.h"
#include "game/construction/ConstructionNet.h"

namespace game {

engine::Vector3 BrickAutoDestroy::scale() const { return transform()->lossyScale(); }

void BrickAutoDestroy::SetScale(const engine::Vector3& s) {
  engine::Transform* parent = transform()->parent();
  transform()->SetParent(nullptr, true);
  transform()->SetLocalScale(s);
  transform()->SetParent(parent, true);
}

void BrickAutoDestroy::Start() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) {
    StartRoutine(ShrinkAway());
    return;
  }
  if (!view->IsMine()) return;  // the owner destroys it for everyone
  StartRoutine(ShrinkAway());
  view->RPC("RPCStart", engine::RpcTarget::All, engine::Random::Range(0.7f, 1.3f));
}

void BrickAutoDestroy::RPCStart(float pitch) {
  // The bounds match the range drawn in Start. NaN needs the finite test, because it compares
  // false with both bounds and would pass them.
  if (!std::isfinite(pitch) || pitch < 0.7f || pitch > 1.3f) {
    ConstructionNet::Reject("[BrickAutoDestroy]: ", "dropped a start pitch out of range");
    return;
  }
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->SetPitch(pitch);
  source->Play();
}

engine::Routine BrickAutoDestroy::ShrinkAway() {
  Shrink shrink{delay, destroingTime, lossyScale, shrinkVelocity};
  float activeDelay = 0.f, activeTime = 0.f;
  shrink.Draw(activeDelay, activeTime);
  co_await engine::Seconds(activeDelay);
  while (shrink.Step(*transform(), activeTime, engine::Time::deltaTime())) {
    shrinkVelocity = shrink.shrinkVelocity;
    co_await engine::NextFrame();
  }
  // Room and ownership are read again here, since either may have changed during the wait and the
  // shrinking.
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view) && view->IsMine()) {
    view->client()->Destroy(gameObject());
  } else {
    engine::Object::Destroy(gameObject());
  }
}

}  // namespace game
