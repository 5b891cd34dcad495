/*
 * Repeats one player's particle burst on the other copies of the object. SyncPlay packs seed,
 * speed range and cone angle into a list, and RPCSyncPlay on the receiving side checks sender and
 * values before it touches the particle system. The order of the four values is the contract
 * between the two, so they must change together.
 */
#include "game/multiplayer/ParticlesSync.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/render/ParticleSystem.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[ParticlesSync]: ";
}

void ParticlesSync::Start() {
  // Until this has run both references are empty, and sending and receiving return without effect.
  view_ = GetComponent<NetworkView>();
  particles_ = GetComponent<ParticleSystem>();
}

void ParticlesSync::SyncPlay() {
  NetworkView* view = view_.get();
  ParticleSystem* ps = particles_.get();
  if (!view || !ps || !view->client() || !view->client()->IsConnected()) return;
  // The seed travels as a signed number and is cast back on arrival: 4294967295 is sent as -1 and
  // comes out unchanged.
  NetList values{NetValue(static_cast<int32_t>(ps->randomSeed)), NetValue(ps->main.startSpeed.min),
                 NetValue(ps->main.startSpeed.max), NetValue(ps->shape.angle)};
  view->RPC("RPCSyncPlay", RpcTarget::Others, values);
}

void ParticlesSync::RPCSyncPlay(NetList values, const NetMessageInfo& info) {
  NetworkView* view = view_.get();
  ParticleSystem* ps = particles_.get();
  if (!view || !ps) return;
  if (info.sender != view->controllerActorNr()) {
    Debug::LogWarning(Str(kLog, "RPCSyncPlay from a player who does not control this object dropped"));
    return;
  }
  // The length is tested before indexing; a list of another length leaves null pointers, which the
  // check below rejects.
  const int32_t* seed = values.size() == 4 ? values[0].As<int32_t>() : nullptr;
  const float* lo = values.size() == 4 ? values[1].As<float>() : nullptr;
  const float* hi = values.size() == 4 ? values[2].As<float>() : nullptr;
  const float* angle = values.size() == 4 ? values[3].As<float>() : nullptr;
  // The finite tests are needed because comparisons with NaN are false, so NaN would pass the
  // range tests. Equal speeds and angles of exactly 0 or 90 are accepted.
  if (!seed || !lo || !hi || !angle || !std::isfinite(*lo) || !std::isfinite(*hi) || !std::isfinite(*angle) ||
      *lo > *hi || *angle < 0.f || *angle > 90.f) {
    Debug::LogWarning(Str(kLog, "RPCSyncPlay with values out of range dropped"));
    return;
  }
  // A system that is already playing keeps its seed and takes only the new speed and angle. For a
  // stopped one the automatic seed is switched off so that the sent one is used.
  if (!ps->isPlaying()) {
    ps->useAutoRandomSeed = false;
    ps->randomSeed = static_cast<uint32_t>(*seed);
  }
  ps->main.startSpeed = MinMax(*lo, *hi);
  ps->shape.angle = *angle;
  ps->Play();
}

}  // namespace game
