#pragma once

#include "engine/core/Component.h"

namespace engine {
class NetworkClient;
}

namespace game {

// The scene's choice of the room client's rates and resends, applied when the scene starts.
class NetworkSettings : public engine::Behaviour {
  TINKER_COMPONENT(NetworkSettings)
 public:
  int serializationRate = 10;
  int sendRate = 20;
  int quickResends = 3;
  int keepAliveInBackground = 60;
  engine::NetworkClient* client = nullptr;  // unset: the game's own

  void Start() override;
};

}  // namespace game
