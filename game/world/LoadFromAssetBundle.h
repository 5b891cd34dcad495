#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
class MeshCollider;
class MeshFilter;
}  // namespace engine

namespace game {

struct TextureAndPath {
  // The material's texture property; empty skips the pair.
  std::string name;
  std::string textureName;
};

struct MaterialAndTexture {
  std::string name;
  std::shared_ptr<engine::Material> material;
  std::vector<TextureAndPath> textures;
};

// Puts bundle textures into materials that ship with the game, one texture a frame, after every
// finished load or download. Lives on the content manager's object.
class LoadFromAssetBundle : public engine::Behaviour {
  TINKER_COMPONENT(LoadFromAssetBundle)
 public:
  std::vector<MaterialAndTexture> materialsAndTexutures;

  void Init();
  // Labels each entry "<material> (<n> textures)".
  void UpdateNames();

 private:
  engine::Routine Fill();
};

// Gives a mesh filter and a mesh collider the mesh of a bundle template when the object starts.
class LoadMeshFromAssetBundle : public engine::Behaviour {
  TINKER_COMPONENT(LoadMeshFromAssetBundle)
 public:
  std::string name;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshCollider> meshCollider;

  void Start() override;

 private:
  engine::Routine Load();
};

// Replaces its placeholder object by a copy of a bundle template when it is made. Without the
// template the placeholder stays.
class LoadPrefabFromAssetBundle : public engine::Behaviour {
  TINKER_COMPONENT(LoadPrefabFromAssetBundle)
 public:
  std::string name;

  void Awake() override;
  // The copy made, for tests; empty when the placeholder stayed.
  engine::Ref<engine::GameObject> copy;
};

}  // namespace game
