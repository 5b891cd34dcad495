#pragma once

namespace engine {
class Transform;
}

namespace game {

class Fade;
class MenuMultiPlayerManager;

// The templates of the online menu and the chat, and the links the shell uses to reach the chat.
void RegisterOnlineMenuContent();
// The title scene's online menu on the menu canvas, with its button on the main menu panel.
MenuMultiPlayerManager* BuildOnlineMenu(engine::Transform* canvasRoot, Fade* mainMenu);
// The game HUD's chat panel and the scene's chat client and network settings.
void BuildChatPanel(engine::Transform* hudRoot);

}  // namespace game
