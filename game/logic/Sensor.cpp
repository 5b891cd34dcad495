/*
 * Casts a sphere along a beam each physics step and turns the result into the on state of an input
 * device. Every copy casts and moves its own beam line, but only the deciding copy passes the
 * result to SetOn. Settings reach the other copies in three ways: one call per detection flag, one
 * call with the whole state, and the view's stream. The trigger component at the end drives the
 * same SetOn by counting the colliders inside it.
 */
#include "game/logic/Sensor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructionNet.h"
#include "game/logic/PartLookup.h"
#include "game/persistence/SaveRecords.h"

namespace game {

namespace {
constexpr const char* kLog = "[Sensor]: ";
// The lower bound keeps the cast's reach positive: length 1 gives 1 * 0.5 - 0.2 = 0.3, while 0
// would give -0.2.
bool ValidLength(int length) { return length >= Sensor::kMinRayLength && length <= Sensor::kMaxRayLength; }
}  // namespace

// The chain registers the calls in order and stops at the first that returns false. Each string
// must match, letter for letter, the name that a sender passes to RPC.
const bool Sensor::rpcRegistered =
    engine::RemoteCalls::Register<Sensor, void(bool)>("RPCSetPlayerCollision", &Sensor::RPCSetPlayerCollision) &&
    engine::RemoteCalls::Register<Sensor, void(bool)>("RPCSetObjectsCollision", &Sensor::RPCSetObjectsCollision) &&
    engine::RemoteCalls::Register<Sensor, void(bool)>("RPCSetEnviromentCollision",
                                                      &Sensor::RPCSetEnviromentCollision) &&
    engine::RemoteCalls::Register<Sensor, void(bool, bool, int, bool, bool, bool, bool)>("RPCSyncSensor",
                                                                                         &Sensor::RPCSyncSensor);

int Sensor::CastMask() const {
  // Bitwise: layers that two masks share are counted once.
  int mask = RaycastLayerMask;
  if (detectPlayer) mask |= playerMask;
  if (detectEnviroment) mask |= enviromentMask;
  if (detectObjects) mask |= objectsMask;
  return mask;
}

bool Sensor::IsMaster() { return PartLookup::IsMaster(*this, networkView(), _sync, syncLooked_); }

void Sensor::FixedUpdate() {
  layer = CastMask();
  engine::Transform* origin = Ray ? Ray.get() : transform();
  engine::RaycastHit result;
  const bool hit = engine::Physics::SphereCast(origin->position(), kRadius, origin->up(), result, Reach(), layer,
                                               engine::QueryTriggerInteraction::Ignore);
  // Measured from the part's own position, not from the beam origin; a miss leaves the last
  // distance standing.
  if (hit) hitDistance = engine::Vector3::Distance(transform()->position(), result.point);
  if (engine::LineRenderer* beam = line.get(); beam && beam->positionCount() > 1) {
    if (hit) {
      beam->SetPosition(1, engine::Vector3(0.f, hitDistance + 0.1f, 0.f));
    } else {
      // Without a hit the beam's end glides to its clear length instead of jumping. For rayLength
      // 10 the target is 10 * 0.5 - 0.1 = 4.9; with a physics step of 0.02 s the factor is 20 *
      // 0.02 = 0.4, so each step covers 40 percent of the way left.
      const engine::Vector3 clear(0.f, rayLength * 0.5f - 0.1f, 0.f);
      beam->SetPosition(1, engine::Vector3::Lerp(beam->GetPosition(1), clear, 20.f * engine::Time::fixedDeltaTime()));
    }
  }
  // Placed after the cast and the beam, which must also run on copies that do not decide.
  if (!IsMaster()) return;
  if (!switchMode) {
    // The comparison keeps SetOn to real changes of state instead of one call per physics step.
    if (hit != _isOn) SetOn(hit);
    return;
  }
  // The latch makes one blocking flip the state once. The steps miss, hit, hit, miss, hit flip it
  // at the second and the fifth; without the latch it would flip at every step while something
  // stands in the beam.
  if (!hit) {
    hitLatch = false;
    return;
  }
  if (hitLatch) return;
  hitLatch = true;
  SetOn(!_isOn);
}

void Sensor::OnOnAction() {
  if (Lamp && LampOn) Lamp->SetSharedMaterial(LampOn);
}

void Sensor::OnOffAction() {
  if (Lamp && LampOff) Lamp->SetSharedMaterial(LampOff);
}

// Reaches the other copies only, since each setter has already changed its own field. Outside a
// room nothing is sent.
void Sensor::SendFlag(const char* call, bool value) {
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view)) view->RPC(call, engine::RpcTarget::OthersBufferedState, value);
}

void Sensor::SetPlayerCollision(bool value) {
  detectPlayer = value;
  SendFlag("RPCSetPlayerCollision", value);
}

void Sensor::SetObjectsCollision(bool value) {
  detectObjects = value;
  SendFlag("RPCSetObjectsCollision", value);
}

void Sensor::SetEnviromentCollision(bool value) {
  detectEnviroment = value;
  SendFlag("RPCSetEnviromentCollision", value);
}

void Sensor::SetMode(bool value) {
  // With the latch cleared, a beam that is already blocked counts as a new blocking once switch
  // mode is on, and flips the state at the next deciding step.
  hitLatch = false;
  switchMode = value;
  Sync();
}

void Sensor::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  DebugLog("[RPC]: Send SyncSensor");
  // The order must match the parameters of RPCSyncSensor. Six of the seven values are bools, so
  // two of them swapped would still compile.
  view->RPC("RPCSyncSensor", engine::RpcTarget::OthersBufferedState, _isOn, switchMode, int32_t(rayLength), hitLatch,
            detectPlayer, detectEnviroment, detectObjects);
}

void Sensor::RPCSyncSensor(bool state, bool mode, int length, bool latch, bool player, bool enviroment, bool objects) {
  DebugLog("[RPC]: Get SyncSensor");
  // Tested before any field is written, so a refused call leaves this copy as it was.
  if (!ValidLength(length)) return void(ConstructionNet::Reject(kLog, "RPCSyncSensor with a length out of range"));
  // The wired parts of this copy take their states from their own calls.
  SetIsOn(state);
  rayLength = length;
  switchMode = mode;
  hitLatch = latch;
  detectPlayer = player;
  detectEnviroment = enviroment;
  detectObjects = objects;
}

void Sensor::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo&) {
  // The reading half below takes the values in exactly this order. The on state is not among them;
  // it travels with RPCSyncSensor.
  if (stream.isWriting()) {
    stream.SendNext(switchMode);
    stream.SendNext(int32_t(rayLength));
    stream.SendNext(detectEnviroment);
    stream.SendNext(detectObjects);
    stream.SendNext(detectPlayer);
    stream.SendNext(hitLatch);
    return;
  }
  // Fields read before a value of the wrong type keep their new values.
  if (!stream.TryReceiveNext(switchMode)) return;
  int32_t length = 0;
  if (!stream.TryReceiveNext(length)) return;
  // A length out of range is dropped alone: it has already been taken from the stream, so the
  // flags behind it still line up.
  if (ValidLength(length))
    rayLength = length;
  else
    ConstructionNet::Reject(kLog, "a streamed length out of range");
  if (!stream.TryReceiveNext(detectEnviroment) || !stream.TryReceiveNext(detectObjects) ||
      !stream.TryReceiveNext(detectPlayer))
    return;
  stream.TryReceiveNext(hitLatch);
}

void Sensor::SetupFromSave(const MultiblockSave& save) {
  if (!save.Sensor) {
    engine::Debug::LogError(std::string(kLog) + gameObject()->name() + " has no sensor record to restore");
    return;
  }
  const SensorSave& s = *save.Sensor;
  switchMode = s.switchMode;
  // A saved length is brought into range rather than refused: 0 becomes 1 and 250 becomes 100, and
  // the rest of the record still applies.
  rayLength = std::clamp(s.rayLength, kMinRayLength, kMaxRayLength);
  if (rayLength != s.rayLength)
    engine::Debug::LogWarning(std::string(kLog) + "saved length " + std::to_string(s.rayLength) + " brought to " +
                              std::to_string(rayLength));
  SetOn(s.isOn);
  detectEnviroment = s.detectEnviroment;
  detectObjects = s.detectObjects;
  detectPlayer = s.detectPlayer;
  // Once more, so the call that stays buffered carries the whole settings.
  Sync();
}

void SensorRay::SetIsCollided(bool value) {
  _isCollided = value;
  if (game::Sensor* s = Sensor.get()) s->SetOn(value);
}

void SensorRay::OnTriggerEnter(engine::Collider&) {
  ++collidedCount;
  if (!_isCollided) SetIsCollided(true);
}

void SensorRay::OnTriggerExit(engine::Collider&) {
  // Only the last collider to leave switches the sensor off: with two inside, the first exit
  // leaves a count of 1 and returns. Setting the count to 0 afterwards keeps it from going
  // negative when an exit arrives after OnDisable has cleared it.
  --collidedCount;
  if (collidedCount > 0) return;
  collidedCount = 0;
  SetIsCollided(false);
}

void SensorRay::OnDisable() {
  SetIsCollided(false);
  collidedCount = 0;
}

}  // namespace game
