#pragma once

namespace game {

struct MultiblockSave;

// A part that takes its own state back from its record after a world or blueprint is rebuilt.
// The loader calls the first component of the part's object that implements it.
class ISetupFromSave {
 public:
  virtual ~ISetupFromSave() = default;
  virtual void SetupFromSave(const MultiblockSave& save) = 0;
};

}  // namespace game
