#include <gtest/gtest.h>

#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/shell/Fade.h"
#include "game/shell/InputManager.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// The room chat on the desktop layout: the input settings' "Chat" keys open it in the game scene.
class ChatKey : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    SceneManager::LoadScene("Menu");  // the title makes the persistent shortcuts
    Step(3);
    SceneManager::LoadScene("level1");
    Step(5);
  }
  // One press of `key`, a few frames on: whether the chat's input opened.
  bool Opens(KeyCode key) {
    ChatInterface* chat = ChatInterface::Instance.get();
    if (!chat || !chat->inputFade) return false;
    chat->Close();
    Step(30);
    auto press = std::make_shared<InputScript>();
    press->At(0).Tap(key);
    InputSystem::Current().SetScript(press);
    Step(4);
    return chat->inputFade->active;
  }
};

// T turns the placement ghost, so it must not also open the chat over the game.
TEST_F(ChatKey, EnterOpensTheChatButNotTheGhostsTurnKeyNorWhileTypingInAField) {
  ASSERT_TRUE(InputManager::Instance) << "the game scene has its shortcuts";
  ASSERT_TRUE(ChatInterface::Instance) << "the game scene has its chat";
  EXPECT_TRUE(Opens(KeyCode::Return));
  EXPECT_FALSE(Opens(KeyCode::T));
  EXPECT_FALSE(Opens(KeyCode::Y));
  // The Enter that ends typing into another field belongs to that field.
  InputField* field = UIFactory::CreateInputField("Sign", ChatInterface::Instance->transform(), "");
  field->ActivateInputField();
  EXPECT_FALSE(Opens(KeyCode::Return));
}

}  // namespace

namespace {

// On the phone layout the chat button lies clear of the room's player list, whose rows take taps.
TEST_F(ChatKey, ThePhoneChatButtonIsClearOfThePlayerList) {
  SceneManager::LoadScene("level1 (multiplayer)");
  Step(3);
  const KitControl* chat = ControlsKit::Current().Find("Chat");
  ASSERT_TRUE(chat);
  GameObject* list = GameObject::Find("PlayersList");
  ASSERT_TRUE(list) << "the game scene has the room's player list";
  Vector3 corners[4];
  list->GetComponent<RectTransform>()->GetWorldCorners(corners);
  const float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
  const float bottom = std::min(corners[0].y, corners[2].y), top = std::max(corners[0].y, corners[2].y);
  const bool apart = chat->areaX + chat->areaWidth <= left || chat->areaX >= right ||
                     chat->areaY + chat->areaHeight <= bottom || chat->areaY >= top;
  EXPECT_TRUE(apart) << "chat " << chat->areaX << "," << chat->areaY << " list " << left << ".." << right << " x "
                     << bottom << ".." << top;
}

}  // namespace

namespace {

class OnlinePanels : public shell_test::GameSceneTest {};

// The lobby's buttons sit above the advert banner along the bottom edge (80 high), not under it.
TEST_F(OnlinePanels, TheLobbyButtonsAreClearOfTheAdvertBanner) {
  Screen::SetResolution(1280, 720);
  SceneManager::LoadScene("Menu");
  Step(3);
  GameObject* lobby = GameObject::Find("Rooms");
  ASSERT_TRUE(lobby && lobby->GetComponent<Fade>());
  lobby->GetComponent<Fade>()->ForceOpen();  // a closed panel is drawn shrunk to nothing
  Step(2);
  int buttons = 0;
  for (Button* b : lobby->GetComponentsInChildren<Button>(true)) {
    Vector3 corners[4];
    b->GetComponent<RectTransform>()->GetWorldCorners(corners);
    EXPECT_GE(std::min(corners[0].y, corners[2].y), 80.f + 8.f) << b->gameObject()->name();
    ++buttons;
  }
  EXPECT_GE(buttons, 4);
}

}  // namespace

namespace {

// The create-room panel names the chosen map and shows the map's own icon.
TEST_F(OnlinePanels, TheCreateRoomPanelNamesTheChosenMap) {
  SceneManager::LoadScene("Menu");
  Step(3);
  MenuMultiPlayerManager* menu = FindObjectOfType<MenuMultiPlayerManager>(true);
  ASSERT_TRUE(menu && menu->createRoomText && menu->createRoomMapIcon);
  ASSERT_TRUE(MapsManager::Instance);
  menu->OnCreateRoomClicked();
  EXPECT_NE(menu->createRoomText->text().find(MapsManager::Instance->GetMapByID(menu->roomMap)->name),
            std::string::npos)
      << menu->createRoomText->text();
  menu->SelectMap("superflat");
  Map* superflat = MapsManager::Instance->GetMapByID("superflat");
  ASSERT_TRUE(superflat);
  EXPECT_NE(menu->createRoomText->text().find(superflat->name), std::string::npos) << menu->createRoomText->text();
  EXPECT_EQ(menu->createRoomMapIcon->sprite, superflat->icon);
}

}  // namespace
