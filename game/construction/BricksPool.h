#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

class BlockBrick;

// The scene's idle debris bricks, handed out and taken back so breaking blocks makes no new
// objects once the pool is warm.
class BricksPool : public engine::Behaviour {
  TINKER_COMPONENT(BricksPool)
 public:
  static inline engine::Ref<BricksPool> Instance;
  // Template path the bricks are made from.
  std::string brickPrefab = "blocks/brick";
  int warmUpCount = 100;
  std::vector<engine::Ref<BlockBrick>> idleBricks;

  BlockBrick* Create(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale);
  void Pool(BlockBrick* brick);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WarmUp();
  BlockBrick* MakeBrick(const engine::Vector3& position, const engine::Quaternion& rotation);
};

}  // namespace game
