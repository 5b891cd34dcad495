/*
 * Fills the list with one button per offered map and runs the buying window. Init rebuilds
 * everything from the maps manager on each enable. OpenBuyingWindow remembers the chosen button,
 * which OnBuyConfirm later reads to pay for the map and mark it bought.
 */
#include "game/world/SelectWorldMenu.h"

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "game/shell/Fade.h"
#include "game/world/MapButton.h"
#include "game/world/MapPurchase.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

void SelectWorldMenu::Init() {
  if (Transform* list = mapsList.get()) {
    // Walks backwards because detaching a child shifts the indices after it.
    for (int i = list->childCount() - 1; i >= 0; --i) {
      GameObject* child = list->GetChild(i)->gameObject();
      // Detached at once, so the new buttons are the list's only children from this frame on.
      child->transform()->SetParent(nullptr);
      Object::Destroy(child);
    }
    std::vector<Ref<Map>> maps;
    if (MapsManager* manager = MapsManager::Instance.get()) maps = manager->maps;
    for (const Ref<Map>& map : maps) {
      if (!map || map->redirectTo) continue;
      // Battle maps are offered only while connected.
      if (map->gamemode == GameMode::Battle && !Network::IsConnected()) continue;
      GameObject* copy = Instantiate(mapPrefab, Vector3::zero, Quaternion::identity, list);
      MapButton* button = copy ? copy->GetComponent<MapButton>() : nullptr;
      if (!button) continue;
      button->map = map;
      button->multiplayer = multiplayer;
      button->Init();
      // Only the single-player list gets this listener; room buttons are told apart by the flag
      // set before their Init.
      if (!multiplayer)
        if (Button* b = button->button()) b->onClick.AddListener([this] { CreateGame(); }, this);
    }
  }
  // Cleared so the next enable builds the single-player list unless a caller sets the flag again.
  multiplayer = false;
}

void SelectWorldMenu::SelectWorld(Map* map) {
  if (MapsManager* manager = MapsManager::Instance.get(); manager && map) manager->SelectMap(map);
  if (Fade* own = GetComponent<Fade>()) own->Close(0.8f);
}

void SelectWorldMenu::CreateGame() {
  if (createGameFade) createGameFade->Open();
}

void SelectWorldMenu::OnBackClicked() { gameObject()->SetActive(false); }

void SelectWorldMenu::OpenBuyingWindow(MapButton* button) {
  if (!button) return;
  selectedButton = button;
  if (mapIcon) mapIcon->sprite = button->map ? button->map->icon : nullptr;
  if (mapNameText) mapNameText->SetText(button->map ? button->map->name : std::string());
  if (!buyingConfirm) return;
  // The confirm button is shared by all maps, so listeners from an earlier opening must go or one
  // click would buy twice.
  buyingConfirm->onClick.RemoveAllListeners();
  if (mapPriceText) mapPriceText->SetText("Buy for " + std::to_string(button->price()) + " gears?");
  buyingConfirm->onClick.AddListener([this] { OnBuyConfirm(); }, this);
  buyingConfirm->onClick.AddListener(
      [this] {
        if (buyingWindow) buyingWindow->Close();
      },
      this);
  if (buyingWindow) buyingWindow->Open();
}

void SelectWorldMenu::OnBuyConfirm() {
  MapButton* button = selectedButton.get();
  if (!button) return;
  // The button is marked bought only after the purchase has gone through.
  if (!MapPurchase::Buy(button->id(), button->price())) return;
  button->SetBought();
  if (buyingWindow) buyingWindow->Close();
}

void SelectWorldMenu::OnBuyCancel() {
  if (buyingWindow) buyingWindow->Close();
}

}  // namespace game
