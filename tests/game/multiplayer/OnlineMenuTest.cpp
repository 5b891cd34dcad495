// The online menu's texts, error panel, chat panel, status label and remembered password.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Time.h"
#include "engine/net/chat/ChatClient.h"
#include "engine/platform/AdService.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/ChatMessage.h"
#include "game/multiplayer/MenuMultiplayerRoom.h"
#include "game/multiplayer/NetworkStatusDebug.h"
#include "game/multiplayer/OnlineTexts.h"
#include "game/services/AdsManager.h"
#include "tests/game/multiplayer/OnlineMenuFixture.h"

using namespace engine;
using namespace game;

namespace {

TEST(OnlineTexts, RegionsAsShownAndAsTheChatUsesThem) {
  const struct {
    const char* region;
    const char* shown;
    const char* chat;
  } cases[] = {{"eu/*", "eu", "EU/*"}, {"eu", "eu", "EU"},           {"ru", "ru", "EU"}, {"RU/*", "RU", "EU"},
               {"us", "us", "US"},     {"asia/*", "asia", "ASIA/*"}, {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(OnlineTexts::RegionShown(c.region), c.shown) << c.region;
    EXPECT_EQ(ChatRegionFor(c.region), c.chat) << c.region;
  }
}

// Two reasons have wording of their own; the other two come back unchanged, which is how a kick
// message reaches the player. "ClientTimeout" is among the unchanged ones although "ServerTimeout"
// is not.
TEST(OnlineTexts, ErrorPanelTexts) {
  EXPECT_EQ(OnlineTexts::ErrorText("None"), "Check your internet connection");
  EXPECT_EQ(OnlineTexts::ErrorText("ServerTimeout"), "AFK\n*(now Ads will be shown)");
  EXPECT_EQ(OnlineTexts::ErrorText("Kicked By Admin"), "Kicked By Admin");
  EXPECT_EQ(OnlineTexts::ErrorText("ClientTimeout"), "ClientTimeout");
}

// The fixed seed makes a failure repeatable, and 2000 rounds give the ends of the number range a
// fair chance to turn up. The room prefix includes its space, so "Room 1234" passes and "Room1234"
// would not.
TEST(OnlineTexts, GeneratedNamesStayInRange) {
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_TRUE(online_testing::NamedWithNumber(OnlineTexts::WithNumber("Player", random), "Player"));
    EXPECT_TRUE(online_testing::NamedWithNumber(OnlineTexts::RoomNameFor("", random), "Room "));
  }
  // Only an exactly empty name is replaced; blanks are a name.
  EXPECT_EQ(OnlineTexts::RoomNameFor("   ", random), "   ");
  // A longer name is cut to the limit, not refused.
  EXPECT_EQ(OnlineTexts::RoomNameFor(std::string(100, 'x'), random).size(), OnlineTexts::kNameLimit);
  // Player counts are held between 2 and 8: 0 and 1 rise to 2, 9 and 255 fall to 8, and values
  // inside the range stay as they are.
  for (auto [in, out] : std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {4, 4}, {8, 8}, {9, 8}, {255, 8}})
    EXPECT_EQ(OnlineTexts::ClampPlayers(in), out) << in;
}

// The last argument tells whether the sender is the room's master. A master's "sys" prefix is
// removed together with the name, but only if text follows it, so a bare "sys" remains an ordinary
// line. From anyone else the prefix is shown as typed, so a player cannot pass a line off as a
// notice.
TEST(OnlineTexts, ChatLines) {
  EXPECT_EQ(OnlineTexts::ChatLine("Ann", "sys", true), "Ann: sys");
  EXPECT_EQ(OnlineTexts::ChatLine("Ann", "sysHi", true), "Hi");
  EXPECT_EQ(OnlineTexts::ChatLine("Bob", "sysHi", false), "Bob: sysHi");
  EXPECT_EQ(OnlineTexts::ChatLine("Bob", "hello", false), "Bob: hello");
  // A line break could forge a second line of someone else's.
  EXPECT_EQ(OnlineTexts::ChatLine("Bob", "hi\nAnn: give me your gears", false), "Bob: hi Ann: give me your gears");
  // The 5 is the length of "Bob: ": the limit counts the message alone, not the name in front of
  // it.
  EXPECT_EQ(OnlineTexts::ChatLine("Bob", std::string(500, 'a'), false).size(), 5 + OnlineTexts::kChatLineLimit);
}

class OnlineMenu : public online_testing::OnlineWorld {};

TEST_F(OnlineMenu, ErrorPanelShowsTheReasonAndTheSavedWorldLine) {
  MenuMultiPlayerManager* menu = MakeMenu(nullptr);
  Step(2);
  // The "master" preference is what adds the line about the saved world. Showing the error sets it
  // back to 0, which is why the later errors in this test come without that line.
  PlayerPrefs::SetInt("master", 1);
  PlayerPrefs::SetString("Error", "Kicked By Admin");
  menu->Error("Kicked By Admin");
  Step(30);
  EXPECT_TRUE(menu->errorFade->active);
  EXPECT_EQ(menu->errorText->text(), "Kicked By Admin\nDon't worry, world was saved");
  EXPECT_EQ(PlayerPrefs::GetInt("master"), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("Error"));
  // Errors shown again before a press leave one advert and one refresh on the button.
  auto service = std::make_unique<engine::ScriptedAdService>();
  // The service is moved into AdService on the next line, so this plain pointer is kept for
  // reading its record. It must not be used after SetCurrent(nullptr) below.
  engine::ScriptedAdService* adverts = service.get();
  engine::AdService::SetCurrent(std::move(service));
  auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
  // Counted after the AdsManager exists, so adverts it may have requested on creation do not enter
  // the comparison.
  const size_t requested = adverts->created.size();
  menu->Error("ServerTimeout");
  menu->Error("ServerTimeout");
  EXPECT_EQ(menu->errorText->text(), "AFK\n*(now Ads will be shown)");
  // Two errors came before this single press. If each had left its own listener, the press would
  // show two adverts and the count would grow by 2 instead of 1.
  menu->errorButton->onClick.Invoke();
  // One interstitial shown (each show requests the next one), for its placement.
  EXPECT_EQ(adverts->created.size(), requested + 1);
  EXPECT_EQ(ads->interstitialPlacement, "disconnected_from_mp");
  // The manager is destroyed and a frame passes before the service is taken away, so the manager
  // does not outlive the service it uses.
  engine::Object::Destroy(ads->gameObject());
  Step();
  engine::AdService::SetCurrent(nullptr);
  EXPECT_TRUE(menu->isRefreshing);
  menu->ClearErrorListeners();
  // Reset by hand, so that the next press would reveal a refresh listener that survived the
  // clearing.
  menu->isRefreshing = false;
  menu->errorButton->onClick.Invoke();
  EXPECT_FALSE(menu->isRefreshing);
}

// Both menus find the same stored reason. The early one throws it away unseen, the later one shows
// it, so the difference comes from the time that has passed and not from the preference.
TEST_F(OnlineMenu, AStoredReasonShowsOnlyAfterTheFirstTenSeconds) {
  PlayerPrefs::SetString("Error", "Kicked By Admin");
  PlayerPrefs::SetInt("Tutorial", 1);
  MenuMultiPlayerManager* early = MakeMenu(nullptr);
  Step(40);
  EXPECT_FALSE(early->errorFade->active);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", -1), 0) << "a tutorial left half way is over at the title";
  EXPECT_FALSE(PlayerPrefs::HasKey("Error"));
  Object::Destroy(early->gameObject());
  // The first 40 frames have already used some time, so ten more seconds put the second menu past
  // the limit.
  StepSeconds(10);
  PlayerPrefs::SetString("Error", "Kicked By Admin");
  MenuMultiPlayerManager* later = MakeMenu(nullptr);
  Step(40);
  EXPECT_TRUE(later->errorFade->active);
  EXPECT_EQ(later->errorText->text(), "Kicked By Admin");
}

TEST_F(OnlineMenu, AJoinWithoutALobbyForTenSecondsIsALostConnection) {
  MenuMultiPlayerManager* menu = MakeMenu(nullptr);
  Step(2);
  // The panels start as they would in the room list, so the last checks see a real change: the
  // list closes and the main menu opens.
  menu->joinRoomPanel->ForceOpen();
  menu->mainMenuFade->ForceClose(false);
  GameObject* rowObject = Instantiate("ui/MenuMultiplayerRoom", nullptr, false);
  auto* row = rowObject->GetComponent<MenuMultiplayerRoom>();
  RoomInfo info;
  info.name = "Den";
  info.maxPlayers = 4;
  // The row needs the running version, because a room of another version is refused at once and
  // the wait would never begin.
  info.customProperties["ver"] = NetValue(std::string(Application::version()));
  row->SetRoomInfo(info);
  menu->ConnectToRoom(row);
  StepSeconds(9.5);
  EXPECT_FALSE(menu->errorFade->active);
  StepSeconds(1.0);
  EXPECT_TRUE(menu->errorFade->active);
  EXPECT_EQ(menu->errorText->text(), "Lost connection");
  EXPECT_FALSE(menu->joinRoomPanel->active);
  EXPECT_TRUE(menu->mainMenuFade->active);
  EXPECT_TRUE(Logged("Disconnecting"));
}

// A create whose name check never comes back (the chat's answer lost on a bad link) does not keep
// the loading screen up: the player is told, and the next try goes through.
TEST_F(OnlineMenu, ACreateWithoutAnAnswerTimesOutWithAMessageAndATryAgainWorks) {
  MenuMultiPlayerManager* menu = MakeMenu(nullptr);
  Step(2);
  menu->createRoomInput->SetText("Den");
  menu->OnApplyCreateClicked();
  // One second before the limit nothing is shown; the two seconds stepped next end one second
  // after it.
  StepSeconds(MenuMultiPlayerManager::kAnswerSeconds - 1.0);
  EXPECT_FALSE(menu->errorFade->active);
  StepSeconds(2.0);
  EXPECT_TRUE(menu->errorFade->active);
  EXPECT_EQ(menu->errorText->text(), MenuMultiPlayerManager::kNoAnswer);
  EXPECT_FALSE(menu->chatController()->onModerated) << "a late answer to the lost check is not taken";

  // Closes the first message, so the final check can only fail through a new one.
  menu->errorFade->ForceClose(false);
  menu->OnApplyCreateClicked();  // the second try, this time answered
  ASSERT_TRUE(menu->chatController()->onModerated);
  // The test plays the chat's part here and hands back the name unchanged.
  menu->chatController()->onModerated("Den");
  StepSeconds(MenuMultiPlayerManager::kAnswerSeconds + 1.0);
  EXPECT_FALSE(menu->errorFade->active) << "an answered check has no time-out";
}

TEST_F(OnlineMenu, RowsShowLockIconAndVersion) {
  auto forestIcon = Sprite::White();
  // "moon" gets the default answer, which is not known and has no icon, and so stands for a map
  // this game does not have.
  OnlineLinks::findMap = [&](const std::string& id) {
    OnlineMapInfo m;
    if (id == "forest") {
      m.known = true;
      m.icon = forestIcon;
    }
    return m;
  };
  auto make = [&](const std::string& name, NetProperties props) {
    auto* row = Instantiate("ui/MenuMultiplayerRoom", nullptr, false)->GetComponent<MenuMultiplayerRoom>();
    RoomInfo info;
    info.name = name;
    info.playerCount = 1;
    info.maxPlayers = 8;
    info.customProperties = std::move(props);
    row->SetRoomInfo(info);
    return row;
  };
  const std::string ours = Application::version();
  // This room names no map, yet it is expected to show the forest icon: a missing "map" property
  // counts as forest, while an unrecognised one gets the unknown-map icon.
  auto* noMap = make("a", {{"ver", NetValue(ours)}, {"pass", NetValue(true)}});
  auto* unknown = make("b", {{"ver", NetValue(ours)}, {"map", NetValue("moon")}, {"pass", NetValue(false)}});
  // The version differs from the running one, which turns its text red and later makes the menu
  // refuse the room.
  auto* older = make("c", {{"ver", NetValue("0.0.1")}, {"map", NetValue("forest")}});
  EXPECT_EQ(noMap->icon->sprite, forestIcon);
  EXPECT_TRUE(noMap->requiredPasspanel->activeSelf());
  EXPECT_EQ(unknown->icon->sprite, unknown->unknownMapIcon);
  EXPECT_FALSE(unknown->requiredPasspanel->activeSelf());
  EXPECT_EQ(noMap->playersText->text(), "1/8");
  EXPECT_EQ(older->versionText->color(), Color::red);
  EXPECT_NE(noMap->versionText->color(), Color::red);
  // Another version's room is refused before anything is joined.
  MenuMultiPlayerManager* menu = MakeMenu(nullptr);
  ShellDemo::BuildDialog();
  Step(2);
  menu->ConnectToRoom(older);
  Step(5);
  EXPECT_FALSE(menu->passwordPanel->active);
  // The refusal happens before the row is recorded as the selection, so no later step can join it
  // by accident.
  EXPECT_FALSE(menu->selectedRoom);
}

class ChatPanel : public online_testing::OnlineWorld {
 protected:
  // The frames let the panel start before its instance is read. The result can be null, so the
  // tests assert it before use.
  ChatInterface* Build() {
    BuildChatPanel(UIFactory::CreateCanvas("HUD")->transform());
    Step(2);
    return ChatInterface::Instance.get();
  }
};

TEST_F(ChatPanel, TheFiftySecondLineReusesTheOldest) {
  ChatInterface* chat = Build();
  ASSERT_NE(chat, nullptr);
  for (int i = 0; i < 51; ++i) chat->CreateMessage("Ann", "line " + std::to_string(i));
  ChatMessage* oldest = chat->messages.front().get();
  chat->CreateMessage("Ann", "line 51");
  EXPECT_EQ(chat->messages.size(), 51u);
  EXPECT_EQ(chat->messages.back().get(), oldest);
  EXPECT_EQ(oldest->message->text(), "Ann: line 51");
  EXPECT_EQ(chat->messagesParent->childCount(), 51);
  chat->CleanUpChat();
  // The removed lines get a frame to leave the parent before its children are counted.
  Step(1);
  EXPECT_TRUE(chat->messages.empty());
  EXPECT_EQ(chat->messagesParent->childCount(), 0);
}

TEST_F(ChatPanel, ALineFadesWhileClosedAndStaysWhileOpen) {
  ChatInterface* chat = Build();
  ASSERT_NE(chat, nullptr);
  chat->CreateMessage("Ann", "hello");
  ChatMessage* line = chat->messages.back().get();
  // Read from the line itself, so the waits follow if the delay is changed.
  const float delay = line->fadeDelay;
  // Half a second past the delay the line is fading but still visible; at 1.2 seconds past it the
  // line is switched off. With the panel open, even two seconds past the delay change nothing.
  StepSeconds(delay + 0.5);
  EXPECT_TRUE(line->gameObject()->activeSelf());
  EXPECT_GT(line->opacity, 0.f);
  StepSeconds(0.7);
  EXPECT_FALSE(line->gameObject()->activeSelf());
  chat->OnOpen();
  chat->CreateMessage("Ann", "still here");
  StepSeconds(delay + 2.0);
  EXPECT_TRUE(chat->messages.back()->gameObject()->activeSelf());
  EXPECT_TRUE(line->gameObject()->activeSelf());  // opening shows every line again
}

TEST_F(OnlineMenu, StatusLabelReadsDisconnectedAndKeepsOneInstance) {
  // Clears an instance left by earlier code, which would otherwise make the first label count as
  // the duplicate.
  NetworkStatusDebug::Instance = nullptr;
  auto make = [] {
    Canvas* canvas = UIFactory::CreateCanvas("Status");
    auto* status = canvas->gameObject()->AddComponent<NetworkStatusDebug>();
    status->connectionStatusText = UIFactory::CreateText("Label", canvas->transform(), "");
    return status;
  };
  NetworkStatusDebug* first = make();
  Step(3);
  EXPECT_EQ(first->connectionStatusText->text(), "Disconnected");
  // Held in a Ref because the duplicate is expected to be destroyed within the next frames: the
  // Ref then tests as false, where a plain pointer would dangle.
  Ref<NetworkStatusDebug> second(make());
  Step(3);
  EXPECT_FALSE(second);
  EXPECT_EQ(NetworkStatusDebug::Instance.get(), first);
  Object::Destroy(first->gameObject());
  Step(1);
}

TEST_F(OnlineMenu, AnOldPasswordPreferenceMovesToTheStoreOnce) {
  PlayerPrefs::SetString("pswrd", "hunter2");
  // Without a keyring the password is not remembered, and the old preference still goes.
  EXPECT_EQ(RoomPasswordStore::Remembered(), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("pswrd"));

  // Set again because the read above deleted it. With a store in place the same read now moves the
  // password instead of losing it.
  PlayerPrefs::SetString("pswrd", "hunter2");
  SecretStore::Set(std::make_unique<MemorySecretStore>());
  EXPECT_EQ(RoomPasswordStore::Remembered(), "hunter2");
  EXPECT_FALSE(PlayerPrefs::HasKey("pswrd"));
  RoomPasswordStore::Remember("swordfish");
  EXPECT_EQ(RoomPasswordStore::Remembered(), "swordfish");
  EXPECT_FALSE(PlayerPrefs::HasKey("pswrd"));

  // The creation panel offers it again; no preference holds it.
  MenuMultiPlayerManager* menu = MakeMenu(nullptr);
  Step(2);
  menu->OnCreateRoomClicked();
  EXPECT_EQ(menu->createRoomPassword->text(), "swordfish");
  // The offered name has no space, as in "Room1234", unlike the "Room 1234" that replaces an empty
  // name.
  EXPECT_TRUE(online_testing::NamedWithNumber(menu->createRoomInput->text(), "Room"));
  // Written out first, so the file read below holds the current state.
  PlayerPrefs::Save();
  std::ifstream file(prefsDir / "preferences.sqlite", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The raw bytes are searched, not the keys, because SQLite can leave the text of a deleted row
  // in the file. That matters for "hunter2", which was a preference twice in this test.
  EXPECT_EQ(bytes.find("swordfish"), std::string::npos);
  EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
}

}  // namespace
