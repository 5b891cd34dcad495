#pragma once

#include "engine/audio/AudioSource.h"
#include "game/logic/Mechanism.h"

namespace game {

// A radio: on, it plays its song on a loop from where it stopped; off, it is quiet.
class Radio : public Mechanism {
  TINKER_COMPONENT(Radio)
 public:
  engine::Ref<engine::AudioSource> source;

  // The playback position in seconds; a playing radio jumps there.
  void SetTime(float seconds);
  float time() const;
  void SetupFromSave(const MultiblockSave& save) override;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  float time_ = 0.f;
};

}  // namespace game
