/*
 * Finds the surface name for a ray-cast hit, a material or a texture. The catalogue is made on
 * first use by a registered builder, and its two lists are turned once into tables sorted by
 * instance id, which lookups then search by halving. Builders, catalogue and tables sit in one
 * process-wide store, so a builder must be registered before a lookup can succeed. A hit is
 * resolved through SurfaceHitExtensions first, then through a CustomSurface component on the
 * object that was hit.
 */
#include "game/player/SurfaceDetector.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/player/CustomSurface.h"
#include "game/player/SurfaceHitExtensions.h"

namespace game::BriskFPController {

const std::string SurfaceDetector::UNKNOWN = "UNKNOWN";

namespace {

// The two tables describe rawInstance and are only valid together with it, which is why Unload
// drops all three and keeps the builders.
struct Store {
  std::map<std::string, SurfaceDetector::Builder> builders;
  std::unique_ptr<SurfaceDetector> rawInstance;
  std::vector<SurfaceKey> materialsInfo;
  std::vector<SurfaceKey> texturesInfo;
};

Store& store() {
  // Built on the first call, so code that registers a builder during static initialisation already
  // finds a working store.
  static Store s;
  return s;
}

}  // namespace

// A second registration under the same name replaces the builder, but a catalogue that is already
// loaded stays in use until Unload.
void SurfaceDetector::RegisterResource(const std::string& name, Builder build) {
  store().builders[name] = std::move(build);
}

void SurfaceDetector::UnregisterResource(const std::string& name) { store().builders.erase(name); }

void SurfaceDetector::Unload() {
  store().rawInstance.reset();
  store().materialsInfo.clear();
  store().texturesInfo.clear();
}

SurfaceDetector* SurfaceDetector::instance() {
  Store& s = store();
  if (!s.rawInstance) {
    auto it = s.builders.find("SurfaceDetector");
    // An empty std::function counts as no builder, since calling it would throw. A builder that
    // returns null leaves rawInstance empty.
    if (it != s.builders.end() && it->second) s.rawInstance = it->second();
  }
  return s.rawInstance.get();
}

const std::vector<std::string>& SurfaceDetector::allNames() {
  // The function returns a reference, so the empty answer needs a list that outlives the call.
  static const std::vector<std::string> none;
  SurfaceDetector* asset = instance();
  return asset ? asset->m_Names : none;
}

std::vector<SurfaceKey> SurfaceDetector::WhriteInfo(const std::vector<SData>& list) {
  std::vector<SurfaceKey> out;
  out.reserve(list.size());
  for (const SData& d : list) out.push_back({d.surfaceName, KeyOf(d.targetObject.get())});
  // FindIndex depends on this order. An entry without a target gets key 0, and a null query never
  // reaches it because FindIndex rejects null first.
  std::sort(out.begin(), out.end(), [](const SurfaceKey& a, const SurfaceKey& b) { return a.key < b.key; });
  return out;
}

int SurfaceDetector::FindIndex(const std::vector<SurfaceKey>& table, const engine::Object* object) {
  if (!object || table.empty()) return -1;
  const int32_t k = KeyOf(object);
  if (k < table.front().key || k > table.back().key) return -1;
  size_t lo = 0, hi = table.size();
  // Narrows to the first entry whose key is not below k. With keys 10, 20, 20, 30 and k = 20, hi
  // goes from 4 to 2 to 1, then lo becomes 1, so the first of the duplicates wins. With k = 25 it
  // ends on index 3, whose key 30 differs, and the result is -1.
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (table[mid].key < k)
      lo = mid + 1;
    else
      hi = mid;
  }
  return hi < table.size() && table[hi].key == k ? static_cast<int>(hi) : -1;
}

void SurfaceDetector::InitTables(SurfaceDetector& asset) {
  if (asset.inited) return;
  // The flag lives on the asset, so a freshly built one fills the tables again, while edits to the
  // lists of an asset already in use are not picked up.
  asset.inited = true;
  store().materialsInfo = WhriteInfo(asset.m_Materials);
  store().texturesInfo = WhriteInfo(asset.m_Textures);
}

std::string SurfaceDetector::NameIn(const std::vector<SurfaceKey>& table, const engine::Object* object) {
  const int i = FindIndex(table, object);
  return i < 0 ? UNKNOWN : table[static_cast<size_t>(i)].name;
}

std::string SurfaceDetector::GetSurfaceName(const engine::RaycastHit& hit) {
  SurfaceDetector* asset = instance();
  if (!asset) return UNKNOWN;
  engine::Collider* collider = hit.collider.get();
  if (!collider || collider->isTrigger()) return UNKNOWN;
  InitTables(*asset);
  // A material that is missing from the catalogue does not end the search; it falls through to the
  // terrain texture and then to CustomSurface.
  if (engine::Material* m = SurfaceHitExtensions::GetMaterial(hit)) {
    const int i = FindIndex(store().materialsInfo, m);
    if (i >= 0) return store().materialsInfo[static_cast<size_t>(i)].name;
  }
  if (engine::Texture* t = SurfaceHitExtensions::GetTerrainTexture(hit)) {
    const int i = FindIndex(store().texturesInfo, t);
    if (i >= 0) return store().texturesInfo[static_cast<size_t>(i)].name;
  }
  if (auto* custom = collider->gameObject()->GetComponent<CustomSurface>()) return custom->surfaceName();
  return UNKNOWN;
}

std::string SurfaceDetector::GetSurfaceName(const engine::Material* material) {
  SurfaceDetector* asset = instance();
  if (!asset) return UNKNOWN;
  InitTables(*asset);
  return NameIn(store().materialsInfo, material);
}

std::string SurfaceDetector::GetSurfaceName(const engine::Texture* texture) {
  SurfaceDetector* asset = instance();
  if (!asset) return UNKNOWN;
  InitTables(*asset);
  return NameIn(store().texturesInfo, texture);
}

// Success is judged by the name itself, so a catalogue entry called "UNKNOWN" would count as not
// found. The output is overwritten on failure too.
bool SurfaceDetector::TryGetSurfaceName(const engine::RaycastHit& hit, std::string& name) {
  name = GetSurfaceName(hit);
  return name != UNKNOWN;
}

bool SurfaceDetector::TryGetSurfaceName(const engine::Material* material, std::string& name) {
  name = GetSurfaceName(material);
  return name != UNKNOWN;
}

bool SurfaceDetector::TryGetSurfaceName(const engine::Texture* texture, std::string& name) {
  name = GetSurfaceName(texture);
  return name != UNKNOWN;
}

}  // namespace game::BriskFPController
