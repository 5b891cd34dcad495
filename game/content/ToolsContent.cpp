/*
 * Registers the template of the thrown snowball and lists its path for other code. The two
 * functions repeat the path string separately, so a template added to one must be added to the
 * other.
 */
#include "game/content/ToolsContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/multiplayer/SnowballScript.h"
#include "game/multiplayer/Sync.h"

namespace game {

using namespace engine;

const std::vector<std::string>& ToolsTemplatePaths() {
  static const std::vector<std::string> paths{"miscs/snowball"};
  return paths;
}

void RegisterToolsContent() {
  // Thrown by the snowball tool: a small white ball its thrower drives for the whole room.
  TemplateRegistry::Register("miscs/snowball", [](GameObject& root) {
    root.transform()->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
    // Mesh and collider share the radius 0.5 under the root's scale of 0.25, so the ball that is
    // seen and the ball that hits are both 0.125 in radius.
    root.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateSphere(0.5f));
    auto material = std::make_shared<Material>();
    material->SetColor(Color(0.95f, 0.97f, 1.f, 1.f));
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    root.AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(0.2f);
    // A ball this small could pass through a thin wall between two physics steps; continuous
    // detection sweeps its path instead.
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    root.AddComponent<NetworkView>();
    root.AddComponent<Sync>();
    root.AddComponent<AudioSource>()->playOnAwake = false;
    root.AddComponent<SnowballScript>()->onDestroyGO = Template{"miscs/snowballhit"};
  });
}

}  // namespace game
