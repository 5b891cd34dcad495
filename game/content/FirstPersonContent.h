#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The first-person demo: the player template with its companions and clip sets, its menu, the
// surface catalogue, the scenes "Demo 1" and "Demo_11", the touch pads and the showcase avatar.
struct FirstPersonContent {
  static void Register();
  static void Unregister();
  // Template paths.
  static constexpr const char* kPlayer = "FirstPerson/Player";
  static constexpr const char* kMenu = "FirstPerson/MenuElements";
  static constexpr const char* kTouchControls = "FirstPerson/TouchControls";
  static constexpr const char* kExample = "FirstPerson/TouchExample";
  static constexpr const char* kAvatar = "FirstPerson/ShowcaseAvatar";
};

}  // namespace game
