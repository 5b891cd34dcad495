// Two players' menus against the real room and chat servers on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/ChatMessage.h"
#include "game/multiplayer/MenuMultiplayerPlayer.h"
#include "game/multiplayer/MenuMultiplayerRoom.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SlotsMenu.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/world/MapsManager.h"
#include "server/host/ServerHost.h"
#include "tests/game/multiplayer/OnlineMenuFixture.h"

using namespace engine;
using namespace game;

namespace {

class OnlineLoopback : public online_testing::OnlineWorld {
 protected:
  void SetUp() override {
    OnlineWorld::SetUp();
    server::HostOptions options;
    options.wordList = std::string(TINKER_ASSETS_DIR) + "/ChatWordList.txt";
    options.lobbyInterval = 0.1;
    host = std::make_unique<server::ServerHost>();
    ASSERT_TRUE(host->Start(options));
    OnlineSession::configuredServer = Str("127.0.0.1:", host->port(), ":", host->chatPort());
    a = std::make_unique<NetworkClient>();
    b = std::make_unique<NetworkClient>();
  }
  void TearDown() override {
    SceneRegistry::Unregister(OnlineSession::kRoomScene);
    OnlineSession::Reset();
    for (auto& c : others) c->Disconnect();
    others.clear();
    if (a) a->Disconnect();
    if (b) b->Disconnect();
    TestWorld::TearDown();  // the menus go before their clients
    world = std::make_unique<Engine>();
    a.reset();
    b.reset();
    host->Stop();
    OnlineWorld::TearDown();
  }

  // Frames with the clients serviced, until `done` or about 8 s of real time.
  // Generous: the servers run on their own threads, which a loaded machine (sanitizers, parallel
  // tests) may starve for seconds; a passing run stops as soon as `done` holds.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      a->Service();
      b->Service();
      for (auto& c : others) c->Service();
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void RunFrames(int n) {
    RunUntil([] { return false; }, n);
  }

  // Online, a name typed and confirmed, in the lobby.
  void GoOnline(MenuMultiPlayerManager* menu, NetworkClient& client, const std::string& name) {
    menu->OnOnlineClicked();
    ASSERT_TRUE(RunUntil([&] { return menu->loginPanel->active && client.state() == ClientState::ConnectedToMaster; }));
    if (!name.empty()) menu->loginInput->SetText(name);
    const std::string typed = menu->loginInput->text();
    menu->OnLoginClicked();
    ASSERT_TRUE(
        RunUntil([&] { return menu->loginInput->text() != typed || menu->playerName != typed || echoed(menu); }));
    menu->ConfirmNickname();  // the confirmation dialog's action
    ASSERT_TRUE(RunUntil([&] { return client.InLobby() && menu->listReceived; }));
  }
  // The moderated echo came back unchanged.
  bool echoed(MenuMultiPlayerManager* menu) { return !menu->chatController()->onModerated; }

  MenuMultiplayerRoom* RowOf(MenuMultiPlayerManager* menu, const std::string& name) { return menu->FindRoom(name); }

  std::unique_ptr<server::ServerHost> host;
  std::unique_ptr<NetworkClient> a, b;
  std::vector<std::unique_ptr<NetworkClient>> others;
};

TEST_F(OnlineLoopback, CreateAPasswordRoomJoinItAndStart) {
  MenuMultiPlayerManager* menuA = MakeMenu(a.get());
  MenuMultiPlayerManager* menuB = MakeMenu(b.get());
  RunFrames(3);

  // A has no "nick" yet: the input offers a generated one.
  menuA->OnOnlineClicked();
  ASSERT_TRUE(RunUntil([&] { return menuA->loginPanel->active; }));
  EXPECT_TRUE(online_testing::NamedWithNumber(menuA->loginInput->text(), "Player"));
  // A listed word comes back masked.
  menuA->loginInput->SetText("idiot builder");
  menuA->OnLoginClicked();
  ASSERT_TRUE(RunUntil([&] { return menuA->playerName != "idiot builder"; }));
  EXPECT_EQ(menuA->playerName.find("idiot"), std::string::npos);
  EXPECT_NE(menuA->playerName.find("builder"), std::string::npos);
  menuA->ConfirmNickname();
  ASSERT_TRUE(RunUntil([&] { return a->InLobby(); }));
  EXPECT_EQ(PlayerPrefs::GetString("nick"), menuA->playerName);
  EXPECT_EQ(a->NickName(), menuA->playerName);

  // A creates a room with a password and asks for nine players.
  SecretStore::Set(std::make_unique<MemorySecretStore>());
  menuA->OnCreateRoomClicked();
  menuA->createRoomInput->SetText("Den");
  menuA->createRoomPassword->SetText("hunter2");
  menuA->roomMaxPlayers = 9;
  menuA->OnApplyCreateClicked();
  ASSERT_TRUE(RunUntil([&] { return !menuA->chatController()->onModerated; }));
  menuA->OnApplyConfirm();  // the confirmation dialog's action
  ASSERT_TRUE(RunUntil([&] { return a->InRoom(); }));
  EXPECT_EQ(a->room()->maxPlayers, 8);
  EXPECT_TRUE(menuA->roomStartButton->activeSelf());
  EXPECT_TRUE(menuA->roomPanel->active);
  EXPECT_EQ(RoomPasswordStore::Remembered(), "hunter2");
  EXPECT_FALSE(PlayerPrefs::HasKey("pswrd"));

  // B sees the lock.
  GoOnline(menuB, *b, "Bob");
  ASSERT_TRUE(RunUntil([&] { return RowOf(menuB, "Den") != nullptr; }));
  MenuMultiplayerRoom* row = RowOf(menuB, "Den");
  EXPECT_TRUE(row->requiredPasspanel->activeSelf());
  EXPECT_EQ(row->playersText->text(), "1/8");

  // A wrong password flashes the input and keeps the panels.
  menuB->ConnectToRoom(row);
  ASSERT_TRUE(RunUntil([&] { return menuB->passwordPanel->active; }));
  menuB->passwopdInput->SetText("wrong");
  Image* field = menuB->passwopdInput->GetComponent<Image>();
  const Color before = field->color();
  menuB->CheckPassword();
  bool flashed = false;
  RunUntil(
      [&] {
        flashed = flashed || (field->color().r > 0.9f && field->color().g < before.g - 0.05f);
        return false;
      },
      120);
  EXPECT_TRUE(flashed);
  EXPECT_FALSE(b->InRoom());
  EXPECT_TRUE(menuB->passwordPanel->active);
  EXPECT_FALSE(menuB->errorFade->active);

  // The right one joins; the panels close once the join succeeds.
  menuB->passwopdInput->SetText("hunter2");
  menuB->CheckPassword();
  ASSERT_TRUE(RunUntil([&] { return b->InRoom(); }));
  RunFrames(30);
  EXPECT_FALSE(menuB->passwordPanel->active);
  EXPECT_FALSE(menuB->joinRoomPanel->active);
  EXPECT_TRUE(menuB->roomPanel->active);
  EXPECT_FALSE(menuB->roomStartButton->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return menuA->roomListParent->childCount() == 2; }));
  EXPECT_EQ(menuB->roomListParent->childCount(), 2);

  // A non-master's "ShowLoading" changes nothing.
  SceneRegistry::Register(OnlineSession::kRoomScene, 1, [] {});
  std::vector<std::string> loadsA, loadsB;
  OnlineSession::SyncFor(*a).loadLevel = [&](const std::string& level) { loadsA.push_back(level); };
  OnlineSession::SyncFor(*b).loadLevel = [&](const std::string& level) { loadsB.push_back(level); };
  Loading::Instance->Close();
  RunFrames(30);
  menuB->GetComponent<NetworkView>()->RPC("ShowLoading", RpcTarget::All);
  RunFrames(20);
  EXPECT_FALSE(Loading::Instance->active());
  EXPECT_TRUE(Logged("ShowLoading from player"));

  // A starts: B's loading screen opens and both load the room's scene.
  menuA->OnStartClicked();
  ASSERT_TRUE(RunUntil([&] { return !loadsB.empty(); }));
  EXPECT_TRUE(Loading::Instance->active());
  ASSERT_EQ(loadsA.size(), 1u);
  EXPECT_EQ(loadsA[0], OnlineSession::RoomScene());
  EXPECT_EQ(loadsB[0], OnlineSession::RoomScene());
  ASSERT_TRUE(b->room());
  EXPECT_EQ(b->room()->customProperties.at("map"), NetValue(std::string("island")));
}

TEST_F(OnlineLoopback, ALobbyChangeReconnectsSilentlyAndARemovedRoomCloses) {
  MenuMultiPlayerManager* menuB = MakeMenu(b.get());
  RunFrames(3);
  GoOnline(menuB, *b, "Bob");
  EXPECT_EQ(menuB->rooms.size(), 0u);
  EXPECT_TRUE(menuB->joinRoomEmptyGameObject->active);

  // Another player opens a room: the change after a shown list brings a fresh connection.
  auto& c = *others.emplace_back(std::make_unique<NetworkClient>());
  c.SetNickName("Cid");
  c.Connect("127.0.0.1", host->port());
  ASSERT_TRUE(RunUntil([&] { return c.state() == ClientState::ConnectedToMaster; }));
  const std::string firstUser = b->UserId();
  RoomOptions options;
  options.maxPlayers = 4;
  options.customProperties = {{"ver", NetValue(std::string(Application::version()))}};
  options.propertiesListedInLobby = {"ver"};
  c.CreateRoom("Shed", options);
  ASSERT_TRUE(RunUntil([&] { return menuB->isRefreshing; }));
  EXPECT_EQ(menuB->rooms.size(), 0u);  // the update itself changed no row
  ASSERT_TRUE(RunUntil([&] { return RowOf(menuB, "Shed") != nullptr; }));
  EXPECT_FALSE(menuB->isRefreshing);
  EXPECT_NE(b->UserId(), firstUser);  // it was a new connection
  EXPECT_FALSE(RowOf(menuB, "Shed")->requiredPasspanel->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return !menuB->joinRoomEmptyGameObject->active; }));

  // The room goes: its row closes.
  c.LeaveRoom();
  ASSERT_TRUE(RunUntil([&] { return menuB->rooms.empty(); }));
  ASSERT_TRUE(RunUntil([&] { return menuB->joinRoomEmptyGameObject->active; }));
}

TEST_F(OnlineLoopback, ChatShowsNicknamesAndOnlyTheMastersNotices) {
  BuildChatPanel(UIFactory::CreateCanvas("HUD")->transform());
  MenuMultiPlayerManager* menuA = MakeMenu(a.get());
  MenuMultiPlayerManager* menuB = MakeMenu(b.get());
  RunFrames(3);
  // Both take the same nickname: names are not identities.
  GoOnline(menuA, *a, "Ann");
  GoOnline(menuB, *b, "Ann");
  ASSERT_TRUE(a->CreateRoom("Hall", RoomOptions{}));
  ASSERT_TRUE(RunUntil([&] { return a->InRoom(); }));
  // The new room refreshes b's list on a fresh connection; b joins from the refreshed list, as a
  // player would (a join sent meanwhile goes with the old connection).
  ASSERT_TRUE(RunUntil([&] { return RowOf(menuB, "Hall") != nullptr && !menuB->isRefreshing; }));
  ASSERT_TRUE(b->JoinRoom("Hall"));
  ASSERT_TRUE(RunUntil([&] { return b->InRoom(); }));
  ChatController* chatA = menuA->chatController();
  ChatController* chatB = menuB->chatController();
  chatA->debug = chatB->debug = true;
  const bool subscribed = (RunUntil([&] {
    return chatA->isConnected() && chatB->isConnected() && chatA->chatClient->PublicChannels().count("Hall") &&
           chatB->chatClient->PublicChannels().count("Hall");
  }));
  if (!subscribed)
    for (auto& l : logs) std::cerr << l.text << "\n";
  ASSERT_TRUE(subscribed);
  ChatInterface* panel = ChatInterface::Instance.get();
  ASSERT_NE(panel, nullptr);
  panel->CleanUpChat();
  RunFrames(2);

  chatB->SendMessage("sysHi");  // the non-master named like the master
  chatA->SendMessage("sysHello");
  chatA->SendMessage("sys");
  // Each line arrives at both controllers, and both feed the one panel.
  ASSERT_TRUE(RunUntil([&] { return panel->messages.size() >= 6; }));
  std::vector<std::string> lines;
  for (auto& m : panel->messages) lines.push_back(m->message->text());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ann: sysHi"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Hello"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ann: sys"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Hi"), 0);
  // A sender no longer in the room is "Player".
  EXPECT_EQ(chatA->SenderName("someone-else"), "Player");
}

}  // namespace

namespace {

TEST_F(OnlineLoopback, AStartFromASavedWorldReadsTheWorldBeforeTellingTheRoom) {
  SecretStore::Set(std::make_unique<MemorySecretStore>());
  MenuMultiPlayerManager* menuA = MakeMenu(a.get());
  RunFrames(3);
  GoOnline(menuA, *a, "Ann");
  menuA->OnCreateRoomClicked();
  menuA->createRoomInput->SetText("Den");
  menuA->OnApplyCreateClicked();
  ASSERT_TRUE(RunUntil([&] { return !menuA->chatController()->onModerated; }));
  menuA->OnApplyConfirm();
  ASSERT_TRUE(RunUntil([&] { return a->InRoom(); }));

  // The map list the saved world is handed to.
  GameObject* mapsObject = GameObject::Create("MapsManager");
  mapsObject->SetActive(false);
  for (const char* id : {"island", "forest"}) {
    GameObject* child = GameObject::Create(id);
    child->transform()->SetParent(mapsObject->transform(), false);
    Map* m = child->AddComponent<Map>();
    m->id = m->name = id;
  }
  mapsObject->AddComponent<MapsManager>();
  mapsObject->SetActive(true);
  std::vector<std::string> loads;
  OnlineSession::SyncFor(*a).loadLevel = [&](const std::string& level) { loads.push_back(level); };
  LevelSaveService& saves = LevelSaveService::Instance();

  // A slot whose file is gone: nothing starts and nobody is left behind a loading screen.
  menuA->slotName = "Gone";
  menuA->levelSave = (prefsDir / "Gone_brassmoth.txt").string();
  menuA->OnStartClicked();
  RunFrames(5);
  EXPECT_FALSE(saves.loadRequested);
  EXPECT_FALSE(Loading::Instance->active());
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(Logged("could not be loaded"));
  EXPECT_TRUE(Logged("Interstital - CreateRoom/LoadGame"));

  // A readable one is read at once and its own map is loaded, not the room's shared scene.
  const std::optional<std::string> world = Resources::LoadText("persistence/handwritten_world");
  ASSERT_TRUE(world);
  const std::filesystem::path path = prefsDir / "Byhand_brassmoth.txt";
  ASSERT_TRUE(static_cast<bool>(Files::WriteText(path.string(), *world)));
  menuA->slotName = "Byhand";
  menuA->levelSave = path.string();
  menuA->OnStartClicked();
  EXPECT_TRUE(saves.loadRequested);
  EXPECT_EQ(saves.saveName, "Byhand");
  ASSERT_TRUE(MapsManager::Instance->currentMap);
  EXPECT_EQ(MapsManager::Instance->currentMap->id, "forest");
  EXPECT_TRUE(Loading::Instance->active());
  EXPECT_TRUE(loads.empty());

  Object::DestroyImmediate(mapsObject);
  MapsManager::Instance.Reset();
  LevelSaveService::ResetForTesting();
}

}  // namespace

namespace {

// The game's own client: the map list's room load reaches the room's scene synchronisation.
TEST_F(OnlineLoopback, TheGamesOwnClientStartsASavedWorldThroughTheMapList) {
  SecretStore::Set(std::make_unique<MemorySecretStore>());
  NetworkClient& own = Network::Install(*world);
  MenuMultiPlayerManager* menu = MakeMenu(nullptr);
  RunFrames(3);
  GoOnline(menu, own, "Ann");
  menu->OnCreateRoomClicked();
  menu->createRoomInput->SetText("Yard");
  menu->OnApplyCreateClicked();
  ASSERT_TRUE(RunUntil([&] { return !menu->chatController()->onModerated; }));
  menu->OnApplyConfirm();
  ASSERT_TRUE(RunUntil([&] { return own.InRoom(); }));

  // Online, the saved worlds' back button leaves the title's new-or-load choice closed: the room's
  // creation panel is still under the list.
  GameObject* choice = GameObject::Create("LoadOrNew");
  choice->SetActive(false);
  GameObject* slotsObject = GameObject::Create("Slots");
  slotsObject->SetActive(false);
  auto* slots = slotsObject->AddComponent<SlotsMenu>();
  slots->LoadOrNewCanvas = choice;
  slots->OnBackClicked();
  EXPECT_FALSE(choice->activeSelf());

  GameObject* mapsObject = GameObject::Create("MapsManager");
  mapsObject->SetActive(false);
  GameObject* island = GameObject::Create("island");
  island->transform()->SetParent(mapsObject->transform(), false);
  Map* map = island->AddComponent<Map>();
  map->id = map->name = "island";
  mapsObject->AddComponent<MapsManager>();
  mapsObject->SetActive(true);
  SceneRegistry::Register(OnlineSession::kRoomScene, 1, [] {});
  std::vector<std::string> loads;
  OnlineSession::SyncFor(own).loadLevel = [&](const std::string& level) { loads.push_back(level); };

  LevelSave record;
  record.MapName = "island";
  const std::filesystem::path path = prefsDir / "Harbour_brassmoth.txt";
  ASSERT_TRUE(static_cast<bool>(Files::WriteText(path.string(), WorldFileFormat::WriteWorld(record))));
  menu->slotName = "Harbour";
  menu->levelSave = path.string();
  menu->OnStartClicked();
  ASSERT_TRUE(RunUntil([&] { return !loads.empty(); }));
  EXPECT_EQ(loads[0], MapsManager::kOnlineScene);
  EXPECT_EQ(LevelSaveService::Instance().saveName, "Harbour");

  own.Disconnect();
  RunUntil([&] { return !own.IsConnected(); }, 500);
  Object::DestroyImmediate(mapsObject);
  MapsManager::Instance.Reset();
  LevelSaveService::ResetForTesting();
}

}  // namespace
