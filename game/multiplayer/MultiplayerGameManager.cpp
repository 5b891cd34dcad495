/*
 * Brings the local player into the scene and moves it back on respawn. Start launches StartUp,
 * which publishes the instance, waits frame by frame until one of its conditions lets it through,
 * and ends in CreatePlayer. Creating and respawning both add a random spread to a base point, but
 * only creation goes through SpawnPosition to climb out of obstacles. CreatePlayer stores
 * playerTransform, which later MovePlayer calls use to find the player.
 */
#include "game/multiplayer/MultiplayerGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/world/DayNightManager.h"

namespace game {

using namespace engine;

Ref<MultiplayerGameManager> MultiplayerGameManager::Instance;

NetworkClient* MultiplayerGameManager::client() const { return clientOverride ? clientOverride : Network::Current(); }

void MultiplayerGameManager::Start() { StartRoutine(StartUp()); }

void MultiplayerGameManager::OnDestroy() {
  // Only the registered instance clears the pointer, so a manager that has already taken its place
  // stays registered when the old one goes.
  if (Instance.get() != this) return;
  Instance = nullptr;
}

Routine MultiplayerGameManager::StartUp() {
  Instance = this;
  if (DependencyInjector* injector = DependencyInjector::Instance.get()) injector->WaitForUpdate();
  // The master has nobody to wait for, bootstrap or not.
  if (NetworkClient* c = client(); c && c->IsMasterClient()) waiting = false;
  while (waiting && !(DayNightManager::Instance && DayNightManager::Instance->inited)) co_await NextFrame();
  CreatePlayer();
}

Transform* MultiplayerGameManager::GetSpawnPoint() {
  // A point that is already set wins, active or not. The outcome of the search is stored too, so
  // once the fallback is chosen a tagged object activated later is not picked up.
  if (spawnPoint) return spawnPoint.get();
  GameObject* tagged = GameObject::FindWithTag("SpawnPoint");
  if (tagged && tagged->activeSelf()) {
    spawnPoint = tagged->transform();
  } else {
    spawnPoint = safeSpawnPoint;
  }
  return spawnPoint.get();
}

Vector3 MultiplayerGameManager::RandomSpread() const {
  auto draw = [](float half) { return half == 0.f ? 0.f : Random::Range(-half, half); };
  return Vector3(draw(spawnOffset.x), draw(spawnOffset.y), draw(spawnOffset.z));
}

Vector3 MultiplayerGameManager::SpawnPosition(Vector3 position) const {
  int steps = 0;
  // With a start at height 10 that is blocked at 10 and 11 but free at 12, the result is 13, one
  // unit above the free place. Triggers count as obstacles. If nothing is free, the loop gives up
  // at 60 and returns 61.
  while (Physics::CheckCapsule(position, position + Vector3::up * 2.f, 0.5f, Physics::AllLayers,
                               QueryTriggerInteraction::Collide)) {
    if (++steps > kMaxFreePlaceSteps) {
      Debug::LogWarning(Str("[MultiplayerGameManager]: no free place within ", kMaxFreePlaceSteps,
                            " units above the spawn point; the player appears at the last place tried"));
      break;
    }
    position += Vector3::up;
  }
  return position + Vector3::up;
}

void MultiplayerGameManager::CreatePlayer() {
  NetworkClient* c = client();
  if (!c || !c->InRoom()) {
    Debug::LogWarning("[MultiplayerGameManager]: not in a room; no player created");
    return;
  }
  Transform* point = GetSpawnPoint();
  const Vector3 base = point ? point->position() : Vector3::zero;
  const Quaternion rotation = point ? point->rotation() : Quaternion::identity;
  const Vector3 at = SpawnPosition(base + RandomSpread());
  GameObject* player = c->Instantiate("PlayerController", at, rotation);
  if (!player) return;
  playerTransform = player->transform();
  if (GameObject* cam = tempCamera.get()) cam->SetActive(false);
}

void MultiplayerGameManager::RespawnPlayer() {
  Transform* point = GetSpawnPoint();
  // The cached point may have been deactivated since it was chosen. The fallback applies to this
  // respawn alone and leaves spawnPoint unchanged.
  if (!point || !point->gameObject()->activeInHierarchy()) point = safeSpawnPoint.get();
  MovePlayer((point ? point->position() : Vector3::zero) + RandomSpread());
}

void MultiplayerGameManager::RespawnPlayer(const Vector3& position) { MovePlayer(position + RandomSpread()); }

void MultiplayerGameManager::MovePlayer(const Vector3& target) {
  Transform* t = playerTransform.get();
  PlayerController* player = t ? t->GetComponent<PlayerController>() : PlayerController::Instance.get();
  if (!player) return;
  if (Rigidbody* body = player->rigidbody()) body->SetVelocity(Vector3::zero);
  player->Flash();
  player->Sitdown(nullptr);
  player->transform()->SetPosition(target);
  // Body and transform get the same target, and the velocity is cleared again so that nothing
  // gained during the calls above carries on after the move.
  if (Rigidbody* body = player->rigidbody()) {
    body->SetPosition(target);
    body->SetVelocity(Vector3::zero);
  }
}

}  // namespace game
