/*
 * Checks how blueprint names become file names, and how the in-game interface pauses, passes on
 * the sensitivity, saves blueprints and warns about the object limit. The name tests need only
 * strings and a temporary folder. Hud builds an offline interface with MakeHud, and its hooks,
 * data folder and time scale are shared by the whole process, so TearDown puts them back. The
 * HudOnline tests run server and client in the same thread, and nothing arrives there unless a
 * loop moves the clock on and services both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIFactory.h"
#include "game/player/PlayerLook.h"
#include "game/shell/BlueprintNames.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/ShellDemo.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// Creates the folder when it is missing. The temporary stream is closed at the end of its
// statement, so the file exists on disk when the caller looks for it. An empty name gives the file
// ".txt".
void Touch(const fs::path& folder, const std::string& name) {
  fs::create_directories(folder);
  std::ofstream(folder / (name + ".txt")) << "x";
}

TEST(BlueprintNames, SanitiserTable) {
  const struct {
    const char* typed;
    const char* name;
  } cases[] = {{"Car", "Car"},
               {"../../etc/passwd", "_.._etc_passwd"},
               {"a/b\\c", "a_b_c"},
               {"..", ""},
               {"", ""},
               {".hidden", "hidden"},
               {"tab\tcar", "tab_car"},
               {"Grüße", "Grüße"},
               {"  ", ""},
               {"car.", "car"}};
  // Separators and control characters turn into "_", then dots and blanks at the ends go.
  // "../../etc/passwd" becomes ".._.._etc_passwd" and, without its leading dots, "_.._etc_passwd";
  // dots in the middle stay.
  for (const auto& c : cases) EXPECT_EQ(BlueprintNames::Sanitise(c.typed), c.name) << '"' << c.typed << '"';
  EXPECT_EQ(BlueprintNames::Sanitise(std::string(300, 'x')).size(), 100u);
}

TEST(BlueprintNames, FirstFreeNameNeverOverwrites) {
  // The process id keeps test runs that overlap apart. A folder left by an earlier run with the
  // same id is removed first, since the next check relies on there being none.
  const fs::path dir = fs::temp_directory_path() / ("tinker-blueprints-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  EXPECT_EQ(BlueprintNames::FreeName(dir.string(), "Car"), "Car") << "no folder yet";
  Touch(dir, "Car");
  Touch(dir, "Car1");
  // The bare name is tried first, then 1, 2 and on. "Car" and "Car1" are taken, so the answer is
  // "Car2".
  EXPECT_EQ(BlueprintNames::FreeName(dir.string(), "Car"), "Car2");
  // The whole range base, base1 ... base100 taken, and base101 too: the next free number.
  for (int i = 2; i <= 101; ++i) Touch(dir, "Car" + std::to_string(i));
  EXPECT_EQ(BlueprintNames::FreeName(dir.string(), "Car"), "Car102");
  // An empty name is the file ".txt", then "1.txt" and on.
  EXPECT_EQ(BlueprintNames::FreeName(dir.string(), ""), "");
  Touch(dir, "");
  EXPECT_EQ(BlueprintNames::FreeName(dir.string(), ""), "1");
  // The name is cleaned before the search: "../Car" becomes ".._Car" and then "_Car", which is
  // free although "Car" is taken, so no number is added.
  EXPECT_EQ(BlueprintNames::FreeName(dir.string(), "../Car"), "_Car") << "never outside the folder";
  fs::remove_all(dir);
}

class Hud : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    GameSceneLinks::Reset();
    // Blueprints go to a folder of the test's own, never the player's.
    engine::DataFolder::Set((prefs->dir() / "data").string());
  }
  // Hooks set by a test may hold references to its local variables, which are gone by now, so they
  // are dropped here. The time scale is restored as well, because a test that stops early may
  // leave it at 0.
  void TearDown() override {
    engine::DataFolder::Set("");
    GameSceneLinks::Reset();
    Time::SetTimeScale(1.f);
    ShellTest::TearDown();
  }
  InterfaceManager* MakeHud() {
    GameObject* go = GameObject::Create("HUD");
    // The object stays off while its fields are filled in, because the interface reads them as
    // soon as it is switched on. With the object active from the start, that code would run before
    // the slider and the panels are set.
    go->SetActive(false);
    auto* hud = go->AddComponent<InterfaceManager>();
    hud->pauseFade = MakePanel("Pause");
    hud->controllerSaveFade = MakePanel("Save");
    hud->controllerSaveName = UIFactory::CreateInputField("Name", canvas->transform(), "");
    hud->sensitivitySlider = UIFactory::CreateSlider("Sensitivity", canvas->transform());
    // The range has to include 1.25, the stored value that the sensitivity test expects to read
    // back from the slider.
    hud->sensitivitySlider->SetMaxValue(2.f);
    go->SetActive(true);
    return hud;
  }
};

TEST_F(Hud, PauseOfflineStopsTimeAndResumesIt) {
  InterfaceManager* hud = MakeHud();
  int opens = 0;
  hud->pauseFade->onOpenEvents.AddListener([&] { ++opens; });
  Step(1);
  hud->SetPause(true);
  EXPECT_TRUE(hud->pause);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(hud->pauseFade->active);
  hud->SetPause(true);
  EXPECT_EQ(opens, 1) << "an open pause menu is not opened again";
  hud->SetPause(false);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(hud->pauseFade->active);
  hud->SetPause(false);
  EXPECT_FALSE(hud->pause);
}

TEST_F(Hud, SensitivityStartsAtTheStoredValueAndReachesThePlayer) {
  InterfaceManager* hud = MakeHud();
  EXPECT_FLOAT_EQ(hud->sensitivitySlider->value(), 0.5f) << "nothing stored yet";
  GameObject* p = GameObject::Create("Player");
  auto* look = GameObject::Create("Look")->AddComponent<PlayerLook>();
  look->transform()->SetParent(p->transform(), false);
  look->sensetivity = 3.f;
  // Switched off before the controller is added, so the controller does not go through its
  // start-up; Instance is therefore set by hand.
  p->SetActive(false);
  PlayerController::Instance = p->AddComponent<PlayerController>();
  // Within these frames the slider's 0.5 replaces the 3 set on the look component and is also
  // written to the preferences.
  Step(3);
  EXPECT_FLOAT_EQ(look->sensetivity, 0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensivity", -1.f), 0.5f);
  PlayerPrefs::SetFloat("Sensivity", 1.25f);
  // The stored value is read while the new interface is being switched on, so it can be checked
  // without a step.
  InterfaceManager* next = MakeHud();
  EXPECT_FLOAT_EQ(next->sensitivitySlider->value(), 1.25f);
}

TEST_F(Hud, BlueprintSaveTakesTheFirstFreeSafeName) {
  InterfaceManager* hud = MakeHud();
  GameObject* machine = GameObject::Create("Truck");
  GameSceneLinks::controllerToolHeld = [machine] { return machine->transform(); };
  std::vector<std::pair<Transform*, std::string>> saved;
  GameSceneLinks::saveItem = [&](Transform* t, const std::string& name) { saved.push_back({t, name}); };
  Step(1);
  hud->CallSave();
  EXPECT_EQ(hud->controllerSaveName->text(), "Truck");
  EXPECT_TRUE(hud->controllerSaveFade->active);
  // The name is taken only after CallSave has proposed it. SaveItem therefore has to search for a
  // free name itself, and "Truck" is saved as "Truck1".
  Touch(BlueprintNames::Folder(), "Truck");
  hud->SaveItem();
  // Typed text is cleaned in the same way: "../x/Truck" becomes ".._x_Truck" and then "_x_Truck".
  // No such file exists, so it gets no number.
  hud->controllerSaveName->SetText("../x/Truck");
  hud->SaveItem();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].first, machine->transform());
  EXPECT_EQ(saved[0].second, "Truck1");
  EXPECT_EQ(saved[1].second, "_x_Truck");
  EXPECT_FALSE(hud->controllerSaveFade->active);
}

// Online the game runs on under the pause menu.
class HudOnline : public net_testing::RoomFixture {};

TEST_F(HudOnline, PauseWhileConnectedLeavesTheTimeScale) {
  shell_test::ScopedPrefs prefs;
  StartServer();
  NetworkClient& main = Network::Install(*world);
  // The client reads the same clock as the fixture, so time passes for it only when a loop adds to
  // now.
  main.SetClock([this] { return now; });
  main.Connect(net->NewTransport(), "", server->port());
  // Gives the connection up to 20 rounds, 0.2 s of simulated time, and stops as soon as it stands.
  // The assertion after the loop keeps a failed connection from looking like a fault of the pause.
  for (int i = 0; i < 20 && !main.IsConnected(); ++i) {
    now += 0.01;
    server->Service();
    main.Service();
  }
  ASSERT_TRUE(Network::IsConnected());
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Image* img = UIFactory::CreateImage("Pause", canvas->transform(), Color::white);
  img->gameObject()->AddComponent<CanvasGroup>();
  auto* hud = GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  hud->pauseFade = img->gameObject()->AddComponent<Fade>();
  Step(1);
  hud->SetPause(true);
  EXPECT_TRUE(hud->pauseFade->active);
  EXPECT_EQ(Time::timeScale(), 1.f);
  hud->SetPause(false);
  EXPECT_FALSE(hud->pauseFade->active);
  EXPECT_EQ(Time::timeScale(), 1.f);
  main.Disconnect();
}

}  // namespace

namespace {

TEST_F(HudOnline, ReachingTheObjectLimitWarnsOnceEachTimeTheFlagIsRaised) {
  shell_test::ScopedPrefs prefs;
  StartServer();
  NetworkClient& main = Network::Install(*world);
  main.SetClock([this] { return now; });
  main.Connect(net->NewTransport(), "", server->port());
  // One call is ten rounds, 0.1 s of simulated time, with the server serviced ahead of the client
  // in each. Connecting and creating the room both need an exchange of messages, hence a call
  // after each.
  auto pump = [&] {
    for (int i = 0; i < 10; ++i) {
      now += 0.01;
      server->Service();
      main.Service();
    }
  };
  pump();
  main.CreateRoom("limit");
  pump();
  ASSERT_TRUE(Network::InRoom());
  DialogWindow* dialog = ShellDemo::BuildDialog();
  GameObject::Create("DependencyInjector")->AddComponent<DependencyInjector>();
  Step(2);
  // Counts warnings wherever they are: 1 for the dialog on screen plus 1 for each waiting request.
  // The sum stays the same when a request moves from the queue to the screen.
  auto warnings = [&] {
    int n = dialog->fade->active && dialog->content &&
            dialog->content->text().find("limit of objects") != std::string::npos;
    for (auto& r : dialog->requests) n += r.content.find("limit of objects (1000)") != std::string::npos;
    return n;
  };
  NetworkClient::isReachedMax = true;
  Step(1);
  EXPECT_FALSE(NetworkClient::isReachedMax);
  // The flag is already cleared by now. These extra frames would let a second warning appear if
  // one raise could cause more than one.
  Step(3);
  EXPECT_EQ(warnings(), 1);
  NetworkClient::isReachedMax = true;
  Step(1);
  // The first dialog is never dismissed, so the second warning adds to it and the sum becomes 2.
  EXPECT_EQ(warnings(), 2);
  main.Disconnect();
}

}  // namespace
