/*
 * Checks the item catalogue from its kind numbers and JSON text up to the live items built from
 * it: lookups, stored counts, availability, prefab loading, tool models and build rules. The first
 * two suites call plain functions without a scene, while the content suite gets its items from
 * Products() or BuildScene. Counts and ownership live in PlayerPrefs, so several tests write the
 * raw key and read through the item, or the other way round, to show that both agree.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "game/items/Catalogue.h"
#include "game/items/ItemKind.h"
#include "game/items/ItemsManager.h"
#include "tests/game/items/ItemsTestSupport.h"

using namespace engine;
using namespace game;

namespace {

TEST(ItemKindTest, FortyKindsKeepTheirNumbersNamesAndParse) {
  struct Case {
    int number;
    const char* name;
    const char* lower;
  };
  // These pairs pin the numbers themselves, so inserting or reordering a kind is noticed. The
  // names keep their declared mix of cases, and the lower-case form keeps underscores, as in
  // "tank_track".
  const Case cases[] = {{0, "block", "block"},
                        {3, "Wheel", "wheel"},
                        {6, "Connectiontool", "connectiontool"},
                        {7, "Nothing", "nothing"},
                        {18, "tank_track", "tank_track"},
                        {26, "timerController", "timercontroller"},
                        {27, "tv", "tv"},
                        {33, "realcornerblock", "realcornerblock"},
                        {39, "colorChanger", "colorchanger"}};
  for (const Case& c : cases) {
    ItemKind k;
    ASSERT_TRUE(ItemKindFromInt(c.number, k)) << c.name;
    EXPECT_EQ(ItemKindName(k), c.name);
    EXPECT_EQ(ItemKindLowerName(k), c.lower);
    ItemKind parsed;
    ASSERT_TRUE(TryParseItemKind(c.name, parsed));
    EXPECT_EQ(static_cast<int>(parsed), c.number);
  }
  // The round trip finds a name that is missing or used twice, since a shared name can parse back
  // to only one number. It would not notice names and numbers shifting together; the table above
  // does that.
  for (int i = 0; i < kItemKindCount; ++i) {
    ItemKind k = static_cast<ItemKind>(i), back;
    ASSERT_TRUE(TryParseItemKind(ItemKindName(k), back)) << i;
    EXPECT_EQ(static_cast<int>(back), i);
  }
  ItemKind k;
  // 39 is the last valid number, so 40 and -1 are the nearest values outside the range.
  EXPECT_FALSE(ItemKindFromInt(40, k));
  EXPECT_FALSE(ItemKindFromInt(-1, k));
  EXPECT_FALSE(TryParseItemKind("wheel", k)) << "names match in their declared case";
  EXPECT_FALSE(TryParseItemKind("", k));
  // A value cast from outside the range gives an empty name, so callers can recognise it.
  EXPECT_TRUE(ItemKindName(static_cast<ItemKind>(40)).empty());
}

TEST(CatalogueTest, MalformedCataloguesAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not json", "bad item catalogue"},
      {R"({"items":[{"id":"a","kind":40}]})", "kind out of range"},
      {R"({"items":[{"id":"a","kind":"wheel"}]})", "unknown kind"},
      {R"({"items":[{"id":"a"},{"id":"a"}]})", "repeated id"},
      {R"({"items":[{"id":"a","price":-3}]})", "negative price"},
      {R"({"tools":[{"id":"hammer"}]})", "does not begin"},
      {R"({"customisation":[{"id":"h","type":"Cape"}]})", "customisation type"},
      {R"({"items":[{"id":"a","color":"#zz"}]})", "bad color"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Catalogue::FromJson(c.text, &error), nullptr) << c.text;
    // Only a fragment of the message is compared, so the wording around it may change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  // A kind may be a number or a declared name: 22 comes back as logicgate. The pack flag changes
  // the entry's section, but the entry stays in the items list.
  auto ok = Catalogue::FromJson(R"({"items":[{"id":"a","kind":22},{"id":"b","kind":"Button","pack":true}]})", &error);
  ASSERT_NE(ok, nullptr) << error;
  EXPECT_EQ(ok->items[0].kind, ItemKind::logicgate);
  EXPECT_EQ(ok->items[1].section, CatalogueEntry::Section::Pack);
}

class CatalogueContentTest : public items_test::ItemsTest {};

// Ids and slots that the rest of the game refers to by value.
TEST_F(CatalogueContentTest, ShippedCatalogueHoldsTheFixedIdsAndTwelveToolsInSlotOrder) {
  ProductsManager* p = Products();
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->tools.size(), 12u);
  const std::pair<const char*, ItemKind> tools[] = {
      {"tool.gravitydestroyer", ItemKind::GravityDestroyertool},
      {"tool.connector", ItemKind::Connectiontool},
      {"tool.controller", ItemKind::Controllertool},
      {"tool.snowconversor", ItemKind::SnowConversortool},
  };
  for (size_t i = 0; i < std::size(tools); ++i) {
    EXPECT_EQ(p->tools[i]->id, tools[i].first);
    EXPECT_EQ(p->tools[i]->itemType, tools[i].second);
  }
  for (size_t i = 0; i < p->tools.size(); ++i) {
    // A tool's index must equal its position, because the index is what picks its model from the
    // build controller's own tools list.
    EXPECT_EQ(p->tools[i]->toolIndex, static_cast<int>(i));
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(p->tools[i]->id.rfind("tool", 0), 0u) << p->tools[i]->id;
  }
  // Slots 10 and 11 share one kind, so the kind alone does not identify a tool; the id or the
  // index does.
  EXPECT_EQ(p->tools[10]->itemType, ItemKind::colorChanger);
  EXPECT_EQ(p->tools[11]->itemType, ItemKind::colorChanger);
  for (const char* id : {"block.yellow", "suspansion", "bearing", "tnt", "cam.multiscreen", "block", "engine"})
    EXPECT_NE(p->GetInventoryItem(id), nullptr) << id;
  ASSERT_NE(p->GetCustomisationItem("none"), nullptr);
  // "none" is a real entry with no prefab path, unlike an unknown id, which gives null.
  EXPECT_TRUE(p->GetCustomisationItem("none")->prefabPath.empty());
  InventoryItem* yellow = p->GetInventoryItem("block.yellow");
  EXPECT_EQ(yellow->oldID, "woodblock");
  EXPECT_EQ(yellow->itemType, ItemKind::block);
  bool rainbow = false;
  for (auto& i : p->inventoryItems) rainbow |= i->gameObject()->name() == "RainbowBlock";
  EXPECT_TRUE(rainbow);
  for (auto& i : p->inventoryItems) EXPECT_NE(i->icon, nullptr) << i->id;
}

TEST_F(CatalogueContentTest, LookupsFindByIdAndAnswerNoneForEmptyOrUnknown) {
  ProductsManager* p = Products();
  std::string error;
  auto extra = Catalogue::FromJson(
      R"({"customisation":[{"id":"twin","name":"Twin hat"}],
          "items":[{"id":"twin","kind":0},{"id":"","kind":11,"name":"Unnamed button"}]})",
      &error);
  ASSERT_NE(extra, nullptr) << error;
  // Emptying these lists makes the new entries start at index 0, which inventoryItems[1] below
  // relies on. The tools are left in place, so "tool.connector" can still be found.
  p->customisationItems.clear();
  p->inventoryItems.clear();
  p->Build(*extra);
  // Customisation items are searched first.
  ASSERT_NE(p->GetItem("twin"), nullptr);
  // Both lists hold "twin", so the type of the result tells which one was searched first.
  EXPECT_NE(dynamic_cast<Customisation*>(p->GetItem("twin")), nullptr);
  EXPECT_NE(p->GetInventoryItem("twin"), nullptr);
  // An entry without an id answers to its kind's lower-case name, and so to the declared name.
  InventoryItem* unnamed = p->inventoryItems[1].get();
  EXPECT_EQ(unnamed->indificator(), "button");
  EXPECT_EQ(p->GetInventoryItem("button"), unnamed);
  EXPECT_EQ(p->GetInventoryItem("Button"), unnamed);
  EXPECT_EQ(p->GetItem("Button"), unnamed);
  EXPECT_EQ(p->GetToolItem("tool.connector"), p->tools[1].get());
  // The catalogue built above contains an entry whose id is empty, so an empty query must be
  // turned away and not matched against it.
  for (const char* id : {"", "no.such.item"}) {
    EXPECT_EQ(p->GetItem(id), nullptr) << id;
    EXPECT_EQ(p->GetInventoryItem(id), nullptr) << id;
    EXPECT_EQ(p->GetToolItem(id), nullptr) << id;
    EXPECT_EQ(p->GetCustomisationItem(id), nullptr) << id;
  }
  EXPECT_EQ(p->GetCustomisationItem("tool.connector"), nullptr);
}

TEST_F(CatalogueContentTest, AnIdFromAPeerIsCheckedAgainstTheCatalogue) {
  ProductsManager* p = Products();
  // A peer's id may name an inventory or a customisation item; both kinds are found.
  EXPECT_EQ(p->GetItemFromPeer("tnt"), p->GetInventoryItem("tnt"));
  EXPECT_EQ(p->GetItemFromPeer("hat.cap"), p->GetCustomisationItem("hat.cap"));
  EXPECT_EQ(p->GetItemFromPeer("../../etc/passwd"), nullptr);
  EXPECT_TRUE(Logged("unknown item id"));
  // A peer gets no lower-case second chance: only exact ids it could have seen.
  EXPECT_EQ(p->GetItemFromPeer("TNT"), nullptr);
}

TEST_F(CatalogueContentTest, CountsAreStoredClampedAndAZeroCountLeavesTheBar) {
  // The item is in two slots, 0 and 2, to show that running out clears each of them and leaves the
  // block between them alone.
  BuildScene({"tnt", "block.yellow", "tnt", "", "", "", "", "", "", ""});
  InventoryItem* tnt = products->GetInventoryItem("tnt");
  InventoryItem* yellow = products->GetInventoryItem("block.yellow");
  ASSERT_TRUE(tnt->countable);
  ASSERT_FALSE(yellow->countable);
  std::vector<int> raised;
  tnt->onCountChanged.Subscribe([&](int v) { raised.push_back(v); });

  // An uncountable item reads 1000 and ignores writes.
  EXPECT_EQ(yellow->count(), Item::kUncountedCount);
  yellow->SetCount(3);
  EXPECT_EQ(yellow->count(), Item::kUncountedCount);
  EXPECT_FALSE(PlayerPrefs::HasKey("block.yellow_count"));

  struct Case {
    int written, stored;
  };
  EXPECT_EQ(tnt->count(), 0) << "absent count";
  // The key is the id followed by "_count". It is written directly here to show that the item does
  // not answer from an older copy.
  PlayerPrefs::SetInt("tnt_count", 7);
  EXPECT_EQ(tnt->count(), 7) << "read from the preference";
  // Counts are held between 0 and 9999: 10000 is stored as 9999 and -5 as 0, while 42 and 9999
  // pass unchanged.
  for (Case c : {Case{10000, 9999}, Case{-5, 0}, Case{42, 42}, Case{9999, 9999}}) {
    tnt->SetCount(c.written);
    EXPECT_EQ(tnt->count(), c.stored) << c.written;
    EXPECT_EQ(PlayerPrefs::GetInt("tnt_count"), c.stored) << "never stored as given: " << c.written;
  }
  EXPECT_EQ(slots->slots[0], "") << "the -5 write emptied the slots";
  // The later writes of 42 and 9999 did not put the item back in its slots, so they are filled
  // again by hand.
  slots->slots[0] = "tnt";
  slots->slots[2] = "tnt";
  raised.clear();
  tnt->SetCount(0);
  // One write raises one event, even though two slots are emptied.
  EXPECT_EQ(raised, std::vector<int>{0});
  EXPECT_EQ(slots->slots[0], "");
  EXPECT_EQ(slots->slots[1], "block.yellow");
  EXPECT_EQ(slots->slots[2], "");
}

TEST_F(CatalogueContentTest, AnItemIsAvailableWhenFreeOrOwned) {
  ProductsManager* p = Products();
  Item* freeItem = p->GetInventoryItem("block.yellow");
  Item* priced = p->GetCustomisationItem("hat.cap");
  ASSERT_EQ(freeItem->price, 0);
  ASSERT_GT(priced->price, 0);
  EXPECT_TRUE(freeItem->IsAvailable());
  EXPECT_FALSE(priced->IsAvailable());
  PlayerPrefs::SetInt("hat.cap", 1);
  EXPECT_TRUE(priced->IsAvailable());
  // A stored 0 counts as not owned, the same as a missing key.
  PlayerPrefs::SetInt("hat.cap", 0);
  EXPECT_FALSE(priced->IsAvailable()) << "a revoked loan";
}

TEST_F(CatalogueContentTest, GetPrefabCallsBackOnALaterFrameOrAtOnceForNoPath) {
  ProductsManager* p = Products();
  // The builder can be empty because only the path has to be known; nothing is instantiated.
  TemplateRegistry::Register("hats/cap", [](GameObject&) {});
  Item* cap = p->GetCustomisationItem("hat.cap");
  Item* none = p->GetCustomisationItem("none");
  int calls = 0;
  // Starting from a non-empty value shows that the callback really delivered an empty template.
  Template got{"unset"};
  none->GetPrefab([&](Template t) {
    ++calls;
    got = t;
  });
  // With no path the callback runs inside the call, while with a path it runs on a later step.
  // Whatever the callback uses must therefore be ready before GetPrefab is called.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(got);
  cap->GetPrefab([&](Template t) {
    ++calls;
    got = t;
  });
  EXPECT_EQ(calls, 1) << "not inside the call";
  Step(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(got.path, "hats/cap");
  Item* hard = p->GetCustomisationItem("hat.hardhat");
  hard->GetPrefab([&](Template t) {
    ++calls;
    got = t;
  });
  Step(2);
  // A path without a template still calls back, so a caller is not left waiting.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(got) << "a path that names no template";
  TemplateRegistry::Unregister("hats/cap");
}

TEST_F(CatalogueContentTest, AToolEntryHoldsItsModelWhileItLivesAndLooksItUpAgainAfter) {
  ProductsManager* p = Products();
  std::vector<GameObject*> models = {GameObject::Create("Gravity"), GameObject::Create("Connector")};
  BuildController* build = LocalBuildController();
  build->tools = {models[0], models[1]};
  // This tool has index 1, so its model is the second in the controller's list.
  ToolInventoryItem* connector = p->GetToolItem("tool.connector");
  EXPECT_EQ(connector->tool(), models[1]);
  build->tools[1] = models[0];
  EXPECT_EQ(connector->tool(), models[1]) << "the cached model while it lives";
  Object::Destroy(models[1]);
  // Destruction takes effect during the step; only then does the cached model count as gone.
  Step();
  models[1] = GameObject::Create("Connector2");
  build->tools[1] = models[1];
  EXPECT_EQ(connector->tool(), models[1]) << "looked up again once the cached model is gone";
  // The controller lists two models, for the tools at 0 and 1, and this tool comes after them.
  EXPECT_EQ(p->GetToolItem("tool.paint")->tool(), nullptr) << "no model at that index";
}

TEST_F(CatalogueContentTest, BuildRulesAllowBuildingOnlyOnTheListedKinds) {
  // Called for its effect: the managers have to exist before the rules can be asked.
  Products();
  ASSERT_TRUE(ItemsManager::instance);
  struct Case {
    ItemKind kind;
    bool buildOn, groundForbidden;
  };
  // The two rules are independent: a flashlight cannot be built on, yet may itself stand on the
  // ground.
  for (Case c : {Case{ItemKind::block, true, false}, Case{ItemKind::Wheel, false, true},
                 Case{ItemKind::bearing, false, true}, Case{ItemKind::flashlight, false, false}}) {
    EXPECT_EQ(ItemsManager::instance->AllowToBuild(c.kind), c.buildOn) << ItemKindName(c.kind);
    EXPECT_EQ(ItemsManager::instance->CantBuildOnGround(c.kind), c.groundForbidden) << ItemKindName(c.kind);
  }
}

}  // namespace
