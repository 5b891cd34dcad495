#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class Fade;
class Inventory;
class PlayersScore;
class ToolInventoryItem;
class InventoryItem;

// The snowball battle's scene bootstrap: snowball tools and a hot bar of snowballs for every
// player, spawn points chosen by the master, a wait until everyone is in, the countdown, a match
// clock the master streams, scores and places, the result, and the way back to the title.
class SnowBattleDependencyInjector : public engine::Behaviour, public engine::NetworkObserved {
  TINKER_COMPONENT(SnowBattleDependencyInjector)
 public:
  // The scene view of the match's calls and clock.
  static constexpr int kSceneViewId = 4;
  // Texts another player sends for the countdown panel are cut to this length.
  static constexpr size_t kMaxCountdownText = 32;
  // The end countdown starts with this many seconds left.
  static constexpr int kEndCountdownAt = 4;
  static constexpr int kHotBarToolIndex = 3;

  std::shared_ptr<engine::AudioClip> battleTheme;
  static engine::Ref<SnowBattleDependencyInjector> Instance;
  bool injected = false;
  engine::Ref<engine::Text> scoreText, placeText, timeText, countdownText;
  engine::Ref<Fade> countdownFade, uIFade;
  std::shared_ptr<Inventory> inventory;
  engine::Ref<engine::Transform> spawnPointsList;
  int toolsCount = 0;
  bool toolsLoading = true;
  bool itemsLoading = true;
  bool loadingInventory = true;
  int time = 30;
  std::vector<engine::Ref<PlayersScore>> playersScore;
  // The room client; the game's own when unset (tests give each player its own).
  engine::NetworkClient* clientOverride = nullptr;

  engine::NetworkClient* client() const;
  engine::NetworkView* networkView();
  std::vector<ToolInventoryItem*> tools() const;
  std::vector<InventoryItem*> items() const;
  // Players still in the room who reported that they are wired.
  int connectedCount() const;

  void RPCSpawnPlayer(std::string userId, int spawnIndex, const engine::NetMessageInfo& info);
  void RPCOnConnected(const engine::NetMessageInfo& info);
  void SetCountDownText(const std::string& text, bool send);
  void RPCSetCountDownText(std::string text, const engine::NetMessageInfo& info);
  void StartCountdown(const engine::NetMessageInfo& info);
  void SetScoreText(int score);
  // The master's way of scoring: points to the player `actor` through that player's score.
  void AddScoreFor(int actor, int points);
  void UpdatePlace();
  // 1 + the other players' scores strictly above the local one; 1 without a local score.
  int Place();
  void PlayMusic(float volume, std::shared_ptr<engine::AudioClip> clip);
  void StopMusic();
  void StartGame();
  void AddTools();
  void ToTitle();
  // The master's spawn indexes: one per player, i while there are points, then random points.
  static std::vector<int> SpawnIndexes(int players, int spawnPoints);
  // "mm:ss" of a clock at `seconds` after midnight.
  static std::string ClockText(int seconds);
  std::string ResultList();

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static inline const bool rpcs_ = [] {
    using engine::NetMessageInfo;
    using engine::RemoteCalls;
    using S = SnowBattleDependencyInjector;
    RemoteCalls::Register<S, void(std::string, int, const NetMessageInfo&)>("RPCSpawnPlayer", &S::RPCSpawnPlayer);
    RemoteCalls::Register<S, void(const NetMessageInfo&)>("RPCOnConnected", &S::RPCOnConnected);
    RemoteCalls::Register<S, void(std::string, const NetMessageInfo&)>("RPCSetCountDownText", &S::RPCSetCountDownText);
    RemoteCalls::Register<S, void(const NetMessageInfo&)>("StartCountdown", &S::StartCountdown);
    return true;
  }();

 private:
  engine::Routine StartUp();
  void DistributeSpawns();
  void Wire();
  engine::Routine AddToolsRoutine();
  engine::Routine ItemsRoutine();
  engine::Routine HotBarRoutine();
  engine::Routine WaitForPlayers();
  engine::Routine Countdown();
  engine::Routine MatchClock();
  engine::Routine End(bool skip);
  engine::Routine MusicTo(float target);
  engine::Routine MusicOut();
  void OnPlayerLeftRoom();
  void ShowCountdownStep(const std::string& text);
  bool FromMaster(const engine::NetMessageInfo& info, const char* call) const;
  engine::AudioSource* musicSource();
  int PlayersInRoom() const;

  std::set<int> connected_;
  std::string lastWaitingText_;
  bool countdownStarted_ = false;
  bool spawned_ = false;
  engine::RoutineHandle musicRoutine_;
  engine::RoutineHandle endRoutine_;
  bool endStarted_ = false;
  engine::Ref<engine::AudioSource> musicSource_;
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
