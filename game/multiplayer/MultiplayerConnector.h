#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace game {

// Two wire ends (their Connection components).
struct ConnectionPair {
  engine::Ref<engine::Component> first;
  engine::Ref<engine::Component> second;
};

// A drawn wire line and its two ends.
struct WireLine {
  engine::Ref<engine::Component> line;
  engine::Ref<engine::Component> conA;
  engine::Ref<engine::Component> conB;
};

// The game scene's wire relay: wires that other players make or remove (buffered ones replayed to a
// joiner included) wait here until the scene's wire-rule table exists, then apply one batch a frame.
// It also keeps the scene's wire lines and removes those whose ends are gone.
class MultiplayerConnector : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerConnector)
 public:
  static engine::Ref<MultiplayerConnector> Instance;
  std::vector<WireLine> lines;
  std::vector<ConnectionPair> order;
  std::vector<ConnectionPair> orderd;

  void AddConnections(engine::Component* first, engine::Component* second);
  void AddDisconnection(engine::Component* first, engine::Component* second);
  void AddLine(engine::Component* line, engine::Component* conA, engine::Component* conB);
  // Both ends' view ids to everyone, kept for late joiners.
  void Connect(engine::Component* first, engine::Component* second);
  void Disconnect(engine::Component* first, engine::Component* second);
  void UpdateLines();
  engine::NetworkView* networkView() const;

  void RPCConnect(std::vector<int32_t> ids, const engine::NetMessageInfo& info);
  void RPCDisconnect(std::vector<int32_t> ids, const engine::NetMessageInfo& info);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<MultiplayerConnector, void(std::vector<int32_t>, const engine::NetMessageInfo&)>(
          "RPCConnect", &MultiplayerConnector::RPCConnect) &&
      engine::RemoteCalls::Register<MultiplayerConnector, void(std::vector<int32_t>, const engine::NetMessageInfo&)>(
          "RPCDisconnect", &MultiplayerConnector::RPCDisconnect);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ApplyConnections();
  engine::Routine ApplyDisconnections();
  engine::Component* EndOfView(int viewId) const;
  bool FindEnds(const std::vector<int32_t>& ids, const char* call, engine::Component*& first,
                engine::Component*& second) const;
  void Send(const char* call, engine::Component* first, engine::Component* second);

  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
