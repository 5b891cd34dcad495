#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/net/RemoteCalls.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class NetworkView;
}

namespace game {

// The scene's registry of spawnable templates: creates objects and particle bursts for every
// player of a room by registry index, removes objects and single components for everyone, and
// parents one networked object under another by their view ids.
class GameManager : public engine::Behaviour {
  TINKER_COMPONENT(GameManager)
 public:
  static engine::Ref<GameManager> Instance;

  // A template's index is its place here; every player's scene holds the same list.
  std::vector<engine::Template> gameObjects;
  // Looked-up indexes by template path, -1 included for templates that are not registered.
  std::map<std::string, int> templateIndex;
  engine::Template brickPrefab;
  engine::Template paintParticles;
  bool debug = false;

  engine::GameObject* Create(const engine::Template& t, const engine::Vector3& position,
                             const engine::Quaternion& rotation, bool sync);
  engine::GameObject* CreateParticles(const engine::Template& t, const engine::Vector3& position,
                                      const engine::Quaternion& rotation, const engine::Color& color, bool sync);
  void Destroy(engine::GameObject* object);
  void Destroy(engine::NetworkView* view);
  void DestroyComponent(engine::Component* component);
  void SetParent(int childId, int parentId);
  int GOToInt(const engine::Template& t);
  void Clear(engine::GameObject* object);

  void RPCCreate(int index, engine::Vector3 position, engine::Quaternion rotation, const engine::NetMessageInfo& info);
  void RPCCreateParticles(int index, engine::Vector3 position, engine::Quaternion rotation, float r, float g, float b,
                          float a, const engine::NetMessageInfo& info);
  void RPCDestroy(int viewId, const engine::NetMessageInfo& info);
  void RPCDestroyComponent(int viewId, std::string typeName, const engine::NetMessageInfo& info);

  // The component types a caller removes for everyone; any other name from a peer is dropped.
  static const std::vector<std::string>& RemovableComponentTypes();
  static bool IsRemovableComponentType(const std::string& typeName);

  engine::NetworkView* networkView();
  void Awake() override;

  static inline const bool rpcs_ = [] {
    using engine::NetMessageInfo;
    using engine::Quaternion;
    using engine::RemoteCalls;
    using engine::Vector3;
    using G = GameManager;
    RemoteCalls::Register<G, void(int, Vector3, Quaternion, const NetMessageInfo&)>("RPCCreate", &G::RPCCreate);
    RemoteCalls::Register<G, void(int, Vector3, Quaternion, float, float, float, float, const NetMessageInfo&)>(
        "RPCCreateParticles", &G::RPCCreateParticles);
    RemoteCalls::Register<G, void(int, const NetMessageInfo&)>("RPCDestroy", &G::RPCDestroy);
    RemoteCalls::Register<G, void(int, std::string, const NetMessageInfo&)>("RPCDestroyComponent",
                                                                            &G::RPCDestroyComponent);
    return true;
  }();

 private:
  void Log(const std::string& message) const;
  void LogError(const std::string& message) const;
  engine::NetworkView* FindView(int viewId);
  bool ValidIndex(int index, const char* call) const;
  engine::Ref<engine::NetworkView> view_;
  bool viewLooked_ = false;
};

}  // namespace game
