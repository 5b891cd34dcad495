/*
 * Keeps a room's clients on the master's level through a room property that holds a level name and
 * a load number. On the master, LoadLevel publishes a higher number; the others follow in CatchUp,
 * run on joining, on a property change or when syncing is switched on. During a scene load Hold
 * pauses the client's dispatch, and Release resumes it once the scene is there, the load fails,
 * time runs out or the room or connection is gone.
 */
#include "engine/net/lobby/LevelSync.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"

namespace engine {

namespace {
// The number makes loading the same level again visible as a change: ("arena", 3) becomes
// ("arena", 4).
NetValue LevelValue(const std::string& level, int number) {
  return NetValue(NetList{NetValue(level), NetValue(static_cast<int32_t>(number))});
}

// A plain name (as older rooms set it) counts as load number 0.
void ReadLevel(const NetValue& value, std::string& level, int& number) {
  // Both outputs are reset first, so a value of any other shape reads as an empty name and 0,
  // which CatchUp treats as no level.
  level.clear();
  number = 0;
  if (const auto* text = value.As<std::string>()) {
    level = *text;
    return;
  }
  const auto* list = value.As<NetList>();
  if (!list || list->size() != 2) return;
  const auto* name = (*list)[0].As<std::string>();
  const auto* n = (*list)[1].As<int32_t>();
  if (!name || !n) return;
  level = *name;
  number = *n;
}
}  // namespace

LevelSync::LevelSync(NetworkClient& client) : client_(client) {
  joinedSub_ = client_.onJoinedRoom.Subscribe([this] {
    loaded_.clear();
    // -1 differs from the 0 that a plain name reads as, and a master's first load in a fresh room
    // gets max(0, -1) + 1 = 1.
    loadedNumber_ = -1;
    CatchUp();
  });
  propsSub_ = client_.onRoomPropertiesUpdate.Subscribe([this](const NetProperties& changed) {
    if (changed.count(kLevelProperty)) CatchUp();
  });
  leftSub_ = client_.onLeftRoom.Subscribe([this] {
    loaded_.clear();
    loadedNumber_ = -1;
    Release();
  });
  // The client keeps its pause across connections: a hold must not outlive the connection.
  disconnectedSub_ = client_.onDisconnected.Subscribe([this](DisconnectCause) { Release(); });
}

LevelSync::~LevelSync() {
  client_.onJoinedRoom.Unsubscribe(joinedSub_);
  client_.onRoomPropertiesUpdate.Unsubscribe(propsSub_);
  client_.onLeftRoom.Unsubscribe(leftSub_);
  client_.onDisconnected.Unsubscribe(disconnectedSub_);
  // Lets a paused client go on, since nothing would resume it for this hold afterwards.
  Release();
  DropSceneSubscription();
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
  std::string level;
  int number = 0;
  ReadLevel(it->second, level, number);
  return level;
}

int LevelSync::roomLoadNumber() const {
  const CurrentRoom* room = client_.room();
  if (!room) return 0;
  auto it = room->customProperties.find(kLevelProperty);
  if (it == room->customProperties.end()) return 0;
  std::string level;
  int number = 0;
  ReadLevel(it->second, level, number);
  return number;
}

void LevelSync::CatchUp() {
  if (!autoSync_ || client_.IsMasterClient()) return;
  const std::string level = roomLevel();
  const int number = roomLoadNumber();
  // Name and number must both match to skip, so a repeated update loads nothing while a higher
  // number reloads the same level.
  if (level.empty() || (level == loaded_ && number == loadedNumber_)) return;
  loadedNumber_ = number;
  Load(level);
}

void LevelSync::LoadLevel(const std::string& level) {
  if (level.empty()) return;
  if (client_.IsMasterClient()) {
    // Our own earlier load may not be back from the server yet.
    const int number = std::max(roomLoadNumber(), loadedNumber_) + 1;
    client_.SetRoomProperties({{kLevelProperty, LevelValue(level, number)}});
    loadedNumber_ = number;
  }
  Load(level);
}

void LevelSync::Load(const std::string& level) {
  // Recorded before the attempt, so a follower does not retry a failed level until the name or
  // number changes.
  loaded_ = level;
  if (!Engine::HasCurrent()) {
    // No engine, no scenes to wait for: the loader is all there is.
    if (loadLevel) loadLevel(level);
    return;
  }
  if (!SceneRegistry::Find(level)) {
    Debug::LogError(Str("[Net]: level '", level, "' is not a known scene; it is not loaded and room traffic goes on"));
    Release();
    return;
  }
  // The hold comes before the loader because a scene that finishes at once is ignored by
  // OnSceneLoaded unless the hold is in place.
  Hold(level);
  if (loadLevel) {
    loadLevel(level);
  } else if (!SceneManager::LoadSceneAsync(level)) {
    Debug::LogError(Str("[Net]: level '", level, "' could not be loaded; room traffic goes on"));
    Release();
  }
}

void LevelSync::Hold(const std::string& level) {
  awaited_ = level;
  // Hold and Release both advance the counter, which retires older timers: one started at
  // generation 1 sees 2 after a second Hold and does nothing.
  const int generation = ++*holdGeneration_;
  // A second level during a hold replaces the awaited name without pausing again, so one
  // ResumeDispatch still matches one PauseDispatch.
  if (!holding_) {
    holding_ = true;
    client_.PauseDispatch();
  }
  Engine& engine = Engine::Current();
  std::weak_ptr<int> token = holdGeneration_;
  // The subscription is tied to the engine it was made under and is renewed when another engine is
  // current.
  if (sceneEngine_ != &engine) {
    DropSceneSubscription();
    sceneEngine_ = &engine;
    sceneSub_ = SceneManager::sceneLoaded().Subscribe([this, token](Scene scene, LoadSceneMode) {
      if (token.lock()) OnSceneLoaded(scene.name);
    });
  }
  MainThread::PostAfter(holdTimeout, [this, token, generation] {
    // The token expires with the counter, so a late timer returns before touching this object.
    auto alive = token.lock();
    if (!alive || *alive != generation || !holding_) return;
    Debug::LogWarning(
        Str("[Net]: level '", awaited_, "' did not load within ", holdTimeout, " s; held room traffic is let go"));
    Release();
  });
}

void LevelSync::OnSceneLoaded(const std::string& name) {
  if (!holding_ || name != awaited_) return;
  // The views the new scene registered must be there before the held calls for them.
  if (Network::Current() == &client_) Network::AdoptSceneViews(client_);
  Release();
}

void LevelSync::Release() {
  if (!holding_) return;
  // The hold is cleared before dispatch resumes, so anything that call sets off finds no hold and
  // can start a new one.
  holding_ = false;
  ++*holdGeneration_;
  awaited_.clear();
  client_.ResumeDispatch();
}

void LevelSync::DropSceneSubscription() {
  // Unsubscribing is done while the engine subscribed under is still current; otherwise just the
  // local record is cleared.
  if (sceneEngine_ && Engine::HasCurrent() && &Engine::Current() == sceneEngine_)
    SceneManager::sceneLoaded().Unsubscribe(sceneSub_);
  sceneEngine_ = nullptr;
  sceneSub_ = 0;
}

}  // namespace engine
