/*
 * Tests what the hand tools share, without a build controller: HandTool's model, sounds, effect
 * and shot point, the idle NothingTool, and ChargeGauge. HandTool picks its sounds by index from
 * PlayerAudio and finds the effect and shot point through the IKHelper on its model. ChargeGauge
 * works on the HUD slider from BuildLinks and is fed press and release flags by hand, while its
 * fades run as the world steps.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/player/IKHelper.h"
#include "game/player/PlayerAudio.h"
#include "game/tools/HandTool.h"
#include "game/tools/NothingTool.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class HandToolTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    BuildLinks::Reset();
    auto* audioGo = GameObject::Create("PlayerAudio");
    source = audioGo->AddComponent<AudioSource>();
    audio = audioGo->AddComponent<PlayerAudio>();
    // The order matters: equipClip and useClip are indices into this list, 0 for "equip" and 1 for
    // "use".
    audio->sounds = {AudioClip::Tone("equip", 440.f, 0.5f), AudioClip::Tone("use", 660.f, 0.5f)};
    PlayerAudio::Instance = audio;
    model = GameObject::Create("ToolModel");
    model->SetActive(false);
    helper = model->AddComponent<IKHelper>();
    tool.toolObject = model;
    tool.equipClip = 0;
    tool.useClip = 1;
  }
  void TearDown() override {
    BuildLinks::Reset();
    TestWorld::TearDown();
  }
  Image* Slider() {
    auto* go = GameObject::Create("ForceSlider");
    auto* image = go->AddComponent<Image>();
    BuildLinks::hud.forceSlider = image;
    // Starts hidden, so that a test can tell whether selecting the gauge shows it.
    go->SetActive(false);
    return image;
  }

  // The clips asked of the audio device so far.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (auto& r : AudioSystem::Current().played()) out.push_back(r.clip);
    return out;
  }

  AudioSource* source = nullptr;
  PlayerAudio* audio = nullptr;
  GameObject* model = nullptr;
  IKHelper* helper = nullptr;
  HandTool tool;
};

TEST_F(HandToolTest, SelectShowsTheModelWithItsSoundAndDeselectHidesItSilently) {
  tool.Select();
  EXPECT_TRUE(model->activeSelf());
  tool.Deselect();
  EXPECT_FALSE(model->activeSelf());
  Step();
  EXPECT_EQ(Played(), (std::vector<std::string>{"equip"})) << "Deselect is silent";

  tool.equipClip = -1;
  tool.Select();
  tool.Select();
  Step();
  EXPECT_TRUE(model->activeSelf()) << "a second Select shows the model again";
  // The one entry is the "equip" from the first half; the two later Selects added none.
  EXPECT_EQ(Played().size(), 1u) << "-1 plays nothing";
}

TEST_F(HandToolTest, UsePlaysItsSoundAndTheModelsEffectWhenItHasOne) {
  // The helper has no particle system yet, so Use must cope with a null effect.
  tool.Use();
  Step();
  EXPECT_EQ(Played(), (std::vector<std::string>{"use"})) << "no effect: only the sound";
  auto* fxGo = GameObject::Create("Effect");
  auto* fx = fxGo->AddComponent<ParticleSystem>();
  helper->particleSystem = fx;
  tool.Use();
  EXPECT_TRUE(fx->isEmitting());
}

TEST_F(HandToolTest, AShotPointIsLookedUpAgainOnceTheCachedOneIsGone) {
  EXPECT_EQ(tool.shotPoint(), nullptr);
  Transform* first = GameObject::Create("Shot")->transform();
  helper->shotPoint = first;
  EXPECT_EQ(tool.shotPoint(), first);
  Transform* second = GameObject::Create("Shot2")->transform();
  helper->shotPoint = second;
  EXPECT_EQ(tool.shotPoint(), first) << "cached while it lives";
  // Destroy is deferred, so a Step has to pass before the cached point counts as gone and the
  // helper is asked again.
  Object::Destroy(first->gameObject());
  Step();
  EXPECT_EQ(tool.shotPoint(), second);
}

TEST_F(HandToolTest, NothingToolDoesNothing) {
  // No model, clips or helper are set, so each call has to manage without them.
  NothingTool nothing;
  nothing.Select();
  nothing.UpdateControl();
  nothing.Use();
  nothing.Deselect();
  Step();
  EXPECT_TRUE(Played().empty());
}

class ChargeGaugeTest : public HandToolTest {
 protected:
  void SetUp() override {
    HandToolTest::SetUp();
    // The slider must be in BuildLinks before OnSelect, which looks it up there.
    slider = Slider();
    gauge.OnSelect();
  }
  // One frame of the tool step with the given input.
  void Frame(bool pressed, bool released) {
    // The world steps first, so the gauge adds the time of the frame just begun.
    Step();
    gauge.OnUpdate(pressed, released);
  }
  Image* slider = nullptr;
  ChargeGauge gauge;
};

TEST_F(ChargeGaugeTest, SelectShowsTheSliderAndGivesItACanvasGroup) {
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  ASSERT_TRUE(gauge.gaugeGroup);
  EXPECT_EQ(gauge.gaugeGroup.get(), slider->GetComponent<CanvasGroup>());
  EXPECT_TRUE(gauge.routineHost);
}

TEST_F(ChargeGaugeTest, HoldingPastOneSecondKeepsTheGaugeFullAndRed) {
  Frame(true, false);
  EXPECT_TRUE(gauge.charging);
  // The fill grows by the frame's time and so reaches 1 after a second; green falls by the same
  // amount, taking the colour from white to red.
  EXPECT_NEAR(slider->fillAmount(), frameDelta, 1e-5);
  EXPECT_NEAR(slider->color().g, 1.f - frameDelta, 1e-5);
  // `pressed` marks only the frame in which the press begins. The charge goes on without it until
  // `released` arrives, and these frames run past the full second.
  for (int i = 0; i < 70; ++i) Frame(false, false);
  EXPECT_FLOAT_EQ(slider->fillAmount(), 1.f);
  EXPECT_EQ(slider->color(), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(gauge.gaugeGroup->alpha(), 1.f) << "faded in";
  Frame(false, true);
  EXPECT_FALSE(gauge.charging);
  EXPECT_TRUE(gauge.gaugeFadeOut);
}

TEST_F(ChargeGaugeTest, PressAndReleaseInOneFrameLeaveOneFrameOfChargeAndFadeOut) {
  // Starts the gauge fully visible, so that the fade-out has something to remove.
  gauge.gaugeGroup->SetAlpha(1.f);
  // The press is handled before the release: in the opposite order the gauge would be left
  // charging.
  Frame(true, true);
  EXPECT_NEAR(ChargeGauge::Fill(), frameDelta, 1e-5);
  EXPECT_FALSE(gauge.charging);
  // Covers the eighth of a second that the fade-out takes.
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(gauge.gaugeGroup->alpha(), 0.f);
  EXPECT_FALSE(gauge.gaugeFadeOut) << "the fade-out ends at alpha 0";
  EXPECT_GT(slider->transform()->localScale().x, 1.5f) << "left enlarged";

  // A new press fades it in again and shrinks it back.
  Frame(true, false);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(gauge.gaugeGroup->alpha(), 1.f);
  EXPECT_NEAR(slider->transform()->localScale().x, 1.f, 0.05f);
}

TEST_F(ChargeGaugeTest, DeselectEmptiesAndHidesTheSliderButKeepsTheCharge) {
  Frame(true, false);
  Frame(false, false);
  gauge.OnDeselect();
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  EXPECT_TRUE(gauge.charging);
  gauge.OnSelect();
  // No new press is given: the charge goes on because `charging` outlived the Deselect.
  Frame(false, false);
  // One frame's worth, not three: the two frames before the Deselect were emptied out with the
  // slider.
  EXPECT_NEAR(slider->fillAmount(), frameDelta, 1e-5) << "the charge grows from empty again";
}

}  // namespace
