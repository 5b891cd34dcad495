/*
 * Gives a wire's line its look at start and can add a trigger box that lies along it. The look is
 * applied only if Inited was set before Start runs, while AddColliderToLine is static and works on
 * the line it is handed.
 */
#include "game/logic/LineRendererInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/construction/Connection.h"

namespace game {

using namespace engine;

void LineRendererInit::SetConnections(Connection* a, Connection* b) {
  conA = a;
  conB = b;
}

void LineRendererInit::Start() {
  if (!Inited) return;
  lineRenderer = GetComponent<LineRenderer>();
  if (!lineRenderer) return;
  lineRenderer->widthMultiplier = 0.1f;
  if (material) lineRenderer->SetSharedMaterial(material);
  lineRenderer->startColor = Color;
  lineRenderer->endColor = Color;
}

// The guide sits at the first point and the box hangs from it, shifted half the length along local
// z. For a segment of length 4 the box is 4 long with its centre at 2, so it covers 0 to 4.
// Turning the guide towards the second point then swings the box onto the segment.
void LineRendererInit::AddColliderToLine(LineRenderer* line) {
  if (!line) return;
  const Vector3 p0 = line->GetPosition(0);
  const Vector3 p1 = line->GetPosition(1);
  const float d = Vector3::Distance(p0, p1);
  GameObject* guide = GameObject::Create("line_rendrer__helper");
  guide->transform()->SetParent(line->transform(), true);
  guide->transform()->SetPosition(p0);
  GameObject* box = GameObject::Create("Collider");
  box->SetLayer(LayerMask::NameToLayer("ConnectMode"));
  auto* collider = box->AddComponent<BoxCollider>();
  collider->SetSize(Vector3(0.05f, 0.05f, d));
  box->transform()->SetParent(guide->transform(), false);
  box->transform()->SetLocalPosition(Vector3(0.f, 0.f, d * 0.5f));
  // Looking along a segment of no length has no direction: the box stays as it is.
  if (d > 0.f) guide->transform()->LookAt(p1);
  collider->SetIsTrigger(true);
}

}  // namespace game
