/*
 * Backs a catalogue entry with the preference store and the language table. The id is the shared
 * key: by itself it holds ownership, with "_count" the amount, and it also looks up the texts.
 * Values are read afresh on each call, so two entries with one id see the same state.
 */
#include "game/items/Item.h"

#include <algorithm>

#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "game/items/ItemsLinks.h"
#include "game/items/QuickAccessSlots.h"

namespace game {

namespace {

std::string LocalisedOr(const std::string& key, const std::string& fallback) {
  std::string text;
  if (!key.empty() && engine::Localization::TryGet(key, text) && !text.empty()) return text;
  return fallback;
}

}  // namespace

std::string Item::displayName() const { return LocalisedOr(id, storedName); }

std::string Item::description() const { return LocalisedOr(id + ".description", storedDescription); }

int Item::count() const {
  if (!countable) return kUncountedCount;
  // Clamped on reading as well, so a stored 12000 still reads as 9999.
  return std::clamp(engine::PlayerPrefs::GetInt(id + "_count", 0), 0, kMaxCount);
}

void Item::SetCount(int value) {
  if (!countable) return;
  value = std::clamp(value, 0, kMaxCount);
  engine::PlayerPrefs::SetInt(id + "_count", value);
  onCountChanged.Invoke(value);
  // Slots are emptied only after the new count is stored and announced; SetCount(-5) arrives here
  // as 0.
  if (value >= 1) return;
  if (QuickAccessSlots* slots = ItemsLinks::SceneQuickAccess())
    for (int i = 0; i < static_cast<int>(slots->slots.size()); ++i)
      if (slots->slots[i] == id) slots->RemoveAt(i);
}

bool Item::owned() const { return !id.empty() && engine::PlayerPrefs::GetInt(id, 0) == 1; }

bool Item::IsAvailable() const { return price == 0 || owned(); }

void Item::GetPrefab(std::function<void(engine::Template)> done) {
  if (!done) return;
  if (prefabPath.empty()) {
    done({});
    return;
  }
  // The coroutine gets the path and callback as parameters, which live in its frame. A capture
  // would die with the lambda, before the next frame.
  const std::string path = prefabPath;
  // Templates are built in code, so a load is a lookup; the callback still comes a frame later,
  // as callers of an asynchronous load expect.
  auto run = [](std::string path, std::function<void(engine::Template)> done) -> engine::Routine {
    co_await engine::NextFrame();
    done(engine::TemplateRegistry::Has(path) ? engine::Template{path} : engine::Template{});
  };
  StartRoutine(run(path, std::move(done)));
}

}  // namespace game
