#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/FramePacer.h"

namespace engine {

class GLBackend;

// The game's SDL window with an OpenGL 3.3 core context. With `offscreen` it uses SDL's offscreen
// video driver, so the real frame is drawn without a display (screenshots in CI).
class Window {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    std::string title = "tinker";
    int vsync = 1;
    int msaa = 0;
  };
  // Null with `error` set when no window or context can be made.
  static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
  ~Window();

  int width() const { return width_; }
  int height() const { return height_; }
  void Swap();
  // Hands the device events of this frame to the input system (and follows resizes).
  void PumpEvents(std::vector<InputEvent>& out);
  void ApplyCursor(bool locked, bool visible);
  // Makes a GL backend on this window's context and installs it in the current renderer, with the
  // input system's pump pointing here. The window must outlive the engine's use of it.
  GLBackend* Attach();

 private:
  Window() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool cursorLocked_ = false;
  bool offscreen_ = false;
  int swapInterval_ = 0;
  FramePacer pacer_;
};

}  // namespace engine
