/*
 * Runs one calendar tile: it dresses itself by type when enabled and turns a tap into a preview, a
 * choice window or a claim. Awake fixes the day and id, DailyMonth later sets the status, and
 * OnPointerUp acts on both. Claims go through the shared DailyController, which is asked whether
 * the grant is possible, then records it, then hands it out.
 */
#include "game/services/DailyPresent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/Item.h"
#include "game/items/ProductsManager.h"
#include "game/services/DailyController.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

bool DailyPresent::interactable() const {
  switch (status) {
    case PresentStatus::Passed:
      return false;
    case PresentStatus::Open:
      return true;
    case PresentStatus::Closed:
      return type == Rarity::Gold || type == Rarity::Platinum;
  }
  // Reached only by a status value outside the enum.
  return false;
}

void DailyPresent::UpdateStatus() {
  if (passedText) passedText->SetActive(status == PresentStatus::Passed);
}

void DailyPresent::SetStatus(PresentStatus value) {
  status = value;
  UpdateStatus();
}

void DailyPresent::Awake() {
  // Gears and empty tiles lose any id set on them, so the ownership tests that look up an id apply
  // to item and map tiles alone.
  if (type != Rarity::Gold && type != Rarity::Platinum) id.clear();
  if (auto* parent = transform()->parent()) {
    for (int k = 0; k < parent->childCount(); ++k)
      if (parent->GetChild(k) == transform()) day = k;
  }
  // Slots count from 0 but the label counts from 1, so slot 0 reads as day 1.
  if (rewardText) rewardText->SetText(Localization::Get("daily.day") + " " + std::to_string(day + 1));
  if (rewardIcon && rewardIcon->transform()->childCount() > 0) {
    auto* badge = rewardIcon->transform()->GetChild(0)->gameObject();
    // A single gear needs no multiplier; a count of 5 shows "x5".
    const bool show = type == Rarity::Silver && gearsCount > 1;
    badge->SetActive(show);
    if (show)
      if (auto* label = badge->GetComponentInChildren<Text>(true)) label->SetText("x" + std::to_string(gearsCount));
  }
}

void DailyPresent::OnEnable() { SetType(); }

std::shared_ptr<Sprite> DailyPresent::iconSprite() const { return rewardIcon ? rewardIcon->sprite : nullptr; }

void DailyPresent::SetType() {
  // Index 3 is the highest sprite used below, so at least four are required; otherwise the tile
  // keeps its present look.
  if (!rewardText || !rewardIcon || !rewardPanel || rewardSprites.size() <= 3) return;
  rewardPanel->SetColor(Color::white);
  switch (type) {
    case Rarity::None:
      rewardPanel->sprite = rewardSprites[0];
      rewardIcon->gameObject()->SetActive(false);
      break;
    case Rarity::Silver:
      rewardPanel->sprite = rewardSprites[1];
      rewardIcon->gameObject()->SetActive(true);
      rewardIcon->sprite = rewardSprites[3];
      break;
    case Rarity::Gold: {
      rewardPanel->sprite = rewardSprites[2];
      rewardIcon->gameObject()->SetActive(true);
      // An empty or unknown id gives no item, and the icon then keeps the sprite it had.
      Item* item = ProductsManager::instance && !id.empty() ? ProductsManager::instance->GetItem(id) : nullptr;
      if (item && item->icon) rewardIcon->sprite = item->icon;
      break;
    }
    case Rarity::Platinum: {
      rewardPanel->sprite = rewardSprites[2];
      rewardIcon->gameObject()->SetActive(true);
      Map* map = MapsManager::Instance && !id.empty() ? MapsManager::Instance->GetMapByID(id, true) : nullptr;
      if (map && map->icon) rewardIcon->sprite = map->icon;
      break;
    }
  }
}

void DailyPresent::OnPointerUp() {
  auto* controller = DailyController::Instance.get();
  if (!controller || !interactable()) return;
  switch (type) {
    case Rarity::Silver:
      // The check comes before the write, so a refused grant leaves no record and the tile can be
      // tapped again.
      if (!controller->CanGrant(*this, true)) return;
      controller->WriteInPrefs(*this, id);
      controller->GetGears(this);
      return;
    case Rarity::Platinum: {
      // A closed tile only previews its prize; nothing is recorded.
      if (status == PresentStatus::Closed) {
        controller->ShowMap(this);
        return;
      }
      Map* map = MapsManager::Instance ? MapsManager::Instance->GetMapByID(id) : nullptr;
      // A map with a price leads to the choice window, and this tap records nothing. A map that is
      // not found counts as unpriced and goes on to the direct claim.
      if (map && map->price >= 1) {
        controller->ShowChoise(this);
        return;
      }
      // The second argument says whether gears will be given, so it is the opposite of itemPrize
      // and matches the branch taken below.
      if (!controller->CanGrant(*this, !itemPrize)) return;
      controller->WriteInPrefs(*this, id);
      if (itemPrize)
        controller->GetMap(this);
      else
        GetGears();
      return;
    }
    case Rarity::Gold: {
      if (status == PresentStatus::Closed) {
        controller->ShowItem(this);
        return;
      }
      Item* item = ProductsManager::instance ? ProductsManager::instance->GetItem(id) : nullptr;
      // Ownership may be stored under the plain id or under the id with a "map_" prefix; either
      // one counts.
      const bool owned = PlayerPrefs::GetInt(id, 0) == 1 || PlayerPrefs::GetInt("map_" + id, 0) == 1;
      // An owned item skips the choice window, even when it has a price.
      if (owned) {
        if (!controller->CanGrant(*this, false)) return;
        controller->WriteInPrefs(*this, id);
        controller->GetItem(this);
        return;
      }
      if (item && item->price >= 1) {
        controller->ShowChoise(this);
        return;
      }
      if (!controller->CanGrant(*this, !itemPrize)) return;
      controller->WriteInPrefs(*this, id);
      if (itemPrize)
        controller->GetItem(this);
      else
        GetGears();
      return;
    }
    case Rarity::None:
    default:
      // "stuff" is the word AlreadyTaken looks for on tiles that are neither item nor map.
      controller->WriteInPrefs(*this, "stuff");
      controller->GetNothing(this);
      return;
  }
}

void DailyPresent::GetGears() {
  auto* controller = DailyController::Instance.get();
  if (!controller) return;
  // The duplicate is what gets handed to the controller's GetGears, while currentPresent and the
  // record stay with the original tile. With gearsCount 50 the recorded prize is "50".
  DailyPresent* duplicate = controller->CreateDublicate(this);
  controller->currentPresent = this;
  controller->WriteInPrefs(*this, std::to_string(gearsCount));
  controller->GetGears(duplicate);
}

}  // namespace game
