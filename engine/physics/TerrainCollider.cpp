/*
 * Stores terrain heights and painted layer weights in flat arrays, and builds a Bullet height
 * field from the heights. In both arrays x runs fastest, then z, and the weights of one cell lie
 * side by side. Replacing the data calls ShapeChanged; CreateShape and ShapeCenter use the same
 * height range, so the shape and its offset agree. The sampling methods map a world point to a
 * weight cell from the transform's position alone, without its rotation or scale.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

struct HeightStorage {
  std::vector<float> samples;  // metres
};

// Bullet reads the samples while the shape lives: keep them in it.
struct OwnedHeightfield : HeightStorage, btHeightfieldTerrainShape {
  // The storage base is listed first, so it is built before the Bullet shape that takes its
  // pointer and destroyed after it. Swapping the bases would hand Bullet the data of an unbuilt
  // vector.
  OwnedHeightfield(HeightStorage&& s, int res, float minH, float maxH)
      : HeightStorage(std::move(s)),
        btHeightfieldTerrainShape(res, res, samples.data(), 1.0f, minH, maxH, 1, PHY_FLOAT, false) {}
};

void HeightRange(const TerrainData& d, float& mn, float& mx) {
  mn = 0.0f;
  mx = 0.0f;
  if (d.heights.empty()) return;
  mn = mx = d.heights[0];
  for (float h : d.heights) {
    mn = std::min(mn, h);
    mx = std::max(mx, h);
  }
  // Stored heights are fractions of size.y: a range of 0.2 to 0.7 with a size of 100 becomes 20 to
  // 70 metres.
  mn *= d.size.y;
  mx *= d.size.y;
}

}  // namespace

void TerrainData::SetResolution(int resolution) {
  // At least two samples a side are needed for one cell. Existing heights are dropped and start
  // again at zero.
  heightmapResolution = std::max(resolution, 2);
  heights.assign(static_cast<size_t>(heightmapResolution * heightmapResolution), 0.0f);
}

float TerrainData::GetHeight(int x, int z) const {
  if (x < 0 || z < 0 || x >= heightmapResolution || z >= heightmapResolution) return 0.0f;
  const size_t i = static_cast<size_t>(z * heightmapResolution + x);
  // A height array shorter than the resolution calls for reads as flat ground instead of past its
  // end.
  return i < heights.size() ? heights[i] : 0.0f;
}

void TerrainData::SetHeight(int x, int z, float normalized) {
  if (x < 0 || z < 0 || x >= heightmapResolution || z >= heightmapResolution) return;
  // If the array does not match the resolution, the whole terrain is reset to zero before this one
  // sample is written.
  if (heights.size() != static_cast<size_t>(heightmapResolution * heightmapResolution))
    SetResolution(heightmapResolution);
  heights[static_cast<size_t>(z * heightmapResolution + x)] = normalized;
}

void TerrainData::SetAlphamapSize(int width, int height, int layers) {
  alphamapWidth = std::max(width, 0);
  alphamapHeight = std::max(height, 0);
  alphamapLayers = std::max(layers, 0);
  alphamaps.assign(static_cast<size_t>(alphamapWidth * alphamapHeight * alphamapLayers), 0.0f);
}

void TerrainData::SetAlphamap(int x, int z, const std::vector<float>& weights) {
  if (x < 0 || z < 0 || x >= alphamapWidth || z >= alphamapHeight) return;
  // Surplus weights are ignored, and layers without a given weight keep their old one. With width
  // 4 and 3 layers, cell (1, 2) starts at (2 * 4 + 1) * 3 = 27.
  for (int l = 0; l < alphamapLayers && l < static_cast<int>(weights.size()); ++l)
    alphamaps[static_cast<size_t>((z * alphamapWidth + x) * alphamapLayers + l)] = weights[static_cast<size_t>(l)];
}

std::vector<float> TerrainData::GetAlphamap(int x, int z) const {
  if (x < 0 || z < 0 || x >= alphamapWidth || z >= alphamapHeight) return {};
  const size_t at = static_cast<size_t>((z * alphamapWidth + x) * alphamapLayers);
  return std::vector<float>(alphamaps.begin() + static_cast<long>(at),
                            alphamaps.begin() + static_cast<long>(at + static_cast<size_t>(alphamapLayers)));
}

void TerrainCollider::SetTerrainData(std::shared_ptr<TerrainData> data) {
  data_ = std::move(data);
  ShapeChanged();
}

std::vector<float> TerrainCollider::LayerWeightsAt(const Vector3& worldPoint) const {
  if (!data_ || data_->size.x <= 0 || data_->size.z <= 0) return {};
  const Vector3 origin = transform()->position();
  // On a terrain 200 wide with 100 cells, a point 50 from the corner falls in cell 25. Points that
  // round to a cell outside the map give an empty list from GetAlphamap.
  const int x = Mathf::RoundToInt((worldPoint.x - origin.x) / data_->size.x * static_cast<float>(data_->alphamapWidth));
  const int z =
      Mathf::RoundToInt((worldPoint.z - origin.z) / data_->size.z * static_cast<float>(data_->alphamapHeight));
  return data_->GetAlphamap(x, z);
}

bool TerrainCollider::AlphamapSampleAt(const Vector3& worldPoint, int& x, int& z) const {
  if (!data_ || data_->size.x <= 0 || data_->size.z <= 0 || data_->alphamapWidth <= 0 || data_->alphamapHeight <= 0)
    return false;
  const Vector3 origin = transform()->position();
  x = Mathf::RoundToInt((worldPoint.x - origin.x) / data_->size.x * static_cast<float>(data_->alphamapWidth));
  z = Mathf::RoundToInt((worldPoint.z - origin.z) / data_->size.z * static_cast<float>(data_->alphamapHeight));
  // A point on the far edge rounds to the width itself, say 100, and is pulled back to the last
  // cell, 99; points off the terrain get the nearest edge cell.
  x = std::clamp(x, 0, data_->alphamapWidth - 1);
  z = std::clamp(z, 0, data_->alphamapHeight - 1);
  return true;
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vector3& scale) const {
  if (!data_) return nullptr;
  const int res = std::max(data_->heightmapResolution, 2);
  HeightStorage s;
  s.samples.resize(static_cast<size_t>(res * res));
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) s.samples[static_cast<size_t>(z * res + x)] = data_->GetHeight(x, z) * data_->size.y;
  float mn, mx;
  HeightRange(*data_, mn, mx);
  // Flat ground would give the shape a height range of zero, so it is given a sliver of thickness.
  // ShapeCenter must apply the same rule, or the surface would sit off its place.
  if (mx - mn < 1e-4f) mx = mn + 1e-4f;
  auto shape = std::make_unique<OwnedHeightfield>(std::move(s), res, mn, mx);
  // Bullet's samples are 1 apart, so 257 of them span 256 units; a terrain 512 wide needs a scale
  // of 2. Heights are already in metres and take only the object's scale.
  const float cell = 1.0f / static_cast<float>(res - 1);
  shape->setLocalScaling(btVector3(data_->size.x * cell * scale.x, scale.y, data_->size.z * cell * scale.z));
  return shape;
}

Vector3 TerrainCollider::ShapeCenter() const {
  if (!data_) return Vector3::zero;
  // Heights from 20 to 70 put the centre at 45, where Bullet has its local zero.
  float mn, mx;
  HeightRange(*data_, mn, mx);
  if (mx - mn < 1e-4f) mx = mn + 1e-4f;
  // Bullet centres a height field on its bounds; our terrain starts at its transform's corner.
  return {data_->size.x * 0.5f, (mn + mx) * 0.5f, data_->size.z * 0.5f};
}

// A height field is a surface, so it adds no volume.
float TerrainCollider::ShapeVolume(const Vector3&) const { return 0.0f; }

}  // namespace engine
