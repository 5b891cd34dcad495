/*
 * Runs the daily calendar in a headless services world, either built directly on a canvas or
 * reached through the Menu scene. For the direct route, Build() settles the clock, finishes a
 * reachability check and writes a claim history before it creates the window, because the window's
 * state comes from those preferences. The scene route checks that the calendar stays hidden until
 * the consent question is answered. One test also renders the calendar offscreen and saves it as a
 * PNG.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/content/DailyContent.h"
#include "game/content/GameContent.h"
#include "game/services/DailyController.h"
#include "game/services/DailyMonth.h"
#include "game/services/GDPR.h"
#include "game/shell/Fade.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace game;

namespace {

class DailyWindow : public services_test::ServicesWorld {
 protected:
  // Clears the static Instance before the world goes down, so that no later test starts with a
  // reference to this test's window.
  void TearDown() override {
    DailyController::Instance = nullptr;
    ServicesWorld::TearDown();
  }
  // A returning player: two regular days claimed, the third unlocked, visited earlier today.
  DailyController* Build() {
    Screen::SetResolution(1280, 720);
    // The clock has to exist before Check(), which then also waits for the resync that a first
    // success causes. The visit date below is read from this clock, so it must be settled by then.
    SettledClock();
    Check();
    PlayerPrefs::SetInt("DailyDayDefault", 3);
    // Two filled fields, with the rest left empty. The text already holds two fields, so the loop
    // starts at 2 and adds one comma for each further slot; five slots, for example, would take
    // three more commas.
    std::string record = "stuff,stuff";
    for (int i = 2; i < DailyController::kRecordSlots; ++i) record += ",";
    PlayerPrefs::SetString("daysdefault_array", record);
    PlayerPrefs::SetString("last_visit_date", DateTimeFormats::ShortDate(TimeManager::instance->currentDateTime()));
    Canvas* canvas = UIFactory::CreateCanvas("Menu", 0);
    DailyController* daily = DailyContent::BuildWindow(canvas->transform());
    Step(3);
    return daily;
  }
};

// The calendar data as the title scene reads it, and the tiles' states after a claim history.
TEST_F(DailyWindow, TheCalendarsShowPassedOpenAndClosedDays) {
  DailyController* daily = Build();
  ASSERT_TRUE(daily->initialized);
  ASSERT_TRUE(daily->regularDaily);
  ASSERT_EQ(daily->specialDaily.size(), 2u);
  EXPECT_EQ(daily->actualSpecial.get(), daily->specialDaily[0].get()) << "the winter month is in force on 24 December";
  daily->ShowRegularDaily();
  auto& tiles = daily->regularDaily->presents;
  ASSERT_EQ(tiles.size(), 7u);
  // Day 3 is the unlocked one and two record fields are filled, so days 1 and 2 (indices 0 and 1)
  // are passed, day 3 (index 2) is open and day 4 is still closed.
  EXPECT_EQ(tiles[0]->status, PresentStatus::Passed);
  EXPECT_EQ(tiles[1]->status, PresentStatus::Passed);
  EXPECT_EQ(tiles[2]->status, PresentStatus::Open);
  EXPECT_EQ(tiles[3]->status, PresentStatus::Closed);
  EXPECT_EQ(tiles[6]->type, Rarity::Platinum);
  EXPECT_EQ(tiles[6]->id, "forest");
  EXPECT_TRUE(daily->fade->active) << "an open day opens the window by itself";
}

TEST_F(DailyWindow, Screenshot) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "offscreen GL is not checked under the address sanitizer";
#endif
  Debug::SetEchoLevel(LogType::Error);
  std::string error;
  Window::Options o;
  o.offscreen = true;
  o.vsync = 0;
  auto window = Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no offscreen GL";
  // The window is attached before Build(), so a GL context is in place when the UI is created.
  window->Attach();
  DailyController* daily = Build();
  daily->ShowRegularDaily();
  for (int i = 0; i < 40; ++i) {
    Step();
    window->Swap();
  }
  const auto pixels = Renderer::Current().ReadScreenPixels();
  // The texture takes its size from Screen, which Build() set to 1280 by 720, so that it matches
  // the pixels just read.
  Texture2D shot(Screen::width(), Screen::height());
  shot.SetPixels32(pixels);
  const auto png = shot.EncodeToPNG();
  const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) : testing::TempDir()) + "/daily_calendar.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  EXPECT_TRUE(daily->fade->active);
}

}  // namespace

namespace {

// A new player's first start: the title asks for consent, and the daily rewards wait behind it.
class FirstStart : public services_test::ServicesWorld {};

TEST_F(FirstStart, TheDailyRewardsOpenOnlyAfterTheConsentIsAnswered) {
  // Registration comes first because it brings in the game's own service settings. The local
  // addresses must replace them before the scene is loaded and its clock asks for the time.
  game::RegisterGameContent();
  // The game's settings name the real clock; this machine's stand-in answers instead.
  ServiceSettings::SetTimeServer(server.baseUrl() + "/time");
  ServiceSettings::SetCheckPage(server.baseUrl() + "/check");
  SceneManager::LoadScene("Menu");
  ASSERT_TRUE(StepUntil([] { return TimeManager::instance && TimeManager::instance->sync; }));
  Check();
  // These frames give the calendar ample chance to open, so an inactive fade afterwards means that
  // it is held back and not merely late.
  Step(120);
  GDPR* consent = FindObjectOfType<GDPR>();
  ASSERT_TRUE(consent) << "the consent question is up";
  DailyController* daily = DailyController::Instance.get();
  ASSERT_TRUE(daily && daily->fade);
  EXPECT_FALSE(daily->fade->active) << "no calendar over the question";
  consent->onYesClick();
  ASSERT_TRUE(StepUntil([&] { return daily->fade->active; })) << "the calendar follows the answer";
}

}  // namespace
