/*
 * Loads the level and checks the touch layout in its two states, on foot and seated in a vehicle.
 * The fixture switches state by toggling the HUD's two panels and stepping frames; the tests then
 * read back which kit controls are enabled and where they lie. Kit areas and HUD button rectangles
 * go into one list, so a kit control that covers a HUD button fails as well.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/ControlsKit.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/NetworkStatusDebug.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// Strict comparisons, so rectangles that merely share an edge do not overlap: x 0 with width 10
// against x 10 gives 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class PhoneLayout : public shell_test::GameSceneTest {
 protected:
  // The title scene runs a few frames first, then the level gets 120 frames to start up before hud
  // is read. A failed assertion here keeps the test body from running, so the tests use hud
  // unchecked.
  void SetUp() override {
    GameSceneTest::SetUp();
    SceneManager::LoadScene(0);
    Step(5);
    SceneManager::LoadScene("level1");
    Step(120);
    hud = InterfaceManager::Instance.get();
    ASSERT_TRUE(hud && hud->CarUI && hud->CharacterUI);
  }
  // What a player sees: each enabled control of the kit, and on foot the HUD's touch buttons.
  std::vector<std::pair<std::string, Rect>> Shown(bool onFoot) {
    std::vector<std::pair<std::string, Rect>> out;
    for (const KitControl& c : ControlsKit::Current().controls())
      if (c.enabled && c.areaWidth > 0.f) out.push_back({c.name, Rect(c.areaX, c.areaY, c.areaWidth, c.areaHeight)});
    if (onFoot)
      for (Button* b : {hud->jumpButton.get(), hud->crouchButton.get(), hud->removeButton.get()})
        out.push_back({b->gameObject()->name(), b->GetComponent<RectTransform>()->WorldRect()});
    return out;
  }
  // Changes only the HUD panels; the kit controls must follow by themselves within the two frames
  // stepped here.
  void Drive(bool seated) {
    hud->CarUI->SetActive(seated);
    hud->CharacterUI->SetActive(!seated);
    Step(2);
  }
  InterfaceManager* hud = nullptr;
};

const std::vector<std::string> kCar = {"CarLeft", "CarRight", "CarUp", "CarDown", "CarExit", "ChangeCamera"};
const std::vector<std::string> kWalk = {"Move Joystick", "Action"};

TEST_F(PhoneLayout, CarControlsShowOnlyInAVehicleAndWalkingOnesOnlyOnFoot) {
  const ControlsKit& kit = ControlsKit::Current();
  // The second false covers getting out again: the walking controls must come back after a ride.
  for (bool seated : {false, true, false}) {
    SCOPED_TRACE(seated ? "seated" : "on foot");
    Drive(seated);
    for (const std::string& name : kCar) {
      ASSERT_TRUE(kit.Exists(name)) << name;
      EXPECT_EQ(kit.Find(name)->enabled, seated) << name;
    }
    for (const std::string& name : kWalk) EXPECT_EQ(kit.Find(name)->enabled, !seated) << name;
  }
}

TEST_F(PhoneLayout, NoControlCoversAnotherAndLabelsAreWords) {
  for (bool seated : {false, true}) {
    SCOPED_TRACE(seated ? "seated" : "on foot");
    Drive(seated);
    const auto shown = Shown(!seated);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(shown[i].second, shown[j].second)) << shown[i].first << " and " << shown[j].first;
    for (const KitControl& c : ControlsKit::Current().controls()) {
      if (!c.enabled || c.type != KitControlType::Button) continue;
      // A control without a label is measured by its name: "CarRight" has 8 letters and passes,
      // while "ChangeCamera" is one word of 12 and passes only with a label of shorter words.
      std::istringstream words(c.label.empty() ? c.name : c.label);
      for (std::string w; words >> w;) EXPECT_LE(w.size(), 8u) << c.name << " shows \"" << w << "\"";
    }
  }
}

TEST_F(PhoneLayout, TheConnectionStatusLeavesTheJumpButtonFree) {
  ASSERT_TRUE(NetworkStatusDebug::Instance && NetworkStatusDebug::Instance->connectionStatusText);
  const Rect status = NetworkStatusDebug::Instance->connectionStatusText->rectTransform()->WorldRect();
  for (Button* b : {hud->jumpButton.get(), hud->crouchButton.get(), hud->removeButton.get()})
    EXPECT_FALSE(Overlap(status, b->GetComponent<RectTransform>()->WorldRect())) << b->gameObject()->name();
}

}  // namespace
