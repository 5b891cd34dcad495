/*
 * Keeps a player's battle score on the owner's copy and spreads it to the others. AddScore adds
 * directly on the owner and otherwise sends a remote call, which the receivers accept only from
 * the room's master. The owner then streams the total, and every change, local or received, has
 * the battle work out the places again. The battle object may be absent; the score is still kept.
 */
#include "game/multiplayer/PlayersScore.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkClient.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"

namespace game {

using namespace engine;

Ref<PlayersScore> PlayersScore::Instance;

NetworkView* PlayersScore::networkView() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

bool PlayersScore::IsMine() {
  NetworkView* view = networkView();
  // Without a view the score counts as one's own, so offline points are added directly.
  return !view || view->IsMine();
}

int PlayersScore::OwnerActor() {
  NetworkView* view = networkView();
  return view ? view->ownerActorNr() : 0;
}

void PlayersScore::Start() {
  NetworkView* view = networkView();
  if (!view) return;
  // Copies of other players join the list too, not just the local one.
  if (SnowBattleDependencyInjector* battle = SnowBattleDependencyInjector::Instance.get())
    battle->playersScore.emplace_back(this);
  if (view->IsMine()) {
    // Instance means the local player's score; remote copies never set it.
    Instance = this;
    if (SnowBattleDependencyInjector* battle = SnowBattleDependencyInjector::Instance.get()) {
      battle->SetScoreText(score);
      battle->UpdatePlace();
    }
  }
}

void PlayersScore::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void PlayersScore::Add(int points) {
  // Added in 64 bits and then clamped, as an int sum could overflow: 2147483600 + 100 ends at
  // 2147483647.
  const long long sum = static_cast<long long>(score) + points;
  score = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  if (SnowBattleDependencyInjector* battle = SnowBattleDependencyInjector::Instance.get()) {
    battle->SetScoreText(score);
    battle->UpdatePlace();
  }
}

void PlayersScore::AddScore(int points) {
  if (IsMine()) {
    Add(points);
  } else if (NetworkView* view = networkView()) {
    view->RPC("RPCAddScore", RpcTarget::Others, points);
  }
}

void PlayersScore::RPCAddScore(int points, const NetMessageInfo& info) {
  // Only the room's master counts hits; a score sent by anyone else, or out of range, is dropped.
  NetworkView* view = networkView();
  NetworkClient* client = view ? view->client() : nullptr;
  const CurrentRoom* room = client ? client->room() : nullptr;
  // Without a room there is no master to compare with, so the call is dropped. The limits are
  // inclusive: 1000 passes, 1001 does not.
  if (!room || info.sender != room->masterClientId || points < -kMaxPoints || points > kMaxPoints) {
    Debug::LogWarning(Str("[PlayersScore]: ", points, " points from player ", info.sender, " dropped"));
    return;
  }
  // The call reaches more players than the owner; the rest ignore it here and get the new total
  // from the stream.
  if (IsMine()) Add(points);
}

void PlayersScore::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) {
  if (stream.isWriting()) {
    stream.SendNext(score);
    return;
  }
  int value = 0;
  // A failed read keeps the last known score.
  if (!stream.TryReceiveNext(value)) return;
  score = value;
  // The score text is left alone, since it shows the local player's points and this value belongs
  // to a remote copy.
  if (SnowBattleDependencyInjector* battle = SnowBattleDependencyInjector::Instance.get()) battle->UpdatePlace();
}

}  // namespace game
