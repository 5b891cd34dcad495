#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/RemoteCalls.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class NetworkView;
}

namespace game {

class Fade;
class PlayerLook;

// The room's controls in a game scene: the HUD list of players with the master's mark and a kick
// button, the master switch, the clean-up after a player who left (on the master), kicks, and the
// end of the connection, which saves a backup of the world and goes back to the title scene with
// the reason. It also holds the camera the players' name tags turn to.
class MultiplayerControlsManager : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerControlsManager)
 public:
  // The scene view its kick call travels on, the same in every room scene.
  static constexpr int kSceneViewId = 3;
  static constexpr const char* kKickedReason = "Kicked By Admin";
  // A user id is a short token; anything longer did not come from the server.
  static constexpr size_t kMaxUserIdLength = 64;

  engine::Ref<engine::Transform> currentCamera;
  engine::Ref<engine::Transform> playersList;
  engine::Template playerPrefab;
  static engine::Ref<MultiplayerControlsManager> Instance;
  engine::Ref<Fade> flashFade;
  engine::Ref<PlayerLook> multiplayerLookScript;
  bool disconnecting = false;
  // The room client; the game's own when unset (tests give each player its own).
  engine::NetworkClient* clientOverride = nullptr;

  engine::NetworkClient* client() const;
  // Takes the camera and points every name tag at it.
  void SetCurrentCamera(engine::Transform* camera);

  void Disconnect(const std::string& reason);
  void ToTitle();
  void AddPlayerToList(const engine::NetPlayer& player);
  void OnKickClicked(const engine::NetPlayer& player);
  void OnConfirmKick(const engine::NetPlayer& player);
  void SendKickPlayer(const engine::NetPlayer& player);
  void KickPlayer(std::string userId, const engine::NetMessageInfo& info);

  // The service's callbacks.
  void OnDisconnected(engine::DisconnectCause cause);
  void OnPlayerEnteredRoom(const engine::NetPlayer& player);
  void OnPlayerLeftRoom(const engine::NetPlayer& player);
  void OnMasterClientSwitched(const engine::NetPlayer& newMaster);

  // The backup's name when the connection was lost: map name, "_", day and month without leading
  // zeros, then the seconds since midnight as the clock has them.
  static std::string LostConnectionSaveName(const std::string& mapName, int day, int month, double secondsOfDay);
  // `name` when no world has it, else the first free of "name (2)", "name (3)", ...
  static std::string FreeSaveName(const std::string& name);

  engine::NetworkView* networkView();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static inline const bool rpcs_ =
      engine::RemoteCalls::Register<MultiplayerControlsManager, void(std::string, const engine::NetMessageInfo&)>(
          "KickPlayer", &MultiplayerControlsManager::KickPlayer);

 private:
  void SetWorldSettingsInteractable(bool on);
  void SaveBackup(engine::NetworkClient* c);
  engine::Routine ToTitleFallback();

  engine::Ref<engine::NetworkView> view_;
  engine::NetworkClient* subscribed_ = nullptr;
};

}  // namespace game
