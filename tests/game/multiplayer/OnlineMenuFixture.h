/*
 * Sets the stage for the online menu tests: SetUp opens a preferences database in a temporary
 * folder and registers the menu's content, MakeMenu wires a menu, its chat and its panels in code,
 * and TearDown undoes the shared state. The session, links, secret store, templates and
 * preferences are static, so whatever a test leaves in them would reach the next test in the same
 * process. A test calls MakeMenu after SetUp and then steps frames to let the menu run.
 */
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/content/OnlineMenuContent.h"
#include "game/multiplayer/ChatController.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/multiplayer/OnlineLinks.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/multiplayer/RoomPasswordStore.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellDemo.h"
#include "game/world/WorldLinks.h"
#include "tests/support/TestWorld.h"

namespace online_testing {

// `prefix` followed by a whole number from 1000 to 9999.
inline bool NamedWithNumber(const std::string& text, const std::string& prefix) {
  // The length check comes first, so the four digits exist before digits[0] is read: "Player1234"
  // has 6 + 4 characters and passes, "Player123" stops here.
  if (text.size() != prefix.size() + 4 || text.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string digits = text.substr(prefix.size());
  // A leading zero would mean a number below 1000, such as 0999.
  if (digits[0] < '1' || digits[0] > '9') return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// A headless world with preferences in a temporary folder, the menu's templates and a loading
// screen; menus are built with the panels the online menu needs.
class OnlineWorld : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The folder carries the running test's name, so differently named tests run in parallel do
    // not share a database.
    prefsDir = std::filesystem::temp_directory_path() /
               ("tinker-online-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(prefsDir);
    // The folder has to exist by now, because the database file is created inside it.
    engine::PlayerPrefs::Open((prefsDir / "preferences.sqlite").string());
    game::OnlineLinks::Reset();
    game::RegisterOnlineMenuContent();
    game::ShellDemo::BuildLoading();
  }
  void TearDown() override {
    game::OnlineSession::Reset();
    game::OnlineSession::configuredServer.clear();
    game::OnlineLinks::Reset();
    game::GameSceneLinks::Reset();
    game::WorldLinks::Reset();
    // Drops a store that a test installed, so the next test starts without remembered secrets.
    game::SecretStore::Set(nullptr);
    TestWorld::TearDown();
    engine::TemplateRegistry::Clear();
    // The database closes before its folder is deleted.
    engine::PlayerPrefs::Close();
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(prefsDir, ec);
  }

  static game::Fade* Panel(engine::Transform* parent, const std::string& name) {
    engine::Image* img = engine::UIFactory::CreateImage(name, parent, engine::Color::white);
    img->gameObject()->AddComponent<engine::CanvasGroup>();
    return img->gameObject()->AddComponent<game::Fade>();
  }

  // A menu driving `client` (null: the game's own) with its own chat controller.
  game::MenuMultiPlayerManager* MakeMenu(engine::NetworkClient* client) {
    using namespace engine;
    Canvas* canvas = UIFactory::CreateCanvas("OnlineCanvas");
    Transform* root = canvas->transform();
    GameObject* go = GameObject::Create("Online");
    // The menu object stays inactive while its fields are filled and is switched on at the very
    // end, so it does not start with half its references empty. The chat object below is handled
    // the same way.
    go->SetActive(false);
    go->AddComponent<NetworkView>()->synchronization = ViewSynchronization::Off;
    auto* menu = go->AddComponent<game::MenuMultiPlayerManager>();
    menu->clientOverride = client;
    GameObject* chatObject = GameObject::Create("Chat");
    chatObject->SetActive(false);
    auto* chat = chatObject->AddComponent<game::ChatController>();
    // Menu and chat get the same client; if they differed, the chat would follow another player's
    // room.
    chat->roomClient = client;
    chatObject->SetActive(true);
    menu->chat = chat;
    menu->mainMenuFade = Panel(root, "Main");
    menu->errorFade = Panel(root, "Error");
    menu->errorText = UIFactory::CreateText("ErrorText", menu->errorFade->transform(), "");
    menu->errorButton = UIFactory::CreateButton("ErrorOK", menu->errorFade->transform(), "OK");
    menu->loginPanel = Panel(root, "Login");
    // The input fields hang under the root and not under their panels, so a test can type into
    // them whether or not the panel is open.
    menu->loginInput = UIFactory::CreateInputField("Nick", root, "");
    menu->joinRoomPanel = Panel(root, "Rooms");
    menu->joinListParent = UIFactory::CreateElement("RoomList", root)->transform();
    menu->joinRoomPrefab = Template{"ui/MenuMultiplayerRoom"};
    menu->joinRoomEmptyGameObject = Panel(root, "NoRooms");
    menu->createRoomPanel = Panel(root, "Create");
    menu->createRoomInput = UIFactory::CreateInputField("RoomName", root, "");
    menu->createRoomPassword = UIFactory::CreateInputField("RoomPassword", root, "");
    menu->passwordPanel = Panel(root, "Password");
    menu->passwopdInput = UIFactory::CreateInputField("JoinPassword", root, "");
    menu->passwordTitle = UIFactory::CreateText("PasswordTitle", root, "");
    menu->roomPanel = Panel(root, "Room");
    menu->roomListParent = UIFactory::CreateElement("Players", root)->transform();
    menu->roomPlayerPrefab = Template{"ui/MenuMultiplayerPlayer"};
    menu->roomNameText = UIFactory::CreateText("RoomName", root, "");
    menu->roomStartButton = UIFactory::CreateButton("Start", root, "Start")->gameObject();
    // Starts hidden, so a test that finds it active knows the menu switched it on.
    menu->roomStartButton->SetActive(false);
    go->SetActive(true);
    return menu;
  }

  // Tests may put their own files here too, since TearDown removes the whole folder.
  std::filesystem::path prefsDir;
};

}  // namespace online_testing
