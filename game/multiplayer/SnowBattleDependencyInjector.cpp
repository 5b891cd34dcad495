/*
 * Runs a snowball match from scene start to the return to the title as a chain of routines.
 * StartUp has the master place the players and then wires tools and inventory; WaitForPlayers
 * counts the reports that arrive through RPCOnConnected; the master's StartCountdown leads to
 * Countdown, then MatchClock, then End. Placement, countdown and clock values are taken from the
 * room's master alone, and one-shot flags keep a repeated call from spawning a player or starting
 * the countdown twice. When a departure leaves one player, the chain is cut and End runs at once.
 */
#include "game/multiplayer/SnowBattleDependencyInjector.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/NetStream.h"
#include "engine/net/Network.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/construction/BuildController.h"
#include "game/construction/SnapAimMarker.h"
#include "game/items/Inventory.h"
#include "game/items/ItemKind.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/items/ToolInventoryItem.h"
#include "game/multiplayer/PlayersScore.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Loading.h"
#include "game/tools/NothingTool.h"
#include "game/tools/SnowballThrowTool.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

Ref<SnowBattleDependencyInjector> SnowBattleDependencyInjector::Instance;

namespace {

Transform* LocalCamera() {
  PlayerController* p = PlayerController::Instance.get();
  PlayerLook* look = p ? p->playerLook() : nullptr;
  return look ? look->camera.get() : nullptr;
}

}  // namespace

// All room access goes through here, so an override redirects the calls, the clock and the player
// counts together.
NetworkClient* SnowBattleDependencyInjector::client() const {
  return clientOverride ? clientOverride : Network::Current();
}

NetworkView* SnowBattleDependencyInjector::networkView() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

// Null entries are skipped, which shifts later positions: with {a, null, b, c, d} index 3 is d.
// kHotBarToolIndex counts in this filtered list.
std::vector<ToolInventoryItem*> SnowBattleDependencyInjector::tools() const {
  std::vector<ToolInventoryItem*> out;
  if (ProductsManager* pm = ProductsManager::instance.get())
    for (auto& t : pm->tools)
      if (t) out.push_back(t.get());
  return out;
}

std::vector<InventoryItem*> SnowBattleDependencyInjector::items() const {
  std::vector<InventoryItem*> out;
  if (ProductsManager* pm = ProductsManager::instance.get())
    for (auto& t : pm->inventoryItems)
      if (t) out.push_back(t.get());
  return out;
}

// Outside a room the local player counts as the whole match.
int SnowBattleDependencyInjector::PlayersInRoom() const {
  NetworkClient* c = client();
  return c && c->room() ? c->room()->playerCount() : 1;
}

int SnowBattleDependencyInjector::connectedCount() const {
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  // connected_ is never pruned, so actors who left are filtered out here: {1, 2, 3} with player 2
  // gone gives 2. Without a room there is nobody to check against and the raw size is used.
  if (!room) return static_cast<int>(connected_.size());
  int n = 0;
  for (int actor : connected_)
    if (room->Player(actor)) ++n;
  return n;
}

void SnowBattleDependencyInjector::Awake() { Instance = this; }

void SnowBattleDependencyInjector::OnDestroy() {
  // Another instance may already have taken over the static reference; it must not be cleared by
  // the one going away.
  if (Instance.get() != this) return;
  Instance = nullptr;
}

void SnowBattleDependencyInjector::Start() {
  if (NetworkClient* c = client())
    c->onPlayerLeftRoom.Subscribe(this, [this](const NetPlayer&) { OnPlayerLeftRoom(); });
  StartRoutine(StartUp());
}

// Guards the calls that only the master may make. Without a room there is no master to compare
// with, so the call is dropped as well.
bool SnowBattleDependencyInjector::FromMaster(const NetMessageInfo& info, const char* call) const {
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  if (room && info.sender == room->masterClientId) return true;
  Debug::LogWarning(Str("[SnowBattle]: ", call, " from player ", info.sender, " who is not the master dropped"));
  return false;
}

Routine SnowBattleDependencyInjector::StartUp() {
  Time::SetTimeScale(1.f);
  toolsCount = 0;
  if (DayNightManager* cycle = DayNightManager::Instance.get()) cycle->Init();
  NetworkClient* c = client();
  // Sent before the wait below, because the local player that Wire needs is created by the answer
  // to this call, in RPCSpawnPlayer.
  if (c && c->IsMasterClient()) DistributeSpawns();
  co_await EndOfFrame();
  while (!PlayerController::Instance) co_await NextFrame();
  Wire();
  co_await Seconds(1.f);
  if (Loading* loading = Loading::Instance.get()) loading->Close();
}

// For 4 players and 2 points the list is 0, 1 and then two random picks from 0 and 1; for 3
// players and 5 points it is 0, 1, 2. No points give an empty list.
std::vector<int> SnowBattleDependencyInjector::SpawnIndexes(int players, int spawnPoints) {
  std::vector<int> list;
  if (spawnPoints <= 0) return list;
  for (int i = 0; i < players; ++i) list.push_back(i < spawnPoints ? i : Random::Range(0, spawnPoints));
  return list;
}

void SnowBattleDependencyInjector::DistributeSpawns() {
  NetworkClient* c = client();
  NetworkView* view = networkView();
  const CurrentRoom* room = c ? c->room() : nullptr;
  const int points = spawnPointsList ? spawnPointsList->childCount() : 0;
  if (!room || !view) return;
  if (points == 0) {
    Debug::LogError("[SnowBattle]: the scene has no spawn points; nobody is placed");
    return;
  }
  std::vector<int> list = SpawnIndexes(room->playerCount(), points);
  for (const NetPlayer& p : room->players) {
    if (list.empty()) break;
    // Draws without putting back: from {0, 1, 2} a draw at position 1 hands out point 1 and leaves
    // {0, 2} for the next players.
    const int at = Random::Range(0, static_cast<int>(list.size()));
    // Goes to all clients; each one acts only on the call that carries its own user id.
    view->RPC("RPCSpawnPlayer", RpcTarget::All, p.userId, list[at]);
    list.erase(list.begin() + at);
  }
}

void SnowBattleDependencyInjector::RPCSpawnPlayer(std::string userId, int spawnIndex, const NetMessageInfo& info) {
  if (!FromMaster(info, "RPCSpawnPlayer")) return;
  NetworkClient* c = client();
  if (!c || userId != c->UserId()) return;
  const int points = spawnPointsList ? spawnPointsList->childCount() : 0;
  // The index comes over the network, so it is checked against this scene's own points. A missing
  // list counts as 0 points, which rejects every index and keeps the GetChild below from a null
  // list.
  if (spawnIndex < 0 || spawnIndex >= points) {
    Debug::LogWarning(Str("[SnowBattle]: spawn point ", spawnIndex, " does not exist; call dropped"));
    return;
  }
  if (spawned_) {
    Debug::LogWarning("[SnowBattle]: a second RPCSpawnPlayer for this player dropped");
    return;
  }
  // Set before the instantiation, so the flag holds even when no object comes back.
  spawned_ = true;
  const Vector3 at = spawnPointsList->GetChild(spawnIndex)->position();
  GameObject* player = c->Instantiate("PlayerController", at, Quaternion::identity);
  if (!player) return;
  // The player starts out facing the world origin: from (10, 0, 0) the look direction is -x. A
  // point at the origin itself has no direction, hence the length test and the identity fallback.
  const Vector3 toOrigin = Vector3::zero - at;
  if (auto* pc = player->GetComponent<PlayerController>())
    if (PlayerLook* look = pc->playerLook()) {
      const Quaternion facing =
          toOrigin.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(toOrigin, Vector3::up) : Quaternion::identity;
      look->SetEuler(facing.eulerAngles());
    }
}

void SnowBattleDependencyInjector::Wire() {
  Transform* camera = LocalCamera();
  SnapAimMarker marker(camera);
  (void)marker;
  const std::vector<ToolInventoryItem*> entries = tools();
  BuildController* bc = BuildController::Local();
  if (kHotBarToolIndex < static_cast<int>(entries.size())) {
    ToolInventoryItem* entry = entries[kHotBarToolIndex];
    auto tool = std::make_shared<SnowballThrowTool>();
    tool->cameraTransform = camera;
    tool->toolObject = entry->tool();
    tool->equipClip = entry->equipClip;
    tool->useClip = entry->useClip;
    tool->secondUseClip = entry->secondUseClip;
    if (bc) bc->SetupTool(entry->id, tool);
  } else {
    Debug::LogError("[SnowBattle]: the catalogue has no snowball tool entry");
  }
  if (bc) bc->SetupTool(ItemKindLowerName(ItemKind::Nothing), std::make_shared<NothingTool>());
  // Must exist before the routines below start, as AddToolsRoutine and HotBarRoutine both use it.
  // The three start together but run in turn: toolsLoading releases ItemsRoutine, and itemsLoading
  // releases HotBarRoutine.
  inventory = std::make_shared<Inventory>();
  StartRoutine(AddToolsRoutine());
  StartRoutine(ItemsRoutine());
  StartRoutine(HotBarRoutine());
  injected = true;
  if (DayNightManager* cycle = DayNightManager::Instance.get()) {
    cycle->time = 60.f;
    cycle->ToggleDayLock(false);
  }
  // Comes last because it reports this player as wired to the whole room.
  StartGame();
}

void SnowBattleDependencyInjector::AddTools() { StartRoutine(AddToolsRoutine()); }

Routine SnowBattleDependencyInjector::AddToolsRoutine() {
  // Held as Refs, since an entry may be destroyed during one of the waits; each is tested again
  // before it is added.
  std::vector<Ref<ToolInventoryItem>> entries;
  for (ToolInventoryItem* t : tools()) entries.emplace_back(t);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (inventory && entries[i]) inventory->Add(entries[i].get());
    // Spreads the work over frames: the waits come after entries 0, 3, 6 and so on, so one entry
    // goes in first and then three per frame.
    if (i % 3 == 0) co_await NextFrame();
  }
  toolsLoading = false;
}

Routine SnowBattleDependencyInjector::ItemsRoutine() {
  while (toolsLoading) co_await NextFrame();
  itemsLoading = false;
}

Routine SnowBattleDependencyInjector::HotBarRoutine() {
  while (itemsLoading) co_await NextFrame();
  while (!PlayerController::Instance || !BuildController::Local()) co_await NextFrame();
  auto slots = std::make_shared<QuickAccessSlots>();
  QuickAccessPanel* bar = InterfaceManager::Instance ? InterfaceManager::Instance->QuickAccessPanel.get() : nullptr;
  if (bar) {
    bar->Inventory = inventory;
    bar->QuickAccess = slots;
    // The handler captures a Ref instead of the raw pointer, because the slots are shared with
    // LevelSaveService and can outlive the panel.
    Ref<QuickAccessPanel> b(bar);
    slots->onItemAdded.Subscribe(bar, [b](int i, std::string id) {
      if (b) b->OnItemAdded(i, id);
    });
    bar->Init();
  }
  LevelSaveService::Instance().quickAccessSlots = slots;
  loadingInventory = false;
  // Filled after the subscription and Init, so the panel is already listening when the items go
  // in.
  for (int i = 0; i < QuickAccessSlots::kSlotCount; ++i) slots->SetItem("tool.snowconversor", i);
  if (bar) bar->UpdateSelection(nullptr);
}

void SnowBattleDependencyInjector::StartGame() {
  // Buffered, so a client that comes in later still learns who is ready.
  if (NetworkView* view = networkView()) view->RPC("RPCOnConnected", RpcTarget::AllBuffered);
  StartRoutine(WaitForPlayers());
}

void SnowBattleDependencyInjector::RPCOnConnected(const NetMessageInfo& info) {
  // A set, so a repeated report from one player counts once.
  if (info.sender > 0) connected_.insert(info.sender);
}

// Each client runs this wait, but only the master announces the countdown. Both numbers are read
// anew every frame because players can leave meanwhile; with 2 of 3 ready, the departure of the
// third ends the wait.
Routine SnowBattleDependencyInjector::WaitForPlayers() {
  if (Fade* fade = countdownFade.get()) {
    fade->ForceClose(false);
    fade->Open();
  }
  for (;;) {
    const int players = PlayersInRoom();
    const int count = connectedCount();
    if (count >= players) {
      NetworkClient* c = client();
      if (c && c->IsMasterClient())
        if (NetworkView* view = networkView()) view->RPC("StartCountdown", RpcTarget::All);
      co_return;
    }
    const std::string text = Str(count, "/", players);
    // Sends only when the text changes, for example from "1/3" to "2/3", instead of one call per
    // frame.
    if (text != lastWaitingText_) {
      lastWaitingText_ = text;
      SetCountDownText(text, true);
    }
    co_await NextFrame();
  }
}

void SnowBattleDependencyInjector::SetCountDownText(const std::string& text, bool send) {
  if (Text* label = countdownText.get()) label->SetText(text);
  // The receiving side passes send as false; otherwise clients would echo the text to each other
  // without end.
  if (send)
    if (NetworkView* view = networkView()) view->RPC("RPCSetCountDownText", RpcTarget::Others, text);
}

// Any player may send this, as each client announces its own count while waiting, so there is no
// master check and the text is cut and stripped instead.
void SnowBattleDependencyInjector::RPCSetCountDownText(std::string text, const NetMessageInfo&) {
  if (text.size() > kMaxCountdownText) text.resize(kMaxCountdownText);
  // Shown as it stands: no markup, no line breaks.
  std::replace_if(
      text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r' || ch == '<'; }, ' ');
  SetCountDownText(text, false);
}

void SnowBattleDependencyInjector::StartCountdown(const NetMessageInfo& info) {
  if (!FromMaster(info, "StartCountdown")) return;
  if (countdownStarted_) return;
  // The master receives its own call too and starts by this same path, so the flag covers it as
  // well.
  countdownStarted_ = true;
  StartRoutine(Countdown());
}

void SnowBattleDependencyInjector::ShowCountdownStep(const std::string& text) {
  if (Text* label = countdownText.get()) label->SetText(text);
  if (Fade* fade = countdownFade.get()) {
    // Closing at once and opening again replays the fade for every step.
    fade->ForceClose(false);
    fade->Open();
  }
}

Routine SnowBattleDependencyInjector::Countdown() {
  // Each step lasts one second, so the match clock starts five seconds after the call. The empty
  // first step clears the waiting text; the music fades out at "3" and the battle theme comes in
  // at "GO!".
  for (const char* step : {"", "3", "2", "1", "GO!"}) {
    ShowCountdownStep(step);
    const std::string s = step;
    if (s == "3") StopMusic();
    if (s == "GO!") {
      if (Fade* ui = uIFade.get()) ui->Open();
      PlayMusic(0.3f, battleTheme);
    }
    co_await Seconds(1.f);
  }
  StartRoutine(MatchClock());
  if (Fade* fade = countdownFade.get()) fade->Close();
}

// Hours are dropped: 30 gives "00:30", 3661 gives "01:01", and a negative value gives "00:00".
std::string SnowBattleDependencyInjector::ClockText(int seconds) {
  const int s = std::max(0, seconds) % 86400;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", (s / 60) % 60, s % 60);
  return buffer;
}

Routine SnowBattleDependencyInjector::MatchClock() {
  while (time > 0) {
    co_await Seconds(1.f);
    NetworkView* view = networkView();
    // Only the owner of the view counts down; the others get their value through
    // OnSerializeNetworkView. Without a view the clock runs locally.
    if (!view || view->IsMine()) --time;
    // Uses <= because a streamed value can jump past the mark. The test follows the wait, so even
    // a jump to 0 during it starts End before the loop finishes. The four one-second steps of End
    // fill the remaining time.
    if (time <= kEndCountdownAt && !endStarted_) {
      endStarted_ = true;
      endRoutine_ = StartRoutine(End(false));
    }
    if (Text* label = timeText.get()) label->SetText(ClockText(time));
  }
}

void SnowBattleDependencyInjector::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) {
  if (stream.isWriting()) {
    stream.SendNext(time);
    return;
  }
  int value = 0;
  // An unreadable value leaves the clock as it was.
  if (!stream.TryReceiveNext(value)) return;
  NetworkClient* c = client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  if (room && info.sender != room->masterClientId) return;
  // Limits a received value to 0 up to one day, so 100000 becomes 86400.
  time = std::clamp(value, 0, 24 * 3600);
  if (Text* label = timeText.get()) label->SetText(ClockText(time));
}

void SnowBattleDependencyInjector::SetScoreText(int score) {
  if (Text* label = scoreText.get()) label->SetText(Localization::Get("Score") + ": " + std::to_string(score));
}

// Ties share a place: scores 8, 5, 5 give places 1, 2, 2. A second score object with the local
// player's actor number is not counted as a rival.
int SnowBattleDependencyInjector::Place() {
  PlayersScore* mine = PlayersScore::Instance.get();
  if (!mine) return 1;
  int place = 1;
  for (auto& entry : playersScore)
    if (PlayersScore* other = entry.get();
        other && other != mine && other->OwnerActor() != mine->OwnerActor() && other->score > mine->score)
      ++place;
  return place;
}

void SnowBattleDependencyInjector::UpdatePlace() {
  // Scores of players who left turn into empty references; they are removed here so the list does
  // not grow with them.
  std::erase_if(playersScore, [](const Ref<PlayersScore>& s) { return !s; });
  if (Text* label = placeText.get())
    label->SetText(Localization::Get("Place") + ": " + std::to_string(Place()) + "/" + std::to_string(PlayersInRoom()));
}

void SnowBattleDependencyInjector::AddScoreFor(int actor, int points) {
  // The points go to the first entry of that actor, and the search stops there.
  for (auto& entry : playersScore)
    if (PlayersScore* s = entry.get(); s && s->OwnerActor() == actor) {
      s->AddScore(points);
      return;
    }
  Debug::LogWarning(Str("[SnowBattle]: no score of player ", actor, " to add to"));
}

// Lines follow the order of playersScore and are not sorted by score. The leading line breaks set
// the list apart from the dialog text it is appended to.
std::string SnowBattleDependencyInjector::ResultList() {
  std::string list = "\n";
  for (auto& entry : playersScore)
    if (PlayersScore* s = entry.get()) list += "\n" + s->gameObject()->name() + " - " + std::to_string(s->score);
  return list;
}

// Shared by both endings: the clock passes false and gets the closing countdown, while a room with
// one player left passes true and goes straight to the result.
Routine SnowBattleDependencyInjector::End(bool skip) {
  if (!skip)
    for (const char* step : {"", "3", "2", "1"}) {
      ShowCountdownStep(step);
      co_await Seconds(1.f);
    }
  std::erase_if(playersScore, [](const Ref<PlayersScore>& s) { return !s; });
  const std::string list = ResultList();
  const bool first = Place() == 1;
  if (DialogWindow* dialog = DialogWindow::Instance.get())
    dialog->Open(Localization::Get(first ? "Congratulations.Text" : "Failture.Text") + list,
                 Localization::Get(first ? "Congratulations" : "Failture"), {});
  if (Fade* fade = countdownFade.get()) fade->Close();
  // Leaves the result on screen for five seconds before the scene changes.
  co_await Seconds(5.f);
  ToTitle();
}

void SnowBattleDependencyInjector::OnPlayerLeftRoom() {
  UpdatePlace();
  if (PlayersInRoom() != 1) return;
  // Stops the wait, countdown, clock or an End already under way, so that none of them runs beside
  // the new End. It must come before StartRoutine, or it would stop that one too.
  StopAllRoutines();
  endStarted_ = true;
  endRoutine_ = StartRoutine(End(true));
}

void SnowBattleDependencyInjector::ToTitle() {
  if (MapsManager* maps = MapsManager::Instance.get()) {
    maps->ToTitle();
    return;
  }
  // Without a MapsManager the way out is done here: leave the network first, then load the menu.
  if (NetworkClient* c = client()) c->Disconnect();
  SceneManager::LoadSceneAsync("Menu");
}

AudioSource* SnowBattleDependencyInjector::musicSource() {
  if (!musicSource_) musicSource_ = GetComponent<AudioSource>();
  return musicSource_.get();
}

void SnowBattleDependencyInjector::PlayMusic(float volume, std::shared_ptr<AudioClip> clip) {
  AudioSource* source = musicSource();
  if (!source) return;
  // A running fade is stopped first, otherwise two routines would pull the volume towards
  // different targets.
  if (musicRoutine_) StopRoutine(musicRoutine_);
  // A null clip keeps the current one and changes just the volume.
  if (clip) source->clip = std::move(clip);
  if (!source->isPlaying()) source->Play();
  musicRoutine_ = StartRoutine(MusicTo(volume));
}

void SnowBattleDependencyInjector::StopMusic() {
  if (!musicSource()) return;
  if (musicRoutine_) StopRoutine(musicRoutine_);
  musicRoutine_ = StartRoutine(MusicOut());
}

Routine SnowBattleDependencyInjector::MusicTo(float target) {
  while (AudioSource* source = musicSource()) {
    if (Mathf::Approximately(source->volume(), target)) co_return;
    // Each frame closes a share of the remaining gap: at 0.02 s that is 4 percent, so from 0
    // towards 0.3 the first step is 0.012. The steps shrink, which is why the end test is
    // approximate.
    source->SetVolume(Mathf::Lerp(source->volume(), target, 2.f * Time::deltaTime()));
    co_await NextFrame();
  }
}

Routine SnowBattleDependencyInjector::MusicOut() {
  while (AudioSource* source = musicSource()) {
    if (source->volume() <= 0.f) co_return;
    // Aims below zero so that the volume really reaches 0 instead of only nearing it; from 0.3
    // that takes about a quarter of a second.
    source->SetVolume(Mathf::Lerp(source->volume(), -0.5f, 2.f * Time::deltaTime()));
    co_await NextFrame();
  }
}

}  // namespace game
