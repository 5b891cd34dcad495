#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class Transform;
}

namespace game {

class Blueprint;

// The HUD panel listing the saved blueprints, newest first. The list is read again each time the
// panel is shown; files are read and parsed on the pool, one at a time, and a file that cannot be
// read, split or parsed is left out with a log line while the rest still show.
class BlueprintsWindow : public engine::Behaviour {
  TINKER_COMPONENT(BlueprintsWindow)
 public:
  engine::Template blueprintPrefab;
  engine::Ref<engine::Transform> blueprintsParent;

  void ClearList();
  // True while the listing runs.
  bool listing() const { return listing_; }

  // Lists the folder again, stopping a listing under way.
  void Relist();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { listing_ = false; }

 private:
  engine::Routine OnEnableCoroutine();
  bool listing_ = false;
  engine::RoutineHandle listRoutine_;
};

}  // namespace game
