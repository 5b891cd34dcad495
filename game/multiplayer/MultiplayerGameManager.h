#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class NetworkClient;
}

namespace game {

// Creates the local player of a room's game scene as a networked object near the spawn point. A
// newcomer first waits for the master's answer to its update request (so the room's buffered
// machines are in before its player) or for the day/night cycle, whichever comes first. It also
// brings the local player back to the spawn point when it respawns in a room.
class MultiplayerGameManager : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerGameManager)
 public:
  // A tall pile of colliders above the spawn point would otherwise keep the search climbing.
  static constexpr int kMaxFreePlaceSteps = 50;

  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::Transform> safeSpawnPoint;
  engine::Vector3 spawnOffset;
  engine::Ref<engine::GameObject> tempCamera;
  engine::Ref<engine::Transform> playerTransform;
  static engine::Ref<MultiplayerGameManager> Instance;
  bool waiting = true;
  // The room client; the game's own when unset (tests give each player its own).
  engine::NetworkClient* clientOverride = nullptr;

  engine::NetworkClient* client() const;
  engine::Transform* GetSpawnPoint();
  engine::Vector3 RandomSpread() const;
  engine::Vector3 SpawnPosition(engine::Vector3 position) const;
  void CreatePlayer();
  void RespawnPlayer();
  void RespawnPlayer(const engine::Vector3& position);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  void MovePlayer(const engine::Vector3& target);
};

}  // namespace game
