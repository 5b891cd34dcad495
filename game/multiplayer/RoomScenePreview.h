#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkClient.h"

namespace engine {
class MemoryNetwork;
}

namespace server {
class RoomServer;
}

namespace game {

// A room scene played inside one program, for the preview scenes and their screenshots: a room
// server on an in-memory network, the first player creates the room and the others join. The
// scene's room objects wait inactive until the first player is in; then they are bound to its
// client and switched on.
class RoomScenePreview : public engine::Behaviour {
  TINKER_COMPONENT(RoomScenePreview)
 public:
  std::vector<std::string> nicknames{"Ann", "Bob"};
  std::vector<engine::Ref<engine::GameObject>> roomObjects;

  RoomScenePreview();
  RoomScenePreview(const RoomScenePreview& other);
  ~RoomScenePreview() override;

  engine::NetworkClient* first() { return clients_.empty() ? nullptr : clients_.front().get(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Play();

  std::shared_ptr<engine::MemoryNetwork> net_;
  std::unique_ptr<server::RoomServer> server_;
  std::vector<std::unique_ptr<engine::NetworkClient>> clients_;
};

}  // namespace game
