/*
 * Keeps a two-point line between this object and a target by rewriting both points every frame.
 * Start sets the look once, and both Start and Update reach the line through lineRenderer(), which
 * creates it when needed.
 */
#include "game/logic/Line.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

LineRenderer* Line::lineRenderer() {
  // A renderer already marked for destruction counts as gone, so a new child is made in its place;
  // that one does not get the look set in Start.
  if (lineRenderer_ && !lineRenderer_->IsPendingDestroy()) return lineRenderer_.get();
  GameObject* child = GameObject::Create("LineRenderer");
  child->SetLayer(LayerMask::NameToLayer("ConnectMode"));
  child->transform()->SetParent(transform(), true);
  lineRenderer_ = child->AddComponent<LineRenderer>();
  return lineRenderer_.get();
}

void Line::Start() {
  Color color = Color::white;
  if (auto* own = GetComponent<MeshRenderer>())
    if (Material* m = own->firstMaterial()) color = m->GetColor("_EmissionColor");
  LineRenderer* line = lineRenderer();
  line->startColor = line->endColor = color;
  line->startWidth = line->endWidth = width;
  line->castShadows = false;
  line->receiveShadows = false;
  line->SetSharedMaterial(connectionLineMaterial);
  if (connectionLineMaterial) {
    std::shared_ptr<Material> mine = line->material();
    mine->SetTexture("_Texture", texture);
    mine->SetColor("_EmissionColor", color);
  }
  line->textureMode = LineTextureMode::Tile;
}

void Line::Update() {
  LineRenderer* line = lineRenderer();
  // Points 0 and 1 must exist before they are written.
  if (line->positionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, transform()->position());
  // Without a target the second point stays where it was last put.
  if (target) line->SetPosition(1, target->position());
}

}  // namespace game
