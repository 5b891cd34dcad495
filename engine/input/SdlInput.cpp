/*
 * Translates SDL events into the engine's InputEvent list. TranslateSdlEvent appends at most one
 * event per call, using FromSdl for keys and MouseButton for buttons. Mouse buttons come out as
 * ordinary key events, so the same held and pressed state can serve both. Keys and buttons without
 * a counterpart, and other kinds of SDL event, add nothing.
 */
#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine {

namespace {

// The ranges work because SDL and KeyCode both number these groups in sequence: SDLK_c is 2 past
// SDLK_a, which gives A + 2, the C key. SDL reports letter keys by their lower-case code, whether
// or not shift is held.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    // SDL places keypad 0 after keypad 9, so it cannot join the range above.
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_CAPSLOCK:
      return KeyCode::CapsLock;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    default:
      return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, while here right is Mouse1 and middle is
// Mouse2. The buttons are therefore matched one by one and not by an offset.
KeyCode MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT:
      return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE:
      return KeyCode::Mouse2;
    case SDL_BUTTON_X1:
      return KeyCode::Mouse3;
    case SDL_BUTTON_X2:
      return KeyCode::Mouse4;
    default:
      return KeyCode::None;
  }
}

}  // namespace

// SDL's y runs down from the top; ours runs up from the bottom.
void TranslateSdlEvent(const SDL_Event& e, int screenHeight, std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  // Events are appended to out without clearing it, so one list can gather a whole frame in
  // arrival order.
  switch (e.type) {
    case SDL_QUIT:
      out.push_back({T::Quit, KeyCode::None, {}, {}, 0, {}});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // While a key is held the system keeps sending key-down events marked as repeats. They are
      // dropped so that one press gives one KeyDown.
      if (e.key.repeat) break;
      const KeyCode k = FromSdl(e.key.keysym.sym);
      if (k != KeyCode::None) out.push_back({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, k, {}, {}, 0, {}});
      break;
    }
    case SDL_TEXTINPUT:
      // The text is copied into the event's string, so it outlives the SDL event's own buffer.
      out.push_back({T::Text, KeyCode::None, {}, {}, 0, e.text.text});
      break;
    case SDL_MOUSEMOTION:
      // In relative mode only the movement counts, so a delta is sent. Its y is negated because
      // SDL reports upward motion as negative.
      if (SDL_GetRelativeMouseMode()) {
        out.push_back({T::MouseMotion, KeyCode::None, {}, {float(e.motion.xrel), float(-e.motion.yrel)}, 0, {}});
      } else {
        // The last pixel row is screenHeight - 1: on a screen 720 high, SDL's y 0 becomes 719 and
        // 719 becomes 0. A wrong height shifts every pointer position vertically.
        out.push_back(
            {T::MouseMove, KeyCode::None, {float(e.motion.x), float(screenHeight - 1 - e.motion.y)}, {}, 0, {}});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const KeyCode k = MouseButton(e.button.button);
      if (k != KeyCode::None) out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::KeyDown : T::KeyUp, k, {}, {}, 0, {}});
      break;
    }
    case SDL_MOUSEWHEEL:
      // No flip is needed here, as SDL already counts scrolling away from the user as positive y.
      out.push_back({T::Scroll, KeyCode::None, {}, {float(e.wheel.x), float(e.wheel.y)}, 0, {}});
      break;
    default:
      break;
  }
}

}  // namespace engine
