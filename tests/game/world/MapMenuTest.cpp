/*
 * Drives the world selection list through its buttons and callbacks and checks what each click
 * changes. A fixture builds the menu, a dialog that records its requests and a small map list; a
 * test then opens the list with Show, finds a row by map id and invokes its button. Results are
 * read from state the menu shares with the game: the current map of MapsManager, the stored
 * preferences and the online manager's room map. That state outlives a single object, so set-up
 * and tear-down have to reset it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/EnvironmentContent.h"
#include "game/items/GearsManager.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/MapButton.h"
#include "game/world/MapPurchase.h"
#include "game/world/MapsManager.h"
#include "game/world/SelectWorldMenu.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace {

using namespace engine;
using namespace game;

// Rows are written as positional braces, so the field order is part of every map list here: the
// sixth value in {"forest", 0, Currency::Pay, false, false, true} marks the map as downloadable.
// Left-out fields give a free offline map.
struct MapRow {
  std::string id;
  int price = 0;
  Currency currency = Currency::Pay;
  // Redirects to the first row, so it has no effect on a row that is itself first.
  bool redirected = false;
  bool battle = false;
  bool downloadable = false;
};

class MapMenus : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    MapsManager::Instance.Reset();
    EnvironmentContent::Register();
    dialog = GameObject::Create("Dialog")->AddComponent<DialogWindow>();
    online = GameObject::Create("Online")->AddComponent<MenuMultiPlayerManager>();
    // Starts empty, so a test can tell whether a click handed a map over.
    online->roomMap.clear();
    menu = EnvironmentContent::BuildWorldMenu(canvas->transform());
    createGame = MakePanel("CreateGame");
    menu->createGameFade = createGame;
    Maps({{"island"},
          {"BigWorld", 0, Currency::Pay, true},
          {"desert", 300, Currency::Gears},
          {"snow_map", 0, Currency::Pay, false, true}});
  }
  void TearDown() override {
    // The hook may hold a lambda that refers to locals of a finished test body, so it is cleared
    // before anything else is torn down.
    AssetBundlesManager::isConnected = nullptr;
    TemplateRegistry::Clear();
    ShellTest::TearDown();
    MapsManager::Instance.Reset();
  }
  // The map list, in order; a redirected map stands for the first one.
  void Maps(const std::vector<MapRow>& list) {
    // The old manager goes at once rather than at the end of the frame; a second manager beside a
    // living one would remove itself.
    if (MapsManager::Instance) Object::DestroyImmediate(MapsManager::Instance->gameObject());
    GameObject* go = GameObject::Create("MapsManager");
    // Kept inactive until each child is filled in, so the manager first wakes with a complete
    // list.
    go->SetActive(false);
    Map* first = nullptr;
    for (const MapRow& row : list) {
      GameObject* child = GameObject::Create(row.id);
      child->transform()->SetParent(go->transform(), false);
      Map* m = child->AddComponent<Map>();
      m->id = m->name = row.id;
      m->price = row.price;
      m->currency = row.currency;
      m->downloadable = row.downloadable;
      m->gamemode = row.battle ? GameMode::Battle : GameMode::Creative;
      if (row.redirected) m->redirectTo = first;
      if (!first) first = m;
    }
    go->AddComponent<MapsManager>();
    go->SetActive(true);
    // Waking selects a map by itself; clearing that choice lets Selected() return an empty string
    // until a click selects something.
    MapsManager::Instance->currentMap.Reset();
  }
  std::string Selected() const {
    Map* m = MapsManager::Instance ? MapsManager::Instance->currentMap.get() : nullptr;
    return m ? m->id : std::string();
  }
  // Sets the online flag before the list opens, because the rows depend on it, and then runs a
  // frame. The parameter hides the fixture's online pointer inside this method.
  void Show(bool online = false) {
    menu->multiplayer = online;
    menu->gameObject()->SetActive(true);
    menu->GetComponent<Fade>()->Open();
    Step();
  }
  std::vector<MapButton*> Buttons() const {
    std::vector<MapButton*> out;
    Transform* list = menu->mapsList.get();
    for (int i = 0; i < list->childCount(); ++i)
      if (auto* b = list->GetChild(i)->GetComponent<MapButton>()) out.push_back(b);
    return out;
  }
  // Returns null for a map without a row. The tests dereference the result directly, so they ask
  // for ids the current list shows.
  MapButton* ButtonFor(const std::string& id) const {
    for (MapButton* b : Buttons())
      if (b->id() == id) return b;
    return nullptr;
  }

  DialogWindow* dialog = nullptr;
  MenuMultiPlayerManager* online = nullptr;
  SelectWorldMenu* menu = nullptr;
  Fade* createGame = nullptr;
};

// Of the four default rows two remain offline: BigWorld redirects to island, and snow_map is a
// battle map.
TEST_F(MapMenus, RedirectedMapsGetNoButtonAndBattleMapsOnlyOnline) {
  Show();
  std::vector<std::string> ids;
  for (MapButton* b : Buttons()) ids.push_back(b->id());
  EXPECT_EQ(ids, (std::vector<std::string>{"island", "desert"}));
  EXPECT_FALSE(menu->multiplayer);
  EXPECT_TRUE(ButtonFor("desert")->buyingInfo->activeSelf());
  EXPECT_EQ(ButtonFor("desert")->priceText->text(), "OPEN: 300");
  EXPECT_FALSE(ButtonFor("island")->buyingInfo->activeSelf());
  EXPECT_FALSE(ButtonFor("island")->gearsIcon->activeSelf());
}

TEST_F(MapMenus, AnOwnedMapSelectsClosesTheListAndOpensTheCreatePanel) {
  Show();
  ButtonFor("island")->button()->onClick.Invoke();
  EXPECT_EQ(Selected(), "island");
  EXPECT_TRUE(online->roomMap.empty());
  Fade* own = menu->GetComponent<Fade>();
  EXPECT_FALSE(own->active);
  EXPECT_FLOAT_EQ(own->scaleFactor, 0.8f);
  EXPECT_TRUE(createGame->active);
}

TEST_F(MapMenus, ALockedMapAsksToBuyAndStillOpensTheCreatePanel) {
  Show();
  ButtonFor("desert")->button()->onClick.Invoke();
  EXPECT_EQ(Selected(), "");
  ASSERT_EQ(dialog->requests.size(), 1u);
  EXPECT_NE(dialog->requests[0].content.find("300"), std::string::npos);
  EXPECT_TRUE(createGame->active);

  // Confirming with exactly the price buys it and leaves no gears.
  PlayerPrefs::SetInt("Gears", 300);
  // Runs the stored callback as the player's consent would: 300 - 300 leaves 0 gears, and
  // map_desert becomes 1.
  dialog->requests[0].action();
  EXPECT_EQ(PlayerPrefs::GetInt("map_desert"), 1);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 0);
  EXPECT_FALSE(ButtonFor("desert")->buyingInfo->activeSelf());
}

TEST_F(MapMenus, TooFewGearsBuyNothing) {
  Show();
  // One gear short of the price of 300, the closest amount that must be refused.
  PlayerPrefs::SetInt("Gears", 299);
  ButtonFor("desert")->OnBuyConfirm();
  EXPECT_EQ(PlayerPrefs::GetInt("map_desert"), 0);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 299);
  EXPECT_TRUE(ButtonFor("desert")->buyingInfo->activeSelf());
}

TEST_F(MapMenus, TheOnlineListHandsTheMapToTheRoomPanel) {
  // A connected client is not needed for the handing over; battle maps need one to be listed.
  Show(true);
  ButtonFor("island")->button()->onClick.Invoke();
  EXPECT_EQ(Selected(), "island");
  // The choice goes to the room panel, the offline create panel stays shut, and the flag set by
  // Show(true) is cleared again.
  EXPECT_EQ(online->roomMap, "island");
  EXPECT_FALSE(createGame->active);
  EXPECT_FALSE(menu->multiplayer);
}

TEST_F(MapMenus, ADownloadableMapWithoutItsContentOnlyOffersTheDownload) {
  Maps({{"forest", 0, Currency::Pay, false, false, true}});
  // The content manager, which asks for a connection once its download has begun.
  GameObject::Create("AssetBundlesManager")->AddComponent<AssetBundlesManager>();
  int asked = 0;
  AssetBundlesManager::isConnected = [&] {
    ++asked;
    return false;
  };
  Show();
  ButtonFor("forest")->button()->onClick.Invoke();
  EXPECT_EQ(Selected(), "");
  ASSERT_EQ(dialog->requests.size(), 1u);
  // Two frames give a download started too early the chance to ask, which makes the zero below
  // meaningful.
  Step(2);
  EXPECT_EQ(asked, 0) << "no download before the player agrees";
  dialog->requests[0].action();
  Step(2);
  EXPECT_GT(asked, 0) << "the download has begun";
  AssetBundlesManager::isConnected = nullptr;
  // Stands for content that has arrived: with forest_cache at 1 the same click selects the map
  // instead of asking.
  PlayerPrefs::SetInt("forest_cache", 1);
  ButtonFor("forest")->button()->onClick.Invoke();
  EXPECT_EQ(Selected(), "forest");
}

TEST_F(MapMenus, TheBuyingWindowBuysTheSelectedMap) {
  Show();
  PlayerPrefs::SetInt("Gears", 500);
  menu->OpenBuyingWindow(ButtonFor("desert"));
  EXPECT_TRUE(menu->buyingWindow->active);
  EXPECT_EQ(menu->mapPriceText->text(), "Buy for 300 gears?");
  menu->buyingConfirm->onClick.Invoke();
  EXPECT_EQ(PlayerPrefs::GetInt("map_desert"), 1);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 200);
  EXPECT_FALSE(menu->buyingWindow->active);
  // Opening it again does not stack a second purchase on the confirm button.
  PlayerPrefs::SetInt("map_desert", 0);
  PlayerPrefs::SetInt("Gears", 700);
  menu->OpenBuyingWindow(ButtonFor("desert"));
  // 700 - 300 leaves 400; a handler left over from the first opening that charged again would
  // leave 100.
  menu->buyingConfirm->onClick.Invoke();
  EXPECT_EQ(GearsManager::GetGearsQuantity(), 400);
}

TEST(MapPurchaseStore, AFailedWriteLeavesTheGearsAndTheMapAsTheyWere) {
  // A store whose folder is a plain file keeps values in memory only, so every save fails.
  const auto blocker = std::filesystem::temp_directory_path() / "tinker-prefs-blocker";
  std::filesystem::remove_all(blocker);
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before the store opens.
  std::ofstream(blocker) << "not a folder";
  PlayerPrefs::Open((blocker / "preferences.sqlite").string());
  PlayerPrefs::SetInt("Gears", 400);
  // The price of 300 is within the 400 gears, so the refusal has to come from the failed save, and
  // neither the payment nor the map may remain.
  EXPECT_FALSE(MapPurchase::Buy("desert", 300));
  EXPECT_EQ(PlayerPrefs::GetInt("Gears"), 400);
  EXPECT_FALSE(PlayerPrefs::HasKey("map_desert"));
  PlayerPrefs::Close();
  std::filesystem::remove_all(blocker);
}

}  // namespace

namespace {

TEST_F(MapMenus, TheRoomsWorldButtonOpensTheListAsTheRoomsOwnOverThePanel) {
  GameObject* panel = MakePanel("CreateRoom")->gameObject();
  online->selectWorldMenu = menu;
  online->OnMapSelectClick();
  Step();
  ASSERT_TRUE(menu->gameObject()->activeSelf());
  EXPECT_TRUE(menu->GetComponent<Fade>()->active);
  EXPECT_GT(menu->transform()->GetSiblingIndex(), panel->transform()->GetSiblingIndex());
  // Without this an empty list would pass the loop below unchecked.
  ASSERT_FALSE(Buttons().empty());
  for (MapButton* b : Buttons()) EXPECT_TRUE(b->multiplayer) << b->id();

  ButtonFor("island")->button()->onClick.Invoke();
  EXPECT_EQ(online->roomMap, "island");
  EXPECT_EQ(online->roomMaxPlayers, 4);
  EXPECT_FALSE(createGame->active);

  // Opened again while still shown, the list is rebuilt as the room's, not the offline one.
  online->OnMapSelectClick();
  Step();
  for (MapButton* b : Buttons()) EXPECT_TRUE(b->multiplayer) << b->id();
  // The next offline opening is the offline list again.
  menu->gameObject()->SetActive(false);
  Show();
  for (MapButton* b : Buttons()) EXPECT_FALSE(b->multiplayer) << b->id();
}

TEST_F(MapMenus, ThePlayerLimitFollowsTheChosenMap) {
  online->createRoomText = engine::UIFactory::CreateText("Caption", canvas->transform(), "");
  const struct {
    const char* map;
    const char* caption;  // empty: a new world on the map
    int limit;
  } kCases[] = {{"snow_map", "", 8}, {"island", "", 4}, {"snow_map", "Fortress", 8}, {"island", "Farm", 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.map) + " " + c.caption);
    // Matches neither expected limit, so a limit left untouched fails the check.
    online->roomMaxPlayers = 3;
    // The limit has to come from the map selected here, because captions such as Fortress name no
    // map: snow_map, a battle map, gives 8 and island gives 4.
    MapsManager::Instance->SelectMap(std::string(c.map));
    if (*c.caption) {
      online->SelectMap(c.caption, nullptr);
      EXPECT_EQ(online->createRoomText->text(), c.caption);
    } else {
      online->SelectMap(std::string(c.map));
      EXPECT_EQ(online->roomMap, c.map);
      EXPECT_TRUE(online->slotName.empty());
    }
    EXPECT_EQ(online->roomMaxPlayers, c.limit);
  }
  // Without a map list the ordinary limit holds.
  Object::DestroyImmediate(MapsManager::Instance->gameObject());
  MapsManager::Instance.Reset();
  online->SelectMap("Farm", nullptr);
  EXPECT_EQ(online->roomMaxPlayers, 4);
}

}  // namespace
