/*
 * Fills one entry of the world list from its map and turns a click into one of three actions. The
 * map must be set before Init, which otherwise returns early and never wires up the click.
 * Ownership is read from the map on each call instead of being stored here, so SetBought can run
 * again after a purchase to refresh the lock display.
 */
#include "game/world/MapButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/ShellLinks.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/MapPurchase.h"
#include "game/world/MapsManager.h"
#include "game/world/SelectWorldMenu.h"

namespace game {

using namespace engine;

Button* MapButton::button() {
  if (!button_) button_ = GetComponent<Button>();
  return button_.get();
}

bool MapButton::GetBought() const { return map && map->isBought(); }

void MapButton::SetBought() {
  if (buyingInfo) buyingInfo->SetActive(!GetBought());
}

void MapButton::Init() {
  if (!map) return;
  SetBought();
  if (mapNameText) mapNameText->SetText(map->name);
  if (iconImage) iconImage->sprite = map->icon;
  if (gearsIcon) gearsIcon->SetActive(true);
  // Only a gears map gets a price text; with a price of 500 it reads OPEN: 500.
  if (map->currency == Currency::Gears) {
    if (priceText) priceText->SetText("OPEN: " + std::to_string(map->price));
  } else if (gearsIcon) {
    gearsIcon->SetActive(false);
  }
  if (buyingInfo) buyingInfo->SetActive(!GetBought());
  if (Button* b = button()) b->onClick.AddListener([this] { OnCliked(); }, this);
}

void MapButton::OnCliked() {
  if (!map) return;
  if (!selectWorldMenu) selectWorldMenu = FindObjectOfType<SelectWorldMenu>();
  if (GetBought()) {
    // A map that needs no download is ready at once; otherwise a nonzero preference under id +
    // "_cache", such as forest_cache, marks its content as present.
    if (!map->downloadable || PlayerPrefs::GetInt(map->id + "_cache", 0) != 0) {
      if (SelectWorldMenu* menu = selectWorldMenu.get()) menu->SelectWorld(map.get());
      if (multiplayer)
        if (MenuMultiPlayerManager* online = MenuMultiPlayerManager::Instance.get()) online->SelectMap(map->id);
      return;
    }
    if (DialogWindow* dialog = DialogWindow::Instance.get())
      dialog->Open(ShellLinks::Localize("Menu.MessageDownload"), ShellLinks::Localize("Menu.Warning"),
                   [wanted = map, online = multiplayer] {
                     // The download is started first, because SelectOnceDownloaded gives up when
                     // it finds no download window open.
                     if (AssetBundlesManager* bundles = AssetBundlesManager::Instance.get()) bundles->Init();
                     // The create panel this click opened starts the map the player asked for, once
                     // its content is there, not the map chosen before.
                     if (MapsManager* maps = MapsManager::Instance.get(); maps && !online)
                       maps->SelectOnceDownloaded(wanted.get());
                   });
    return;
  }
  DialogWindow* dialog = DialogWindow::Instance.get();
  if (!dialog) return;
  const std::string text = ShellLinks::Localize("Shop.Purchase") + " " + ShellLinks::Localize("Shop.For") + " " +
                           std::to_string(map->price) + " " + ShellLinks::Localize("Shop.Gears") + "?";
  // The dialog can outlast this button, so the callback holds a Ref and does nothing once the
  // button is gone.
  Ref<MapButton> self(this);
  dialog->Open(text, ShellLinks::Localize("Menu.Warning"), [self] {
    if (self) self->OnBuyConfirm();
  });
}

void MapButton::OnBuyConfirm() {
  if (map && MapPurchase::Buy(map->id, map->price)) SetBought();
}

}  // namespace game
