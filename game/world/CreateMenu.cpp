/*
 * Runs the panel for naming and starting a new world. Enabling it opens the loading screen and
 * lists the existing saves in the background; WaitForProposal then fills in a free name and closes
 * the screen. OnCreateClicked checks the typed name afresh, because the proposal can be edited or
 * outdated, and either loads the map or shows a dialog with the reason.
 */
#include "game/world/CreateMenu.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Loading.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

// With World0 and World2 taken, the result is World1: gaps are filled before higher numbers are
// used.
std::string CreateMenu::ProposeName(const std::vector<std::string>& taken) {
  for (int n = 0; n < kProposals; ++n) {
    const std::string name = "World" + std::to_string(n);
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
  }
  return kNoProposal;
}

void CreateMenu::OnEnable() {
  if (Loading* loading = Loading::Instance.get()) loading->Open(0.5f);
  defaultName.clear();
  StartRoutine(WaitForProposal(DataFolder::Path()));
}

Routine CreateMenu::WaitForProposal(std::string folder) {
  // The names are listed on the pool; the proposal is made and shown here, on the main thread.
  Future<std::vector<std::string>> names = SaveFileStore::FindSavesAsync(std::move(folder));
  co_await names.Wait();
  if (names.failed()) {
    // Without the list the first proposal is offered; the confirm button still checks the name.
    Debug::LogWarning("[CreateMenu]: the saved worlds could not be listed: " + names.error());
  }
  // A failed listing leaves an empty list here, which makes the proposal World0.
  defaultName = ProposeName(names.value().value_or(std::vector<std::string>{}));
  if (GameNameInput) GameNameInput->SetText(defaultName);
  if (Loading* loading = Loading::Instance.get()) loading->Close();
}

void CreateMenu::OnCreateClicked() {
  Loading* loading = Loading::Instance.get();
  if (loading) loading->Open(1.f);
  // The input field has priority, the plain text label is the fallback, and with neither the name
  // is empty and gets rejected below.
  const std::string typed = GameNameInput ? GameNameInput->text() : GameName ? GameName->text() : std::string();
  std::string message;
  if (typed.empty() || LevelSaveService::SaveFileName(typed).empty()) {
    message = "Invalid file name";
  } else {
    const std::vector<std::string> names = LevelSaveService::GetSaveNames();
    // Two names that become one file name would write over each other's world.
    if (std::find(names.begin(), names.end(), typed) != names.end() || LevelSaveService::SaveNameTaken(typed))
      message = "Game with such name already exists. Enter different name or load your game from Load menu.";
  }
  if (message.empty()) {
    MapsManager* maps = MapsManager::Instance.get();
    if (maps) {
      Debug::Log("Interstitial - Create/Join Game");
      // The name has to be in the save service before LoadMap starts the world that will be saved
      // under it.
      LevelSaveService::Instance().saveName = typed;
      maps->LoadMap();
      // Success returns with the loading screen still open; the failure paths fall through to
      // close it and show `message`.
      return;
    }
    Debug::LogError("[CreateMenu]: there is no map list to start the world from");
    message = "The world could not be started.";
  }
  if (loading) loading->Close();
  if (DialogWindow* dialog = DialogWindow::Instance.get()) dialog->Open(message, "Warning", {});
}

void CreateMenu::OnBackClicked() { gameObject()->SetActive(false); }

void CreateMenu::ShowError(const std::string& text) {
  if (DarkPanel) DarkPanel->SetActive(true);
  if (ErrorMessage) ErrorMessage->SetText(text);
  if (ErrorPopup) ErrorPopup->SetActive(true);
}

void CreateMenu::CloseError() {
  if (DarkPanel) DarkPanel->SetActive(false);
  if (ErrorPopup) ErrorPopup->SetActive(false);
}

}  // namespace game
