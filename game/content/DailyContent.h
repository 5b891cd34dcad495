#pragma once

namespace engine {
class Transform;
}

namespace game {

class DailyController;

// The title scene's reward calendars: the window with its tabs, the regular week and the special
// months of "services/daily" under assets, the result and choice windows.
struct DailyContent {
  static DailyController* BuildWindow(engine::Transform* root);
};

}  // namespace game
