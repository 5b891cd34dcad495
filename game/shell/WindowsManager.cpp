/*
 * Keeps the open windows in order of opening and derives from them the cursor lock, the input
 * block and the effect of the back key. Add and Remove change the list and then refresh the
 * cursor; Update and Close act on the last entry. A destroyed window leaves an empty Ref behind,
 * which Prune clears before the list is used.
 */
#include "game/shell/WindowsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/scene/Singleton.h"
#include "game/player/PlayerController.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;

Ref<WindowsManager> WindowsManager::Instance;

void WindowsManager::Awake() {
  if (!KeepFirstInstance(Instance, this)) return;
}

void WindowsManager::Prune() {
  std::erase_if(windows, [](const Ref<Fade>& f) { return !f; });
}

// Cannot prune, being const, so it skips empty Refs itself; a list of destroyed windows alone does
// not block input.
bool WindowsManager::blockInput() const {
  for (auto& w : windows)
    if (w) return true;
  return false;
}

void WindowsManager::Add(Fade* window) {
  Prune();
  for (auto& w : windows)
    if (w.get() == window) return;
  // Taken before the push, after which back() would be the new window itself.
  Fade* below = windows.empty() ? nullptr : windows.back().get();
  windows.push_back(Ref<Fade>(window));
  // The window opened last draws over the one it was opened from (a window opened from the pause
  // menu would otherwise sit behind it). Only siblings are reordered: covers drawn over every
  // window, and windows of other canvases, keep their places.
  Transform* mine = window->transform();
  Transform* theirs = below ? below->transform() : nullptr;
  if (theirs && mine->parent() && mine->parent() == theirs->parent() &&
      mine->GetSiblingIndex() < theirs->GetSiblingIndex())
    mine->SetSiblingIndex(theirs->GetSiblingIndex());
  UpdateMouse();
}

void WindowsManager::Remove(Fade* window) {
  Prune();
  auto it = std::find_if(windows.begin(), windows.end(), [window](const Ref<Fade>& f) { return f.get() == window; });
  if (it == windows.end()) return;
  windows.erase(it);
  UpdateMouse();
}

void WindowsManager::UpdateMouse() {
  Prune();
  if (!PlayerController::isntMobile()) {
    Cursor::SetLockState(CursorLockMode::None);
    return;
  }
  if (windows.empty()) {
    Cursor::SetLockState(CursorLockMode::Locked);
    return;
  }
  // When windows are open but none is interactive, the loop ends without a match and the cursor
  // keeps its present state.
  for (auto& w : windows)
    if (w && w->interactive) {
      Cursor::SetLockState(CursorLockMode::None);
      return;
    }
}

// Does not erase the entry: it stays listed until Remove is called or the window is destroyed.
void WindowsManager::Close() {
  Prune();
  if (windows.empty()) return;
  Fade* last = windows.back().get();
  last->CloseBack();
}

void WindowsManager::Update() {
  InputSystem* input = InputSystem::Find();
  const bool back = Input::GetKeyDown(KeyCode::Escape) || (input && input->kit().GetButtonDown("Pause"));
  if (!back) return;
  Prune();
  // One press does one thing: closing the last window does not also pause the game.
  if (!windows.empty()) {
    Close();
  } else if (InterfaceManager* hud = InterfaceManager::Instance.get(); hud && !hud->pause) {
    hud->SetPause(true);
  }
}

}  // namespace game
