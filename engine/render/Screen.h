#pragma once

namespace engine {

// The size of the game's frame in pixels (the window, the offscreen frame, or the null renderer's
// pretend screen). Screen coordinates have their origin at the bottom left.
struct Screen {
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height, bool fullScreen = false);
  static bool fullScreen();
  // Whether the device sleeps when idle; kept for the phone layout, no effect on the desktop.
  static int sleepTimeout;
};

}  // namespace engine
