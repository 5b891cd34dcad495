/*
 * Keeps a shop tile's labels in step with its item and turns a press into wearing or buying. While
 * enabled it listens for purchases, and Refresh works the button text out again from the item and
 * the saved hat.
 */
#include "game/items/ShopItem.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIFactory.h"
#include "game/items/Customisation.h"
#include "game/items/ProductsManager.h"
#include "game/items/ShopManager.h"

namespace game {

void ShopItem::OnEnable() {
  buySub_ = ProductsManager::OnBuyItem.Subscribe(this, [this](std::string id) {
    if (item && item->id == id) Refresh();
  });
  // Harmless before the tile is set up: AddTile attaches the component first and assigns the item
  // afterwards, and Refresh returns without an item.
  Refresh();
}

void ShopItem::Start() {
  auto* c = dynamic_cast<Customisation*>(item.get());
  if (c && c->customisationType == CustomisationType::Hat && engine::PlayerPrefs::GetString("_hat", "none") == c->id)
    Customisation::OnSkinPreview.Invoke(c);
}

void ShopItem::OnDisable() { ProductsManager::OnBuyItem.Unsubscribe(buySub_); }

void ShopItem::Refresh() {
  if (!item) return;
  if (icon) icon->sprite = item->icon;
  if (caption) caption->SetText(item->displayName());
  engine::Text* label = action ? engine::UIFactory::LabelOf(action.get()) : nullptr;
  if (!label) return;
  auto* c = dynamic_cast<Customisation*>(item.get());
  // Wearable entries are tested before plain ownership, so an available hat reads Worn or Wear
  // instead of Owned. An unowned item priced 50 reads "50 gears".
  if (c && item->IsAvailable()) {
    const bool worn =
        c->customisationType == CustomisationType::Hat && engine::PlayerPrefs::GetString("_hat", "none") == item->id;
    label->SetText(worn ? "Worn" : "Wear");
  } else if (item->owned()) {
    label->SetText("Owned");
  } else {
    label->SetText(std::to_string(item->price) + " gears");
  }
}

void ShopItem::OnAction() {
  if (!item || !shop) return;
  auto* c = dynamic_cast<Customisation*>(item.get());
  if (c && item->IsAvailable())
    shop->Wear(c);
  else if (!item->owned())
    shop->BuyItemByGears(item.get());
  // Runs whether or not the purchase went through, since the text comes from the item's present
  // state.
  Refresh();
}

}  // namespace game
