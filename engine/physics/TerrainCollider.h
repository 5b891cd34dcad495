#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Texture;

// A painted layer of the terrain: the texture its weight in the alphamap stands for.
struct TerrainLayer {
  std::string name;
  std::shared_ptr<Texture> diffuseTexture;
};

// A square height grid over `size` (x and z span, y the height of a sample of 1), and painted layer
// weights (the alphamap) over the same area.
struct TerrainData {
  int heightmapResolution = 33;
  Vector3 size{100.0f, 30.0f, 100.0f};
  std::vector<float> heights;  // [z * resolution + x], 0..1

  int alphamapWidth = 0;
  int alphamapHeight = 0;
  int alphamapLayers = 0;
  std::vector<float> alphamaps;  // [(z * width + x) * layers + layer]
  // One entry per alphamap layer, in layer order.
  std::vector<TerrainLayer> terrainLayers;

  void SetResolution(int resolution);
  float GetHeight(int x, int z) const;
  void SetHeight(int x, int z, float normalized);
  void SetAlphamapSize(int width, int height, int layers);
  void SetAlphamap(int x, int z, const std::vector<float>& weights);
  // Weights of one alphamap sample; empty outside the map.
  std::vector<float> GetAlphamap(int x, int z) const;
};

class TerrainCollider : public Collider {
  TINKER_COMPONENT(TerrainCollider)
 public:
  std::shared_ptr<TerrainData> terrainData() const { return data_; }
  void SetTerrainData(std::shared_ptr<TerrainData> data);
  // Call after editing the heights of the shared data.
  void HeightsChanged() { ShapeChanged(); }
  // Layer weights of the alphamap sample nearest a world point (halves rounded to even).
  std::vector<float> LayerWeightsAt(const Vector3& worldPoint) const;
  // The alphamap sample nearest a world point, clamped into the map: a point on the far edge rounds
  // one past the last sample, and a hit there still reads that last sample. False without a map.
  bool AlphamapSampleAt(const Vector3& worldPoint, int& x, int& z) const;

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override;
  float ShapeVolume(const Vector3& scale) const override;

 private:
  std::shared_ptr<TerrainData> data_;
};

}  // namespace engine
