#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class LevelSync;
class NetworkClient;
}  // namespace engine

namespace game {

// Keeps a room client's scene synchronisation across scene loads, and ends it with the objects of
// its engine, while the client it listens to still exists.
class RoomSceneSync : public engine::Behaviour {
  TINKER_COMPONENT(RoomSceneSync)
 public:
  RoomSceneSync() = default;
  // A copy starts without a synchronisation of its own.
  RoomSceneSync(const RoomSceneSync& other) : engine::Behaviour(other) {}
  RoomSceneSync& operator=(const RoomSceneSync&) = delete;
  ~RoomSceneSync() override;

  engine::NetworkClient* client = nullptr;
  engine::LevelSync& Sync();
  void OnDestroy() override;

 private:
  std::unique_ptr<engine::LevelSync> sync_;
};

}  // namespace game
