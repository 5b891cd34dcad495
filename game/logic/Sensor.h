#pragma once

#include <memory>

#include "game/logic/ISetupFromSave.h"
#include "game/logic/InputActivator.h"

namespace engine {
class LineRenderer;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class Sync;

// An input that switches its parts when something crosses its beam: a sphere cast every physics
// step. By default it is on while the beam is blocked; in switch mode each new blocking flips it.
// Only the deciding copy sets the state; every copy moves its beam line.
class Sensor : public InputActivator, public ISetupFromSave {
  TINKER_COMPONENT(Sensor)
 public:
  static constexpr float kRadius = 0.2f;
  // Lengths a peer or a file may set: the popup's slider stays inside them.
  static constexpr int kMinRayLength = 1;
  static constexpr int kMaxRayLength = 100;

  bool switchMode = false;
  int rayLength = 1;
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::MeshRenderer> Lamp;
  std::shared_ptr<engine::Material> LampOff, LampOn;
  int layer = 0;  // the mask of the last cast
  bool detectPlayer = false;
  bool detectObjects = false;
  bool detectEnviroment = false;
  engine::Ref<engine::Transform> Ray;  // origin of the cast, which runs along its up axis
  int RaycastLayerMask = 0;
  int playerMask = 0;
  int objectsMask = 0;
  int enviromentMask = 0;
  bool hitLatch = false;
  float hitDistance = 0.f;

  // How far the sphere travels from the beam origin.
  float Reach() const { return rayLength * 0.5f - kRadius; }
  // The mask the cast tests: the always-tested layers and those of each toggle that is on.
  int CastMask() const;
  bool IsMaster();

  void SetPlayerCollision(bool value);
  void SetObjectsCollision(bool value);
  void SetEnviromentCollision(bool value);
  void SetMode(bool value);
  void Sync() override;
  void SetupFromSave(const MultiblockSave& save) override;

  void RPCSetPlayerCollision(bool value) { detectPlayer = value; }
  void RPCSetObjectsCollision(bool value) { detectObjects = value; }
  void RPCSetEnviromentCollision(bool value) { detectEnviroment = value; }
  void RPCSyncSensor(bool state, bool mode, int length, bool latch, bool player, bool enviroment, bool objects);

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
  void FixedUpdate() override;

  static const bool rpcRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  void SendFlag(const char* call, bool value);
  engine::Ref<game::Sync> _sync;
  bool syncLooked_ = false;
};

// A trigger beside a sensor that switches it while anything is inside.
class SensorRay : public engine::Behaviour {
  TINKER_COMPONENT(SensorRay)
 public:
  bool _isCollided = false;
  int collidedCount = 0;
  engine::Ref<game::Sensor> Sensor;

  bool IsCollided() const { return _isCollided; }
  void SetIsCollided(bool value);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnDisable() override;
};

}  // namespace game
