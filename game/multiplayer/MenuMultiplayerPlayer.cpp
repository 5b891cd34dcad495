/*
 * Copies a player into its row and shows the nickname with rich text off, so that markup typed
 * into a name is not interpreted.
 */
#include "game/multiplayer/MenuMultiplayerPlayer.h"

#include "engine/ui/Text.h"
#include "game/multiplayer/OnlineTexts.h"

namespace game {

void MenuMultiplayerPlayer::UpdateUI(const engine::NetPlayer& p) {
  player = p;
  if (engine::Text* t = nicknameText.get()) {
    t->supportRichText = false;
    t->SetText(OnlineTexts::Plain(p.nickName, OnlineTexts::kNameLimit));
    if (p.isLocal) t->SetColor(engine::Color::white);
  }
}

}  // namespace game
