#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkClient.h"

namespace engine {
class Camera;
class MemoryNetwork;
}  // namespace engine

namespace server {
class RoomServer;
}

namespace game {

class Root;

// A room of two players inside one program, for the test scene: a room server on an in-memory
// network and the clients "Ann" and "Bob". Ann builds a machine, stands on it with a tool in her
// hand and drives it; the camera shows Bob's copies only (Ann's own objects are hidden from it).
class RoomPreview : public engine::Behaviour {
  TINKER_COMPONENT(RoomPreview)
 public:
  engine::Ref<engine::Camera> camera;
  float machineSpeed = 1.5f;

  RoomPreview();
  // A copy takes the settings; its room starts when it starts.
  RoomPreview(const RoomPreview& other);
  ~RoomPreview() override;

  engine::NetworkClient* ann() { return ann_.get(); }
  engine::NetworkClient* bob() { return bob_.get(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Play();
  void Service();
  void HideAnnsOwn();

  std::shared_ptr<engine::MemoryNetwork> net_;
  std::unique_ptr<server::RoomServer> server_;
  std::unique_ptr<engine::NetworkClient> ann_, bob_;
  engine::Ref<Root> machine_;
};

}  // namespace game
