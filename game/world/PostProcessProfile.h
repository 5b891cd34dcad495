#pragma once

namespace game {

// The scene's post-processing: bloom, a colour lookup and tone mapping, each switched on or off.
// Apply hands the switches to the renderer.
struct PostProcessProfile {
  struct Effect {
    bool active = true;
  };
  Effect bloom;
  Effect colorLookup;
  Effect tonemapping;

  void Apply() const;
};

}  // namespace game
