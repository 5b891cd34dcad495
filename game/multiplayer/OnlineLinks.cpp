#include "game/multiplayer/OnlineLinks.h"

#include "engine/platform/Platform.h"

namespace game {

std::function<bool()> OnlineLinks::internetConnected;
std::function<void(const std::string&)> OnlineLinks::showInterstitial;
std::function<void()> OnlineLinks::hideBanner;
std::function<OnlineMapInfo(const std::string&)> OnlineLinks::findMap;
std::function<bool()> OnlineLinks::currentMapIsBattle;
std::function<void(const std::string&)> OnlineLinks::loadMap;
std::function<void()> OnlineLinks::downloadMap;
std::function<void()> OnlineLinks::openWorldSelectForRoom;

bool OnlineLinks::InternetConnected() {
  if (internetConnected) return internetConnected();
  return engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
}

OnlineMapInfo OnlineLinks::FindMap(const std::string& id) { return findMap ? findMap(id) : OnlineMapInfo{}; }

void OnlineLinks::Reset() {
  internetConnected = nullptr;
  showInterstitial = nullptr;
  hideBanner = nullptr;
  findMap = nullptr;
  currentMapIsBattle = nullptr;
  loadMap = nullptr;
  downloadMap = nullptr;
  openWorldSelectForRoom = nullptr;
}

}  // namespace game
