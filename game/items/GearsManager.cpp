/*
 * Keeps the balance in PlayerPrefs, not in a field, and holds it between 0 and INT_MAX. Changes
 * made here go through SetBalance, which stores the value before RaiseChange rereads it for the
 * instance's label and the event.
 */
#include "game/items/GearsManager.h"

#include <algorithm>
#include <climits>

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Singleton.h"

namespace game {

int GearsManager::GetGearsQuantity() { return std::max(0, engine::PlayerPrefs::GetInt("Gears", 0)); }

void GearsManager::Awake() { engine::KeepFirstInstance(instance, this); }

void GearsManager::Start() { Refresh(); }

// Widened before the sum, so 2147483647 plus 1 is clamped to INT_MAX instead of overflowing.
void GearsManager::AddGears(int amount) { SetBalance(static_cast<long long>(GetGearsQuantity()) + amount); }

void GearsManager::DecreaseGears(int amount) { SetBalance(static_cast<long long>(GetGearsQuantity()) - amount); }

void GearsManager::SetBalance(long long value) {
  engine::PlayerPrefs::SetInt("Gears", static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)));
  RaiseChange();
}

void GearsManager::Refresh() {
  if (text) text->SetText(std::to_string(GetGearsQuantity()));
}

void GearsManager::RaiseChange() {
  if (instance) instance->Refresh();
  OnGearsChange.Invoke(std::to_string(GetGearsQuantity()));
}

}  // namespace game
