#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Connection;

// The room's relay of wire changes: pairs received from other players wait here and are applied
// in a later frame through the unsynced wire rules, so they are never sent again. The multiplayer
// subsystem's own connector (lines sweep and all) takes this one's place.
class MultiplayerConnector : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerConnector)
 public:
  static inline engine::Ref<MultiplayerConnector> Instance;
  using Pair = std::pair<engine::Ref<Connection>, engine::Ref<Connection>>;
  std::vector<Pair> order;   // connects
  std::vector<Pair> orderd;  // disconnects

  void AddConnections(Connection* first, Connection* second) { order.emplace_back(first, second); }
  void AddDisconnection(Connection* first, Connection* second) { orderd.emplace_back(first, second); }

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance.Reset();
  }
  void Update() override;
};

}  // namespace game
