#include "engine/net/lobby/LevelSync.h"

namespace engine {

LevelSync::LevelSync(NetworkClient& client) : client_(client) {
  joinedSub_ = client_.onJoinedRoom.Subscribe([this] {
    loaded_.clear();
    CatchUp();
  });
  propsSub_ = client_.onRoomPropertiesUpdate.Subscribe([this](const NetProperties& changed) {
    if (changed.count(kLevelProperty)) CatchUp();
  });
  leftSub_ = client_.onLeftRoom.Subscribe([this] { loaded_.clear(); });
}

LevelSync::~LevelSync() {
  client_.onJoinedRoom.Unsubscribe(joinedSub_);
  client_.onRoomPropertiesUpdate.Unsubscribe(propsSub_);
  client_.onLeftRoom.Unsubscribe(leftSub_);
}

void LevelSync::SetAutomaticallySyncScene(bool on) {
  autoSync_ = on;
  if (on) CatchUp();
}

std::string LevelSync::roomLevel() const {
  const CurrentRoom* room = client_.room();
  if (!room) return "";
  auto it = room->customProperties.find(kLevelProperty);
  if (it == room->customProperties.end()) return "";
  const auto* text = it->second.As<std::string>();
  return text ? *text : "";
}

void LevelSync::CatchUp() {
  if (!autoSync_ || client_.IsMasterClient()) return;
  const std::string level = roomLevel();
  if (!level.empty() && level != loaded_) Load(level);
}

void LevelSync::Load(const std::string& level) {
  loaded_ = level;
  if (loadLevel) loadLevel(level);
}

void LevelSync::LoadLevel(const std::string& level) {
  if (level.empty()) return;
  if (client_.IsMasterClient()) client_.SetRoomProperties({{kLevelProperty, NetValue(level)}});
  Load(level);
}

}  // namespace engine
