#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/items/Customisation.h"
#include "game/items/InventoryItem.h"
#include "game/items/ToolInventoryItem.h"

namespace game {

struct Catalogue;

// The item catalogue of a scene: builds one object per entry of the catalogue file under its own
// object, in three lists, and answers lookups by id.
class ProductsManager : public engine::Behaviour {
  TINKER_COMPONENT(ProductsManager)
 public:
  static inline engine::Ref<ProductsManager> instance;

  // The catalogue file under assets, loaded in Awake.
  std::string catalogueName = "items/catalogue";

  std::vector<engine::Ref<Customisation>> customisationItems;
  // Every placeable item and pack, in catalogue order.
  std::vector<engine::Ref<InventoryItem>> inventoryItems;
  // The hand tools in slot order.
  std::vector<engine::Ref<ToolInventoryItem>> tools;

  // Customisation items first, then inventory items, then tools; null for "" or no match.
  Item* GetItem(const std::string& id) const;
  InventoryItem* GetInventoryItem(const std::string& id) const;
  ToolInventoryItem* GetToolItem(const std::string& id) const;
  Customisation* GetCustomisationItem(const std::string& id) const;
  // An inventory item or a tool: what a quick-access slot may hold.
  InventoryItem* GetSlotItem(const std::string& id) const;
  // An id a peer sent: the entry when the catalogue knows it, else null and a log line.
  Item* GetItemFromPeer(const std::string& id) const;

  // Raised by whoever makes an item owned, with its id.
  static inline engine::Event<std::string> OnBuyItem;

  // In the tutorial the item is lent for free (recorded in "temp"); otherwise it costs its price
  // in gears. Gears and ownership change together or not at all. True when the item was bought.
  bool BuyForCoins(Item* item);

  // Builds the entries from a catalogue (Awake does it from the file).
  void Build(const Catalogue& catalogue);
  bool LoadCatalogue();

  void Awake() override;
  void OnDestroy() override;
};

// "Tutorial" is 1 while the tutorial runs.
bool TutorialRunning();
// Sells gears for an item outside the tutorial: balance, ownership and the preference file move
// together. False (nothing changed) when the item is already owned, too dear, or the write fails.
bool PurchaseWithGears(Item* item);

}  // namespace game
