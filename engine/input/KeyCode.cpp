/*
 * Maps key codes to their two spellings and back, through one table built on first use. Each row
 * holds the input manager's name, such as "left shift", and the enum's name, such as "LeftShift".
 * Lookups scan the table from the top and return the first match, with KeyCode::None or "none"
 * when there is none. The enum lookup falls back to the input name, so it accepts either spelling.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Named {
  KeyCode key;
  const char* input;  // the input manager's name
  const char* enumName;
};

// The lambda runs once, on the first call. Later calls share the finished table.
const std::vector<Named>& Table() {
  static const std::vector<Named> table = [] {
    std::vector<Named> t = {
        {KeyCode::Backspace, "backspace", "Backspace"},
        {KeyCode::Tab, "tab", "Tab"},
        {KeyCode::Return, "return", "Return"},
        {KeyCode::Pause, "pause", "Pause"},
        {KeyCode::Escape, "escape", "Escape"},
        {KeyCode::Space, "space", "Space"},
        {KeyCode::Quote, "'", "Quote"},
        {KeyCode::Comma, ",", "Comma"},
        {KeyCode::Minus, "-", "Minus"},
        {KeyCode::Period, ".", "Period"},
        {KeyCode::Slash, "/", "Slash"},
        {KeyCode::Semicolon, ";", "Semicolon"},
        {KeyCode::Equals, "=", "Equals"},
        {KeyCode::LeftBracket, "[", "LeftBracket"},
        {KeyCode::Backslash, "\\", "Backslash"},
        {KeyCode::RightBracket, "]", "RightBracket"},
        {KeyCode::BackQuote, "`", "BackQuote"},
        {KeyCode::Delete, "delete", "Delete"},
        {KeyCode::KeypadPeriod, "[.]", "KeypadPeriod"},
        {KeyCode::KeypadDivide, "[/]", "KeypadDivide"},
        {KeyCode::KeypadMultiply, "[*]", "KeypadMultiply"},
        {KeyCode::KeypadMinus, "[-]", "KeypadMinus"},
        {KeyCode::KeypadPlus, "[+]", "KeypadPlus"},
        {KeyCode::KeypadEnter, "enter", "KeypadEnter"},
        {KeyCode::UpArrow, "up", "UpArrow"},
        {KeyCode::DownArrow, "down", "DownArrow"},
        {KeyCode::RightArrow, "right", "RightArrow"},
        {KeyCode::LeftArrow, "left", "LeftArrow"},
        {KeyCode::Insert, "insert", "Insert"},
        {KeyCode::Home, "home", "Home"},
        {KeyCode::End, "end", "End"},
        {KeyCode::PageUp, "page up", "PageUp"},
        {KeyCode::PageDown, "page down", "PageDown"},
        {KeyCode::CapsLock, "caps lock", "CapsLock"},
        {KeyCode::RightShift, "right shift", "RightShift"},
        {KeyCode::LeftShift, "left shift", "LeftShift"},
        {KeyCode::RightControl, "right ctrl", "RightControl"},
        {KeyCode::LeftControl, "left ctrl", "LeftControl"},
        {KeyCode::RightAlt, "right alt", "RightAlt"},
        {KeyCode::LeftAlt, "left alt", "LeftAlt"},
    };
    static std::vector<std::string> owned;  // storage for the generated names
    // The table keeps raw pointers into these strings, so the vector must not reallocate while it
    // grows: short strings hold their characters inside the object and would move with it. The
    // loops below add 65 keys of two names each, 130 strings, which leaves room for 35 more keys
    // before this number has to rise.
    owned.reserve(200);
    auto add = [&](KeyCode k, std::string in, std::string en) {
      owned.push_back(std::move(in));
      const char* a = owned.back().c_str();
      owned.push_back(std::move(en));
      t.push_back({k, a, owned.back().c_str()});
    };
    // These loops count on consecutive enum values within each group. For i = 3 this one adds
    // Alpha3 as "3" and Keypad3 as "[3]".
    for (int i = 0; i < 10; ++i) {
      add(KeyCode(int(KeyCode::Alpha0) + i), std::string(1, char('0' + i)), "Alpha" + std::to_string(i));
      add(KeyCode(int(KeyCode::Keypad0) + i), "[" + std::to_string(i) + "]", "Keypad" + std::to_string(i));
    }
    for (int i = 0; i < 26; ++i)
      add(KeyCode(int(KeyCode::A) + i), std::string(1, char('a' + i)), std::string(1, char('A' + i)));
    // Function keys count from 1, so i = 0 gives F1.
    for (int i = 0; i < 12; ++i)
      add(KeyCode(int(KeyCode::F1) + i), "f" + std::to_string(i + 1), "F" + std::to_string(i + 1));
    for (int i = 0; i < 7; ++i)
      add(KeyCode(int(KeyCode::Mouse0) + i), "mouse " + std::to_string(i), "Mouse" + std::to_string(i));
    return t;
  }();
  return table;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The character goes in as unsigned, because tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

// Case is ignored by lowering the argument only, so the input names in the table have to stay
// lower case.
KeyCode KeyCodeFromName(std::string_view name) {
  const std::string n = Lower(name);
  for (auto& e : Table())
    if (n == e.input) return e.key;
  return KeyCode::None;
}

// The enum spelling must match exactly, and only then is the input name tried without regard to
// case. "Return" matches the first way. "Enter" is no enum name here, so it falls through to
// "enter" and gives KeypadEnter. "leftshift" matches neither and gives None.
KeyCode KeyCodeFromEnumName(std::string_view name) {
  for (auto& e : Table())
    if (name == e.enumName) return e.key;
  return KeyCodeFromName(name);
}

// Returns the input manager's name, which KeyCodeFromName turns back into the same key.
std::string KeyCodeName(KeyCode key) {
  for (auto& e : Table())
    if (e.key == key) return e.input;
  return "none";
}

}  // namespace engine
