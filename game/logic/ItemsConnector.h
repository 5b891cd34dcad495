#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/items/ItemKind.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace game {

class Connection;

// The key of a wire rule: two item kinds, in either order (a pair and its reverse are one key).
struct ItemKindPair {
  ItemKind first = ItemKind::block;
  ItemKind second = ItemKind::block;

  bool operator==(const ItemKindPair& o) const {
    return (first == o.first && second == o.second) || (first == o.second && second == o.first);
  }
  // The same for a pair and its reverse.
  struct Hash {
    std::size_t operator()(const ItemKindPair& p) const {
      const uint32_t a = static_cast<uint32_t>(p.first) ^ 100u;
      const uint32_t b = static_cast<uint32_t>(p.second) ^ 100u;
      return static_cast<std::size_t>(static_cast<uint32_t>(a * b));
    }
  };
};

// The scene's table of wire rules: what wiring two parts does depends only on their kinds. Every
// wire is made and removed here, and each drawn wire gets its line.
class ItemsConnector : public engine::Behaviour {
  TINKER_COMPONENT(ItemsConnector)
 public:
  static inline engine::Ref<ItemsConnector> Instance;

  // Takes the two ends in the order given to Connect or Disconnect.
  using Handler = std::function<void(ItemsConnector&, Connection&, Connection&)>;

  engine::Template linePrefab;
  std::shared_ptr<engine::Material> lineMaterial;
  std::shared_ptr<engine::Texture> lineTexture;
  // One wire material per colour, shared by all wires of that colour.
  std::vector<std::pair<engine::Color, std::shared_ptr<engine::Material>>> lineMaterials;
  std::unordered_map<ItemKindPair, Handler, ItemKindPair::Hash> connectRules;
  std::unordered_map<ItemKindPair, Handler, ItemKindPair::Hash> disconnectRules;

  // Holds every rule of the game from the start.
  ItemsConnector();

  // Refused, with an error line, when the pair (in either order) has a rule already.
  bool AddRule(ItemKind first, ItemKind second, Handler connect, Handler disconnect);
  // Whether the game has a rule for the pair, without a table at hand (checks on received wires).
  static bool HasRule(ItemKind first, ItemKind second);
  // Number of pairs the game's table holds.
  static std::size_t RuleCount();

  bool CanConnect(Connection* a, Connection* b) const;
  // Unsynced: the rule runs on this copy only. Callers test CanConnect first.
  void Connect(Connection* a, Connection* b);
  void Disconnect(Connection* a, Connection* b);
  // Through the first end, which tells the other players in a room.
  void ConnectSynced(Connection* a, Connection* b);
  void DisconnectSynced(Connection* a, Connection* b);
  // Draws a wire from source to target and records it on both ends; for connect handlers.
  void CreateLine(Connection* source, Connection* target, const engine::Color& color);
  // Removes the record and the line of a wire; for disconnect handlers.
  void DestroyLine(Connection* source, Connection* target);
  // True when a lists b among its partners.
  static bool Wired(const Connection* a, const Connection* b);

  std::shared_ptr<engine::Material> MaterialFor(const engine::Color& color, engine::Material* own);

  void Awake() override;
  void OnDestroy() override;

 private:
  void RegisterRules();
};

}  // namespace game
