// The game as it starts, with nothing replaced by the test: every call one subsystem makes into
// another through a link must reach its owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/Connection.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ItemsLinks.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/OnlineLinks.h"
#include "game/multiplayer/WireRelayLinks.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/FirstPersonLinks.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/ShellLinks.h"
#include "game/world/MapsManager.h"
#include "game/world/WorldLinks.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace game;

namespace {

// Runs the assembled game through its real scenes, then asks the static link hooks which of them
// have a body. It installs no hook itself, because one set by the test would hide a link that the
// game forgot to fill.
class AssembledLinks : public shell_test::GameSceneTest {
 protected:
  // `set` is a copy taken when the array is built, not a live view of the hook. An array therefore
  // has to be declared after the scene whose hooks it samples has had time to start.
  struct Hook {
    const char* name;
    bool set;
  };
  // The player's way in: the title, then the first map through the maps list.
  void StartTitleThenFirstLevel() {
    engine::SceneManager::LoadScene("Menu");
    StepSeconds(1.0);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
    ASSERT_TRUE(MapsManager::Instance) << "the title keeps the maps list";
    // The maps list works with map ids, not scene names: asking for "island" ends in the scene
    // "level1". The checks on `currentMapId` and on the save service's `mapName` expect the id.
    MapsManager::Instance->LoadMap(std::string("island"));
    StepSeconds(3.0);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "level1");
    // All three singletons belong to a running level. The test body goes on to reach the inventory
    // popup through `InterfaceManager::Instance`.
    ASSERT_TRUE(PlayerController::Instance && InterfaceManager::Instance && DependencyInjector::Instance);
  }
};

TEST_F(AssembledLinks, TheTitleAndTheFirstLevelLeaveNoLinkUnsetThatTheGameCalls) {
  // Links owned by another subsystem, which that subsystem gives a body when the game starts.
  engine::SceneManager::LoadScene("Menu");
  // Loading takes stepped time, so the hooks are sampled only after a second of frames in the
  // title.
  StepSeconds(1.0);
  const Hook title[] = {
      {"GameSceneLinks::selectMap", bool(GameSceneLinks::selectMap)},
      {"GameSceneLinks::currentMapId", bool(GameSceneLinks::currentMapId)},
  };
  // `EXPECT` rather than `ASSERT` lets one run list every unset hook by name instead of stopping
  // at the first.
  for (const Hook& h : title) EXPECT_TRUE(h.set) << h.name << " is called from the title but nothing answers it";

  // Loads the title a second time, so that the level is entered by the full path a player takes.
  StartTitleThenFirstLevel();
  // Sampled with the level running. The same expressions evaluated before the load would record
  // the state of the hooks in the title.
  const Hook level[] = {
      {"BuildLinks::injectorExists", bool(BuildLinks::injectorExists)},
      {"BuildLinks::injectorInjected", bool(BuildLinks::injectorInjected)},
      {"BuildLinks::openPopup", bool(BuildLinks::openPopup)},
      {"GameSceneLinks::setPaintToolColor", bool(GameSceneLinks::setPaintToolColor)},
      {"FirstPersonLinks::saveGame", bool(FirstPersonLinks::saveGame)},
      {"FirstPersonLinks::saveName", bool(FirstPersonLinks::saveName)},
      {"FirstPersonLinks::setPlayerTransform", bool(FirstPersonLinks::setPlayerTransform)},
      {"FirstPersonLinks::respawnPlayer", bool(FirstPersonLinks::respawnPlayer)},
      {"PlayerLinks::injectorExists", bool(PlayerLinks::injectorExists)},
      {"PlayerLinks::hudSetCamera", bool(PlayerLinks::hudSetCamera)},
      {"PlayerLinks::hudFlash", bool(PlayerLinks::hudFlash)},
      {"PlayerLinks::hudSelectedSlot", bool(PlayerLinks::hudSelectedSlot)},
      {"PlayerLinks::hudSlotClicked", bool(PlayerLinks::hudSlotClicked)},
      {"PlayerLinks::hudUpdateSelection", bool(PlayerLinks::hudUpdateSelection)},
      {"PlayerLinks::hudShowInventory", bool(PlayerLinks::hudShowInventory)},
      {"PlayerLinks::hudMassiveButtonActive", bool(PlayerLinks::hudMassiveButtonActive)},
      {"PlayerLinks::hudBind", bool(PlayerLinks::hudBind)},
      {"WorldLinks::gameScene", bool(WorldLinks::gameScene)},
  };
  for (const Hook& h : level) EXPECT_TRUE(h.set) << h.name << " is called in a game scene but nothing answers it";

  // The bodies answer for the scene that runs, not just exist.
  EXPECT_TRUE(BuildLinks::InjectorExists());
  EXPECT_TRUE(BuildLinks::injectorInjected()) << "the bootstrap has wired the scene";
  EXPECT_TRUE(WorldLinks::gameScene());
  // The id given to `LoadMap`, although the active scene is called "level1".
  EXPECT_EQ(GameSceneLinks::currentMapId(), "island");
  // The scene told the world save service what a save of it needs.
  LevelSaveService& saves = LevelSaveService::Instance();
  // Opening a map from the list must leave no load pending or under way.
  EXPECT_FALSE(saves.loadRequested);
  EXPECT_FALSE(saves.isLoading);
  EXPECT_EQ(saves.mapName, "island");
  InventoryPopup* popup = InterfaceManager::Instance->InventoryPopup.get();
  ASSERT_NE(popup, nullptr);
  // Compares pointers, not contents: the items code, the HUD popup and the save service have to
  // share one bar object. With two equal bars, a change the player makes on one would be absent
  // from the other.
  EXPECT_EQ(ItemsLinks::SceneQuickAccess(), popup->QuickAccess.get()) << "the HUD's own bar";
  EXPECT_EQ(saves.quickAccessSlots.get(), popup->QuickAccess.get()) << "a save writes the bar the player sees";

  // Seams a test may replace: the game leaves them unset, and unset they make the real call.
  const Hook seams[] = {
      {"BuildLinks::tutorialSetMassive", bool(BuildLinks::tutorialSetMassive)},
      {"ItemsLinks::tutorialItems", bool(ItemsLinks::tutorialItems)},
      {"ItemsLinks::savePreferences", bool(ItemsLinks::savePreferences)},
      {"OnlineLinks::internetConnected", bool(OnlineLinks::internetConnected)},
      {"OnlineLinks::findMap", bool(OnlineLinks::findMap)},
      {"ShellLinks::tutorialAction", bool(ShellLinks::tutorialAction)},
      {"ShellLinks::drawLine", bool(ShellLinks::drawLine)},
      {"ShellLinks::localize", bool(ShellLinks::localize)},
      {"GameSceneLinks::controllerToolHeld", bool(GameSceneLinks::controllerToolHeld)},
      {"GameSceneLinks::releaseWaitingPlayer", bool(GameSceneLinks::releaseWaitingPlayer)},
      {"WorldLinks::initDayNight", bool(WorldLinks::initDayNight)},
      {"WorldLinks::isAtmosphere", bool(WorldLinks::isAtmosphere)},
      {"WireRelayLinks::findWireEnd", bool(WireRelayLinks::findWireEnd)},
      {"WireRelayLinks::cleanConnections", bool(WireRelayLinks::cleanConnections)},
      {"WireRelayLinks::injectorExists", bool(WireRelayLinks::injectorExists)},
      {"WireRelayLinks::itemsConnectorReady", bool(WireRelayLinks::itemsConnectorReady)},
      {"WireRelayLinks::connect", bool(WireRelayLinks::connect)},
      {"WireRelayLinks::disconnect", bool(WireRelayLinks::disconnect)},
  };
  // The lower-case names are the replaceable hooks and the capitalised functions are the entry
  // points that callers use. With the hooks empty, the calls below show that those entry points
  // still give real answers.
  for (const Hook& h : seams) EXPECT_FALSE(h.set) << h.name << ": the game itself goes through its real call";
  // Compared with the device's own reading rather than with `true`, so the result does not depend
  // on whether the machine running the test has a network.
  EXPECT_EQ(OnlineLinks::InternetConnected(),
            engine::Device::internetReachability() != engine::NetworkReachability::NotReachable);
  EXPECT_TRUE(OnlineLinks::FindMap("island").known) << "the maps list answers";
  EXPECT_TRUE(WireRelayLinks::InjectorExists() && WireRelayLinks::ItemsConnectorReady())
      << "the scene's wire-rule table";
  // A real prefab instance gives the wire lookup something to resolve: with no hook in place, it
  // has to return the `Connection` that sits on that same object.
  engine::GameObject* seat = engine::Instantiate("blocks/driverseat", {6.f, 1.f, 6.f});
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(WireRelayLinks::FindWireEnd(seat), seat->GetComponent<Connection>());
}

}  // namespace
