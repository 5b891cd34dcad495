/*
 * Loads the real title scene with the game's content registered and checks what its start does to
 * preferences, pending saves, panels, persistent services and map pictures. Preferences and hooks
 * that the start reads are set before LoadScene, and a few steps follow so that the objects of the
 * scene have started before they are examined. Objects are found through the Instance pointers or
 * by type, with inactive ones included, because much of the title's interface is hidden at first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/persistence/LevelSaveService.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/FPSCounter.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InputManager.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MobileConsole.h"
#include "game/shell/ShellDemo.h"
#include "game/shell/WindowsManager.h"
#include "game/world/Map.h"
#include "game/world/MapButton.h"
#include "game/world/MapIcon.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class TitleScene : public shell_test::GameSceneTest {};

TEST_F(TitleScene, StartRevokesLoansGivesTheGravityToolBackAndForgetsThePendingWorld) {
  // The first two entries are also named in "temp" and lose their 1 when the title starts.
  // "engine" is not on that list, so it counts as owned and keeps its value.
  const struct {
    const char* key;
    int before, after;
  } owned[] = {{"block.red", 1, 0}, {"wheel", 1, 0}, {"engine", 1, 1}};
  for (const auto& o : owned) PlayerPrefs::SetInt(o.key, o.before);
  // The list is separated by commas. The empty entry in the middle and the comma at the end check
  // that gaps do not stop the entries around them from being revoked.
  PlayerPrefs::SetString("temp", "block.red,,wheel,");
  PlayerPrefs::SetInt("late_tool.gravitydestroyer", 1);
  // With the late entry at 1 and the tool at 0 the tool is away; the title's start has to turn the
  // 0 back into 1.
  PlayerPrefs::SetInt("tool.gravitydestroyer", 0);
  // A world chosen before the title came back is not loaded by the next map.
  LevelSaveService& saves = LevelSaveService::Instance();
  saves.levelSave = LevelSave{};
  // The save and the request flag are separate, and the title's start has to clear both.
  saves.loadRequested = true;
  std::string selected;
  // Installed before the scene loads, because the title selects its map while it starts.
  GameSceneLinks::selectMap = [&](const std::string& id) { selected = id; };
  SceneManager::LoadScene("Menu");
  Step(2);
  for (const auto& o : owned) EXPECT_EQ(PlayerPrefs::GetInt(o.key, -1), o.after) << o.key;
  EXPECT_EQ(PlayerPrefs::GetString("temp", "?"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("tool.gravitydestroyer", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("late_tool.gravitydestroyer", 0), 1) << "the late entry stays";
  EXPECT_FALSE(saves.levelSave.has_value());
  EXPECT_FALSE(saves.loadRequested);
  EXPECT_EQ(selected, "island");

  // Starting the tutorial lends the tool again through the late entry, notes the map and loads the
  // prepared world shipped with the game into its map.
  GameSceneLinks::Reset();
  MapsManager::Instance->SelectMap(std::string("island"));
  MainMenu::Instance->CallTutorial();
  EXPECT_EQ(PlayerPrefs::GetInt("tool.gravitydestroyer", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("late_tool.gravitydestroyer", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetString("LastMap", ""), "island");
  // Waits at most 600 frames, 10 s at the fixture's 60 frames a second, and stops at the first
  // frame with the request up. The save is thus examined as soon as it is handed over; the 3 s
  // further down leave time for the map to load.
  for (int i = 0; i < 600 && !saves.loadRequested; ++i) Step(1);
  ASSERT_TRUE(saves.loadRequested) << "the tutorial world was handed to its map";
  ASSERT_TRUE(saves.levelSave.has_value());
  EXPECT_EQ(saves.saveName, "tutorial_full");
  StepSeconds(3.0);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "level1");
}

TEST_F(TitleScene, ConsentPanelReturnsEverySecondUntilConsentIsRecorded) {
  SceneManager::LoadScene("Menu");
  Step(2);
  GameObject* panel = MainMenu::Instance->panelGDPR.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  panel->SetActive(false);
  // Just over one period of the repeating check, so it has run at least once since the panel was
  // hidden.
  StepSeconds(1.1);
  EXPECT_TRUE(panel->activeSelf()) << "no consent yet";
  PlayerPrefs::SetInt("result_gdpr_sdk", 1);
  panel->SetActive(false);
  // Long enough for two more periods. A check that ignored the recorded consent would have brought
  // the panel back by now.
  StepSeconds(2.5);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TitleScene, LanguageButtonsAreMadeOnceAndTheOfferRespectsSkip) {
  SceneManager::LoadScene("Menu");
  Step(2);
  MainMenu* menu = MainMenu::Instance.get();
  menu->ChangeLanguage();
  const int buttons = menu->languagesParent->childCount();
  EXPECT_GT(buttons, 0);
  // Opening the list again must reuse the buttons of the first call; otherwise the child count
  // would grow with every visit.
  menu->ChangeLanguage();
  EXPECT_EQ(menu->languagesParent->childCount(), buttons);
  EXPECT_TRUE(menu->languagesFade->active);

  ASSERT_NE(DialogWindow::Instance.get(), nullptr);
  PlayerPrefs::SetInt("TutorialSkip", 1);
  menu->TutorialOffer();
  EXPECT_TRUE(DialogWindow::Instance->requests.empty());
  PlayerPrefs::SetInt("TutorialSkip", 0);
  menu->TutorialOffer();
  // The offer may already be on screen or still be waiting in the queue, so both places are added
  // up and must give exactly one.
  EXPECT_EQ(DialogWindow::Instance->requests.size() + (DialogWindow::Instance->fade->active ? 1u : 0u), 1u);
}

TEST_F(TitleScene, ASecondTitleLoadLeavesOneOfEachPersistentService) {
  SceneManager::LoadScene("Menu");
  Step(3);
  SceneManager::LoadScene("level1");
  Step(3);
  // Coming back to the title creates its services a second time beside those that outlived the
  // scene change, so the surplus ones have to remove themselves.
  SceneManager::LoadScene("Menu");
  Step(3);
  EXPECT_EQ(FindObjectsOfType<InputManager>(true).size(), 1u);
  // Passing true includes inactive objects. The console and the frame counter are hidden by now,
  // and a search of active objects alone would miss them.
  EXPECT_EQ(FindObjectsOfType<MobileConsole>(true).size(), 1u);
  EXPECT_EQ(FindObjectsOfType<FPSCounter>(true).size(), 1u);
  EXPECT_EQ(FindObjectsOfType<WindowsManager>(true).size(), 1u);
  EXPECT_EQ(FindObjectsOfType<DialogWindow>(true).size(), 1u);
  // The warm-up ran once: both windows hidden again, the console still collecting when shown.
  EXPECT_FALSE(InputManager::Instance->console->gameObject()->activeSelf());
  EXPECT_FALSE(InputManager::Instance->fpsCounter->gameObject()->activeSelf());
}

}  // namespace

namespace {

// The title's panels stack over the main menu: each is opaque, so the buttons under it do not
// show through.
TEST_F(TitleScene, MenuPanelsHideThePanelsUnderThem) {
  SceneManager::LoadScene("Menu");
  Step(5);
  const std::vector<std::string> names = {"NewOrLoad", "Languages", "SelectWorld", "BuyingWindow", "OnlineError"};
  for (const std::string& name : names) {
    Image* panel = nullptr;
    // Inactive images are searched too, as these panels are closed after loading. Should several
    // share a name, the last one found is checked.
    for (Image* image : FindObjectsOfType<Image>(true))
      if (image->gameObject()->name() == name) panel = image;
    ASSERT_NE(panel, nullptr) << name;
    EXPECT_FLOAT_EQ(panel->color().a, 1.f) << name;
  }
}

}  // namespace

namespace {

// Every map of the title's list has a picture of its own: a landscape drawn in its ground's
// colours, not a blank white box, and the world list shows it.
TEST_F(TitleScene, EveryMapHasItsOwnPictureInTheWorldList) {
  SceneManager::LoadScene("Menu");
  Step(5);
  const std::vector<Map*> maps = FindObjectsOfType<Map>(true);
  ASSERT_GE(maps.size(), 3u);
  std::vector<std::vector<Color32>> pictures;
  for (Map* map : maps) {
    SCOPED_TRACE(map->id);
    ASSERT_TRUE(map->icon && map->icon->texture);
    const Texture2D& t = *map->icon->texture;
    EXPECT_EQ(t.width(), MapIcon::kWidth);
    const std::vector<Color32>& px = t.GetPixels32();
    // A pixel counts as white when all three channels are above 245. Fewer than a tenth of the
    // pixels may be, so a blank picture fails while a few bright spots pass.
    const auto white =
        std::count_if(px.begin(), px.end(), [](Color32 c) { return c.r > 245 && c.g > 245 && c.b > 245; });
    EXPECT_LT(white, static_cast<long>(px.size() / 10)) << "mostly white";
    // Sky above, ground below: the top row is bluer than the bottom one.
    const Color32 top = px[px.size() - 1 - size_t(t.width() / 2)], bottom = px[size_t(t.width() / 2)];
    // Blue minus green measures the tint and not the brightness: a grey or white pixel gives 0
    // however light it is.
    EXPECT_GT(int(top.b) - int(top.g), int(bottom.b) - int(bottom.g));
    // A map that redirects to another is left out of the comparison, so it may share a picture.
    if (!map->redirectTo) pictures.push_back(px);
  }
  // Starting j after i compares each pair once and never a picture with itself; three pictures
  // make three pairs.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
  const std::vector<MapButton*> buttons = FindObjectsOfType<MapButton>(true);
  for (MapButton* b : buttons) {
    // Buttons without a map or an icon image have nothing to compare and are passed over.
    if (!b->map || !b->iconImage) continue;
    EXPECT_EQ(b->iconImage->sprite, b->map->icon) << b->map->id;
  }
}

}  // namespace
