/*
 * Fills the shop window with tiles and carries out what their buttons ask. Opening the window
 * rebuilds the tiles from the catalogue, each tile calls back into BuyItemByGears or Wear, and the
 * outcome spreads through ProductsManager and Customisation events. The tutorial narrows the offer
 * and replaces real purchases with announcements.
 */
#include "game/items/ShopManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIFactory.h"
#include "game/items/ItemsLinks.h"
#include "game/items/ProductsManager.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

void ShopManager::UpdateAllItems() {
  for (auto& t : tiles)
    if (t) Object::Destroy(t->gameObject());
  // The old tiles are dropped even when there is no catalogue, which leaves the shop empty.
  tiles.clear();
  ProductsManager* products = ProductsManager::instance.get();
  if (!products) return;
  const bool tutorial = TutorialRunning();
  const std::vector<std::string> allowed = tutorial ? ItemsLinks::TutorialItems() : std::vector<std::string>{};
  auto offer = [&](Item* item) {
    // A price of zero or less keeps an entry out of the shop, just as the hidden flag does.
    if (!item || item->hidden || item->price <= 0) return;
    if (tutorial && std::find(allowed.begin(), allowed.end(), item->id) == allowed.end()) return;
    AddTile(item);
  };
  for (auto& c : products->customisationItems) offer(c.get());
  for (auto& i : products->inventoryItems) offer(i.get());
  for (auto& t : products->tools) offer(t.get());
}

// Builds the tile's widgets, hands them to the ShopItem and only then calls Refresh, which fills
// the caption and button text that are created empty here. Without a grid no tile is made.
void ShopManager::AddTile(Item* item) {
  if (!grid) return;
  Image* box = UIFactory::CreateImage(item->id, grid.get(), Color(0.95f, 0.95f, 0.97f, 1.f), {tileSize, tileSize},
                                      Sprite::RoundedBox(12));
  box->type = ImageType::Sliced;
  auto* tile = box->gameObject()->AddComponent<ShopItem>();
  tile->item = item;
  tile->shop = this;
  Image* icon = UIFactory::CreateImage("Icon", box->transform(), Color::white, {64.f, 64.f}, item->icon);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  icon->rectTransform()->SetAnchoredPosition({0.f, 30.f});
  tile->icon = icon;
  Text* caption = UIFactory::CreateText("Name", box->transform(), "", 15, {tileSize - 10.f, 24.f},
                                        TextAnchor::MiddleCenter, Color(0.15f, 0.16f, 0.2f, 1.f));
  caption->rectTransform()->SetAnchoredPosition({0.f, -16.f});
  tile->caption = caption;
  Button* b =
      UIFactory::CreateButton("Action", box->transform(), "", {tileSize - 24.f, 34.f}, Color(0.98f, 0.72f, 0.2f, 1.f));
  b->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -50.f});
  if (Text* label = UIFactory::LabelOf(b)) label->fontSize = 16;
  tile->action = b;
  // The tile is passed as the listener's owner as well as captured, because the lambda holds a
  // plain pointer to it.
  b->onClick.AddPersistentListener([tile] { tile->OnAction(); }, tile);
  tile->Refresh();
  tiles.emplace_back(tile);
}

ShopItem* ShopManager::TileOf(const std::string& id) const {
  for (auto& t : tiles)
    if (t && t->item && t->item->id == id) return t.get();
  return nullptr;
}

void ShopManager::ToggleShop() {
  // The state is read once, before the window changes, so the rebuild and the tutorial message
  // agree on the direction. Tiles are rebuilt on opening, not on closing.
  const bool open = !isOpen();
  if (window) window->SetActive(open);
  if (open) UpdateAllItems();
  ShellLinks::TutorialAction(open ? "OpenShop" : "CloseShop");
}

bool ShopManager::BuyItemByGears(Item* item) {
  if (!Item::Exists(item)) return false;
  // During the tutorial no gears are spent: listeners and the tutorial hear of the purchase as
  // usual, with an action such as "Buy_bearing", and the call reports success.
  if (TutorialRunning()) {
    ProductsManager::OnBuyItem.Invoke(item->id);
    ShellLinks::TutorialAction("Buy_" + item->id);
    return true;
  }
  // A refused purchase raises no event, so tiles and the tutorial do not move on.
  if (!PurchaseWithGears(item)) return false;
  ProductsManager::OnBuyItem.Invoke(item->id);
  ShellLinks::TutorialAction("Buy_" + item->id);
  return true;
}

void ShopManager::Wear(Customisation* item) {
  if (!Item::Exists(item) || !item->IsAvailable()) return;
  // The hat is saved before the events and the tile refresh, because tiles compare their id with
  // this stored value to choose between Worn and Wear.
  if (item->customisationType == CustomisationType::Hat) PlayerPrefs::SetString("_hat", item->id);
  Customisation::OnSkinChanged.Invoke();
  Customisation::OnSkinPreview.Invoke(item);
  // Every tile is refreshed, since the hat worn until now has to change its label too.
  for (auto& t : tiles)
    if (t) t->Refresh();
}

}  // namespace game
