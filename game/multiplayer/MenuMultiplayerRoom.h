#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/NetworkClient.h"
#include "game/multiplayer/OnlineLinks.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// One room of the lobby list: its world's icon, name, players, version and the lock of a room
// with a password. The row's object is named after the room; joining goes by that name.
class MenuMultiplayerRoom : public engine::Behaviour {
  TINKER_COMPONENT(MenuMultiplayerRoom)
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> nameText, playersText, versionText;
  engine::Ref<engine::GameObject> requiredPasspanel;
  std::optional<engine::RoomInfo> roomInfo;
  std::string mapId;
  OnlineMapInfo map;
  // Whether the room has a password: the lobby lists only that, never the password itself.
  bool password = false;
  std::string version;
  std::shared_ptr<engine::Sprite> unknownMapIcon;

  void SetRoomInfo(const engine::RoomInfo& info);
  const std::string& roomName() const;
  void Close();
  void OnDestroy() override;
};

}  // namespace game
