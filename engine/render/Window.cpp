/*
 * Opens an SDL window with its GL context, presents frames and gathers device events. Open builds
 * the parts in order and undoes them on failure; Attach then ties the window to the engine, so
 * that the backend's swap callback lands in Swap and the input system's pump in PumpEvents. The
 * pixel size is shared state: Open and PumpEvents write it, and Attach and event translation read
 * it.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

void TranslateSdlEvent(const SDL_Event& e, int screenHeight, std::vector<InputEvent>& out);

std::unique_ptr<Window> Window::Open(const Options& o, std::string* error) {
  // SDL picks its video driver during initialisation, so the variable has to be set before the
  // next call. The final 1 overwrites a value already in the environment.
  if (o.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when the window and context are created; set after that point they
  // would not affect this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (o.msaa > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.msaa);
  }
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* w =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w) {
    // The error text is copied before the cleanup, because further SDL calls may replace it.
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    if (error) *error = std::string("GL context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w, ctx);
  SDL_GL_SetSwapInterval(o.vsync);
  std::unique_ptr<Window> win(new Window());
  win->offscreen_ = o.offscreen;
  win->swapInterval_ = o.vsync;
  win->window_ = w;
  win->context_ = ctx;
  // Size of the GL drawable in pixels. If the driver reports nothing usable, the requested size
  // stands in.
  SDL_GL_GetDrawableSize(w, &win->width_, &win->height_);
  if (win->width_ <= 0 || win->height_ <= 0) {
    win->width_ = o.width;
    win->height_ = o.height;
  }
  return win;
}

Window::~Window() {
  // The context was created on the window, so it goes first.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // The video subsystem stays up: unloading the GL driver mid-run buys nothing and hides its
  // allocations from leak reports.
}

void Window::Swap() {
  // The graphics settings switch vertical sync while the game runs; offscreen frames never wait.
  if (!offscreen_ && QualitySettings::vSyncCount != swapInterval_) {
    // The setting is stored unclamped: with vSyncCount 2 SDL gets 1, the pacer below still gets 2,
    // and the comparison above stays quiet on the next frame.
    swapInterval_ = QualitySettings::vSyncCount;
    SDL_GL_SetSwapInterval(swapInterval_ > 0 ? 1 : 0);
  }
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
  if (offscreen_) return;
  // A swap that did not wait for the display (or no vertical sync but a target rate): wait here.
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  // A refresh rate of 0.0 means the display or its mode could not be queried.
  const double refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0.0;
  const double interval = FramePacer::Interval(swapInterval_, QualitySettings::targetFrameRate, refresh);
  // Taken after the swap, so time already spent blocked in it is included.
  const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
  if (const double wait = pacer_.WaitAfter(now, interval); wait > 0.0)
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Window::PumpEvents(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      // The new height is stored before the event is translated, so this event and the later ones
      // in the queue use it.
      SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
      if (auto* r = Renderer::Find()) r->SetScreenSize(width_, height_);
    }
    TranslateSdlEvent(e, height_, out);
  }
  if (auto* in = InputSystem::Find()) ApplyCursor(in->cursorLock == CursorLockMode::Locked, in->cursorVisible);
}

void Window::ApplyCursor(bool locked, bool visible) {
  if (locked != cursorLocked_) {
    // Relative mode is switched on a change of lock only, while visibility is set on each call. A
    // locked cursor is hidden even when `visible` is true.
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    cursorLocked_ = locked;
  }
  SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
}

GLBackend* Window::Attach() {
  auto backend = std::make_unique<GLBackend>([this] { Swap(); });
  // The raw pointer is taken before the move; the renderer owns the backend afterwards.
  GLBackend* raw = backend.get();
  auto& r = Renderer::Current();
  r.SetScreenSize(width_, height_);
  r.SetBackend(std::move(backend));
  InputSystem::Current().pump = [this](std::vector<InputEvent>& out) { PumpEvents(out); };
  return raw;
}

}  // namespace engine
