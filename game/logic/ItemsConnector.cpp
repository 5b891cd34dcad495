/*
 * Wires two parts by looking up a rule for their kinds and running its connect or disconnect
 * handler. Awake fills the table, first with the engine-to-bearing rule and then through
 * RegisterFunctionalWireRules, so a lookup needs Awake to have run. Connect and Disconnect tidy
 * both ends, find the rule and hand it the ends; the engine rule's handlers change the bearing and
 * then call CreateLine or DestroyLine. The synced variants go through the first end and run no
 * rule here themselves. A wire is recorded on both of its ends, and the two line methods keep
 * those records matched.
 */
#include "game/logic/ItemsConnector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/LineRenderer.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/functional/FunctionalWireRules.h"

namespace game {

namespace {
Bearing* BearingOf(Connection& end) { return end.MainObject ? end.MainObject->GetComponent<Bearing>() : nullptr; }

// Does nothing when the bearing has no parent block or the block has no joint on that side, so the
// rules can set the bearing's flags without checking for either.
void DriveFace(Bearing& bearing, const engine::JointDrive& drive) {
  Block* block = bearing.ParentBlock.get();
  engine::ConfigurableJoint* joint = block ? block->GetJointBySide(bearing.Side) : nullptr;
  if (!joint) return;
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
}

// Removes every entry for the given end. OtherConnections holds plain references and the other two
// lists hold wire records, so the comparison is chosen by entry type at compile time.
template <class T>
void EraseEnd(std::vector<T>& list, const Connection* end) {
  if constexpr (std::is_same_v<T, engine::Ref<Connection>>) {
    std::erase_if(list, [&](const T& c) { return c.get() == end; });
  } else {
    std::erase_if(list, [&](const T& c) { return c.Connection.get() == end; });
  }
}
}  // namespace

void ItemsConnector::Awake() {
  Instance = this;
  // An engine drives the bearing it is wired to: the face's joint gets the motor drive.
  Register(ItemKind::Engine, ItemKind::bearing,
           {[](ItemsConnector& table, Connection& engineEnd, Connection& bearingEnd) {
              if (Bearing* bearing = BearingOf(bearingEnd)) {
                bearing->IsNeutral = false;
                bearing->IsControlledByEngine = true;
                DriveFace(*bearing, GameConstants::MotorDrive);
              }
              bearingEnd.IsBearingAndConnectedToEngine = true;
              table.CreateLine(&engineEnd, &bearingEnd, engineEnd.baseColor());
            },
            [](ItemsConnector& table, Connection& engineEnd, Connection& bearingEnd) {
              if (Bearing* bearing = BearingOf(bearingEnd)) {
                // DriveFace changes only the joint's drives, so the block's speed for this side
                // has to be set to 0 separately.
                if (Block* block = bearing->ParentBlock.get()) block->SetSpeed(bearing->Side, 0.f, true);
                DriveFace(*bearing, GameConstants::FreeDrive);
                bearing->IsControlledByEngine = false;
                // A seat may still control the bearing: with IsControlledBySeat true, losing the
                // engine leaves IsNeutral false.
                bearing->IsNeutral = !bearing->IsControlledBySeat;
              }
              bearingEnd.IsBearingAndConnectedToEngine = false;
              table.DestroyLine(&engineEnd, &bearingEnd);
            }});
  RegisterFunctionalWireRules(*this);
}

// A table that woke later has taken over Instance, and destroying the older one must not clear it.
void ItemsConnector::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ItemsConnector::Register(ItemKind first, ItemKind second, Rule rule) { rules_[{first, second}] = std::move(rule); }

const ItemsConnector::Rule* ItemsConnector::Find(const Connection* first, const Connection* second) const {
  if (!first || !second) return nullptr;
  auto it = rules_.find({first->Type, second->Type});
  return it == rules_.end() ? nullptr : &it->second;
}

bool ItemsConnector::CanConnect(Connection* first, Connection* second) const {
  const Rule* rule = Find(first, second);
  return rule && rule->connect;
}

void ItemsConnector::Connect(Connection* first, Connection* second) {
  // Each end that is given gets cleaned even when the other is null, and this happens before the
  // rule touches the lists.
  if (first) first->CleanConnections();
  if (second) second->CleanConnections();
  if (!first || !second) return;
  const Rule* rule = Find(first, second);
  if (!rule || !rule->connect)
    return void(engine::Debug::LogWarning(
        engine::Str("[ItemsConnector]: no rule from ", ItemKindName(first->Type), " to ", ItemKindName(second->Type))));
  rule->connect(*this, *first, *second);
}

void ItemsConnector::Disconnect(Connection* first, Connection* second) {
  if (first) first->CleanConnections();
  if (second) second->CleanConnections();
  if (!first || !second) return;
  const Rule* rule = Find(first, second);
  // Unlike Connect, a pair without a rule passes without a log line.
  if (!rule || !rule->disconnect) return;
  rule->disconnect(*this, *first, *second);
}

void ItemsConnector::ConnectSynced(Connection* first, Connection* second) {
  if (first) first->Connect(second, true);
}

void ItemsConnector::DisconnectSynced(Connection* first, Connection* second) {
  if (first) first->Disconnect(second, true);
}

void ItemsConnector::CreateLine(Connection* first, Connection* second, const engine::Color& color) {
  if (!first || !second) return;
  engine::GameObject* object = engine::GameObject::Create("Line");
  auto* line = object->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  // The end positions are read once here, so moving a part later does not move its line through
  // this code.
  line->SetPosition(0, first->transform()->position());
  line->SetPosition(1, second->transform()->position());
  line->startColor = line->endColor = color;
  // For a wire from A to B, A records B as outgoing, B records A as incoming, and each lists the
  // other as a partner. DestroyLine undoes these four entries and needs the ends in the same
  // order.
  first->OutgoingConnections.push_back({second, line});
  second->IncomingConnections.push_back({first, line});
  first->OtherConnections.emplace_back(second);
  second->OtherConnections.emplace_back(first);
}

void ItemsConnector::DestroyLine(Connection* first, Connection* second) {
  if (!first || !second) return;
  // The line objects go first, because the records erased below hold the references to them.
  for (auto& w : first->OutgoingConnections)
    if (w.Connection.get() == second && w.LineRenderer) engine::Object::Destroy(w.LineRenderer->gameObject());
  EraseEnd(first->OutgoingConnections, second);
  EraseEnd(second->IncomingConnections, first);
  EraseEnd(first->OtherConnections, second);
  EraseEnd(second->OtherConnections, first);
}

}  // namespace game
