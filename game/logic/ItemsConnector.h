#pragma once

#include <functional>
#include <map>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "game/items/ItemKind.h"

namespace game {

class Connection;

// The scene's table of wire rules, keyed by the ordered pair of the two ends' kinds.
// For now it holds one rule, an engine driving a bearing; the full table replaces this file.
class ItemsConnector : public engine::Behaviour {
  TINKER_COMPONENT(ItemsConnector)
 public:
  static inline engine::Ref<ItemsConnector> Instance;

  using Handler = std::function<void(ItemsConnector&, Connection&, Connection&)>;
  struct Rule {
    Handler connect;
    Handler disconnect;
  };

  bool CanConnect(Connection* first, Connection* second) const;
  // Unsynced: the ends' lists change here only. Callers test CanConnect first.
  void Connect(Connection* first, Connection* second);
  void Disconnect(Connection* first, Connection* second);
  // Through the first end, which tells the other players in a room.
  void ConnectSynced(Connection* first, Connection* second);
  void DisconnectSynced(Connection* first, Connection* second);
  // Draws a wire from the first end to the second and lists it on both.
  void CreateLine(Connection* first, Connection* second, const engine::Color& color);
  void DestroyLine(Connection* first, Connection* second);

  void Register(ItemKind first, ItemKind second, Rule rule);

  void Awake() override;
  void OnDestroy() override;

 private:
  const Rule* Find(const Connection* first, const Connection* second) const;
  std::map<std::pair<ItemKind, ItemKind>, Rule> rules_;
};

}  // namespace game
