#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// A flash that glows brighter for three quarters of its life, fades out quickly and destroys its
// object after `fadeTime` seconds.
class Fade3D : public engine::Behaviour {
  TINKER_COMPONENT(Fade3D)
 public:
  float fadeTime = 1.f;
  float lightSpeed = 2.f;
  engine::Ref<engine::RenderComponent> renderer;

  float level() const { return level_; }

  void Start() override;
  void Update() override;
  // An animation event of the model; nothing to do here.
  void Footstep() {}

 private:
  std::shared_ptr<engine::Material> material_;
  engine::Color emission_;
  float level_ = 1.f;
  float elapsed_ = 0.f;
};

}  // namespace game
