#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace game {

// A player's score in the snowball battle, on the player's object. The owner's copy keeps the
// score and streams it; any other copy passes points on to the owner.
class PlayersScore : public engine::Behaviour, public engine::NetworkObserved {
  TINKER_COMPONENT(PlayersScore)
 public:
  static engine::Ref<PlayersScore> Instance;
  int score = 0;
  // The most points one call may add or take.
  static constexpr int kMaxPoints = 1000;

  engine::NetworkView* networkView();
  bool IsMine();
  // The player who owns this score (0 offline).
  int OwnerActor();
  void AddScore(int points);
  void RPCAddScore(int points, const engine::NetMessageInfo& info);
  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

  void Start() override;
  void OnDestroy() override;

  static inline const bool rpcs_ =
      engine::RemoteCalls::Register<PlayersScore, void(int, const engine::NetMessageInfo&)>("RPCAddScore",
                                                                                            &PlayersScore::RPCAddScore);

 private:
  void Add(int points);
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
