/*
 * Runs the connection side of the online menu: connecting, login, region choice, errors and the
 * way back to the main menu. Clicks start ConnectRoutine, which tears down an old connection
 * before opening a new one, and Subscribe routes the client's events back to the handlers. Success
 * arrives in OnConnectedToMaster, which runs the action parked in afterConnect and, once
 * nicknameConfirmed is set, joins the lobby first. An action must therefore be parked before the
 * connection starts. Failures end in Error, whose button reconnects through Refresh.
 */
#include "game/multiplayer/MenuMultiPlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/ChatController.h"
#include "game/multiplayer/OnlineLinks.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/multiplayer/OnlineTexts.h"
#include "game/services/AdsManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

Ref<MenuMultiPlayerManager> MenuMultiPlayerManager::Instance;

// Prefers the override, then the current network client, and otherwise installs one on the running
// engine. Asking can therefore create a client; null comes back only without an engine, which is
// why callers test it.
NetworkClient* MenuMultiPlayerManager::client() const {
  if (clientOverride) return clientOverride;
  if (NetworkClient* c = Network::Current()) return c;
  return Engine::HasCurrent() ? &Network::Install(Engine::Current()) : nullptr;
}

ChatController* MenuMultiPlayerManager::chatController() const {
  return chat ? chat.get() : ChatController::Instance.get();
}

void MenuMultiPlayerManager::Awake() { Instance = this; }

void MenuMultiPlayerManager::OnDestroy() {
  // A newer manager may have taken Instance in its Awake, so only the present holder clears it.
  if (Instance.get() == this) Instance = nullptr;
}

void MenuMultiPlayerManager::Start() {
  view_ = GetComponent<NetworkView>();
  // With an override the view may have no client yet; it is registered by hand under a fixed id so
  // that calls such as ShowLoading can reach it.
  if (clientOverride && view_ && !view_->client()) clientOverride->RegisterSceneView(view_.get(), kSceneViewId);
  Subscribe();
  StartRoutine(StartUp());
}

void MenuMultiPlayerManager::Subscribe() {
  NetworkClient* c = client();
  // Remembers the client already subscribed to, so a second call does not make each handler run
  // twice.
  if (!c || subscribed_ == c) return;
  subscribed_ = c;
  c->onConnectedToMaster.Subscribe(this, [this] { OnConnectedToMaster(); });
  c->onDisconnected.Subscribe(this, [this](DisconnectCause cause) { OnDisconnected(cause); });
  c->onRoomListUpdate.Subscribe(this, [this](const std::vector<RoomInfo>& list) { OnRoomListUpdate(list); });
  c->onCreatedRoom.Subscribe(this, [this] { OnCreatedRoom(); });
  c->onCreateRoomFailed.Subscribe(this, [this](RoomError e, const std::string& m) { OnCreateRoomFailed(e, m); });
  c->onJoinRoomFailed.Subscribe(this, [this](RoomError e, const std::string& m) { OnJoinRoomFailed(e, m); });
  // Random joins share the handler of named joins; passwordJoin_ is what separates the cases
  // there.
  c->onJoinRandomFailed.Subscribe(this, [this](RoomError e, const std::string& m) { OnJoinRoomFailed(e, m); });
  c->onJoinedRoom.Subscribe(this, [this] { OnJoinedRoom(); });
  c->onLeftRoom.Subscribe(this, [this] { OnLeftRoom(); });
  c->onPlayerEnteredRoom.Subscribe(this, [this](const NetPlayer& p) { OnPlayerEnteredRoom(p); });
  c->onPlayerLeftRoom.Subscribe(this, [this](const NetPlayer& p) { OnPlayerLeftRoom(p); });
}

bool MenuMultiPlayerManager::IsOpen(const Ref<Fade>& fade) const { return fade && fade->active; }

void MenuMultiPlayerManager::OpenLoading(float alpha) {
  if (Loading* l = Loading::Instance.get()) l->Open(alpha);
}

void MenuMultiPlayerManager::CloseLoading() {
  if (Loading* l = Loading::Instance.get()) l->Close();
}

Routine MenuMultiPlayerManager::StartUp() {
  Time::SetTimeScale(1.f);
  if (ChatController* c = chatController()) c->Disconnect();
  // The normal field colour is read before any flash, because Flash fades back to it.
  if (InputField* input = loginInput.get())
    if (Image* bg = input->GetComponent<Image>()) inputColor = bg->color();
  if (NetworkClient* c = client()) OnlineSession::SyncFor(*c).SetAutomaticallySyncScene(true);
  if (Text* v = versionText.get()) v->SetText(Application::version());
  // A tutorial left half way is not running any more once the title is back.
  PlayerPrefs::SetInt("Tutorial", 0);
  PlayerPrefs::SetInt("currentStep", 0);
  PlayerPrefs::SetString("LastMap", "");
  // A reason stored in the last seconds of a previous run is stale by now.
  std::string stored = PlayerPrefs::GetString("Error");
  // Removed as soon as it is read, so a stored reason is shown at most once.
  PlayerPrefs::DeleteKey("Error");
  PlayerPrefs::Save();
  // A title reached 4 seconds after launch drops the text; one reached after 300 seconds shows it.
  if (Time::realtimeSinceStartup() > 10.f && !stored.empty()) Error(stored);
  co_await RealSeconds(0.5);
  CloseLoading();
}

void MenuMultiPlayerManager::Update() {
  // Hides the screen only; a connection attempt or a wait for an answer behind it goes on.
  if (Input::GetKeyDown(KeyCode::Escape)) CloseLoading();
}

void MenuMultiPlayerManager::OnOnlineClicked() {
  if (!OnlineLinks::InternetConnected()) {
    // The dialog's callback holds its own Ref to the menu and not this manager, so it does not
    // depend on the manager still being there.
    Ref<Fade> main = mainMenuFade;
    if (DialogWindow* d = DialogWindow::Instance.get())
      d->Notification(ShellLinks::Localize("Menu.NetworkError"), ShellLinks::Localize("Menu.Warning"), [main] {
        if (main) main->Open();
      });
    return;
  }
  // Sends the player through the login window again, even if a name was confirmed earlier.
  nicknameConfirmed = false;
  if (NetworkClient* c = client()) OnlineSession::SyncFor(*c).SetAutomaticallySyncScene(true);
  playerName = PlayerPrefs::GetString("nick");
  afterConnect = [this] { OpenLoginWindow(); };
  ConnectToMaster();
  allowAutorefresh = true;
}

// Parks no action, so with a confirmed name OnConnectedToMaster goes on to open the room list
// panel.
void MenuMultiPlayerManager::OnRoomsListClicked() {
  OpenLoading(0.5f);
  ConnectToMaster();
}

void MenuMultiPlayerManager::ConnectToMaster() {
  StopRoutine(connectRoutine);
  connectRoutine = StartRoutine(ConnectRoutine(true));
}

// Both flags are set before reconnecting: the next list is then applied as it comes instead of
// asking for yet another refresh.
void MenuMultiPlayerManager::Refresh(bool showLoading) {
  isRefreshing = true;
  allowAutorefresh = true;
  StopRoutine(connectRoutine);
  connectRoutine = StartRoutine(ConnectRoutine(showLoading));
}

// Closes what is open, waits over as many frames as the client needs to report Disconnected, and
// only then connects. Connecting earlier would overlap the old connection's shutdown.
Routine MenuMultiPlayerManager::ConnectRoutine(bool showLoading) {
  if (showLoading) OpenLoading(0.5f);
  NetworkClient* c = client();
  if (!c) co_return;
  if (c->IsConnected()) {
    if (c->InRoom()) c->LeaveRoom();
    LeaveLobby();
    c->Disconnect();
    while (client() && client()->state() != ClientState::Disconnected) co_await NextFrame();
    // Fetched again because the client may have been replaced or removed during the wait.
    c = client();
    if (!c) co_return;
  }
  // Nothing below waits any more. Clearing the handle lets OnApplyConfirm see that no teardown is
  // pending, and keeps later calls from stopping a finished routine.
  connectRoutine = RoutineHandle();
  ServerAddress address;
  if (!OnlineSession::Resolve(region, address)) {
    Debug::LogWarning("[Multiplayer]: no server to connect to");
    Error("None");
    co_return;
  }
  // An empty region is stored as "default", so the label and the chat have a name to use.
  OnlineSession::region = region.empty() ? "default" : region;
  OnlineSession::chatServer = address;
  if (ChatController* chat = chatController()) chat->SetServer(address.host, address.chatPort);
  c->Connect(address.host, address.port);
}

void MenuMultiPlayerManager::Disconnect() {
  // Stopped first; a routine still waiting for the disconnect would otherwise connect again right
  // after it.
  StopRoutine(connectRoutine);
  NetworkClient* c = client();
  if (!c) return;
  if (c->InRoom()) c->LeaveRoom();
  LeaveLobby();
  if (c->IsConnected()) c->Disconnect();
}

void MenuMultiPlayerManager::LeaveLobby() {
  if (NetworkClient* c = client(); c && c->InLobby()) c->LeaveLobby();
}

// Runs on the client's event and again from ConfirmNickname. Before the name is confirmed it only
// connects the chat and runs the parked action, which opens the login window; afterwards it also
// joins the lobby.
void MenuMultiPlayerManager::OnConnectedToMaster() {
  NetworkClient* c = client();
  if (ChatController* chat = chatController()) {
    if (c) chat->userID = c->UserId();
    chat->cloudRegion = OnlineSession::region;
    chat->Connect();
  }
  CloseLoading();
  if (nicknameConfirmed) {
    if (Text* r = regionText.get())
      r->SetText(ShellLinks::Localize("Menu.Region") + ": " + OnlineTexts::RegionShown(OnlineSession::region));
    if (debug) Debug::Log("[Multiplayer]: Connected");
    CloseLoading();
    if (c) c->JoinLobby();
    // With no action waiting, the room list opens unless the player is already in the creation or
    // room panel.
    if (!afterConnect) {
      if (!IsOpen(createRoomPanel) && !IsOpen(roomPanel))
        if (Fade* j = joinRoomPanel.get()) j->Open();
      return;
    }
  }
  if (afterConnect) {
    // Moved out and cleared before the call, so it runs once and an action that parks a new one
    // does not have it wiped afterwards.
    auto action = std::move(afterConnect);
    afterConnect = nullptr;
    action();
  }
}

// The next list belongs to a new connection and has to be applied as a first one.
void MenuMultiPlayerManager::OnDisconnected(DisconnectCause) { listReceived = false; }

void MenuMultiPlayerManager::OpenLoginWindow() {
  if (GameObject* w = warningPanel.get()) w->SetActive(true);
  if (InputField* input = loginInput.get()) {
    if (!playerName.empty())
      input->SetText(playerName);
    else if (input->text().empty())
      input->SetText(OnlineTexts::WithNumber("Player", random));
  }
  if (Fade* l = loginPanel.get()) l->Open();
}

// The name goes through the chat's check to SetNickname, then through a dialog to ConfirmNickname;
// nothing is stored until the player agrees.
void MenuMultiPlayerManager::OnLoginClicked() {
  InputField* input = loginInput.get();
  if (!input) return;
  if (input->text().empty()) {
    FlashInput(input);
    return;
  }
  playerName = OnlineTexts::Plain(input->text(), OnlineTexts::kNameLimit);
  OpenLoading(0.5f);
  if (ChatController* chat = chatController())
    chat->ModerateString(playerName, [this](const std::string& name) { SetNickname(name); });
  else
    SetNickname(playerName);
}

void MenuMultiPlayerManager::SetNickname(const std::string& name) {
  playerName = OnlineTexts::Plain(name, OnlineTexts::kNameLimit);
  if (InputField* input = loginInput.get()) input->SetText(playerName);
  CloseLoading();
  if (DialogWindow* d = DialogWindow::Instance.get())
    d->Open(ShellLinks::Localize("Menu.LoginConfirm") + " " + playerName + "?", ShellLinks::Localize("Menu.Login"),
            [this] { ConfirmNickname(); });
}

void MenuMultiPlayerManager::ConfirmNickname() {
  if (NetworkClient* c = client()) c->SetNickName(playerName);
  PlayerPrefs::SetString("nick", playerName);
  PlayerPrefs::Save();
  // Must be set before OnConnectedToMaster is called below, or that call would stop short of
  // joining the lobby.
  nicknameConfirmed = true;
  if (ChatController* chat = chatController()) chat->Reconnect();
  if (Fade* l = loginPanel.get()) l->Close();
  OnConnectedToMaster();
}

void MenuMultiPlayerManager::SetRegionTo(const std::string& code) {
  // Stored before Refresh, since ConnectRoutine resolves the server from it.
  region = code;
  OpenLoading(0.5f);
  Refresh(true);
  if (Fade* s = selectRegion.get()) s->Close();
}

void MenuMultiPlayerManager::FlashInput(InputField* input) {
  if (input) StartRoutine(Flash(input));
}

// Fades towards red for 0.1 seconds and back for 0.2. At 16 ms a frame each step covers 0.16 of
// the remaining distance, and the red phase takes 7 frames. Unscaled time keeps it moving while
// the game is paused.
Routine MenuMultiPlayerManager::Flash(Ref<InputField> input) {
  const Color red(1.f, 0.f, 0.f, 1.f);
  for (int phase = 0; phase < 2; ++phase) {
    const Color target = phase == 0 ? red : inputColor;
    const float length = phase == 0 ? 0.1f : 0.2f;
    float counter = 0.f;
    do {
      float dt = Time::unscaledDeltaTime();
      counter += dt;
      // Looked up on every frame because the field can disappear during the flash, which then just
      // ends.
      Image* bg = input ? input->GetComponent<Image>() : nullptr;
      if (!bg) co_return;
      bg->SetColor(Color::Lerp(bg->color(), target, 10.f * dt));
      co_await NextFrame();
    } while (counter < length);
  }
}

void MenuMultiPlayerManager::Error(const std::string& message) {
  // The panel may show again before it was pressed: one press, one advert and one refresh.
  ClearErrorListeners();
  std::string text = OnlineTexts::ErrorText(message);
  if (Fade* f = errorFade.get()) f->Open();
  PlayerPrefs::DeleteKey("Error");
  Button* button = errorButton.get();
  // Compares the raw message and not the text made from it, so callers must pass this exact key to
  // get the advert.
  if (message == "ServerTimeout" && button)
    button->onClick.AddListener(
        [] {
          Debug::Log("Interstitial - Disconnect");
          if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial("disconnected_from_mp");
        },
        this);
  // The flag is reset as it is read, so the note about the saved world appears on one error only.
  if (PlayerPrefs::GetInt("master") == 1) {
    PlayerPrefs::SetInt("master", 0);
    text += "\nDon't worry, world was saved";
  }
  PlayerPrefs::Save();
  if (Text* t = errorText.get()) t->SetText(text);
  if (button) button->onClick.AddListener([this] { Refresh(true); }, this);
}

void MenuMultiPlayerManager::ClearErrorListeners() {
  if (Button* b = errorButton.get()) b->onClick.RemoveAllListeners();
}

// Gives up on the connection and returns to the main menu. The connect routine is stopped before
// the client is disconnected, so it cannot bring the connection back.
void MenuMultiPlayerManager::TimeOut() {
  Error("Lost connection");
  Debug::Log("Disconnecting");
  StopRoutine(connectRoutine);
  if (NetworkClient* c = client(); c && c->IsConnected()) c->Disconnect();
  if (GameObject* start = roomStartButton.get()) start->SetActive(false);
  CloseLoading();
  for (Fade* f : {loginPanel.get(), roomPanel.get(), createRoomPanel.get(), joinRoomPanel.get()})
    if (f) f->ForceClose(false);
  if (Fade* m = mainMenuFade.get()) m->Open();
}

}  // namespace game
