#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class NetworkClient;
class Text;
}  // namespace engine

namespace game {

// A diagnosis label with the room connection's state, kept across scenes (the first one only).
class NetworkStatusDebug : public engine::Behaviour {
  TINKER_COMPONENT(NetworkStatusDebug)
 public:
  static engine::Ref<NetworkStatusDebug> Instance;
  engine::Ref<engine::Text> connectionStatusText;
  engine::NetworkClient* client = nullptr;  // unset: the game's own

  static std::string StatusText(const engine::NetworkClient* client, const std::string& region);
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Refresh();
};

}  // namespace game
