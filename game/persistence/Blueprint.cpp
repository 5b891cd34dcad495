/*
 * Carries out the buttons of one blueprint entry: placing its save through the scene's
 * SaveLoadManager, deleting its file and sharing it. objectSave and path must be filled in before
 * the buttons are used, since the handlers read them as they are.
 */
#include "game/persistence/Blueprint.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/MainMenu.h"

namespace game {

Fade* Blueprint::fade() {
  if (!fade_) fade_ = GetComponent<Fade>();
  return fade_.get();
}

void Blueprint::LoadObject() {
  SaveLoadManager* saver = SaveLoadManager::Instance.get();
  if (!saver) {
    // Said, not skipped: the player chose a blueprint and must learn why nothing appears.
    engine::Debug::LogError("[Blueprints]: no rebuilder in this scene; the blueprint is not placed");
    if (DialogWindow* dialog = DialogWindow::Instance.get())
      dialog->Open("The blueprint cannot be placed here.", "Warning", {});
    return;
  }
  saver->Create(objectSave);
  if (InterfaceManager* hud = InterfaceManager::Instance.get())
    if (hud->controllerLoadFade) hud->controllerLoadFade->Close();
}

void Blueprint::OnDeleteClicked() {
  DialogWindow* dialog = DialogWindow::Instance.get();
  // With no dialog to ask through, the file is deleted at once.
  if (!dialog) return Delete();
  // The entry may be destroyed while the dialog is open, for example when the list is rebuilt, so
  // the callback holds a checked reference and not a bare this.
  engine::Ref<Blueprint> self(this);
  dialog->Open("Are you sure?", "DELETE", [self] {
    if (self) self->OnDeleteConfirmed();
  });
}

void Blueprint::Delete() {
  std::error_code ec;
  // This form reports through ec instead of throwing, and a file that is already gone is no error.
  // The entry disappears even when the deletion fails.
  std::filesystem::remove(path, ec);
  if (ec) engine::Debug::LogWarning("[Blueprints]: " + path + " could not be deleted: " + ec.message());
  if (Fade* f = fade())
    f->Close();
  else
    engine::Object::Destroy(gameObject());
}

void Blueprint::OnShareClicked() {
  engine::Share::ShareFile(path, std::string(kShareText) + "\n" + MainMenu::kStorePageUrl, "Share Blueprint",
                           "Brassmoth Tinker");
}

void Blueprint::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (icon) icon->sprite = std::move(sprite);
}

void Blueprint::SetName(const std::string& filePath) {
  const std::string file = std::filesystem::path(filePath).filename().string();
  // Cuts the last four characters whatever they are: "cart.txt" shows as "cart".
  if (nameText) nameText->SetText(file.size() >= 4 ? file.substr(0, file.size() - 4) : file);
}

}  // namespace game
