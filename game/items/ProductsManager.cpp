/*
 * Turns the catalogue text into child objects with item components, finds them by id and sells
 * them. Awake publishes the instance and loads; Build fills the three lists in order, and the
 * lookups return the first match in them. Purchases go through BuyForCoins, which either lends the
 * item during the tutorial or has PurchaseWithGears move the money, then announces the result.
 */
#include "game/items/ProductsManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "game/items/Catalogue.h"
#include "game/items/GearsManager.h"
#include "game/items/InventoryItemsPack.h"
#include "game/items/ItemIcons.h"
#include "game/items/ItemsLinks.h"
#include "game/shell/ShellLinks.h"

namespace game {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Exact first; then the lower-cased text, so a kind's declared name ("Button") finds its base item.
template <class T, class Key>
T* Find(const std::vector<engine::Ref<T>>& list, const std::string& id, Key key, bool retryLower) {
  // An empty id never matches, even if some entry's own key is empty. References that have gone
  // empty are skipped in both passes.
  if (id.empty()) return nullptr;
  for (auto& e : list)
    if (e && key(*e) == id) return e.get();
  if (!retryLower) return nullptr;
  const std::string lower = Lower(id);
  // Text already in lower case was covered by the first pass. "Button" goes on to a second pass as
  // "button".
  if (lower == id) return nullptr;
  for (auto& e : list)
    if (e && key(*e) == lower) return e.get();
  return nullptr;
}

// Which reader a lookup passes decides what it matches: inventory items go by indificator(),
// customisation items by the raw id. Tools use the raw id except in GetItem, which asks for
// indificator().
auto ById = [](const Item& i) -> const std::string& { return i.id; };
auto ByIndificator = [](const InventoryItem& i) { return i.indificator(); };

IconShape ShapeOf(const CatalogueEntry& e) {
  switch (e.section) {
    case CatalogueEntry::Section::Tool:
      return IconShape::Circle;
    case CatalogueEntry::Section::Customisation:
    case CatalogueEntry::Section::Pack:
      return IconShape::Diamond;
    default:
      return IconShape::Square;
  }
}

// Copies the fields common to the three lists and leaves the item with an icon from a file or,
// when none is named or it fails to load, a generated shape.
void Fill(Item& item, const CatalogueEntry& e) {
  item.id = e.id;
  item.storedName = e.name;
  item.storedDescription = e.description;
  item.price = e.price;
  item.hidden = e.hidden;
  item.countable = e.countable;
  item.prefab = engine::Template{e.prefab};
  item.prefabPath = e.prefabPath;
  if (!e.iconFile.empty()) item.icon = engine::Sprite::Load(engine::Resources::PathOf(e.iconFile));
  if (!item.icon) item.icon = ItemIcons::Make(e.color, ShapeOf(e));
}

void FillInventory(InventoryItem& item, const CatalogueEntry& e) {
  Fill(item, e);
  item.itemType = e.kind;
  item.oldID = e.oldID;
  // A part shows itself: its template drawn as the preview camera sees it. The block colours share
  // one template, so their paintable body takes the entry's colour.
  if (e.iconFile.empty() && item.prefab) {
    // The address of e.color is passed only for these three kinds; null lets the renderer keep the
    // template's own colours.
    const bool painted =
        e.kind == ItemKind::block || e.kind == ItemKind::cornerblock || e.kind == ItemKind::realcornerblock;
    // Fill has already set a shape icon, so a template that cannot be drawn keeps that one. An
    // entry that names an icon file never gets here, even if the file failed to load.
    if (auto picture = ItemIcons::OfTemplate(item.prefab.path, painted ? &e.color : nullptr)) item.icon = picture;
  }
}

}  // namespace

bool TutorialRunning() { return engine::PlayerPrefs::GetInt("Tutorial", 0) == 1; }

void ProductsManager::Awake() {
  instance = this;
  // The result is not used: when loading fails the manager stays registered with empty lists, and
  // its lookups return null.
  LoadCatalogue();
}

void ProductsManager::OnDestroy() {
  // Guards a newer manager that has already taken the instance over from being unregistered by the
  // old one.
  if (instance.get() == this) instance.Reset();
}

bool ProductsManager::LoadCatalogue() {
  auto text = engine::Resources::LoadText(catalogueName);
  // Missing text fails silently; text that does not parse is logged.
  if (!text) return false;
  std::string error;
  auto catalogue = Catalogue::FromJson(*text, &error);
  if (!catalogue) {
    engine::Debug::LogError(error);
    return false;
  }
  Build(*catalogue);
  return true;
}

// Appends to the lists and never clears them. Calling it again would add a second set of objects,
// hidden from lookups behind the first matches.
void ProductsManager::Build(const Catalogue& catalogue) {
  auto make = [this](const CatalogueEntry& e) {
    engine::GameObject* go = engine::GameObject::Create(e.object.empty() ? "Item" : e.object);
    go->transform()->SetParent(transform(), false);
    return go;
  };
  for (auto& e : catalogue.customisation) {
    auto* c = make(e)->AddComponent<Customisation>();
    Fill(*c, e);
    c->customisationType = e.customisationType;
    customisationItems.emplace_back(c);
  }
  for (auto& e : catalogue.items) {
    // Packs share the list with single items, so catalogue order holds across both.
    InventoryItem* item = e.section == CatalogueEntry::Section::Pack ? make(e)->AddComponent<InventoryItemsPack>()
                                                                     : make(e)->AddComponent<InventoryItem>();
    FillInventory(*item, e);
    inventoryItems.emplace_back(item);
  }
  for (auto& e : catalogue.tools) {
    auto* t = make(e)->AddComponent<ToolInventoryItem>();
    FillInventory(*t, e);
    t->toolIndex = e.toolIndex;
    t->uiID = e.uiID;
    t->hitFX = e.hitFX;
    t->equipClip = e.equipClip;
    t->useClip = e.useClip;
    t->secondUseClip = e.secondUseClip;
    tools.emplace_back(t);
  }
}

Item* ProductsManager::GetItem(const std::string& id) const {
  if (id.empty()) return nullptr;
  // Two passes over the three lists, so an exact match in a later list beats a lower-cased one in
  // an earlier list. That is why Find is told not to retry by itself: "Wheel" is tried everywhere
  // before "wheel".
  for (bool lower : {false, true}) {
    const std::string key = lower ? Lower(id) : id;
    if (lower && key == id) break;
    if (auto* c = Find(customisationItems, key, ById, false)) return c;
    if (auto* i = Find(inventoryItems, key, ByIndificator, false)) return i;
    if (auto* t = Find(tools, key, ByIndificator, false)) return t;
  }
  return nullptr;
}

InventoryItem* ProductsManager::GetInventoryItem(const std::string& id) const {
  return Find(inventoryItems, id, ByIndificator, true);
}

ToolInventoryItem* ProductsManager::GetToolItem(const std::string& id) const { return Find(tools, id, ById, false); }

Customisation* ProductsManager::GetCustomisationItem(const std::string& id) const {
  return Find(customisationItems, id, ById, false);
}

InventoryItem* ProductsManager::GetSlotItem(const std::string& id) const {
  // Exact ids only, unlike GetInventoryItem, so a slot holding "Button" does not resolve to
  // "button".
  if (auto* i = Find(inventoryItems, id, ByIndificator, false)) return i;
  return GetToolItem(id);
}

Item* ProductsManager::GetItemFromPeer(const std::string& id) const {
  Item* item = Find(customisationItems, id, ById, false);
  if (!item) item = Find(inventoryItems, id, ByIndificator, false);
  if (!item) item = Find(tools, id, ById, false);
  // The id comes from outside, so at most 64 characters of it reach the log.
  if (!item) engine::Debug::LogWarning("items: a peer sent the unknown item id \"" + id.substr(0, 64) + "\"");
  return item;
}

bool PurchaseWithGears(Item* item) {
  if (!Item::Exists(item) || item->id.empty() || item->owned()) return false;
  const int balance = GearsManager::GetGearsQuantity();
  if (balance < item->price) return false;
  // Recorded before the writes, because GetInt reads an absent key as 0 and could not tell it from
  // a stored 0 when undoing.
  const bool hadKey = engine::PlayerPrefs::HasKey(item->id);
  const int oldOwned = engine::PlayerPrefs::GetInt(item->id, 0);
  // With 120 gears and a price of 50 this stores 70 and ownership 1; a failed save puts 120 back.
  engine::PlayerPrefs::SetInt("Gears", balance - item->price);
  engine::PlayerPrefs::SetInt(item->id, 1);
  if (!ItemsLinks::SavePreferences()) {
    // Neither half of a purchase may stay when it cannot be stored.
    engine::PlayerPrefs::SetInt("Gears", balance);
    if (hadKey)
      engine::PlayerPrefs::SetInt(item->id, oldOwned);
    else
      engine::PlayerPrefs::DeleteKey(item->id);
    engine::Debug::LogWarning("items: the purchase of \"" + item->id + "\" could not be stored");
    return false;
  }
  // Raised only after the save succeeded, so listeners do not see a balance that is then rolled
  // back.
  GearsManager::RaiseChange();
  return true;
}

bool ProductsManager::BuyForCoins(Item* item) {
  if (!Item::Exists(item) || item->id.empty()) return false;
  if (TutorialRunning()) {
    // An item already owned is not recorded again, yet the call still announces it and returns
    // true. Outside the tutorial the same item is refused.
    if (!item->owned()) {
      engine::PlayerPrefs::SetInt(item->id, 1);
      // Each id is preceded by a comma, the first included: "wheel" then "button" gives
      // ",wheel,button".
      engine::PlayerPrefs::SetString("temp", engine::PlayerPrefs::GetString("temp", "") + "," + item->id);
    }
  } else if (!PurchaseWithGears(item)) {
    return false;
  }
  // Ownership is set by now, so a handler that asks owned() gets true. PurchaseWithGears does not
  // raise this event, so code calling it directly has to.
  OnBuyItem.Invoke(item->id);
  ShellLinks::TutorialAction("Buy_" + item->id);
  return true;
}

}  // namespace game
