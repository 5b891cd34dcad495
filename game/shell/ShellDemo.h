#pragma once

#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"

namespace game {

// The shell's persistent panels built in code, as the title scene holds them: the window
// stack, the dialog on its own canvas above everything, the loading screen, and a sample
// menu panel. Used by the title scene and by the screenshot check.
struct ShellPanels {
  Fade* menu = nullptr;
  DialogWindow* dialog = nullptr;
  Loading* loading = nullptr;
};

struct ShellDemo {
  static ShellPanels Build();
  static DialogWindow* BuildDialog();
  static Loading* BuildLoading();
};

}  // namespace game
