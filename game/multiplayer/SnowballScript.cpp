/*
 * Runs a thrown ball from launch to removal. Start arms it after a short delay and sees to the
 * throw sound; the first accepted contact spawns a splash, flashes and reports a hit player, and
 * removes the ball. In a room the owner's copy does this alone, and its hits go to the master
 * client, which checks them and adds the score. The flags hasHit, removed_ and scored_ each let
 * their step happen at most once.
 */
#include "game/multiplayer/SnowballScript.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DebugDraw.h"
#include "game/multiplayer/MonoBehaviourWithSetParent.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"
#include "game/multiplayer/Sync.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerProxy.h"

namespace game {

using namespace engine;

namespace {

float RandomPitch() { return Random::Range(0.7f, 1.3f); }

// A view without a client falls back to the current network client, so a ball with no view at all
// still gets an answer.
bool InRoomOf(NetworkView* view) {
  NetworkClient* c = view && view->client() ? view->client() : Network::Current();
  return c && c->InRoom();
}

// Climbs from the struck transform through its parents, so a hit on a child of the player's object
// still finds the player above it.
PlayerController* PlayerOf(Transform* t) {
  for (; t; t = t->parent())
    if (auto* p = t->GetComponent<PlayerController>()) return p;
  return nullptr;
}

}  // namespace

// The lookup runs once and its result is kept, even a null one; a view added after the first call
// is not noticed.
NetworkView* SnowballScript::networkView() {
  if (!viewLooked_) {
    view_ = GetComponent<NetworkView>();
    viewLooked_ = true;
  }
  return view_.get();
}

bool SnowballScript::IsThrowersCopy() {
  NetworkView* view = networkView();
  return !InRoomOf(view) || (view && view->IsMine());
}

void SnowballScript::Start() {
  rigidbody = GetComponent<Rigidbody>();
  if (debugLog) {
    Debug::Log("[Snowball]: create");
    if (Rigidbody* body = rigidbody.get())
      DebugDraw::DrawRay(transform()->position(), body->velocity(), Color::red, 3.f);
  }
  NetworkView* view = networkView();
  if (!InRoomOf(view)) {
    StartRoutine(Arm());
    if (auto* audio = GetComponent<AudioSource>()) {
      audio->SetPitch(RandomPitch());
      audio->Play();
    }
  } else if (view && view->IsMine()) {
    StartRoutine(Arm());
    // The pitch is drawn once and sent along, so the copies play the throw at the same pitch
    // instead of each drawing its own.
    view->RPC("RPCStart", RpcTarget::All, RandomPitch());
  } else if (Collider* c = GetComponent<Collider>()) {
    c->SetIsTrigger(true);
  }
}

void SnowballScript::RPCStart(float pitch) {
  // The pitch arrives over the network. NaN would slip through the comparisons of a clamp, so it
  // is dropped here; finite values are held to the range RandomPitch draws from, so 5.0 plays at
  // 1.3.
  if (!std::isfinite(pitch)) return;
  if (auto* audio = GetComponent<AudioSource>()) {
    audio->SetPitch(Mathf::Clamp(pitch, 0.7f, 1.3f));
    audio->Play();
  }
}

// Until the delay has passed, OnCollisionEnter ignores contacts with an enabled player, which
// keeps the ball from bursting on the player who throws it.
Routine SnowballScript::Arm() {
  armed = false;
  co_await Seconds(kArmingSeconds);
  armed = true;
}

void SnowballScript::Update() {
  if (transform()->position().y < kLowestHeight && IsThrowersCopy()) Remove();
}

// A hit and a fall below the world may both ask for removal before the object is gone; removed_
// lets the first request through and drops the rest.
void SnowballScript::Remove() {
  if (removed_) return;
  removed_ = true;
  NetworkView* view = networkView();
  if (InRoomOf(view) && view) {
    if (view->IsMine()) view->client()->Destroy(gameObject());
  } else {
    Destroy(gameObject());
  }
}

void SnowballScript::ReportHit(int playerViewId) {
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  if (!client) return;
  // The master scores its own hits at once: its copy of the ball is gone before a call could come
  // back through the server.
  if (client->IsMasterClient())
    ScoreHit(playerViewId, client->ActorNumber());
  else
    view->RPC("RPCHitPlayer", RpcTarget::MasterClient, playerViewId);
}

// The sender must own this ball's view, so a client can claim hits only for its own balls. The
// scorer is taken from the message info, not from an argument the caller could choose.
void SnowballScript::RPCHitPlayer(int playerViewId, const NetMessageInfo& info) {
  NetworkView* view = networkView();
  if (!view || info.sender <= 0 || view->ownerActorNr() != info.sender) {
    Debug::LogWarning(Str("[Snowball]: a hit from player ", info.sender, ", who did not throw this ball, dropped"));
    return;
  }
  ScoreHit(playerViewId, info.sender);
}

void SnowballScript::ScoreHit(int playerViewId, int thrower) {
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  if (!client || !client->IsMasterClient() || scored_) return;
  NetworkView* target = client->FindView(playerViewId);
  // The view must belong to a player other than the thrower: actor 2 naming a view of actor 2
  // earns nothing. A rejected claim returns before scored_ is set, so it does not use up the
  // ball's point.
  if (!target || !target->GetComponent<PlayerController>() || target->ownerActorNr() == thrower) {
    Debug::LogWarning(
        Str("[Snowball]: a hit of player ", thrower, " on view ", playerViewId, ", which is no other player, dropped"));
    return;
  }
  SnowBattleDependencyInjector* battle = SnowBattleDependencyInjector::Instance.get();
  if (!battle) return;  // snowballs outside the battle score nothing
  scored_ = true;
  battle->AddScoreFor(thrower, 1);
}

void SnowballScript::OnCollisionEnter(const Collision& collision) {
  // The rigidbody is preferred to the collider, so touching a child collider of a larger body
  // counts as hitting the body's own object.
  Transform* hit = collision.rigidbody ? collision.rigidbody->transform()
                                       : (collision.collider ? collision.collider->transform() : nullptr);
  if (!hit) return;
  // A proxy stands in for its player. Switching to the player's transform first lets the arming
  // check and the splash's parenting below work on the real player.
  if (auto* proxy = hit->GetComponent<PlayerProxy>())
    if (PlayerController* p = proxy->player.get()) hit = p->transform();
  const std::string& name = hit->gameObject()->name();
  if (name == "snowball(Clone)" || name == "snowball" || hit->GetComponent<SnowballScript>()) return;
  // This return and the one above come before hasHit is set, so brushing a player while unarmed,
  // or another snowball, leaves the ball free to hit something later.
  if (auto* p = hit->GetComponent<PlayerController>(); p && p->enabled() && !armed) return;
  if (hasHit) return;
  hasHit = true;

  const Vector3 point = collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;
  NetworkView* view = networkView();
  GameObject* effect = nullptr;
  if (InRoomOf(view)) {
    if (!view || !view->IsMine()) return;
    effect = view->client()->Instantiate("miscs/showballhit", point, Quaternion::identity);
    if (effect)
      if (auto* sync = effect->GetComponent<Sync>()) sync->SetMaster();
    if (PlayerController* player = PlayerOf(hit))
      if (NetworkView* playerView = player->networkView()) {
        playerView->RPC("RPCFlash", RpcTarget::All);
        // Players struck by their own ball get the flash but no report, since a hit on oneself
        // earns no point.
        if (!playerView->IsMine()) ReportHit(playerView->viewID());
      }
  } else {
    effect = onDestroyGO ? Instantiate(onDestroyGO, point, Quaternion::identity) : nullptr;
    if (effect)
      if (auto* audio = effect->GetComponent<AudioSource>()) {
        audio->SetPitch(RandomPitch());
        audio->Play();
      }
  }
  if (effect) {
    effect->transform()->SetPosition(point);
    // On terrain the splash stays unparented; on anything else it is attached, so it moves along
    // with what was hit.
    if (hit->gameObject()->tag() != "Terrain") {
      if (auto* parenting = effect->GetComponent<MonoBehaviourWithSetParent>()) {
        parenting->SetParent(effect->transform(), hit);
      } else {
        effect->transform()->SetParent(hit, true);
      }
    }
    // A ray from the ball through the splash finds the surface normal. If the two are less than
    // about 1e-6 apart there is no direction to cast in, and the ray may also miss; the normal
    // then stays zero and the splash simply takes the ball's rotation.
    Vector3 normal = Vector3::zero;
    const Vector3 toward = effect->transform()->position() - transform()->position();
    RaycastHit ray;
    if (toward.sqrMagnitude() > 1e-12f && Physics::Raycast(transform()->position(), toward.normalized(), ray, 100.f))
      normal = ray.normal;
    const Quaternion face =
        normal == Vector3::zero ? Quaternion::identity : Quaternion::FromToRotation(Vector3::forward, normal);
    effect->transform()->SetRotation(face * transform()->rotation());
  }
  Remove();
}

}  // namespace game
