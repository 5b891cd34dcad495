/*
 * Stores the on-screen controls by name and turns press, release and axis events into per-frame
 * button states. The static Queue calls only put events in the input system's queue; at its next
 * read that system calls BeginFrame and then Press, Release or SetAxes. The queries read the
 * result and treat a missing or disabled control as idle.
 */
#include "engine/input/ControlsKit.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

ControlsKit& ControlsKit::Current() { return InputSystem::Current().kit(); }

KitControl& ControlsKit::Add(std::string name, KitControlType type) {
  // Adding a name twice changes only the type; the label, axis names and current state stay.
  if (auto* c = Find(name)) {
    c->type = type;
    return *c;
  }
  KitControl c;
  c.name = std::move(name);
  c.type = type;
  controls_.push_back(std::move(c));
  // The reference points into a vector, so a later Add or Remove can invalidate it.
  return controls_.back();
}

void ControlsKit::Remove(std::string_view name) {
  std::erase_if(controls_, [&](const KitControl& c) { return c.name == name; });
}

KitControl* ControlsKit::Find(std::string_view name) {
  for (auto& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}

const KitControl* ControlsKit::Find(std::string_view name) const {
  for (auto& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}

bool ControlsKit::GetButtonDown(std::string_view name) const {
  auto* c = Find(name);
  return c && c->enabled && c->down;
}
bool ControlsKit::GetButton(std::string_view name) const {
  auto* c = Find(name);
  return c && c->enabled && c->held;
}
bool ControlsKit::GetButtonUp(std::string_view name) const {
  auto* c = Find(name);
  return c && c->enabled && c->up;
}

Vector2 ControlsKit::GetAxes(std::string_view name) const {
  auto* c = Find(name);
  return c && c->enabled ? c->axes : Vector2();
}

float ControlsKit::GetAxis(std::string_view axisName) const {
  for (auto& c : controls_) {
    if (!c.enabled) continue;
    // A stick at rest gives way to the keys, so the desktop's keys move what the stick would.
    if (!c.horizontalAxisName.empty() && c.horizontalAxisName == axisName && c.axes.x != 0.f) return c.axes.x;
    if (!c.verticalAxisName.empty() && c.verticalAxisName == axisName && c.axes.y != 0.f) return c.axes.y;
  }
  // Also reached when the matching control is disabled or no control has that axis name.
  return Input::GetAxis(axisName);
}

void ControlsKit::SetEnabled(std::string_view name, bool enabled) {
  if (auto* c = Find(name)) {
    c->enabled = enabled;
    if (!enabled) {
      // A disabled control drops its press without reporting up, so code waiting for GetButtonUp
      // gets no release.
      c->held = c->down = c->up = c->releaseNextFrame = false;
      c->axes = {};
    }
  }
}

void ControlsKit::QueuePress(const std::string& name) {
  InputSystem::Current().Queue({InputEvent::Type::KitDown, KeyCode::None, {}, {}, 0, name});
}
void ControlsKit::QueueRelease(const std::string& name) {
  InputSystem::Current().Queue({InputEvent::Type::KitUp, KeyCode::None, {}, {}, 0, name});
}
void ControlsKit::QueueAxes(const std::string& name, Vector2 axes) {
  InputSystem::Current().Queue({InputEvent::Type::KitAxes, KeyCode::None, {}, axes, 0, name});
}

void ControlsKit::BeginFrame() {
  for (auto& c : controls_) {
    c.down = c.up = false;
    // Turns a release held back last frame into this frame's up, before new events are applied.
    if (c.releaseNextFrame) {
      c.held = false;
      c.up = true;
      c.releaseNextFrame = false;
    }
  }
}

void ControlsKit::Press(std::string_view name) {
  auto* c = Find(name);
  if (!c || !c->enabled) return;
  if (!c->held) {
    c->held = true;
    c->down = true;
  }
  // Press, release and press again within one frame leaves the control held, with no up reported.
  c->releaseNextFrame = false;
}

void ControlsKit::Release(std::string_view name) {
  auto* c = Find(name);
  if (!c || !c->held) return;
  // Like keys: a press released in its own frame is reported released the frame after.
  if (c->down) {
    c->releaseNextFrame = true;
    return;
  }
  c->held = false;
  c->up = true;
}

void ControlsKit::SetAxes(std::string_view name, Vector2 axes) {
  auto* c = Find(name);
  if (c && c->enabled) c->axes = axes;
}

}  // namespace engine
