// Getting into a machine in "level1" the way a player does: look at its seat, and the HUD's button,
// labelled for entering, seats the player.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/propulsion/CarController.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/scenario/CarFixture.h"

using engine::Vector3;

namespace {

class HudEnter : public scenario_testing::CarWorld {
 protected:
  game::InterfaceManager* Hud() { return game::InterfaceManager::Instance.get(); }
  // The HUD's setup button once the build controller shows it for what the player looks at.
  engine::Button* SetupButtonShown() {
    for (int i = 0; i < 120; ++i) {
      engine::Button* button = Hud()->setupButton.get();
      if (button && button->gameObject()->activeInHierarchy()) return button;
      Step(1);
    }
    return nullptr;
  }
  // A tap on the middle of a HUD button, through the UI's own pointer handling.
  void Tap(engine::Button& button) {
    engine::Vector3 corners[4];
    button.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const engine::Vector2 middle((corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f);
    auto tap = std::make_shared<engine::InputScript>();
    tap->At(0).TouchDown(0, middle);
    tap->At(2).TouchUp(0, middle);
    engine::InputSystem::Current().SetScript(tap);
    Step(5);
  }
};

TEST_F(HudEnter, TheHudsEnterButtonSeatsThePlayerInTheSeatItLooksAt) {
  EnterLevel();
  game::MultiBlock* stand = PlaceAt(Item("block"), At(0.f, 0.f, 0.f), Vector3(-1.f, 0.f, -1.f));
  ASSERT_NE(stand, nullptr);
  game::MultiBlock* seatPart =
      PlaceAt(Item("driverseat"), stand->transform()->position() + Vector3(0.f, 0.5f, 0.f), Vector3(-1.f, 0.f, -1.f));
  ASSERT_NE(seatPart, nullptr);
  auto* seat = seatPart->GetComponent<game::DriverSeat>();
  ASSERT_NE(seat, nullptr);

  Hold(build->nothing.get());
  Face(seatPart->transform()->position() + Vector3(0.f, 0.2f, 0.f), Vector3(0.f, 0.5f, -1.f));
  engine::Button* button = SetupButtonShown();
  ASSERT_NE(button, nullptr) << "looking at a seat shows the setup button";
  ASSERT_TRUE(Hud()->setupText);
  EXPECT_EQ(Hud()->setupText->text(), game::ShellLinks::Localize("level.enter"));

  Tap(*button);
  EXPECT_EQ(seat->player.get(), player) << "the tap on the HUD's button seats the player";
  auto* driving = engine::FindObjectOfType<game::CarController>(true);
  ASSERT_NE(driving, nullptr);
  EXPECT_TRUE(driving->gameObject()->activeSelf());
  EXPECT_EQ(driving->DriverSeat.get(), seat);
  EXPECT_TRUE(Hud()->CarUI->activeSelf());
  EXPECT_FALSE(Hud()->CharacterUI->activeSelf());
}

}  // namespace
