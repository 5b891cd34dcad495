#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Phone };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What kind of device the game runs as: the desktop, or a phone when started with --mobile
// (touch controls then).
class Platform {
 public:
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isMobile() { return platform() == RuntimePlatform::Phone; }
};

// The device plug-in's reports.
class Device {
 public:
  // Free space of the data folder's file system in whole megabytes; -1 when unknown.
  static int64_t FreeStorageMegabytes();
  // Tests stand in a fixed figure; a negative one goes back to the file system's.
  static void SetFreeStorageMegabytes(int64_t megabytes);
  // The desktop is taken to be on a local network; tests and a future real probe can set it.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability r);
};

// Opening a web address: always logged, handed to xdg-open only with a display and a window
// (never headless or in tests), and only for http, https and mailto addresses.
class Browser {
 public:
  // True when the address was handed to the system.
  static bool OpenURL(const std::string& url);
  // The last address asked for (tests, diagnostics).
  static const std::string& lastURL();
  static bool IsOpenableURL(const std::string& url);
};

// The share sheet stand-in: files are copied to the data folder's "Shared" folder and the texts
// are logged.
class Share {
 public:
  // The copy's path, or empty when the file could not be copied (logged).
  static std::string ShareFile(const std::string& path, const std::string& text, const std::string& title = "",
                               const std::string& subject = "");
  static void ShareText(const std::string& text, const std::string& title = "", const std::string& subject = "");
};

}  // namespace engine
