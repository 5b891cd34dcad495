/*
 * Brings content from the bundle into live objects in three ways: textures into shipped materials,
 * a mesh into a filter and a collider, and a whole template in place of a placeholder. All three
 * ask AssetBundlesManager::Instance for it. The first two are routines that can wait across
 * frames, so they fetch the manager again afterwards, while the template swap happens within Awake
 * and uses what is there at that moment.
 */
#include "game/world/LoadFromAssetBundle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/web/AssetBundle.h"
#include "game/shell/Loading.h"
#include "game/world/AssetBundlesManager.h"

namespace game {

using namespace engine;

namespace {

// Copies the vertices and puts all triangle indices, converted to int, into a single submesh.
std::shared_ptr<CollisionMesh> CollisionFrom(const Mesh& mesh) {
  auto shape = std::make_shared<CollisionMesh>();
  shape->vertices = mesh.vertices;
  std::vector<int> triangles(mesh.triangles.begin(), mesh.triangles.end());
  shape->subMeshes.push_back(std::move(triangles));
  return shape;
}

}  // namespace

void LoadFromAssetBundle::Init() { StartRoutine(Fill()); }

void LoadFromAssetBundle::UpdateNames() {
  for (auto& entry : materialsAndTexutures)
    if (entry.material)
      entry.name = entry.material->name() + " (" + std::to_string(entry.textures.size()) + " textures)";
}

// Waits for a manager and then until it is ready. The second wait also ends if the manager goes
// away, which is why the manager is checked again for each pair.
Routine LoadFromAssetBundle::Fill() {
  while (!AssetBundlesManager::Instance) co_await NextFrame();
  while (AssetBundlesManager::Instance && !AssetBundlesManager::Instance->isReady()) co_await NextFrame();
  // The index is compared with the current size on each pass, so a table that changes during a
  // wait leaves no stale iterator.
  for (size_t e = 0; e < materialsAndTexutures.size(); ++e) {
    // Copies: the table may change while the routine waits between frames.
    const std::shared_ptr<Material> material = materialsAndTexutures[e].material;
    if (!material) continue;
    const std::vector<TextureAndPath> textures = materialsAndTexutures[e].textures;
    for (const TextureAndPath& pair : textures) {
      if (!pair.name.empty()) {
        AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
        material->SetTexture(pair.name, manager ? manager->GetTexture(pair.textureName) : nullptr);
      }
      // A skipped pair still costs its frame, and the entry itself costs one more: two pairs take
      // three frames.
      co_await NextFrame();
    }
    co_await NextFrame();
  }
}

void LoadMeshFromAssetBundle::Start() { StartRoutine(Load()); }

Routine LoadMeshFromAssetBundle::Load() {
  if (!AssetBundlesManager::Instance) {
    Debug::Log("AssetBundlesManager not inited");
    co_return;
  }
  if (!AssetBundlesManager::Instance->assetBundle()) co_await NextFrame();
  if (Loading* loading = Loading::Instance.get(); loading && loading->active()) co_await NextFrame();
  // Fetched after the waits, because the manager may have gone in the meantime.
  AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
  if (!manager) co_return;
  if (MeshFilter* filter = meshFilter.get()) filter->SetSharedMesh(manager->GetMesh(name));
  if (MeshCollider* collider = meshCollider.get()) {
    std::shared_ptr<Mesh> mesh = manager->GetMesh(name);
    collider->SetSharedMesh(mesh ? CollisionFrom(*mesh) : nullptr);
  }
}

void LoadPrefabFromAssetBundle::Awake() {
  AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
  std::shared_ptr<BundleTemplate> prefab = manager ? manager->GetPrefab(name) : nullptr;
  if (!prefab) {
    Debug::LogWarning("[AssetBundle] No template " + name + " in the content bundle; the placeholder stays");
    return;
  }
  Transform* self = transform();
  GameObject* made = Instantiate(prefab->templatePath, self->position(), self->rotation(), self->parent());
  if (!made) {
    Debug::LogWarning("[AssetBundle] Template " + name + " names " + prefab->templatePath +
                      ", which this game does not have; the placeholder stays");
    return;
  }
  // Without a bundle mesh the copy keeps the mesh of its template.
  if (prefab->mesh)
    if (MeshFilter* filter = made->GetComponentInChildren<MeshFilter>()) filter->SetSharedMesh(prefab->mesh);
  copy = made;
  // The placeholder goes only once a copy exists, so both early returns above leave it in the
  // scene.
  Object::Destroy(gameObject());
}

}  // namespace game
