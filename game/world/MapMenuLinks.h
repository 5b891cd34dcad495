#pragma once

#include <functional>

namespace game {

// The world menus' call into the content download, which arrives with the content bundles. Empty
// until its owner registers; an empty link is skipped the way a call to an absent object is.
// Delete it in the change that builds its owner.
struct MapMenuLinks {
  // AssetBundlesManager.Init on the content manager's instance.
  static std::function<void()> startDownload;

  static void Reset();
};

}  // namespace game
