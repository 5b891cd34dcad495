#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

// The HUD's force slider as the charging tools drive it: its fill is the charge, its canvas
// group's alpha its visibility. Every call does nothing while the HUD has no slider.
struct ForceSlider {
  static engine::Image* Get();
  static float Fill();
  static void SetFill(float fill);
  // The charge grows by `dt` (one second from empty to full) and the colour runs green to red.
  static void Charge(float dt);
  // Shows the slider and fills the tool's group and routine host when they are still empty.
  static void Show(engine::Ref<engine::CanvasGroup>& group, engine::Ref<engine::Behaviour>& host);
  // Empties the slider and hides it, which also ends the routines running on it.
  static void Hide();
  // Stop both fades, then start the one asked for on the host; the handle of the new one.
  static engine::RoutineHandle FadeIn(engine::Behaviour* host, engine::CanvasGroup* group, engine::RoutineHandle& in,
                                      engine::RoutineHandle& out);
  static engine::RoutineHandle FadeOut(engine::Behaviour* host, engine::CanvasGroup* group, engine::RoutineHandle& in,
                                       engine::RoutineHandle& out);
};

}  // namespace game
