/*
 * Runs several players of one room in a single process and checks how each player's room controls
 * list the others, react to a change of master, clean up after a departure, handle kicks and save
 * the world when the server is lost. A test opens the room first, then gives chosen players their
 * controls, and lets frames pass before it checks, because calls between players need frames to
 * arrive. The preferences and the save service are shared by all players in the process, so a test
 * arranges who may write them. Save files go to a temporary folder that is set up and released
 * around each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/construction/Root.h"
#include "game/content/BattleContent.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/services/TimeManager.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/DayNightManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::MultiplayerControlsManager;
using game::PlayerController;

namespace {

class RoomControls : public multiplayer_testing::MultiplayerRoom {
 protected:
  // The data folder is switched to the temporary one before the save service is reset, so saves
  // made during the test land there and not among real ones.
  void SetUp() override {
    MultiplayerRoom::SetUp();
    game::RegisterBattleContent();
    DataFolder::Set(data.path());
    game::LevelSaveService::ResetForTesting();
  }
  // The reverse order matters: the service and the room are shut down while the temporary folder
  // is still in force, and only then is the folder setting cleared.
  void TearDown() override {
    game::LevelSaveService::ResetForTesting();
    MultiplayerRoom::TearDown();
    DataFolder::Set("");
  }
  // The room controls of one player, with a players list of its own.
  MultiplayerControlsManager* Controls(NetworkClient& c) {
    GameObject* list = GameObject::Create("PlayersList");
    list->AddComponent<RectTransform>();
    GameObject* go = GameObject::Create("MultiplayerControlsManager");
    auto* view = go->AddComponent<NetworkView>();
    // The view is there for calls between the players' controls, so it streams no state.
    view->synchronization = ViewSynchronization::Off;
    auto* m = go->AddComponent<MultiplayerControlsManager>();
    // Several clients share the process, so the controls are told which one they act for before
    // any frame runs.
    m->clientOverride = &c;
    m->playersList = list->transform();
    m->playerPrefab = Template{"ui/RoomPlayerRow"};
    // Each player's controls register under the same view id on their own client, which is how a
    // call sent by one reaches the others. It is an EXPECT because an ASSERT can't be used in a
    // function that returns a value.
    EXPECT_TRUE(c.RegisterSceneView(view, MultiplayerControlsManager::kSceneViewId));
    return m;
  }
  // Gives the row objects' names in list order; the controls name a row after the player's user
  // id. A destroyed row can stay in the list for a while, so rows pending destruction are skipped.
  static std::vector<std::string> Rows(MultiplayerControlsManager* m) {
    std::vector<std::string> names;
    Transform* list = m->playersList.get();
    for (int i = 0; i < list->childCount(); ++i)
      if (!list->GetChild(i)->gameObject()->IsPendingDestroy())
        names.push_back(list->GetChild(i)->gameObject()->name());
    return names;
  }
  // In a row, child 0 holds the player's name and child 1 is the master's mark. An id without a
  // row also gives false, so a false result says something only when Rows has shown that the row
  // exists.
  static bool Marked(MultiplayerControlsManager* m, const std::string& userId) {
    Transform* list = m->playersList.get();
    for (int i = 0; i < list->childCount(); ++i)
      if (list->GetChild(i)->gameObject()->name() == userId)
        return list->GetChild(i)->GetChild(1)->gameObject()->activeSelf();
    return false;
  }
  // Creates the player through the network, so the other clients in the room get copies of it
  // after some frames.
  PlayerController* PlayerOf(NetworkClient& c) {
    GameObject* go = c.Instantiate("PlayerController", Vector3(0, 1, 0), Quaternion::identity);
    return go ? go->GetComponent<PlayerController>() : nullptr;
  }
  // Players with that user id among one client's objects.
  static int PlayersWithUser(NetworkClient& c, const std::string& userId) {
    // The objects of all clients live side by side, so a player counts only if its view belongs to
    // the given client. Inactive players are searched too, and those about to be destroyed are
    // left out.
    int n = 0;
    for (PlayerController* p : FindObjectsOfType<PlayerController>(true))
      if (!p->IsPendingDestroy() && p->userID == userId && p->networkView()->client() == &c) ++n;
    return n;
  }
  // What a world save needs: the map's ground and a local player.
  void Saveable(NetworkClient& c) {
    game::Root* ground = game::Root::Create(Vector3(0, -1, 0), Quaternion::identity);
    ground->gameObject()->SetName("island");
    ground->gameObject()->SetTag("Terrain");
    // There is one save service for the whole process, so the ground and map name set here serve
    // whichever client saves.
    game::LevelSaveService::Instance().groundRoot = ground;
    game::LevelSaveService::Instance().mapName = "island";  // as the scene bootstrap sets it
    if (!game::DayNightManager::Instance) GameObject::Create("DayNight")->AddComponent<game::DayNightManager>();
    PlayerOf(c);
  }
  void Leave(NetworkClient& c) {
    c.LeaveRoom();
    // The other clients need a few frames to hear of the departure and react to it.
    Frames(4);
  }

  // As a member it lives until after TearDown, so the folder still exists during the last reset.
  testing_support::TempFolder data;
};

TEST_F(RoomControls, RowsFollowTheRoomByUserIdAndTheMastersMarkFollowsTheSwitch) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  GameObject* hudObject = GameObject::Create("HUD");
  // The HUD is switched on only after its button is assigned, so it never runs active without one.
  hudObject->SetActive(false);
  auto* hud = hudObject->AddComponent<game::InterfaceManager>();
  hud->menuWorldSettings = GameObject::Create("WorldSettings")->AddComponent<Button>();
  hudObject->SetActive(true);
  MultiplayerControlsManager* forBob = Controls(bob);
  Frames(2);
  EXPECT_EQ(Rows(forBob), (std::vector<std::string>{ann.UserId(), bob.UserId(), cid.UserId()}));
  Transform* first = forBob->playersList->GetChild(0);
  EXPECT_EQ(first->GetChild(0)->GetComponent<Text>()->text(), "ann");
  EXPECT_TRUE(Marked(forBob, ann.UserId()));
  EXPECT_FALSE(Marked(forBob, bob.UserId()));
  EXPECT_EQ(forBob->playersList->GetChild(1)->GetComponent<Image>()->color(), Color::white) << "bob's own row";
  EXPECT_FALSE(hud->menuWorldSettings->interactable()) << "only the master changes the world's settings";

  // The entry comes from cid's own view of the room, but its user id matches a listed row, so
  // nothing is added.
  forBob->AddPlayerToList(*cid.room()->Player(cid.ActorNumber()));
  EXPECT_EQ(Rows(forBob).size(), 3u) << "a known player is not listed twice";

  // The master goes: bob is next, and the mark, the preference and the button follow.
  Leave(ann);
  // A departed player's row closes before it is removed, so the four frames of Leave are followed
  // by a full second.
  StepSeconds(1.0);
  EXPECT_EQ(Rows(forBob), (std::vector<std::string>{bob.UserId(), cid.UserId()})) << "the departed row closed and went";
  EXPECT_TRUE(Marked(forBob, bob.UserId()));
  // The default is 0, so 1 can only come from a written preference.
  EXPECT_EQ(PlayerPrefs::GetInt("master", 0), 1);
  EXPECT_TRUE(hud->menuWorldSettings->interactable());

  // cid goes and comes back on the same connection: one row again.
  Leave(cid);
  // The connection was kept, so cid returns with the same user id; a row left over from before
  // would show up as a duplicate.
  cid.JoinRoom("room");
  Frames(4);
  StepSeconds(1.0);
  EXPECT_EQ(Rows(forBob), (std::vector<std::string>{bob.UserId(), cid.UserId()}));
}

TEST_F(RoomControls, TheMasterCleansUpOneOrphanPerLeaveAndTakesItsMachines) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  // Only ann has controls, so what disappears from cid's objects below was removed by ann through
  // the network.
  Controls(ann);
  PlayerOf(ann);
  PlayerController* bobs = PlayerOf(bob);
  PlayerOf(cid);
  Frames(4);
  // The ids are copied while both are still in the room, because the checks after each departure
  // need them.
  const std::string bobId = bob.UserId(), cidId = cid.UserId();
  ASSERT_EQ(PlayersWithUser(ann, bobId), 1) << "ann's copy of bob's player";
  // The machine and the seat are tied to bob by his user id alone, which is what the master has to
  // look for when he leaves.
  game::Root* machine = game::Root::Create(Vector3(5, 1, 0), Quaternion::identity);
  machine->controlledByUser = bobId;
  auto* seat = GameObject::Create("Seat")->AddComponent<game::DriverSeat>();
  seat->SetPlayer(bobId);
  (void)bobs;

  Leave(bob);
  EXPECT_EQ(PlayersWithUser(ann, bobId), 0) << "bob's player goes for everyone";
  EXPECT_EQ(PlayersWithUser(cid, bobId), 0);
  EXPECT_EQ(PlayersWithUser(ann, cidId), 1) << "a player still in the room stays";
  EXPECT_TRUE(machine->isMaster()) << "the master took bob's machine";
  EXPECT_TRUE(seat->playerInside().empty()) << "bob's seat is free again";

  // The second departure shows that the clean-up runs again for the next player and leaves the
  // master's own player alone.
  Leave(cid);
  EXPECT_EQ(PlayersWithUser(ann, cidId), 0);
  EXPECT_EQ(PlayersWithUser(ann, ann.UserId()), 1);
}

TEST_F(RoomControls, OnlyTheMastersKickCountsAndAPlayerWhoIgnoresItIsTakenOut) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  MultiplayerControlsManager* forAnn = Controls(ann);
  MultiplayerControlsManager* forBob = Controls(bob);
  Frames(2);
  // These are copies, so they stay usable after the players have left the room.
  const NetPlayer annPlayer = *ann.room()->Player(ann.ActorNumber());
  const NetPlayer bobPlayer = *ann.room()->Player(bob.ActorNumber());
  const NetPlayer cidPlayer = *ann.room()->Player(cid.ActorNumber());

  // bob is not the master: his confirmation sends nothing, and a call he forges is dropped.
  forBob->OnConfirmKick(annPlayer);
  // The call goes straight through bob's view, past the check in OnConfirmKick, so it is the
  // receivers that must refuse it. The log names him player 2 because he joined second.
  bob.FindView(MultiplayerControlsManager::kSceneViewId)->RPC("KickPlayer", RpcTarget::All, ann.UserId());
  Frames(4);
  EXPECT_TRUE(ann.InRoom());
  EXPECT_FALSE(forAnn->disconnecting);
  EXPECT_TRUE(Logged("KickPlayer from player 2 who is not the master dropped"));

  // cid has no room controls, so he never leaves by himself: the server takes him out.
  forAnn->OnConfirmKick(cidPlayer);
  forAnn->OnConfirmKick(bobPlayer);
  // Four frames are enough for bob, whose controls obey the kick, while cid stays until the grace
  // time runs out.
  Frames(4);
  EXPECT_TRUE(forBob->disconnecting);
  EXPECT_FALSE(bob.IsConnected());
  EXPECT_EQ(PlayerPrefs::GetString("Error"), "Kicked By Admin");
  EXPECT_TRUE(game::LevelSaveService::GetSaveNames().empty()) << "a kicked player who is not the master saves nothing";
  EXPECT_TRUE(cid.InRoom());
  // Turns the grace time into frames, with half a second added so the check doesn't fall right on
  // the deadline.
  Frames(static_cast<int>((proto::kKickGraceSeconds + 0.5) / frameDelta));
  EXPECT_FALSE(cid.InRoom());
  EXPECT_TRUE(ann.InRoom());
}

TEST_F(RoomControls, AMasterWhoKicksItselfSavesUnderTheRoomsFirstFreeName) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"}, "Castle");
  MultiplayerControlsManager* forAnn = Controls(ann);
  Saveable(ann);
  Frames(2);
  // This file makes the name "Castle" taken, so the backup moves on to "Castle (2)" and two names
  // are listed in the end.
  data.Write("Castle_brassmoth.txt", "{}");
  forAnn->OnConfirmKick(*ann.room()->Player(ann.ActorNumber()));
  Frames(4);
  EXPECT_TRUE(forAnn->disconnecting);
  EXPECT_EQ(PlayerPrefs::GetString("Error"), "Kicked By Admin");
  const std::vector<std::string> names = game::LevelSaveService::GetSaveNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Castle (2)"), names.end()) << "the old Castle is kept";
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(RoomControls, ALostServerSavesUnderTheMapAndTheTrustedTimeAndOwnLeavesSaveNothing) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  MultiplayerControlsManager* forAnn = Controls(ann);
  auto* clock = GameObject::Create("TimeManager")->AddComponent<game::TimeManager>();
  game::TimeManager::instance = clock;
  Saveable(ann);
  Frames(2);
  // 01:02:03 is 3600 + 120 + 3 = 3723 seconds into the day; with day 7 and month 3 in front, the
  // save becomes "island_733723".
  clock->SetCurrentDateTime(DateTime::FromCivil(2026, 3, 7, 1, 2, 3));

  // This reason stands for a leave the player asked for. The controls ignore it, so the single
  // save found later must come from the stopped server.
  forAnn->Disconnect("DisconnectByClientLogic");
  EXPECT_FALSE(forAnn->disconnecting);
  EXPECT_TRUE(ann.InRoom());
  EXPECT_TRUE(game::LevelSaveService::GetSaveNames().empty());

  server->Stop();  // every connection ends at once
  Frames(4);
  EXPECT_TRUE(forAnn->disconnecting);
  EXPECT_EQ(game::LevelSaveService::GetSaveNames(), std::vector<std::string>{"island_733723"});
  EXPECT_NE(PlayerPrefs::GetString("Error"), "");
}

TEST_F(RoomControls, ALostMasterIsNotToldTheWorldWasSavedWhenTheBackupFailed) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  MultiplayerControlsManager* forAnn = Controls(ann);
  Saveable(ann);
  Frames(2);
  // Set to 1 by hand, so that the 0 at the end proves the failed backup cleared it.
  PlayerPrefs::SetInt("master", 1);
  // The fault refuses writes of any size, so the backup can't leave a file behind.
  engine::Files::SetWriteFaultForTesting([](size_t) { return false; });  // a full disk
  server->Stop();
  Frames(4);
  // The fault would outlast this test, so it is lifted as soon as the frames that try to save are
  // over.
  engine::Files::SetWriteFaultForTesting(nullptr);
  EXPECT_TRUE(forAnn->disconnecting);
  EXPECT_TRUE(game::LevelSaveService::GetSaveNames().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("master"), 0) << "the title adds \"world was saved\" only when it was";
}

// The parts are joined without padding or separators: 31, 12 and 86399 give "311286399". Whole
// seconds are written without a decimal point, while 45296.25 keeps its fraction.
TEST(RoomBackupName, DayMonthAndSecondsAreWrittenPlainly) {
  const struct {
    int day, month;
    double seconds;
    const char* expected;
  } cases[] = {
      {7, 3, 3723.0, "island_733723"},
      {31, 12, 86399.0, "island_311286399"},
      {1, 1, 0.0, "island_110"},
      {15, 6, 45296.25, "island_15645296.25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MultiplayerControlsManager::LostConnectionSaveName("island", c.day, c.month, c.seconds), c.expected);
}

}  // namespace
