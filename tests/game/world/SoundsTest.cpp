/*
 * Checks the playing of sounds by an audio manager and the playlist of a music controller. Sounds
 * go through a template source and are verified with the audio system's record of plays, which
 * set-up clears. A sound is known by its index in the manager's list; a received play carries that
 * index, and its values are tested before anything plays. The music tests watch the current song
 * index, the source and the log.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/world/AudioSourceManager.h"
#include "game/world/MusicController.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using namespace engine;
using game::AudioSourceManager;
using game::MusicController;

class Sounds : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    TemplateRegistry::Register("test/soundsource",
                               [](GameObject& root) { root.AddComponent<AudioSource>()->playOnAwake = false; });
    boom = AudioClip::Tone("boom", 200.f, 0.5f);
    bang = AudioClip::Tone("bang", 300.f, 0.25f);
    manager = GameObject::Create("Audio")->AddComponent<AudioSourceManager>();
    manager->audioSourcePrefab = Template{"test/soundsource"};
    // The last entry repeats the name and length of index 1, so a search that did not stop at the
    // first match would give 2.
    manager->sounds = {bang, boom, AudioClip::Tone("boom", 200.f, 0.5f)};
    AudioSystem::Current().ClearRecord();
  }
  void TearDown() override {
    TemplateRegistry::Unregister("test/soundsource");
    WorldTest::TearDown();
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (auto& r : AudioSystem::Current().played()) n += r.clip == clip;
    return n;
  }
  std::shared_ptr<AudioClip> boom, bang;
  AudioSourceManager* manager = nullptr;
};

TEST_F(Sounds, ClipsAreFoundByNameAndLengthFirstMatchFirstAndMissesAreCached) {
  // A separate clip of the same name and length is the same sound on every player: the first entry.
  EXPECT_EQ(manager->ClipToInt(AudioClip::Tone("boom", 200.f, 0.5f)), 1);
  EXPECT_EQ(manager->ClipToInt(bang), 0);
  auto other = AudioClip::Tone("boom", 200.f, 0.75f);
  EXPECT_EQ(manager->ClipToInt(other), -1);
  // Adding the clip now would make it findable, but its earlier miss is remembered.
  manager->sounds.push_back(other);
  EXPECT_EQ(manager->ClipToInt(other), -1);  // the miss stays cached
}

TEST_F(Sounds, APlayedSoundIsThreeDimensionalAndLivesAsLongAsItsClip) {
  AudioSource* s = manager->PlayAt(boom, Vector3(1, 2, 3), 1.f, 0.9f, 10.f, 500.f, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->spatialBlend, 1.f);
  EXPECT_EQ(s->minDistance, 10.f);
  EXPECT_EQ(s->maxDistance, 500.f);
  EXPECT_EQ(s->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(Plays("boom"), 1);
  // A raw pointer would not show the destruction. The clip lasts 0.5 seconds: the source is there
  // at 0.4 and gone at 0.6.
  Ref<AudioSource> alive(s);
  StepSeconds(0.4);
  EXPECT_TRUE(alive);
  StepSeconds(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(Sounds, AClipOutsideTheListStillPlaysHere) {
  manager->PlayAt(AudioClip::Tone("hiss", 500.f, 0.1f), Vector3::zero, 1.f, 1.f, 1.f, 10.f, true);
  EXPECT_TRUE(Logged("hiss not founded!"));
  EXPECT_EQ(Plays("hiss"), 1);
}

TEST_F(Sounds, ReceivedPlaysAreCheckedBeforeTheyPlay) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One broken value each: index 3 is just past the three entries, then come a negative index, NaN
  // in the position and in the first float, a minimum distance above the maximum, a negative
  // minimum and a maximum of 1001.
  const struct {
    int index;
    Vector3 at;
    float f1, minD, maxD;
  } dropped[] = {
      {3, Vector3::zero, 1.f, 10.f, 500.f},      {-1, Vector3::zero, 1.f, 10.f, 500.f},
      {1, Vector3(nan, 0, 0), 1.f, 10.f, 500.f}, {1, Vector3::zero, nan, 10.f, 500.f},
      {1, Vector3::zero, 1.f, 20.f, 10.f},       {1, Vector3::zero, 1.f, -1.f, 10.f},
      {1, Vector3::zero, 1.f, 10.f, 1001.f},
  };
  for (const auto& d : dropped) manager->RPCPlayAt(d.index, d.at, d.f1, 1.f, d.minD, d.maxD);
  EXPECT_EQ(Plays("boom") + Plays("bang"), 0);
  // A call with every value in range plays, which shows that the drops above were due to the
  // values.
  manager->RPCPlayAt(1, Vector3(0, 1, 0), 1.f, 1.1f, 10.f, 500.f);
  EXPECT_EQ(Plays("boom"), 1);
}

class Music : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    GameObject* go = GameObject::Create("Music");
    source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    music = go->AddComponent<MusicController>();
    music->Source = source;
    for (const char* n : {"one", "two", "three"}) music->Music.push_back(AudioClip::Tone(n, 220.f, 1.f));
  }
  MusicController* music = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(Music, ThePlaylistWrapsBothWays) {
  music->PlayLastSong();  // no song yet: the last one
  EXPECT_EQ(music->currentSong(), 2);
  // Past the last index, 2, the list starts again at 0.
  music->PlayNextSong();
  EXPECT_EQ(music->currentSong(), 0);
  EXPECT_EQ(source->clip->name(), "one");
  music->PlayLastSong();
  EXPECT_EQ(music->currentSong(), 2);
  music->Stop();
  EXPECT_EQ(music->currentSong(), -1);
  music->Resume();  // the last clip plays again while no song is current
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip->name(), "three");
  // After Stop the index is -1, so the next song is the first, although the third was just
  // playing.
  music->PlayNextSong();
  EXPECT_EQ(music->currentSong(), 0);
  music->TogglePause();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Music, AnEmptyPlaylistOrAMissingSourceOnlyLogs) {
  music->Music.clear();
  music->PlayNextSong();
  EXPECT_TRUE(Logged("MusicController:PlayByID > Song index invalid 0"));
  // With no songs the last index works out as 0 - 1, which is refused like the 0 above.
  music->PlayLastSong();
  EXPECT_TRUE(Logged("MusicController:PlayByID > Song index invalid -1"));
  music->Source = nullptr;
  music->PlayByID(0);
  EXPECT_TRUE(Logged("MusicController:CheckSource > Audio Source is not set in the editor."));
}

}  // namespace
