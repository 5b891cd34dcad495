#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetworkClient.h"

namespace engine {
class Text;
}

namespace game {

// One player of the joined room in the room panel.
class MenuMultiplayerPlayer : public engine::Behaviour {
  TINKER_COMPONENT(MenuMultiplayerPlayer)
 public:
  engine::Ref<engine::Text> nicknameText;
  engine::NetPlayer player;

  void UpdateUI(const engine::NetPlayer& p);
};

}  // namespace game
