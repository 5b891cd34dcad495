/*
 * Decides which servers a session uses and keeps one scene synchronisation object per network
 * client. Resolve tries its sources in a fixed order, reading the region table through Regions,
 * which loads it on first use. SyncFor creates the objects and Reset destroys them; both work on
 * the same map, keyed by the client's address.
 */
#include "game/multiplayer/OnlineSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneRegistry.h"
#include "game/multiplayer/RoomSceneSync.h"
#include "server/host/EmbeddedServer.h"

namespace game {

using namespace engine;

std::string OnlineSession::configuredServer;
std::string OnlineSession::region;
ServerAddress OnlineSession::chatServer;

namespace {
std::map<NetworkClient*, Ref<RoomSceneSync>>& Syncs() {
  static std::map<NetworkClient*, Ref<RoomSceneSync>> syncs;
  return syncs;
}
}  // namespace

RegionSettings& OnlineSession::Regions() {
  static RegionSettings settings;
  static bool loaded = false;
  if (!loaded) {
    // Set before the attempt, so a missing or partly bad table is not read again on later calls.
    loaded = true;
    if (Resources::Exists("net/regions"))
      if (auto text = Resources::LoadText("net/regions")) {
        int bad = settings.LoadText(*text);
        if (bad) Debug::LogWarning(Str("[Multiplayer]: ", bad, " region lines not understood"));
      }
  }
  return settings;
}

bool OnlineSession::Resolve(const std::string& regionCode, ServerAddress& out) {
  // A server the player named comes before every built-in one.
  if (!configuredServer.empty()) return server::EmbeddedServer::AddressFor(configuredServer, out);
  if (!regionCode.empty() && Regions().Has(regionCode) && Regions().Resolve(regionCode, out)) return true;
  std::string configured;
  if (configured.empty() && Regions().defaultAddress().valid()) {
    const ServerAddress& d = Regions().defaultAddress();
    // Put back into text because AddressFor takes a string: host "h" with ports 5000 and 5001
    // becomes "h:5000:5001".
    configured = Str(d.host, ":", d.port, ":", d.chatPort);
  }
  return server::EmbeddedServer::AddressFor(configured, out);
}

LevelSync& OnlineSession::SyncFor(NetworkClient& client) {
  // Entries whose object has been destroyed go first, so the slot below is either live or empty
  // and gets a new object.
  std::erase_if(Syncs(), [](const auto& entry) { return !entry.second; });
  Ref<RoomSceneSync>& slot = Syncs()[&client];
  if (!slot) {
    GameObject* go = GameObject::Create("RoomSceneSync");
    // Otherwise the object would be lost with the scene it was created in, in the middle of a
    // scene change it serves.
    Object::DontDestroyOnLoad(go);
    slot = go->AddComponent<RoomSceneSync>();
    slot->client = &client;
  }
  return slot->Sync();
}

std::string OnlineSession::RoomScene() { return SceneRegistry::Find(kRoomScene) ? kRoomScene : "level1"; }

void OnlineSession::Reset() {
  for (auto& [client, sync] : Syncs())
    if (sync) Object::Destroy(sync->gameObject());
  // The named server and the loaded region table are kept, so later calls to Resolve still use
  // them.
  Syncs().clear();
  region.clear();
  chatServer = ServerAddress();
}

}  // namespace game
