/*
 * Runs the slots menu on a small scene built in code, with real world files in a temporary data
 * folder. World writes a save and dates it, Show activates the panel and waits until the
 * background listing has finished, and the tests then read the rows or trigger their actions.
 * Files have to exist before Show, since that is when the folder is listed. A separate table
 * checks how byte counts become text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/UIFactory.h"
#include "game/persistence/FileSizeFormatter.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SlotUI.h"
#include "game/persistence/SlotsMenu.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/shell/Fade.h"
#include "game/shell/RectFade.h"
#include "game/shell/ShellLinks.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

TEST(FileSizeFormatterTest, SizesTakeTheLargestUnitAndOneDecimalAtMost) {
  // Units step by 1024 and are chosen before rounding, so 1048575 bytes, or 1023.999 KB, read as
  // 1024 KB and not 1 MB. 1126 bytes are 1.0996 KB and round to 1.1. TB is the last unit, so 2 to
  // the power of 50 still counts in it.
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {{0, "0 B"},
               {1023, "1023 B"},
               {1024, "1 KB"},
               {1536, "1.5 KB"},
               {1075, "1 KB"},  // 1.0498 rounds to a whole number
               {1126, "1.1 KB"},
               {1048575, "1024 KB"},
               {1048576, "1 MB"},
               {uint64_t(1) << 40, "1 TB"},
               {uint64_t(1) << 50, "1024 TB"}};
  for (auto& c : cases) EXPECT_EQ(FileSizeFormatter::FormatBytes(c.bytes), c.text) << c.bytes;
}

class Slots : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    DataFolder::Set(data.path());
    LevelSaveService::ResetForTesting();
    MapsManager::Instance.Reset();
    // Returning the key untouched lets tests compare label text without any language data.
    ShellLinks::localize = [](const std::string& key) { return key; };
    // Builds the row that the menu creates for each world, with the fields of SlotUI wired by
    // hand. Block and badge start hidden, so a test that finds one active knows it was turned on
    // later.
    TemplateRegistry::Register("test/slotRow", [](GameObject& root) {
      root.AddComponent<RectTransform>();
      auto* row = root.AddComponent<SlotUI>();
      row->SaveNameText = UIFactory::CreateText("Name", root.transform(), "", 20, {200.f, 30.f});
      row->DateText = UIFactory::CreateText("Date", root.transform(), "", 20, {200.f, 30.f});
      row->SizeText = UIFactory::CreateText("Size", root.transform(), "", 20, {200.f, 30.f});
      GameObject* block = UIFactory::CreateElement("Block", root.transform(), {200.f, 30.f})->gameObject();
      row->blockText = UIFactory::CreateText("Text", block->transform(), "", 20, {200.f, 30.f});
      block->SetActive(false);
      row->block = block;
      GameObject* badge = UIFactory::CreateElement("Warning", root.transform(), {30.f, 30.f})->gameObject();
      badge->AddComponent<CanvasGroup>();
      row->warning = badge->AddComponent<Fade>();
      badge->SetActive(false);
    });
    TemplateRegistry::Register("test/collapse", [](GameObject& root) {
      root.AddComponent<RectTransform>();
      root.AddComponent<RectFade>();
    });
    MakeMaps();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* panel = UIFactory::CreateElement("Slots", canvas->transform(), {600.f, 400.f})->gameObject();
    // The panel is inactive while its fields are wired; Show activates it, and that starts the
    // listing.
    panel->SetActive(false);
    menu = panel->AddComponent<SlotsMenu>();
    menu->SlotPrefab = Template{"test/slotRow"};
    menu->fadeObjectPrefab = Template{"test/collapse"};
    menu->Content = UIFactory::CreateElement("Content", panel->transform(), {600.f, 400.f})->transform();
    // The empty row shares its parent with the slot rows but has no SlotUI, so Rows does not count
    // it.
    GameObject* empty = UIFactory::CreateElement("Empty", menu->Content.get(), {600.f, 40.f})->gameObject();
    menu->EmptyRow = empty;
    menu->ConfirmDeletePopup = UIFactory::CreateElement("Confirm", panel->transform(), {300.f, 200.f})->gameObject();
    menu->ConfirmDeletePopup->SetActive(false);
    GameObject* warning = UIFactory::CreateElement("MapWarning", panel->transform(), {300.f, 200.f})->gameObject();
    warning->AddComponent<CanvasGroup>();
    menu->warningWindow = warning->AddComponent<Fade>();
    menu->warningText = UIFactory::CreateText("Text", warning->transform(), "", 20, {300.f, 100.f});
    menu->warningContinueButton = UIFactory::CreateButton("Continue", warning->transform(), "Continue", {100.f, 40.f});
    warning->SetActive(false);
  }
  // Templates, the localize hook, the clock, the language and the data folder are process-wide, so
  // each must be put back or it would reach the next test. The scene is taken down while the
  // folder and the preferences are still set.
  void TearDown() override {
    TemplateRegistry::Unregister("test/slotRow");
    TemplateRegistry::Unregister("test/collapse");
    ShellLinks::Reset();
    DeviceClock::ClearFake();
    DateTimeFormats::SetLanguage("");
    LevelSaveService::ResetForTesting();
    TestWorld::TearDown();
    MapsManager::Instance.Reset();
    DataFolder::Set("");
    prefs.reset();
  }
  // forest (free), desert (300 gears, not bought) and old (moved to forest).
  void MakeMaps() {
    GameObject* go = GameObject::Create("MapsManager");
    // The holder stays inactive until the end: MapsManager is added after the maps and goes active
    // only once their ids, prices and the redirect are set.
    go->SetActive(false);
    auto add = [&](const char* id, Currency currency, int price) {
      GameObject* child = GameObject::Create(id);
      child->transform()->SetParent(go->transform(), false);
      Map* m = child->AddComponent<Map>();
      m->id = id;
      m->name = std::string("Map ") + id;
      m->sceneName = "no-such-scene";
      m->currency = currency;
      m->price = price;
      return m;
    };
    forest = add("forest", Currency::Pay, 0);
    add("desert", Currency::Gears, 300);
    Map* old = add("old", Currency::Pay, 0);
    old->redirectTo = forest;
    go->AddComponent<MapsManager>();
    go->SetActive(true);
  }
  // A world file on `map`, written `age` minutes ago; its path.
  std::string World(const std::string& name, const std::string& map, int age,
                    const char* suffix = WorldFileFormat::kWorldSuffix) {
    LevelSave save;
    save.MapName = map;
    const std::string path = data.path() + "/" + name + suffix;
    EXPECT_TRUE(Files::WriteAtomic(path, WorldFileFormat::WriteWorld(save)));
    // Set after the write, which stamps the file with the current time. A larger age means an
    // older file.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
    return path;
  }
  void Show() {
    menu->gameObject()->SetActive(true);
    // Listing needs both the pool and the frame loop: WaitIdle lets file work finish, and Step
    // gives the scene a frame to take up the results. The cap of 200 rounds turns a listing that
    // never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && menu->listing(); ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
    }
    ASSERT_FALSE(menu->listing());
  }
  // Inactive rows are included. Rows marked for destruction can still hang in the hierarchy, so
  // they are left out; otherwise a deleted world could still be counted.
  std::vector<SlotUI*> Rows() {
    std::vector<SlotUI*> out;
    for (SlotUI* row : menu->Content->gameObject()->GetComponentsInChildren<SlotUI>(true))
      if (!row->IsPendingDestroy()) out.push_back(row);
    return out;
  }
  SlotUI* Row(const std::string& name) {
    for (SlotUI* row : Rows())
      if (row->SaveName == name) return row;
    return nullptr;
  }

  testing_support::TempFolder data;
  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  SlotsMenu* menu = nullptr;
  Map* forest = nullptr;
};

TEST_F(Slots, RowsShowEachWorldWithItsMapState) {
  World("Island", "forest", 30);
  World("Dunes", "desert", 20);
  // Only 10 minutes old, so by time alone it would come second; its legacy suffix puts it last.
  World("Ancient", "old", 10, WorldFileFormat::kLegacyWorldSuffix);
  World("Lost", "moon", 5);
  Show();
  std::vector<std::string> names;
  for (SlotUI* row : Rows()) names.push_back(row->SaveName);
  // The current format first, then the older one; each newest first.
  EXPECT_EQ(names, (std::vector<std::string>{"Lost", "Dunes", "Island", "Ancient"}));
  EXPECT_FALSE(menu->EmptyRow->activeSelf());
  for (SlotUI* row : Rows()) {
    EXPECT_EQ(row->SaverVersion, 2) << row->SaveName;
    EXPECT_EQ(row->SaveNameText->text(), row->SaveName);
    EXPECT_EQ(row->SizeText->text().back(), 'B');
  }
  EXPECT_TRUE(Row("Dunes")->block->activeSelf());
  // The localize hook returns the key itself, and the map's id follows in capitals; its name would
  // have given MAP DESERT.
  EXPECT_EQ(Row("Dunes")->blockText->text(), "Menu.Load.MapRequired DESERT");
  EXPECT_FALSE(Row("Island")->block->activeSelf());
  EXPECT_TRUE(Row("Ancient")->warning->active) << "a world on a replaced map carries the badge";
  EXPECT_FALSE(Row("Island")->warning->active);
  EXPECT_EQ(Row("Lost")->map.get(), nullptr) << "no map has its id: no block, no badge";
  EXPECT_FALSE(Row("Lost")->block->activeSelf());
  EXPECT_FALSE(Row("Lost")->warning->active);

  // The rows of the first listing must be replaced, not added to, or there would be eight.
  menu->gameObject()->SetActive(false);
  Show();
  EXPECT_EQ(Rows().size(), 4u) << "shown again, each world once";
}

TEST_F(Slots, AnEmptyFolderKeepsTheEmptyRow) {
  Show();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(menu->EmptyRow->activeSelf());
}

TEST_F(Slots, TheDateIsMonthFirstInEveryLanguage) {
  // 21:05 in a zone one hour east of GMT.
  const std::string path = World("Xmas", "forest", 0);
  const double unix = DateTime::FromCivil(2026, 12, 25, 20, 5).ToUnixSeconds();
  // The moment is 20:05 GMT and the local zone is 3600 seconds ahead, hence 21:05 in the text.
  DeviceClock::SetFake(unix, 3600);
  const auto since =
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(unix));
  // file_clock may count from another epoch than system_clock, so the moment has to be converted,
  // not copied.
  fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::system_clock::time_point(since)));
  for (const char* language : {"", "German", "Japanese"}) {
    DateTimeFormats::SetLanguage(language);
    EXPECT_EQ(SlotsMenu::DateText(path), "[12/25/2026 21:05]") << language;
  }
}

TEST_F(Slots, DeletingWaitsForTheConfirmation) {
  const std::string path = World("Island", "forest", 2);
  World("Other", "forest", 1);
  Show();
  // The click only opens the popup. The menu has to remember which row asked, as the confirm call
  // below takes no argument.
  Row("Island")->OnDeleteClicked();
  EXPECT_TRUE(menu->ConfirmDeletePopup->activeSelf());
  EXPECT_TRUE(fs::exists(path));
  menu->OnConfirmDeleteClicked();
  Step(1);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0]->SaveName, "Other");
}

TEST_F(Slots, TheBadgeWarnsAndContinuingStartsTheReplacementAfterASecond) {
  World("Ancient", "old", 1);
  Show();
  Row("Ancient")->ShowWarning();
  EXPECT_TRUE(menu->warningWindow->active);
  EXPECT_EQ(menu->warningText->text(),
            "You haven't got this map or it was deprecated. If you will continue 'Map forest' will be loaded. Some "
            "items can be lost as they can fall through textures");
  // Cleared first, so that the map found at the end can only have been set after the button was
  // pressed.
  MapsManager::Instance->currentMap.Reset();
  menu->warningContinueButton->onClick.Invoke();
  // Half a second falls within the one-second delay; another 0.6 makes 1.1, just past it.
  StepSeconds(0.5);
  EXPECT_EQ(MapsManager::Instance->currentMap.get(), nullptr);
  StepSeconds(0.6);
  EXPECT_EQ(MapsManager::Instance->currentMap.get(), forest);
}

}  // namespace
