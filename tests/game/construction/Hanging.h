#pragma once

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"

namespace construction_testing {

// Puts a bearing on the face of `block` that points along `outward` (block space), as the bearing
// placement tool does offline; in a room pass the client that places it.
inline game::Bearing* PlaceBearing(game::Block& block, const engine::Vector3& outward,
                                   engine::NetworkClient* client = nullptr) {
  const engine::Vector3 at = block.transform()->TransformPoint(outward * 0.5f);
  // Looking out of the face, as the bearing tool turns it.
  const engine::Vector3 normal = block.transform()->TransformDirection(outward);
  const engine::Vector3 up = std::fabs(normal.y) > 0.999f ? block.transform()->forward() : block.transform()->up();
  const engine::Quaternion turn = engine::Quaternion::LookRotation(normal, up);
  engine::GameObject* object = client ? client->Instantiate("blocks/BearingPrefab", at, turn)
                                      : engine::Instantiate("blocks/BearingPrefab", at, turn);
  if (!object) return nullptr;
  auto* bearing = object->GetComponent<game::Bearing>();
  bearing->SetIndificator("bearing");
  block.SetBearing(object);
  return bearing;
}

// Hangs `part` on the bearing the way the item placement tool does: a Root of its own, joined to
// the Root that carries the bearing.
inline game::Root* HangOnBearing(game::Bearing& bearing, game::MultiBlock& part,
                                 engine::NetworkClient* client = nullptr,
                                 const std::string& path = "blocks/objectjoint") {
  using engine::ConfigurableJointMotion;
  game::Block* carrier = bearing.ParentBlock.get();
  game::Root* parent = carrier ? carrier->Root.get() : nullptr;
  if (!parent) return nullptr;
  game::Root* r = game::Root::CreateHanging(path, part.transform()->position(), part.transform()->rotation(), client);
  if (!r) return nullptr;
  engine::ConfigurableJoint* joint = r->configurableJoint();
  r->SetMultiblockAttachedToBearing(&part);
  r->ConfigurableJointSetConnectedBody(parent);
  parent->AddRigidbody(r->rigidbody());
  carrier->AddJoint(joint);
  r->SetConfigurableJointDirection(carrier->GetSideByPosition(bearing.transform()->position()), carrier,
                                   part.Blocks()[0].get());
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
  const engine::JointDrive& drive = bearing.IsControlledBySeat     ? game::GameConstants::SeatDrive
                                    : bearing.IsControlledByEngine ? game::GameConstants::MotorDrive
                                                                   : game::GameConstants::FreeDrive;
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
  r->SetConnectionSide(bearing.Side);
  r->SetMultiBlockConnectedTo(bearing.connectedToMultiBlock.get());
  joint->SetEnableCollision(true);
  if (!part.SetRoot(r, true)) return nullptr;
  r->SyncJoint();
  return r;
}

}  // namespace construction_testing
