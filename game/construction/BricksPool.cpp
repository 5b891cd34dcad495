/*
 * Recycles debris bricks for the scene through one shared instance. Idle bricks sit inactive under
 * the pool in a list filled at the back and emptied from the front. Create reactivates the one
 * idle longest, or makes a new one when none is left.
 */
#include "game/construction/BricksPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BlockBrick.h"

namespace game {

void BricksPool::Awake() { Instance = this; }

void BricksPool::OnDestroy() {
  // Another pool may have taken over Instance by now, and it must stay registered.
  if (Instance.get() == this) Instance.Reset();
}

void BricksPool::Start() { StartRoutine(WarmUp()); }

engine::Routine BricksPool::WarmUp() {
  for (int i = 0; i < warmUpCount; ++i) {
    if (BlockBrick* brick = MakeBrick(engine::Vector3::zero, engine::Quaternion::identity)) Pool(brick);
    // One brick per frame spreads the cost: the default 100 take about 100 frames.
    co_await engine::NextFrame();
  }
}

BlockBrick* BricksPool::MakeBrick(const engine::Vector3& position, const engine::Quaternion& rotation) {
  engine::GameObject* object = engine::Instantiate(brickPrefab, position, rotation);
  BlockBrick* brick = object ? object->GetComponent<BlockBrick>() : nullptr;
  if (object && !brick) {
    engine::Debug::LogWarning("[BricksPool]: the brick template has no BlockBrick");
    engine::Object::Destroy(object);
  }
  return brick;
}

void BricksPool::Pool(BlockBrick* brick) {
  if (!brick) return;
  idleBricks.emplace_back(brick);
  brick->gameObject()->SetActive(false);
  brick->transform()->SetParent(transform(), true);
}

BlockBrick* BricksPool::Create(const engine::Vector3& position, const engine::Quaternion& rotation,
                               const engine::Vector3& scale) {
  BlockBrick* brick = nullptr;
  // An entry that reads as null is dropped and the next one tried.
  while (!brick && !idleBricks.empty()) {
    brick = idleBricks.front().get();
    idleBricks.erase(idleBricks.begin());
  }
  if (!brick) brick = MakeBrick(position, rotation);
  if (!brick) return nullptr;
  brick->transform()->SetParent(nullptr, true);
  brick->transform()->SetPositionAndRotation(position, rotation);
  brick->transform()->SetLocalScale(scale);
  // Pose and scale are set first because enabling a brick starts its shrink routine.
  brick->gameObject()->SetActive(true);
  return brick;
}

}  // namespace game
