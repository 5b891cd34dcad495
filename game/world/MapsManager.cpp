/*
 * Keeps the list of maps and the current choice, and runs the changes between title and level as
 * routines. The select methods only set currentMap; the LoadMap overloads may set it too and then
 * start LoadMapRoutine, which reads it after the loading screen has opened. Both directions share
 * sceneLoad, so a local load that is still running is not joined by a second one. In a room, the
 * level sync loads the scene instead.
 */
#include "game/world/MapsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singleton.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"
#include "game/world/AssetsLoadingWindow.h"
#include "game/world/WorldLinks.h"

namespace game {

engine::Ref<MapsManager> MapsManager::Instance;

namespace {

// Current() may be null; the helpers below read that as not connected and offline.
engine::NetworkClient* Client() { return engine::Network::Current(); }
bool InRoom() { return Client() && Client()->InRoom(); }
bool Connected() { return Client() && Client()->IsConnected(); }
std::string ModeText() { return InRoom() ? "online" : "offline"; }

}  // namespace

void MapsManager::Awake() {
  // A later copy stops here, before it collects any maps.
  if (!engine::KeepFirstInstance(Instance, this)) return;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (Map* map = transform()->GetChild(i)->gameObject()->GetComponent<Map>()) maps.emplace_back(map);
  // Comes after the list is filled, since the lookup searches it.
  currentMap = GetMapByID(kFallbackMap);
}

Map* MapsManager::GetMapByID(const std::string& id) {
  for (auto& map : maps)
    if (map && map->id == id) return map->GetMap();
  engine::Debug::LogError("[MapsManager] Map with id " + id + " not found!");
  return nullptr;
}

Map* MapsManager::GetMapByID(const std::string& id, bool keepRedirect) {
  if (!keepRedirect) {
    for (auto& map : maps)
      if (map && map->id == id) return map->GetMap();
  } else {
    for (auto& map : maps)
      if (map && map->id == id) return map.get();
  }
  engine::Debug::Log("[MapsManager] Map with id " + id + " not found!");
  return nullptr;
}

Map* MapsManager::GetMapByName(const std::string& name) {
  for (auto& map : maps)
    if (map && map->name == name) return map->GetMap();
  engine::Debug::LogError("[MapsManager] Map with name " + name + " not found!");
  return nullptr;
}

void MapsManager::SelectMap(const std::string& id) {
  Map* map = GetMapByID(id);
  // GetMapByID has already followed one redirect, so this is the second: if a leads to b and b to
  // c, selecting a gives c.
  currentMap = map ? map->GetMap() : nullptr;
}

void MapsManager::SelectMap(Map* map) { currentMap = map ? map->GetMap() : GetMapByID(kFallbackMap); }

void MapsManager::SelectOnceDownloaded(Map* map) {
  // Only the latest request counts; an older wait could otherwise overwrite the player's newer
  // choice.
  if (pendingSelect_) StopRoutine(pendingSelect_);
  pendingSelect_ = StartRoutine(SelectOnceDownloadedRoutine(engine::Ref<Map>(map)));
}

engine::Routine MapsManager::SelectOnceDownloadedRoutine(engine::Ref<Map> map) {
  if (!map) co_return;
  const std::string key = map->id + "_cache";
  // The download window stays open while the content comes; it closes on success and on failure.
  auto downloading = [] {
    AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get();
    Fade* fade = window ? window->fade() : nullptr;
    return fade && fade->active;
  };
  // Content that is already marked as present skips the loop and is selected at once. A download
  // window that is closed while the mark is still missing counts as a failure and leaves the
  // current choice alone.
  while (map && engine::PlayerPrefs::GetInt(key, 0) == 0) {
    if (!downloading()) co_return;
    co_await engine::NextFrame();
  }
  if (map) SelectMap(map.get());
}

void MapsManager::LoadMap() { StartRoutine(LoadMapRoutine()); }

void MapsManager::LoadMap(const std::string& id) {
  SelectMap(id);
  StartRoutine(LoadMapRoutine());
}

void MapsManager::LoadMap(Map* map) {
  // Null is allowed here: the routine then takes the fallback map.
  currentMap = map;
  StartRoutine(LoadMapRoutine());
}

void MapsManager::ToTitle() { StartRoutine(ToTitleRoutine()); }

bool MapsManager::SceneLoadRunning() const { return sceneLoad && !sceneLoad->isDone(); }

engine::Routine MapsManager::LoadMapRoutine() {
  if (Loading::Instance) {
    Loading::Instance->Open(1.f);
    co_await engine::Seconds(0.5);
  }
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner();
  if (!currentMap) currentMap = GetMapByID(kFallbackMap);
  ++levelCount;
  levelStartTime = engine::Time::unscaledTime();
  Map* map = currentMap.get();
  if (!map) {
    // A map list without the fallback map: nothing can be entered.
    engine::Debug::LogError("[MapsManager] No map to load");
    if (Loading::Instance) Loading::Instance->Close();
    co_return;
  }
  if (Analytics* analytics = Analytics::instance.get()) analytics->LevelStart(map->id, levelCount, ModeText());
  if (InRoom()) {
    // In a room a battle map opens its own scene, while the other modes share one online scene.
    const std::string scene = map->gamemode == GameMode::Battle ? map->sceneName : kOnlineScene;
    OnlineSession::SyncFor(*Client()).LoadLevel(scene);
    co_return;
  }
  if (!SceneLoadRunning()) sceneLoad = engine::SceneManager::LoadSceneAsync(map->sceneName);
}

engine::Routine MapsManager::ToTitleRoutine() {
  // The time scale is global, so a paused or slowed level would carry its speed into the title.
  engine::Time::SetTimeScale(1.f);
  if (Loading::Instance) {
    Loading::Instance->Open(1.f);
    co_await engine::Seconds(0.5);
  }
  // Reported before the disconnect, because ModeText would say offline afterwards. Unscaled time
  // counts pauses as well; 95.6 seconds are sent as 96.
  if (Analytics* analytics = Analytics::instance.get()) {
    MapsManager* self = Instance.get() ? Instance.get() : this;
    const std::string id = self->currentMap ? self->currentMap->id : std::string();
    const int seconds = engine::Mathf::RoundToInt(engine::Time::unscaledTime() - levelStartTime);
    analytics->LevelFinish(id, levelCount, ModeText(), seconds);
  }
  // The title is not loaded until the connection has ended, which can take several frames.
  if (Connected()) Client()->Disconnect();
  while (Connected()) co_await engine::NextFrame();
  const std::string error = engine::PlayerPrefs::GetString("Error", "");
  // The ad needs an empty stored error text and a Tutorial value of 0.
  if (AdsManager* ads = AdsManager::instance.get();
      ads && engine::PlayerPrefs::GetInt("Tutorial", 0) == 0 && error.empty())
    ads->ShowInterstitial("to_menu");
  if (!SceneLoadRunning()) sceneLoad = engine::SceneManager::LoadSceneAsync(0);
}

}  // namespace game
