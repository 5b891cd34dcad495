/*
 * Checks the daily calendars by building months of present tiles, starting a controller over them
 * and tapping tiles. Controller steps the world once, which runs the first visit: it compares the
 * clock's date with the stored one and may unlock a day. A tap then grants a reward, writes it to
 * the calendar's comma separated record and marks the tile Passed. The tests read the outcome from
 * PlayerPrefs, the tile statuses and the result labels. Gears and Products create the services
 * that claims pay through, so a test calls them before the tap that needs them.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/Catalogue.h"
#include "game/items/GearsManager.h"
#include "game/items/ProductsManager.h"
#include "game/services/Analytics.h"
#include "game/services/DailyController.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace game;
using services_test::At;

namespace {

// One day of a calendar. An empty id makes a present of gears, while an id names an item or a map.
// With itemPrize false the tile pays its gears even though it has an id, as the second desert tile
// shows.
struct Tile {
  Rarity type = Rarity::Silver;
  int gears = 10;
  std::string id;
  bool itemPrize = true;
};

// A title scene's calendars on a settled clock that the test moves by hand: a regular week and
// any special months, a result window with two labels, a gears template for duplicates.
class DailyTest : public services_test::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    clock = SettledClock();
    Check();
    // A fatal failure in SetUp keeps the test body from running, so a clock that did not settle is
    // reported here and not as a wrong day later.
    ASSERT_TRUE(InternetConnection::connected());
  }

  void TearDown() override {
    // The controller pointer and the two events are static and outlive the test. Subscribers left
    // behind would be called from the next test, and some of them hold references to local
    // variables that are gone by then.
    DailyController::Instance = nullptr;
    ProductsManager::OnBuyItem.Clear();
    GearsManager::OnGearsChange.Clear();
    ServicesWorld::TearDown();
  }

  DailyMonth* Month(const std::vector<Tile>& tiles, bool regular) {
    auto* go = GameObject::Create(regular ? "regular" : "special");
    auto* month = go->AddComponent<DailyMonth>();
    month->isRegular = regular;
    for (const Tile& t : tiles) {
      auto* child = GameObject::Create("present");
      // The tiles become children of the month in list order, and that order is the order of the
      // days: presents[0] is day 1.
      child->transform()->SetParent(go->transform(), false);
      auto* p = child->AddComponent<DailyPresent>();
      p->type = t.type;
      p->gearsCount = t.gears;
      p->id = t.id;
      p->itemPrize = t.itemPrize;
      p->itemName = t.id;
    }
    return month;
  }

  // Builds the controller; its own start runs the first visit once the world steps.
  DailyController* Controller(DailyMonth* regular, std::vector<DailyMonth*> special = {}) {
    auto* go = GameObject::Create("daily");
    auto* c = go->AddComponent<DailyController>();
    c->regularDaily = regular;
    // Null entries are passed on as they are, so a test can put a gap in the list of special
    // months.
    for (auto* m : special) c->specialDaily.push_back(Ref<DailyMonth>(m));
    c->resultName = GameObject::Create("name")->AddComponent<Text>();
    c->resultText = GameObject::Create("text")->AddComponent<Text>();
    c->daysLeft = GameObject::Create("left")->AddComponent<Text>();
    c->choiseItem = GameObject::Create("item")->AddComponent<Button>();
    c->choiseGears = GameObject::Create("gears")->AddComponent<Button>();
    auto* prefab = GameObject::Create("prefab")->AddComponent<DailyPresent>();
    prefab->type = Rarity::Silver;
    c->dailyPrefab = prefab;
    // The months, labels, buttons and prefab are all assigned before this frame, in which the
    // controller starts and first uses them.
    Step();
    return c;
  }

  void SetNow(const DateTime& t) { clock->SetCurrentDateTime(t); }

  GearsManager* Gears() { return GameObject::Create("gears")->AddComponent<GearsManager>(); }

  ProductsManager* Products() {
    auto* p = GameObject::Create("products")->AddComponent<ProductsManager>();
    Catalogue catalogue;
    CatalogueEntry lamp;
    lamp.id = "lamp";
    lamp.name = "Lamp";
    lamp.description = "A lamp";
    // The price doubles as the payout when gears are taken instead of the lamp, or when the lamp
    // is already owned.
    lamp.price = 250;
    CatalogueEntry freebie = lamp;
    freebie.id = "freebie";
    freebie.price = 0;
    CatalogueEntry hat;
    hat.section = CatalogueEntry::Section::Customisation;
    hat.id = "cap";
    hat.name = "Cap";
    hat.price = 0;
    catalogue.items = {lamp, freebie};
    catalogue.customisation = {hat};
    p->Build(catalogue);
    return p;
  }

  // Splits a stored record at its commas and keeps the empty entries, which stand for unclaimed
  // days. The last entry is added after the loop, so n commas give n + 1 entries: "stuff,,"
  // becomes "stuff", "" and "". An empty text still gives one entry, so index 0 can be read in
  // either case.
  static std::vector<std::string> Record(const char* key) {
    std::vector<std::string> out;
    std::string text = PlayerPrefs::GetString(key), cur;
    for (char ch : text) {
      if (ch == ',') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += ch;
      }
    }
    out.push_back(cur);
    return out;
  }

  static std::vector<PresentStatus> Statuses(DailyMonth* m) {
    std::vector<PresentStatus> out;
    for (auto& p : m->presents) out.push_back(p->status);
    return out;
  }

  TimeManager* clock = nullptr;
};

// Seven presents of 30 gears with no item, so a claim on them needs GearsManager but no catalogue.
std::vector<Tile> Week() { return std::vector<Tile>(7, Tile{Rarity::Silver, 30, "", true}); }

TEST_F(DailyTest, AFirstLaunchMigratesBothRecordsAndOpensTheFirstDay) {
  // The flags of the older storage carry their day in the key. Each one moves to the same index of
  // its array, 1 and 31 here, which takes 32 slots counting 0.
  PlayerPrefs::SetInt("dayDefault_1", 1);
  PlayerPrefs::SetInt("day_31", 1);
  DailyMonth* regular = Month(Week(), true);
  DailyController* c = Controller(regular);
  ASSERT_TRUE(c->initialized);
  ASSERT_EQ(c->regularDaysArray.size(), 32u);
  ASSERT_EQ(c->specialDaysArray.size(), 32u);
  EXPECT_EQ(c->regularDaysArray[1], "stuff");
  EXPECT_EQ(c->specialDaysArray[31], "stuff");
  EXPECT_FALSE(PlayerPrefs::HasKey("dayDefault_1"));
  EXPECT_EQ(Record("daysdefault_array").size(), 32u) << "kept, since the legacy flags are gone";
  EXPECT_EQ(c->regularDay, 1);
  EXPECT_EQ(c->specialDay, 1);
  EXPECT_EQ(Statuses(regular)[0], PresentStatus::Open);
  // Slot 1 was migrated as "stuff", yet its tile is Closed: the day counter stands at 1, so just
  // the first tile has been reached.
  EXPECT_EQ(Statuses(regular)[1], PresentStatus::Closed);

  c->Setup();
  EXPECT_EQ(c->regularDay, 1) << "the same trusted date unlocks nothing";
  EXPECT_EQ(c->specialDay, 1);
}

TEST_F(DailyTest, AVisitStoppedByTheTutorialOrTheInternetStillStoresTheDate) {
  // The tutorial stops the visit before anything is unlocked, but the date has been stored by
  // then. The second Setup does initialise, finds the same date and leaves the day at 0.
  PlayerPrefs::SetInt("Tutorial", 1);
  DailyController* c = Controller(Month(Week(), true));
  EXPECT_FALSE(c->initialized);
  EXPECT_EQ(c->regularDay, 0);
  PlayerPrefs::SetInt("Tutorial", 0);
  c->Setup();
  EXPECT_TRUE(c->initialized);
  EXPECT_EQ(c->regularDay, 0) << "the date was already stored";

  PlayerPrefs::SetString("last_visit_date", "not a date");
  c->Setup();
  EXPECT_EQ(c->regularDay, 1) << "an unreadable date counts as absent";
}

TEST_F(DailyTest, MissedDaysUnlockOneSlotAndOnlyAfterTheLastWasClaimed) {
  for (bool claimed : {true, false}) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("DailyDayDefault", 3);
    // Both records have seven entries and the counter stands at day 3, whose entry is at index 2.
    // When it is filled the visit moves on to day 4; when it is empty the counter stays at 3. The
    // days between the stored visit and the clock unlock one slot, not one each.
    PlayerPrefs::SetString("daysdefault_array", claimed ? "stuff,stuff,stuff,,,," : "stuff,stuff,,,,,");
    PlayerPrefs::SetString("last_visit_date", DateTimeFormats::ShortDate(At(2026, 12, 20, 12, 0, 0)));
    DailyController* c = Controller(Month(Week(), true));
    EXPECT_EQ(c->regularDay, claimed ? 4 : 3) << "claimed " << claimed;
    // Destroyed at once, so the next pass starts its own controller without this one still in the
    // world.
    Object::DestroyImmediate(c->gameObject());
  }
}

TEST_F(DailyTest, AClaimTakesADayFromTheOtherCalendarNeverBelowZero) {
  DailyMonth* regular = Month(Week(), true);
  DailyController* c = Controller(regular);
  // Without a gears service the claim would fail and leave the other calendar's counter alone.
  Gears();
  c->specialDay = 2;
  regular->presents[0]->OnPointerUp();
  EXPECT_EQ(c->specialDay, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("special_day"), 1);
  c->specialDay = 0;
  // Called directly because the tile is Passed after the first claim and a tap on it does nothing.
  // The counter is already 0 and stays there.
  c->GetReward(regular->presents[0].get());
  EXPECT_EQ(c->specialDay, 0);
}

TEST_F(DailyTest, SpecialMonthsComeIntoForceByTheTrustedClock) {
  // The clock moves before the controller exists, so the first visit already falls inside the
  // March month.
  SetNow(At(2027, 3, 9, 12, 0, 0));
  DailyMonth* empty = nullptr;
  DailyMonth* march = Month(Week(), false);
  march->startMonth = 3, march->startDay = 1, march->startYear = 2027;
  march->endMonth = 3, march->endDay = 10, march->endYear = 2027;
  // Left over from another special month: a counter at 5 and five claimed days. Both must be
  // cleared when March comes into force.
  PlayerPrefs::SetInt("special_day", 5);
  PlayerPrefs::SetString("special_days_array", "stuff,stuff,stuff,stuff,stuff");
  DailyController* c = Controller(Month(Week(), true), {empty, march});
  EXPECT_EQ(c->actualSpecial.get(), march) << "an empty entry is skipped";
  // The stored value is the position in the list given to the controller, and the null entry at 0
  // still takes up a place.
  EXPECT_EQ(PlayerPrefs::GetInt("last_actual"), 1);
  EXPECT_EQ(c->specialDaysArray, std::vector<std::string>(31));
  const std::string stored = PlayerPrefs::GetString("special_days_array");
  // 31 empty entries are joined by 30 commas.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 30);
  EXPECT_EQ(c->specialDay, 1) << "reset, then the new date unlocks its first day";
  EXPECT_FALSE(c->regularShown) << "the window shows the special month";
  EXPECT_EQ(c->daysLeft->text(), "1 day(s) left");

  EXPECT_FALSE(march->IsActual(At(2027, 3, 10, 0, 0, 1)));
  // The start is exclusive: midnight on 1 March is still outside and one second later is inside.
  // The end is midnight at the beginning of the end date, so 10 March itself no longer counts.
  EXPECT_FALSE(march->IsActual(At(2027, 3, 1, 0, 0, 0)));
  EXPECT_TRUE(march->IsActual(At(2027, 3, 1, 0, 0, 1)));
  EXPECT_TRUE(march->IsActual(At(2027, 3, 9, 23, 59, 59)));

  DailyMonth* newYear = Month(Week(), false);
  newYear->startMonth = 12, newYear->startDay = 20, newYear->startYear = 2028;
  newYear->endMonth = 1, newYear->endDay = 3, newYear->endYear = 2029;
  c->actualSpecial = newYear;
  SetNow(At(2028, 12, 29, 8, 0, 0));
  c->ShowSpecialDaily();
  // From 08:00 on 29 December to midnight on 3 January is 4 days and 16 hours, shown as 5, so a
  // part day counts as a whole one. The same holds for March above, where 12 hours show as 1. The
  // month also has to cross into the next year.
  EXPECT_EQ(c->daysLeft->text(), "5 day(s) left");
}

TEST_F(DailyTest, DatesRollDaysPastTheirMonthAndVersionsCompareOverTheShorter) {
  // February 2027 has 28 days, so day 30 runs 2 days over and becomes 2 March.
  EXPECT_EQ(DailyMonth::BuildDate(2, 30, 2027), DateTime::FromCivil(2027, 3, 2));
  EXPECT_EQ(DailyMonth::BuildDate(3, 10, 2027), DateTime::FromCivil(2027, 3, 10));
  struct Case {
    const char* version;
    const char* reference;
    bool atLeast;
  };
  // Parts are compared as numbers from the left, up to the length of the shorter version. "1.8"
  // against "1.8.2" stops after two equal parts and passes; "1.10.0" passes because 10 is greater
  // than 8; "1.7.9" fails at 7 against 8, before its 9 matters.
  for (const Case& k : {Case{"1.8", "1.8.2", true}, Case{"1.8.2", "1.8.2", true}, Case{"1.9", "1.8.2", true},
                        Case{"1.7.9", "1.8.2", false}, Case{"2", "1.8.2", true}, Case{"1.10.0", "1.8.2", true}})
    EXPECT_EQ(VersionAtLeast(k.version, k.reference), k.atLeast) << k.version;
}

TEST_F(DailyTest, AGearsPresentPaysRecordsStuffAndStaysPassed) {
  auto* analytics = GameObject::Create("analytics")->AddComponent<game::Analytics>();
  (void)analytics;
  GearsManager* gears = Gears();
  DailyMonth* regular = Month(Week(), true);
  DailyController* c = Controller(regular);
  DailyPresent* first = regular->presents[0].get();
  first->OnPointerUp();
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 30);
  EXPECT_EQ(Record("daysdefault_array")[0], "stuff");
  EXPECT_EQ(c->resultName->text(), "You get 30 gears!");
  EXPECT_EQ(first->status, PresentStatus::Passed);
  first->OnPointerUp();
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 30) << "a passed tile does nothing";
  // Setup works the statuses out again from the stored record, so this checks that "stuff" is read
  // back as a claimed day.
  c->Setup();
  EXPECT_EQ(regular->presents[0]->status, PresentStatus::Passed) << "a present taken as gears stays passed";
  (void)gears;
}

TEST_F(DailyTest, AnItemPresentOffersTheItemOrItsPrice) {
  Gears();
  Products();
  std::vector<std::string> bought;
  ProductsManager::OnBuyItem.Subscribe([&](std::string id) { bought.push_back(id); });
  for (bool takeGears : {true, false}) {
    // Wipes the record, the stored date and the lamp's ownership, so the second choice starts from
    // the same state as the first.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("Gears", 0);
    GearsManager::RaiseChange();
    DailyMonth* regular = Month({Tile{Rarity::Gold, 0, "lamp", true}}, true);
    DailyController* c = Controller(regular);
    DailyPresent* p = regular->presents[0].get();
    p->OnPointerUp();
    // The choice window holds a duplicate of the present, which stays in trash until one of the
    // buttons is pressed.
    EXPECT_EQ(c->trash.size(), 1u);
    EXPECT_EQ(Record("daysdefault_array")[0], "") << "nothing recorded before the choice";
    (takeGears ? c->choiseGears : c->choiseItem)->onClick.Invoke();
    // Both choices record the item's id, even when its price was taken. Ownership is kept apart
    // under the key "lamp", which stays 0 in that case.
    EXPECT_EQ(Record("daysdefault_array")[0], "lamp");
    EXPECT_EQ(p->status, PresentStatus::Passed);
    EXPECT_TRUE(c->trash.empty());
    if (takeGears) {
      // The payout is the catalogue price, 250, and not the tile's own gears, which are 0.
      EXPECT_EQ(GearsManager::GetGearsQuantity(), 250);
      EXPECT_EQ(PlayerPrefs::GetInt("lamp"), 0);
    } else {
      EXPECT_EQ(PlayerPrefs::GetInt("lamp"), 1);
      EXPECT_EQ(bought.back(), "lamp");
      EXPECT_EQ(c->resultName->text(), "Lamp");
    }
    Object::DestroyImmediate(c->gameObject());
    Object::DestroyImmediate(regular->gameObject());
  }
}

TEST_F(DailyTest, OwnedItemsPayTheirPriceButHatsAreGrantedAgain) {
  Gears();
  Products();
  PlayerPrefs::SetInt("lamp", 1);
  PlayerPrefs::SetInt("cap", 1);
  DailyMonth* regular = Month({Tile{Rarity::Gold, 0, "lamp", true}, Tile{Rarity::Gold, 0, "cap", true}}, true);
  DailyController* c = Controller(regular);
  c->regularDay = 2;
  // Called for its effect on the tiles: it refreshes their statuses after the day counter was
  // changed by hand.
  regular->IsCompleteOrEmpty();
  // Owned entries count as taken; open them by hand to claim.
  regular->presents[0]->SetStatus(PresentStatus::Open);
  regular->presents[0]->OnPointerUp();
  // An owned lamp is turned into its price on the tap itself, with no choice to press.
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 250);
  EXPECT_EQ(c->resultName->text(), "You get 250 gears!");
  int bought = 0;
  ProductsManager::OnBuyItem.Subscribe([&](std::string) { ++bought; });
  regular->presents[1]->SetStatus(PresentStatus::Open);
  regular->presents[1]->OnPointerUp();
  // The cap is owned as well, but it goes through the purchase event again and pays nothing, so
  // the gears stay at 250.
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 250);
}

TEST_F(DailyTest, MapPresentsAndClosedPreviews) {
  Gears();
  Products();
  auto* maps = GameObject::Create("maps")->AddComponent<MapsManager>();
  auto* map = GameObject::Create("map")->AddComponent<Map>();
  map->id = "desert";
  map->price = 0;
  maps->maps.push_back(Ref<Map>(map));
  DailyMonth* regular = Month({Tile{Rarity::Platinum, 40, "desert", true}, Tile{Rarity::Platinum, 40, "desert", false},
                               Tile{Rarity::Gold, 0, "lamp", true}},
                              true);
  DailyController* c = Controller(regular);
  regular->presents[0]->OnPointerUp();
  EXPECT_EQ(PlayerPrefs::GetInt("map_desert"), 1);
  EXPECT_EQ(c->resultName->text(), "desert");

  // Removes the map granted by the first tile, so the 0 read below proves that the second tile did
  // not grant it again.
  PlayerPrefs::DeleteKey("map_desert");
  // The counter stands at day 1, so the second tile has to be opened by hand.
  regular->presents[1]->SetStatus(PresentStatus::Open);
  regular->presents[1]->OnPointerUp();
  EXPECT_EQ(PlayerPrefs::GetInt("map_desert"), 0);
  // The total is 40 and not 80: the first tile granted the map and left its own 40 gears unpaid.
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 40);

  // Day 3 has not come: a tap only previews.
  ASSERT_EQ(regular->presents[2]->status, PresentStatus::Closed);
  // Earlier claims may have left entries in trash, so the tap is checked against this count and
  // not against zero.
  const size_t duplicates = c->trash.size();
  regular->presents[2]->OnPointerUp();
  EXPECT_EQ(Record("daysdefault_array")[2], "");
  EXPECT_EQ(PlayerPrefs::GetInt("lamp"), 0);
  EXPECT_EQ(c->trash.size(), duplicates) << "no choice was offered";
}

TEST_F(DailyTest, AClaimThatCannotGrantRecordsNothing) {
  // With an analytics component in the world, the empty "daily" list below means that no event was
  // sent, not that nobody could send one.
  GameObject::Create("analytics")->AddComponent<game::Analytics>();
  DailyMonth* regular = Month({Tile{Rarity::Silver, 30, "", true}, Tile{Rarity::Gold, 0, "unknown", true}}, true);
  DailyController* c = Controller(regular);
  // Set to 2 as a marker: a claim that succeeds takes a day from this calendar, so a drop to 1
  // would show that the failed one was carried through.
  c->specialDay = 2;
  regular->presents[0]->OnPointerUp();  // no gears service
  EXPECT_EQ(Record("daysdefault_array")[0], "");
  EXPECT_EQ(c->specialDay, 2);
  EXPECT_EQ(regular->presents[0]->status, PresentStatus::Open);
  EXPECT_TRUE(Lines("", "daily").empty());

  Products();
  Gears();
  c->regularDay = 2;
  // The counter alone does not change the tiles. This call opens the second one, so the tap below
  // is a real claim and not a preview.
  regular->IsCompleteOrEmpty();
  regular->presents[1]->OnPointerUp();  // an id the catalogue does not know
  EXPECT_EQ(Record("daysdefault_array")[1], "");
  // The tile stays Open and its slot stays empty, so the failed claim uses up neither the day nor
  // the present.
  EXPECT_EQ(regular->presents[1]->status, PresentStatus::Open);
  EXPECT_EQ(c->specialDay, 2);
  EXPECT_TRUE(Lines("", "daily").empty());
}

}  // namespace
