/*
 * Takes a wired switch and suspension through a whole save and load of a level. The test starts
 * the game scene, loads the map, builds a small machine, wires it with ItemsConnector, saves
 * through LevelSaveService and loads that save again. Scene changes and rebuilding are spread over
 * many frames, so the test steps the world until a condition holds. The objects from before the
 * load are not used after it; the leg is found by its GUID and the switch by its wire.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/Switcher.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/propulsion/Suspension.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using engine::Vector3;
using game::LevelSaveService;

namespace {

class SuspensionSave : public shell_test::GameSceneTest {
 protected:
  // The condition is tested before each step and once more after the last, so a state reached on
  // the final step still counts. A wait that never succeeds ends after 600 steps with false
  // instead of hanging.
  bool StepUntil(const std::function<bool()>& done, int most = 600) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      Step(1);
    }
    return done();
  }
  static bool InLevel() { return engine::SceneManager::GetActiveScene().name == "level1"; }
  // The reloaded level has the same name as the old one, so the scene name cannot show that a load
  // is over; both loading flags must be down too.
  static bool Rebuilt() {
    return InLevel() && game::SaveLoadManager::Instance && !game::SaveLoadManager::Instance->loading() &&
           !LevelSaveService::Instance().isLoading;
  }
  static game::Connection* End(engine::Component* c) {
    return c->gameObject()->GetComponentInChildren<game::Connection>(true);
  }
};

TEST_F(SuspensionSave, ASavedWorldKeepsTheWireOfASuspension) {
  engine::SceneManager::LoadScene(0);
  ASSERT_TRUE(StepUntil([] { return static_cast<bool>(game::MapsManager::Instance); }));
  game::MapsManager::Instance->LoadMap();
  ASSERT_TRUE(StepUntil([] { return InLevel() && game::ItemsConnector::Instance; }));
  Step(30);

  game::Root* machine = game::Root::Create({8.f, 1.5f, 8.f}, engine::Quaternion::identity);
  // A kinematic body keeps the machine from falling while it is wired and saved.
  machine->rigidbody()->SetIsKinematic(true);
  auto* sw = engine::Instantiate("blocks/switch", {8.f, 1.5f, 8.f})->GetComponent<game::Switcher>();
  auto* leg = engine::Instantiate("blocks/suspension", {9.f, 1.5f, 8.f})->GetComponent<game::Suspension>();
  ASSERT_TRUE(sw && leg);
  ASSERT_TRUE(sw->multiblock()->SetRoot(machine, true));
  ASSERT_TRUE(leg->multiblock()->SetRoot(machine, true));
  Step(2);
  game::ItemsConnector::Instance->Connect(End(sw), End(leg));
  Step(2);
  ASSERT_TRUE(game::ItemsConnector::Wired(End(sw), End(leg)));
  // The GUID is copied out now because it is the one thing that ties the rebuilt leg to this one.
  const engine::Guid legGuid = leg->multiblock()->GUID;

  LevelSaveService& service = LevelSaveService::Instance();
  if (service.saveName.empty()) service.saveName = "SuspensionWorld";
  ASSERT_EQ(service.SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const auto path = LevelSaveService::GetSavePath(service.saveName);
  ASSERT_TRUE(path);

  ASSERT_TRUE(service.LoadGame(*path));
  // Some steps pass first, so that the wait below does not start on the level that is still being
  // replaced.
  Step(3);
  ASSERT_TRUE(StepUntil([] { return Rebuilt(); }));
  Step(5);
  game::Suspension* loaded = nullptr;
  for (game::Suspension* s : engine::FindObjectsOfType<game::Suspension>())
    if (s->multiblock() && s->multiblock()->GUID == legGuid) loaded = s;
  ASSERT_NE(loaded, nullptr) << "the suspension is rebuilt";
  ASSERT_NE(End(loaded), nullptr);
  EXPECT_TRUE(loaded->isInputConnected()) << "its switch drives it again";
  game::Switcher* loadedSwitch = nullptr;
  for (game::Switcher* s : engine::FindObjectsOfType<game::Switcher>())
    if (game::ItemsConnector::Wired(End(s), End(loaded))) loadedSwitch = s;
  EXPECT_NE(loadedSwitch, nullptr) << "the wire between the switch and the suspension is back";
  EXPECT_FALSE(Logged("no template at")) << "every item of the catalogue has its template";
}

}  // namespace
