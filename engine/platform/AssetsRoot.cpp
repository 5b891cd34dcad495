/*
 * Holds one process-wide folder string, initially TINKER_ASSETS_DIR, that Get returns by reference
 * and Set replaces in place.
 */
#include "engine/platform/AssetsRoot.h"

#ifndef TINKER_ASSETS_DIR
#define TINKER_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
std::string& Folder() {
  static std::string folder = TINKER_ASSETS_DIR;
  return folder;
}
}  // namespace

const std::string& AssetsRoot::Get() { return Folder(); }

void AssetsRoot::Set(std::string folder) { Folder() = std::move(folder); }

}  // namespace engine
