/*
 * Saves a small world from inside a room and checks which file it goes to. LevelSaveService holds
 * the ground, player and save name, the room supplies the name that wins over saveName, and
 * DialogWindow collects the question asked when a file of that name already exists. The tests read
 * the written files back through WorldFileFormat instead of relying on the save's result alone.
 */
#include <gtest/gtest.h>

#include "engine/net/Network.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/ShellLinks.h"
#include "game/world/DayNightManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::LevelSaveService;

namespace {

// The game's own client in a room named like a player would, with a small world to save.
class RoomSave : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    game::RegisterConstructionContent();
    DataFolder::Set(data.path());
    LevelSaveService::ResetForTesting();
    // Texts come back as their keys, so no language table is needed and the dialog can be checked
    // without one.
    game::ShellLinks::localize = [](const std::string& key) { return key; };
    dialog = GameObject::Create("Dialog")->AddComponent<game::DialogWindow>();
    StartServer();
    NetworkClient& game = Network::Install(*world);
    game.SetClock([this] { return now; });
    game.SetNickName("builder");
    game.Connect(net->NewTransport(), "", server->port());
    ASSERT_TRUE(Frames([&] { return game.state() == ClientState::ConnectedToMaster; }));
    game.CreateRoom("Room 4711");
    ASSERT_TRUE(Frames([&] { return game.InRoom(); }));

    LevelSaveService& s = LevelSaveService::Instance();
    // Differs from the room's name on purpose, so the file name shows which of the two was used.
    s.saveName = "World3";
    s.groundRoot = game::Root::Create(Vector3(0, -1, 0), Quaternion::identity);
    s.groundRoot->gameObject()->SetName("forest");
    s.playerTransform = GameObject::Create("Player")->transform();
    GameObject::Create("DayNight")->AddComponent<game::DayNightManager>();
    // The one machine besides the ground, which is why a good save reads back as exactly 1 dynamic
    // root.
    game::Root* machine = game::Root::Create(Vector3(0, 2, 0), Quaternion::identity);
    machine->gameObject()->SetName("object1");
    auto* part = Instantiate("blocks/block", Vector3(0, 2, 0), Quaternion::identity)->GetComponent<game::MultiBlock>();
    ASSERT_TRUE(part->SetRoot(machine, false));
  }
  void TearDown() override {
    LevelSaveService::ResetForTesting();
    game::ShellLinks::Reset();
    RoomFixture::TearDown();
    for (const char* path : {"blocks/object", "blocks/block", "blocks/cornerblock", "blocks/realcornerblock",
                             "blocks/tube", "blocks/brick"})
      TemplateRegistry::Unregister(path);
    DataFolder::Set("");
  }
  bool Frames(const std::function<bool()>& done, int most = 300) {
    for (int i = 0; i < most; ++i) {
      Pump(1);
      Step();
      if (done()) return true;
    }
    return false;
  }
  // A missing or unreadable file gives 0, the same as a world without machines, so only a result
  // of 1 proves that a real save was written.
  size_t RootsIn(const std::string& file) {
    auto text = Files::ReadText(data / file);
    if (!text) return 0;
    auto save = game::WorldFileFormat::ReadWorld(*text);
    return save ? save->DynamicRoots.size() : 0;
  }

  testing_support::TempFolder data;
  game::DialogWindow* dialog = nullptr;
};

TEST_F(RoomSave, ARoomIsSavedUnderTheRoomsNameWhateverTheWorldIsCalled) {
  // Saving to a name with no file yet needs no question and is done at once.
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  EXPECT_EQ(RootsIn("Room 4711_brassmoth.txt"), 1u);
  EXPECT_FALSE(Files::Exists(data / "World3_brassmoth.txt"));
  // Saving the room again goes straight to its file.
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);

  // The backup save keeps its own name in a room too.
  ASSERT_TRUE(LevelSaveService::Instance().SaveGame(std::string("Backup")));
  EXPECT_EQ(RootsIn("Backup_brassmoth.txt"), 1u);
}

TEST_F(RoomSave, AnOfflineWorldOfTheRoomsNameIsOverwrittenOnlyWhenThePlayerAgrees) {
  // Put there before the service has saved this room, so the file counts as someone else's world.
  // The first save must leave its text untouched and only queue a request.
  data.Write("Room 4711_brassmoth.txt", "my offline world");
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::AwaitingConfirmation);
  EXPECT_EQ(Files::ReadText(data / "Room 4711_brassmoth.txt"), "my offline world");
  ASSERT_EQ(dialog->requests.size(), 1u);
  ASSERT_TRUE(dialog->requests[0].action) << "a question with an answer";
  EXPECT_NE(dialog->requests[0].content.find("Room 4711"), std::string::npos);

  // Running the action stands for the player's yes, and the file is written within this call.
  // savedCount is 1 afterwards, so the save that was waiting for an answer had not been counted.
  dialog->requests[0].action();
  EXPECT_EQ(RootsIn("Room 4711_brassmoth.txt"), 1u);
  EXPECT_EQ(LevelSaveService::Instance().savedCount(), 1);
  // Asked once: the next save of the room writes at once.
  EXPECT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
}

}  // namespace
