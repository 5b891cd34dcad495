#pragma once

namespace engine {
class ControlsKit;
class Transform;
}  // namespace engine

namespace game {

class VFX_magneticgun_script;

struct HandToolsContent {
  // The models the player holds, one child of `tools` per catalogue tool slot, in slot order.
  static void BuildToolModels(engine::Transform& tools);
  // The controller tool's beam: a glow along the held machine and a ring of sparks around it.
  static VFX_magneticgun_script* BuildControllerBeam();
  // The direction panel's buttons in the on-screen layout, off until the panel shows.
  static void AddControllerPanelControls(engine::ControlsKit& kit);
};

}  // namespace game
