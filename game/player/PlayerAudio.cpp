/*
 * Plays sounds from a shared list by index, first on this machine and then on the other copies
 * through a remote call that carries only the index. Each copy therefore needs the same list in
 * the same order. Footsteps take a separate path that adds a speed limit, a short pause and a
 * change of clip.
 */
#include "game/player/PlayerAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkView.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

Ref<PlayerAudio> PlayerAudio::Instance;

AudioSource* PlayerAudio::audioSource() {
  if (!audioSource_) audioSource_ = GetComponent<AudioSource>();
  return audioSource_.get();
}

void PlayerAudio::Log(const std::string& message) const {
  if (debug) Debug::Log("[PlayerAudio]: " + message);
}

void PlayerAudio::Start() {
  networkView_ = GetComponent<NetworkView>();
  // A player without a network view counts as the local one. Its own sounds are played without
  // spatial blending.
  if (!networkView_ || networkView_->IsMine()) {
    Instance = this;
    if (auto* src = audioSource()) src->spatialBlend = 0.f;
  }
}

bool PlayerAudio::PlayLocal(int index) {
  if (index < 0 || index >= static_cast<int>(sounds.size()) || !sounds[static_cast<size_t>(index)]) return false;
  if (auto* src = audioSource()) src->PlayOneShot(sounds[static_cast<size_t>(index)]);
  return true;
}

void PlayerAudio::Play(int index) {
  // An index with no clip is not sent to the others.
  if (!PlayLocal(index)) return;
  if (auto* view = GetComponent<NetworkView>()) view->RPC("RPCPlay", RpcTarget::Others, index);
}

void PlayerAudio::RPCPlay(int index, const NetMessageInfo& info) {
  auto* view = GetComponent<NetworkView>();
  if (view && info.sender != view->controllerActorNr()) {
    Debug::LogWarning("[PlayerAudio]: RPCPlay from a player who does not control this copy dropped");
    return;
  }
  // PlayLocal repeats this test, but the log line below reads the clip's name and needs it
  // beforehand.
  if (index < 0 || index >= static_cast<int>(sounds.size()) || !sounds[static_cast<size_t>(index)]) return;
  Log("Play " + sounds[static_cast<size_t>(index)]->name());
  PlayLocal(index);
}

Routine PlayerAudio::FootstepPause() {
  co_await Seconds(0.2);
  // Clearing the handle reopens Footstep, so steps less than 0.2 seconds apart are dropped.
  footstepBlock = RoutineHandle();
}

void PlayerAudio::Footstep() {
  auto* view = GetComponent<NetworkView>();
  // Remote copies stay quiet here; their steps arrive through RPCPlay from the owner.
  if (view && !view->IsMine()) return;
  if ((playerController && playerController->speed < 1.f) || footstepBlock) {
    Log("Blocked footstep");
    return;
  }
  int index = lastFootstep;
  // Three clips at least: a different one comes up quickly.
  while (index == lastFootstep) index = Random::Range(0, 3);
  lastFootstep = index;
  footstepBlock = StartRoutine(FootstepPause());
  Log("Footstep");
  PlayLocal(index);
  if (view) view->RPC("RPCPlay", RpcTarget::Others, index);
}

}  // namespace game
