/*
 * Runs two reward calendars, a regular one and a special one bound to dates, from the first
 * settled clock to the claimed prize. Setup loads both records, picks the special month in date,
 * moves the day counters on a new date and opens the window when a slot can be claimed. A claim is
 * granted by GetGears, GetItem, GetMap or GetNothing, which all end in GetReward, and is stored by
 * WriteInPrefs. regularShown ties these together: it says which calendar a claim belongs to, so it
 * must match the month on screen.
 */
#include "game/services/DailyController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/Customisation.h"
#include "game/items/GearsManager.h"
#include "game/items/Item.h"
#include "game/items/ItemPreview.h"
#include "game/items/ProductsManager.h"
#include "game/services/Analytics.h"
#include "game/services/GDPR.h"
#include "game/services/InternetConnection.h"
#include "game/services/TimeManager.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

namespace {

// The old format kept one flag per slot, numbered from 0 to 31.
constexpr int kLegacySlots = 32;

// Empty pieces are kept, since a slot is known only by its position: "stuff,,stuff" gives three
// entries, the middle one unclaimed.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// The reverse of Split. An id that held a comma would shift each slot after it when read back.
std::string Join(const std::vector<std::string>& record) {
  std::string out;
  for (size_t i = 0; i < record.size(); ++i) {
    if (i) out += ',';
    out += record[i];
  }
  return out;
}

Item* CatalogueItem(const std::string& id) {
  return ProductsManager::instance && !id.empty() ? ProductsManager::instance->GetItem(id) : nullptr;
}
Customisation* CustomisationItem(const std::string& id) {
  return ProductsManager::instance && !id.empty() ? ProductsManager::instance->GetCustomisationItem(id) : nullptr;
}
Map* KnownMap(const std::string& id) {
  return MapsManager::Instance && !id.empty() ? MapsManager::Instance->GetMapByID(id, true) : nullptr;
}

}  // namespace

// A slot outside the record, negative ones included, reads as empty, which means unclaimed. The
// static string gives the returned reference something lasting to point to.
const std::string& DailyController::Entry(const std::vector<std::string>& record, int slot) {
  static const std::string kEmpty;
  return slot >= 0 && slot < int(record.size()) ? record[size_t(slot)] : kEmpty;
}

void DailyController::Awake() { Instance = this; }

void DailyController::Start() { StartRoutine(WaitForClock()); }

void DailyController::OnDestroy() {
  ClearTrash();
  // Awake overwrites Instance, so an older controller destroyed later must not clear the newer
  // one's entry.
  if (Instance.get() == this) Instance = nullptr;
}

Routine DailyController::WaitForClock() {
  while (!TimeManager::instance || !TimeManager::instance->sync) co_await NextFrame();
  // At the very first start the privacy question comes first: the calendar waits for its answer.
  while (FindObjectOfType<GDPR>()) co_await NextFrame();
  Setup();
}

DateTime DailyController::Now() const {
  return TimeManager::instance ? TimeManager::instance->currentDateTime() : DeviceClock::LocalNow();
}

void DailyController::Log(const std::string& message) const {
  if (debug) Debug::Log("[Daily] " + message);
}

bool DailyController::blocked() { return PlayerPrefs::GetInt("Tutorial", 0) == 1; }

void DailyController::Open(float delay) {
  Log("Open");
  if (!initialized) Setup();
  StartRoutine(OpenAfter(delay));
}

Routine DailyController::OpenAfter(float delay) {
  if (delay > 0) co_await Seconds(delay);
  if (fade) fade->Open();
  SetCursorFree();
}

void DailyController::SetCursorFree() {
  if (InterfaceManager::Instance) InterfaceManager::Instance->SetCursorLocked(false);
}

// A record already in the new format is used as it is. Otherwise the old flags are moved over,
// flag n to slot n: flags 0 and 2 become "stuff,,stuff" followed by empty slots. The joined text
// then holds commas even when no flag was set, so the move happens only once.
std::vector<std::string> DailyController::LoadRecord(const char* key, const char* legacyPrefix) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (!text.empty()) return Split(text);
  std::vector<std::string> record(kLegacySlots);
  for (int n = 0; n < kLegacySlots; ++n) {
    const std::string legacy = legacyPrefix + std::to_string(n);
    if (PlayerPrefs::GetInt(legacy, 0) == 1) record[size_t(n)] = "stuff";
    PlayerPrefs::DeleteKey(legacy);
  }
  // Stored at once: the legacy flags are gone, so a visit without a claim must not lose them.
  PlayerPrefs::SetString(key, Join(record));
  return record;
}

void DailyController::LoadState() {
  specialDaysArray = LoadRecord("special_days_array", "day_");
  regularDaysArray = LoadRecord("daysdefault_array", "dayDefault_");
  specialDay = std::max(0, PlayerPrefs::GetInt("special_day", 0));
  regularDay = std::max(0, PlayerPrefs::GetInt("DailyDayDefault", 0));
  const std::string stored = PlayerPrefs::GetString("last_visit_date", "");
  const auto parsed = stored.empty() ? std::nullopt : DateTimeFormats::ParseShortDate(stored);
  lastVisitDate = parsed ? *parsed : DateTime::MinValue();
  // Written only after the old date has been read into lastVisitDate; the other order would make
  // each visit look like a repeat on the same day, and no day would be added.
  PlayerPrefs::SetString("last_visit_date", DateTimeFormats::ShortDate(Now()));
}

// Both early returns leave initialized false, so the next Open runs Setup again, for example once
// the connection is back. Until then the months stay hidden.
void DailyController::Setup() {
  LoadState();
  HideMonths();
  if (blocked()) return;
  if (!InternetConnection::IsConnected()) {
    if (loadingFade) loadingFade->ForceOpenWithActive();
    InternetConnection::Connect();
    return;
  }
  // Set before the calls to Open further down, because Open runs Setup while this is false and the
  // two would call each other without end.
  initialized = true;
  const DateTime now = Now();
  const int lastActual = PlayerPrefs::GetInt("last_actual", -1);
  for (size_t i = 0; i < specialDaily.size(); ++i) {
    DailyMonth* month = specialDaily[i].get();
    if (!month || !month->IsActual(now)) continue;
    actualSpecial = month;
    // An index other than the stored one means a month this player has not started, so its counter
    // and record begin anew. The same index keeps the progress, and the default of -1 makes the
    // very first month count as new.
    if (int(i) != lastActual) {
      PlayerPrefs::SetInt("last_actual", int(i));
      ResetSpecialMonth();
      break;
    }
  }
  // Only the dates count, so a second start on the same day adds nothing.
  if (lastVisitDate.Date() != now.Date()) {
    AddSpecialDay();
    AddRegularDay();
  }
  const bool regularComplete = !regularDaily || regularDaily->IsCompleteOrEmpty();
  // These two objects stay visible only while both calendars still have something to offer.
  if (regularComplete || !actualSpecial || actualSpecial->IsCompleteOrEmpty()) {
    if (specialGO) specialGO->SetActive(false);
    if (regularGO) regularGO->SetActive(false);
  }
  // The regular month is the default. The special one is handled after it, so when both have open
  // slots the special one ends up on screen.
  ShowRegularDaily();
  if (regularDaily && !regularDaily->IsCompleteOrEmpty() && regularDaily->haveOpenSlots) Open(0);
  if (actualSpecial && !actualSpecial->IsCompleteOrEmpty() && actualSpecial->haveOpenSlots) {
    ShowSpecialDaily();
    Open(0);
  }
}

// The counter is the number of the current day, counted from 1, with 0 for not started; its slot
// is counter - 1. It moves on only once that slot is claimed: at 3 with slot 2 filled it becomes
// 4, and with slot 2 empty it stays 3, so a missed day is not lost.
void DailyController::AddDay(int32_t& counter, const std::vector<std::string>& record, const char* key,
                             const char* line) {
  const int32_t before = counter;
  if (counter == 0) {
    counter = 1;
  } else if (!Entry(record, counter - 1).empty()) {
    counter += 1;
  }
  if (counter == before) return;
  PlayerPrefs::SetInt(key, counter);
  Log(line);
}

void DailyController::AddRegularDay() { AddDay(regularDay, regularDaysArray, "DailyDayDefault", "Add regular day"); }
void DailyController::AddSpecialDay() { AddDay(specialDay, specialDaysArray, "special_day", "Add special day"); }

// Stops at 0, from where AddDay starts again at 1 on the next new date.
void DailyController::SubstructDay(int32_t& counter, const char* key, const char* line) {
  counter = std::max(0, counter - 1);
  PlayerPrefs::SetInt(key, counter);
  Log(line);
}

void DailyController::SubstructRegularDay() { SubstructDay(regularDay, "DailyDayDefault", "Substruct regular day"); }
void DailyController::SubstructSpecialDay() { SubstructDay(specialDay, "special_day", "Substruct special day"); }

// Counter and record are cleared together: a record left from the previous month would show slots
// of the new one as claimed.
void DailyController::ResetSpecialMonth() {
  specialDay = 0;
  PlayerPrefs::SetInt("special_day", 0);
  if (debug) Debug::Log("[Daily]: Reset");
  ClearSpecialDays();
}

void DailyController::ClearSpecialDays() {
  specialDaysArray.assign(kRecordSlots, "");
  PlayerPrefs::SetString("special_days_array", Join(specialDaysArray));
}

void DailyController::ShowRegularDaily() {
  if (regularDaily) regularDaily->IsCompleteOrEmpty();
  if (daysLeft) daysLeft->SetText("");
  regularShown = true;
  if (emptyText) emptyText->SetActive(false);
  if (regularDaily) regularDaily->SetActive(true);
  if (actualSpecial) actualSpecial->SetActive(false);
}

void DailyController::ShowSpecialDaily() {
  if (actualSpecial && daysLeft) {
    const int64_t dayMs = 86400000;
    // Both ends are cut to midnight, so the hour does not matter: from the 17th at 23:00 to an end
    // on the 20th is 3 days, and the last day itself shows 0.
    const int64_t days = (actualSpecial->endDate().Date().ms - Now().Date().ms) / dayMs;
    daysLeft->SetText(std::to_string(days) + " day(s) left");
  }
  if (regularDaily) regularDaily->SetActive(false);
  // GetReward and WriteInPrefs read this flag to tell which calendar a claim belongs to.
  regularShown = false;
  if (emptyText) emptyText->SetActive(false);
  if (actualSpecial) {
    actualSpecial->IsCompleteOrEmpty();
    actualSpecial->SetActive(true);
  }
}

void DailyController::HideMonths() {
  for (auto& month : specialDaily)
    if (month) month->SetActive(false);
  if (regularDaily) regularDaily->SetActive(false);
}

// Marks the slot as claimed by making its entry non-empty, which is what AddDay tests: the id for
// an item or a map, "stuff" for the rest. The day is counted from 0 here and from 1 in the
// analytics event.
void DailyController::WriteInPrefs(const DailyPresent& present, const std::string& prize) {
  const bool itemLike = present.type == Rarity::Gold || present.type == Rarity::Platinum;
  auto& record = shownRecord();
  if (present.day < 0) return;
  // The record grows on demand: with 32 entries, a present of day 32 makes it 33 long.
  if (int(record.size()) <= present.day) record.resize(size_t(present.day) + 1);
  record[size_t(present.day)] = itemLike ? present.id : "stuff";
  PlayerPrefs::SetString(regularShown ? "daysdefault_array" : "special_days_array", Join(record));
  // The claim is already stored at this point, so without the analytics service only the event is
  // dropped.
  if (!Analytics::instance) return;
  const char* type = present.type == Rarity::None ? "none" : present.type == Rarity::Silver ? "gears" : "item";
  Analytics::instance->Daily(present.day + 1, regularShown ? "default" : "special", type,
                             prize.empty() ? "none" : prize, PlayerPrefs::GetInt("DailyDayDefault", 0),
                             PlayerPrefs::GetInt("special_day", 0));
}

// Asked before a claim, because the grant methods mark the present as passed and WriteInPrefs
// fills its slot even if nothing could be handed out. With asGears only the gears service matters,
// not the item or map behind the present.
bool DailyController::CanGrant(const DailyPresent& present, bool asGears) const {
  auto refuse = [&](const std::string& why) {
    Debug::LogWarning("[Daily] Present of day " + std::to_string(present.day + 1) + " not granted: " + why);
    return false;
  };
  if (asGears || present.type == Rarity::Silver) {
    if (!GearsManager::instance) return refuse("no gears service");
    return true;
  }
  if (present.type == Rarity::Gold) {
    // Looked up in the same order as in GetItem, so the check judges the thing that will be
    // granted.
    if (CustomisationItem(present.id)) return true;
    Item* item = CatalogueItem(present.id);
    if (!item) return refuse("the catalogue has no item \"" + present.id + "\"");
    // An owned item is paid out as its price in gears, so it needs the gears service too.
    if (item->owned() && !GearsManager::instance) return refuse("no gears service");
    return true;
  }
  if (present.type == Rarity::Platinum) {
    if (!KnownMap(present.id)) return refuse("no map \"" + present.id + "\"");
    return true;
  }
  return true;
}

// A claim in one calendar takes a day back from the other, so a date's step is spent in only one
// of them. With the special counter at 3 and its first two slots claimed, a regular claim sets it
// to 2; on the next new date slot 1 is found filled and it returns to 3.
void DailyController::GetReward(DailyPresent* present) {
  currentPresent = present;
  if (regularShown)
    SubstructSpecialDay();
  else
    SubstructRegularDay();
  if (debug && present)
    Debug::Log("[Daily]: click on " + std::to_string(present->day) + " and change value of " +
               std::to_string(present->day));
  ShowResult();
  if (debug) Debug::Log("[Daily]: Daily taken");
}

void DailyController::GetGears(DailyPresent* present) {
  if (!GearsManager::instance || !present) return;
  GearsManager::instance->AddGears(present->gearsCount);
  // After ShowChoise, currentPresent is the slot's own present while the argument is its
  // duplicate. It must be marked before GetReward puts the duplicate in its place, or the slot
  // would stay unmarked.
  if (currentPresent) currentPresent->SetStatus(PresentStatus::Passed);
  GetReward(present);
  present->SetStatus(PresentStatus::Passed);
}

void DailyController::GetItem(DailyPresent* present) {
  if (!present) return;
  currentPresent = present;
  DailyPresent* shown = present;
  if (CustomisationItem(present->id)) {
    // A hat or a skin is granted as itself, owned or not.
    PlayerPrefs::SetInt(present->id, 1);
    ProductsManager::OnBuyItem.Invoke(present->id);
  } else if (Item* item = CatalogueItem(present->id)) {
    // An item the player already has turns into gears worth its price, and the result panel is
    // given a duplicate so that it can show that payout instead of the item.
    if (item->owned()) {
      if (GearsManager::instance) GearsManager::instance->AddGears(item->price);
      shown = CreateDublicate(present);
      if (currentPresent) currentPresent->SetStatus(PresentStatus::Passed);
    } else {
      // The ownership flag is stored before the event goes out, so a listener that reads it finds
      // the item owned.
      PlayerPrefs::SetInt(present->id, 1);
      ProductsManager::OnBuyItem.Invoke(present->id);
    }
  }
  GetReward(shown);
  present->SetStatus(PresentStatus::Passed);
}

void DailyController::GetMap(DailyPresent* present) {
  if (!present) return;
  currentPresent = present;
  GetReward(present);
  PlayerPrefs::SetInt("map_" + present->id, 1);
  present->SetStatus(PresentStatus::Passed);
}

void DailyController::GetNothing(DailyPresent* present) {
  if (!present) return;
  GetReward(present);
  present->SetStatus(PresentStatus::Passed);
}

DailyPresent* DailyController::CreateDublicate(DailyPresent* present) {
  auto* go = GameObject::Create("daily_duplicate");
  go->SetActive(false);
  trash.push_back(Ref<GameObject>(go));
  auto* copy = go->AddComponent<DailyPresent>();
  if (dailyPrefab) {
    copy->type = dailyPrefab->type;
    copy->rewardSprites = dailyPrefab->rewardSprites;
    copy->gearsCount = dailyPrefab->gearsCount;
  } else {
    copy->type = Rarity::Silver;
  }
  copy->inited = true;
  copy->id = present->id;
  copy->day = present->day;
  Item* item = CatalogueItem(present->id);
  // Replaces the prefab's amount: the item's price, or the present's own count when the catalogue
  // does not know the id, as for a map.
  copy->gearsCount = item ? item->price : present->gearsCount;
  return copy;
}

void DailyController::ClearTrash() {
  for (auto& go : trash)
    if (go) Object::Destroy(go.get());
  trash.clear();
}

void DailyController::ShowChoise(DailyPresent* present) {
  if (!present) return;
  currentPresent = present;
  if (choiseImage) choiseImage->sprite = present->iconSprite();
  // The buttons are reused for each choice; a listener left from an earlier one would grant that
  // present as well.
  if (choiseItem) choiseItem->onClick.RemoveAllListeners();
  if (choiseGears) choiseGears->onClick.RemoveAllListeners();
  DailyPresent* duplicate = CreateDublicate(present);
  Item* item = CatalogueItem(present->id);
  duplicate->gearsCount = item ? item->price : present->gearsCount;
  // The click comes later, when either object may be gone, so the listeners hold references and
  // look them up again instead of keeping raw pointers.
  Ref<DailyPresent> presentRef(present), duplicateRef(duplicate);
  if (choiseItem) {
    choiseItem->onClick.AddListener(
        [this, presentRef] {
          DailyPresent* p = presentRef.get();
          if (!p || !CanGrant(*p, false)) return;
          if (p->type == Rarity::Gold)
            GetItem(p);
          else
            GetMap(p);
          WriteInPrefs(*p, p->id);
          ClearTrash();
        },
        this);
  }
  if (choiseGears) {
    choiseGears->onClick.AddListener(
        [this, presentRef, duplicateRef] {
          DailyPresent* p = presentRef.get();
          DailyPresent* d = duplicateRef.get();
          if (!p || !d || !CanGrant(*p, true)) return;
          // The duplicate is paid out, but the claim is written for the original present.
          // ClearTrash comes last because the duplicate's gear count is still needed for the
          // analytics text.
          GetGears(d);
          WriteInPrefs(*p, std::to_string(d->gearsCount));
          ClearTrash();
        },
        this);
  }
  if (choiseWindow) choiseWindow->Open();
}

void DailyController::ShowItem(DailyPresent* present) {
  if (!present) return;
  currentPresent = present;
  Item* item = CustomisationItem(present->id);
  if (!item) item = CatalogueItem(present->id);
  if (!item) return;
  ItemPreview* preview = itemPreview ? itemPreview.get() : ItemPreview::Instance();
  if (preview) preview->PreviewItem(item, true);
}

// Fills the same panel as ShowResult, but only as a preview: nothing is granted or stored.
void DailyController::ShowMap(DailyPresent* present) {
  if (!present) return;
  if (resultIcon) {
    resultIcon->gameObject()->SetActive(true);
    resultIcon->sprite = present->iconSprite();
  }
  if (resultText) {
    resultText->gameObject()->SetActive(true);
    resultText->SetText("Get " + present->itemName + " map");
  }
  if (resultName) resultName->SetText("PRIZE");
  if (resultPreview) resultPreview->SetActive(false);
  if (resultPanel) resultPanel->Open();
}

// Describes whatever currentPresent points to, so GetReward sets that first. The panel keeps its
// state between uses, hence each case sets the icon, the text and the name, even if only to hide
// one.
void DailyController::ShowResult() {
  DailyPresent* present = currentPresent.get();
  if (!present) return;
  auto icon = [&](bool show) {
    if (!resultIcon) return;
    resultIcon->gameObject()->SetActive(show);
    if (show) resultIcon->sprite = present->iconSprite();
  };
  auto text = [&](bool show, const std::string& value) {
    if (!resultText) return;
    resultText->gameObject()->SetActive(show);
    if (show) resultText->SetText(value);
  };
  auto name = [&](const std::string& value) {
    if (resultName) resultName->SetText(value);
  };
  switch (present->type) {
    case Rarity::None:
      icon(false);
      text(true, "Well done! You so close to great prize! Come tomorrow!");
      name("PRIZE");
      break;
    // A payout of 50 gears reads "You get 50 gears!" in the name line, with the description
    // hidden.
    case Rarity::Silver:
      icon(true);
      text(false, "");
      name("You get " + std::to_string(present->gearsCount) + " gears!");
      break;
    case Rarity::Gold: {
      // Hats and skins are looked up before the catalogue, as in GetItem; if neither knows the id,
      // the present's own name is shown with an empty description.
      Item* item = CustomisationItem(present->id);
      if (!item) item = CatalogueItem(present->id);
      icon(true);
      text(true, item ? item->description() : "");
      name(item ? item->displayName() : present->itemName);
      break;
    }
    case Rarity::Platinum:
      icon(true);
      text(true, "Now you have a " + present->itemName);
      name(present->itemName);
      break;
  }
  if (resultPreview) resultPreview->SetActive(false);
  if (resultPanel) resultPanel->Open();
}

}  // namespace game
