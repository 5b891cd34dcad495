#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KitControlType { Button, Joystick, Touchpad };

// One on-screen control. The UI draws it from `area` (screen pixels) and reports presses and stick
// moves through the Queue* calls; game code reads it by name.
struct KitControl {
  std::string name;
  // What a button shows; its name when empty. Names are for code ("ChangeCamera"), labels for players.
  std::string label;
  KitControlType type = KitControlType::Button;
  bool enabled = true;
  // Names this stick's axes answer to through GetAxis, such as "Horizontal" and "Vertical".
  std::string horizontalAxisName;
  std::string verticalAxisName;
  float areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;

  bool held = false;
  bool down = false;
  bool up = false;
  Vector2 axes;

 private:
  friend class ControlsKit;
  bool releaseNextFrame = false;
};

// The kit of joysticks, touchpads and buttons of the phone layout. Owned by the input system and
// updated in frame step 1, so its down and up states last exactly one frame like keys do.
class ControlsKit {
 public:
  // The current engine's kit.
  static ControlsKit& Current();

  KitControl& Add(std::string name, KitControlType type);
  void Remove(std::string_view name);
  void Clear() { controls_.clear(); }
  // The game calls this after it adds controls at run time; the kit re-reads its list.
  void Refresh() {}
  bool Exists(std::string_view name) const { return Find(name) != nullptr; }
  KitControl* Find(std::string_view name);
  const KitControl* Find(std::string_view name) const;
  const std::vector<KitControl>& controls() const { return controls_; }

  // A disabled or missing control reads as released.
  bool GetButtonDown(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // A stick's or pad's two axes; zero when missing or disabled.
  Vector2 GetAxes(std::string_view name) const;
  // By axis name: the first enabled control whose axis has that name and is off its rest, else the
  // engine axis (the keys).
  float GetAxis(std::string_view axisName) const;

  void SetEnabled(std::string_view name, bool enabled);
  bool visible() const { return visible_; }
  void ShowAll(bool show) { visible_ = show; }

  // The UI's reports, applied at the next input read.
  static void QueuePress(const std::string& name);
  static void QueueRelease(const std::string& name);
  static void QueueAxes(const std::string& name, Vector2 axes);

  // Called by the input system each frame with that frame's kit events.
  void BeginFrame();
  void Press(std::string_view name);
  void Release(std::string_view name);
  void SetAxes(std::string_view name, Vector2 axes);

 private:
  std::vector<KitControl> controls_;
  bool visible_ = true;
};

}  // namespace engine
