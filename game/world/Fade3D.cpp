#include "game/world/Fade3D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

using namespace engine;

void Fade3D::Start() {
  if (RenderComponent* r = renderer.get()) material_ = r->material();
  if (material_) emission_ = material_->GetColor("_EmissionColor");
  Object::Destroy(gameObject(), std::max(0.f, fadeTime));
}

void Fade3D::Update() {
  const float dt = Time::deltaTime();
  elapsed_ += dt;
  // A zero fade time means an instant fade: the level must not grow by a division by zero.
  if (fadeTime > 0.f) level_ += dt * lightSpeed / fadeTime;
  if (!material_) return;
  if (elapsed_ > 0.75f * fadeTime) {
    const float k = std::min(dt * 20.f, 1.f);
    material_->SetColor("_EmissionColor", Color::Lerp(material_->GetColor("_EmissionColor"), Color(0, 0, 0, 0), k));
    material_->SetColor("_BaseColor", Color::Lerp(material_->GetColor("_BaseColor"), Color(1, 1, 1, 0), k));
  } else {
    material_->SetColor("_EmissionColor", emission_ * level_);
  }
}

}  // namespace game
