#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class Fade;

// The open closable windows, oldest first. While any is open the player reads no input; the
// back key closes the newest one, or pauses the game when none is open.
class WindowsManager : public engine::Behaviour {
  TINKER_COMPONENT(WindowsManager)
 public:
  static engine::Ref<WindowsManager> Instance;
  std::vector<engine::Ref<Fade>> windows;

  void Add(Fade* window);
  void Remove(Fade* window);
  void Close();
  void UpdateMouse();
  bool blockInput() const;

  void Awake() override;
  void Update() override;

 private:
  void Prune();
};

}  // namespace game
