#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/RemoteCalls.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class Button;
class Image;
class InputField;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ChatController;
class Fade;
class MenuMultiplayerRoom;
class SelectWorldMenu;

// The title scene's online menu: connecting (a region or the configured server), the nickname, the
// lobby's rooms, creating and joining rooms (passwords are checked by the server), the joined room's
// players and the creator's start, and the panel that tells why the last connection ended.
class MenuMultiPlayerManager : public engine::Behaviour {
  TINKER_COMPONENT(MenuMultiPlayerManager)
 public:
  static engine::Ref<MenuMultiPlayerManager> Instance;
  static constexpr int kSceneViewId = 900;
  // How long a join waits for the lobby before the connection counts as lost.
  static constexpr double kLobbyWait = 10.0;

  // Connection side.
  engine::Ref<Fade> mainMenuFade;
  engine::Ref<Fade> errorFade;
  engine::Ref<engine::Button> errorButton;
  engine::Ref<engine::Text> errorText;
  engine::Ref<Fade> loginPanel;
  engine::Ref<engine::InputField> loginInput;
  engine::Color inputColor = engine::Color::white;
  std::string playerName;
  engine::Ref<engine::GameObject> warningPanel;
  engine::Ref<engine::Text> versionText;
  bool debug = false;
  bool isRefreshing = false;
  bool allowAutorefresh = false;
  engine::Ref<Fade> selectRegion;
  engine::Ref<engine::Text> regionText;
  // A create, join or name check waits this long for its answer; then the player is told and the
  // loading screen goes, so a second try can be made.
  static constexpr float kAnswerSeconds = 15.f;
  static constexpr const char* kNoAnswer = "The server did not answer. Try again.";
  engine::RoutineHandle connectRoutine;
  std::function<void()> afterConnect;
  bool listReceived = false;
  std::string region;
  bool nicknameConfirmed = false;

  // Room side.
  engine::Ref<Fade> roomPanel;
  engine::Ref<engine::Transform> roomListParent;
  engine::Template roomPlayerPrefab;
  engine::Ref<engine::Text> roomNameText;
  engine::Ref<engine::GameObject> roomStartButton;
  engine::Ref<engine::Transform> joinListParent;
  engine::Template joinRoomPrefab;
  engine::Ref<Fade> joinRoomPanel;
  engine::Ref<Fade> joinRoomEmptyGameObject;
  engine::Ref<Fade> createRoomPanel;
  engine::Ref<engine::InputField> createRoomInput;
  engine::Ref<engine::InputField> createRoomPassword;
  engine::Ref<engine::Text> createRoomText;
  engine::Ref<engine::Image> createRoomMapIcon;
  engine::Ref<SelectWorldMenu> selectWorldMenu;
  std::string slotName;
  int saverVersion = 0;
  std::string levelSave;
  std::string roomMap = "island";
  std::string rmName, pswrd;
  engine::Ref<engine::InputField> passwopdInput;
  engine::Ref<Fade> passwordPanel;
  engine::Ref<engine::Text> passwordTitle;
  engine::Ref<MenuMultiplayerRoom> selectedRoom;
  std::vector<engine::Ref<MenuMultiplayerRoom>> rooms;
  int roomMaxPlayers = 4;

  // The room client this menu drives and the chat it uses; unset, the game's own.
  engine::NetworkClient* clientOverride = nullptr;
  engine::Ref<ChatController> chat;
  std::mt19937 random{std::random_device{}()};

  engine::NetworkClient* client() const;
  ChatController* chatController() const;

  // Handlers of the menu's controls.
  void OnOnlineClicked();
  void OnRoomsListClicked();
  void OnLoginClicked();
  void SetRegionTo(const std::string& code);
  void TimeOut();
  void ClearErrorListeners();
  void OnCreateRoomClicked();
  void OnApplyCreateClicked();
  void OnJoinRandomClicked();
  void CheckPassword();
  void OnLeaveRoomClicked();
  void OnStartClicked();
  void OnMapSelectClick();
  void ConnectToRoom(MenuMultiplayerRoom* row);
  void JoinRoom(MenuMultiplayerRoom* row);
  void OnPlayerRowClicked();

  // Operations.
  void ConnectToMaster();
  void Refresh(bool showLoading);
  void Disconnect();
  void LeaveLobby();
  void Error(const std::string& message);
  void FlashInput(engine::InputField* input);
  void OpenLoginWindow();
  void SetNickname(const std::string& name);
  void ConfirmNickname();
  void SetRoomName(const std::string& name);
  void OnApplyConfirm();
  void JoinSelectedRoom();
  void SelectMap(const std::string& mapId);
  void SelectMap(const std::string& caption, std::shared_ptr<engine::Sprite> icon);
  void OnMapChanged(const std::string& mapId);
  void UpdatePlayers();
  MenuMultiplayerRoom* FindRoom(const std::string& name) const;
  void CreateOrUpdateRoom(const engine::RoomInfo& info);

  // The room's master tells everyone that the game is loading.
  void ShowLoading(const engine::NetMessageInfo& info);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<MenuMultiPlayerManager, void(const engine::NetMessageInfo&)>(
          "ShowLoading", &MenuMultiPlayerManager::ShowLoading);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Service callbacks (public for the scene's wiring and tests).
  void OnConnectedToMaster();
  void OnDisconnected(engine::DisconnectCause cause);
  void OnRoomListUpdate(const std::vector<engine::RoomInfo>& list);
  void OnCreatedRoom();
  void OnCreateRoomFailed(engine::RoomError code, const std::string& message);
  void OnJoinRoomFailed(engine::RoomError code, const std::string& message);
  void OnJoinedRoom();
  void OnLeftRoom();
  void OnPlayerEnteredRoom(const engine::NetPlayer& player);
  void OnPlayerLeftRoom(const engine::NetPlayer& player);

 private:
  void Subscribe();
  void CloseLoading();
  void OpenLoading(float alpha);
  bool IsOpen(const engine::Ref<Fade>& fade) const;
  void AddPlayerRow(const engine::NetPlayer& player);
  void RoomWrongPassword();
  void WaitForAnswer();
  void Answered();
  engine::Routine AnswerTimeout();
  engine::RoutineHandle answerRoutine_;
  // Counts the waits: an answer to one that timed out is not taken for the next.
  int answerWait_ = 0;
  engine::Routine StartUp();
  engine::Routine ConnectRoutine(bool showLoading);
  engine::Routine Flash(engine::Ref<engine::InputField> input);
  engine::Routine ConnectToRoomRoutine(engine::Ref<MenuMultiplayerRoom> row);
  bool AwaitingPassword() const { return passwordJoin_; }
  static bool CurrentMapIsBattle();

  engine::NetworkClient* subscribed_ = nullptr;
  engine::Ref<engine::NetworkView> view_;
  // A join with the typed password is on its way; a wrong one keeps the panels open.
  bool passwordJoin_ = false;
  int64_t listFrame_ = -1;
  std::string joiningPassword_;
};

}  // namespace game
