/*
 * Checks the editor with which a player moves and resizes on-screen controls, and the component
 * that hides a control on desktop. Make builds an editor with a dummy to drag and the real control
 * it drives; positions and sizes travel from the dummy to the preferences and the real control
 * when the layout is applied. Several tests destroy the editor and call Make again to imitate a
 * second start, so whatever survives can only come from the preferences.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIFactory.h"
#include "game/shell/CustumizeControls.h"
#include "game/shell/DragAndDropButton.h"
#include "game/shell/Fade.h"
#include "game/shell/HideOnPC.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class LayoutEditor : public shell_test::ShellTest {
 protected:
  // An editor named "Editor" with one dummy "Jump" that drives one real control.
  CustumizeControls* Make(Vector2 scenePosition, float sceneSize = 90.f) {
    // Each call replaces both fields. After a second Make in a test they name the new pair, while
    // the elements of the first remain on the canvas.
    real = UIFactory::CreateElement("JumpButton", canvas->transform(), {50.f, 50.f});
    dummy = UIFactory::CreateElement("Jump", canvas->transform(), {sceneSize, sceneSize});
    dummy->SetAnchoredPosition(scenePosition);
    GameObject* go = GameObject::Create("Editor");
    // Kept off until the button list, the slider and its panel are in place, because the editor
    // works with them once it starts.
    go->SetActive(false);
    auto* e = go->AddComponent<CustumizeControls>();
    e->prefix = "p_";
    e->buttons.push_back({dummy, {real}});
    e->sliderFade = MakePanel("Size");
    e->sliderTransform = e->sliderFade->GetComponent<RectTransform>();
    e->slider = UIFactory::CreateSlider("Slider", canvas->transform());
    e->slider->SetMaxValue(300.f);
    dummy->gameObject()->AddComponent<DragAndDropButton>()->custumizeControls = e;
    go->SetActive(true);
    return e;
  }
  RectTransform* real = nullptr;
  RectTransform* dummy = nullptr;
};

TEST_F(LayoutEditor, FirstRunStoresTheDefaultsAsThePlayersLayoutAndTheSecondLoadsIt) {
  CustumizeControls* e = Make({100.f, 50.f});
  Step(1);
  // Layout keys are the prefix, the dummy's name and a suffix, with "_d" added for the defaults:
  // "p_", "Jump" and "_x_d" give "p_Jump_x_d". The "Editor_par1" entry is built on the object's
  // name instead.
  EXPECT_EQ(PlayerPrefs::GetInt("p_customizeControlsDefault", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Editor_par1", 0), 1);
  const struct {
    const char* key;
    float value;
  } stored[] = {{"p_Jump_x_d", 100.f}, {"p_Jump_y_d", 50.f}, {"p_Jump_s_d", 90.f},
                {"p_Jump_x", 100.f},   {"p_Jump_y", 50.f},   {"p_Jump_s", 90.f}};
  for (const auto& s : stored) EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(s.key, -1.f), s.value) << s.key;
  EXPECT_EQ(real->anchoredPosition(), Vector2(100.f, 50.f));
  EXPECT_EQ(real->sizeDelta(), Vector2(90.f, 90.f));

  // The player moves it and applies; the next start loads the player's layout, not the scene's.
  dummy->SetAnchoredPosition({-200.f, 30.f});
  e->Apply();
  // Written after Apply, which would otherwise overwrite the 0 with the dummy's size.
  PlayerPrefs::SetFloat("p_Jump_s", 0.f);
  Object::Destroy(e->gameObject());
  Step(1);
  Make({100.f, 50.f});
  Step(1);
  // The scene put the new dummy at 100, 50 again, so -200, 30 can only have come from the stored
  // layout.
  EXPECT_EQ(dummy->anchoredPosition(), Vector2(-200.f, 30.f));
  EXPECT_EQ(real->sizeDelta(), Vector2(64.f, 64.f)) << "a stored size of 0 loads as 64";
  // Back to the default: it is stored as the player's layout too.
  CustumizeControls::Instance->Discard();
  EXPECT_EQ(real->anchoredPosition(), Vector2(100.f, 50.f));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_Jump_x", 0.f), 100.f);
}

TEST_F(LayoutEditor, ADummyAppliedAtTheOriginLoadsAsMissing) {
  CustumizeControls* e = Make({100.f, 50.f});
  Step(1);
  // A stored position of 0, 0 cannot be told from one that was never stored, so the next start
  // falls back to the scene.
  dummy->SetAnchoredPosition({0.f, 0.f});
  e->Apply();
  Object::Destroy(e->gameObject());
  Step(1);
  // The scene position differs from the first one on purpose: 70, 20 shows that the dummy stays
  // where this scene put it, whereas 100, 50 would mean the older stored default was used.
  Make({70.f, 20.f});
  Step(1);
  EXPECT_EQ(dummy->anchoredPosition(), Vector2(70.f, 20.f)) << "kept where the scene put it";
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("p_Jump_x", 0.f), 70.f) << "and stored there";
}

TEST_F(LayoutEditor, ATapOpensTheSliderAndADragDoesNot) {
  CustumizeControls* e = Make({100.f, 50.f});
  Step(1);
  auto* drag = dummy->GetComponent<DragAndDropButton>();
  PointerEventData p;
  p.position = {600.f, 400.f};
  drag->OnPointerDown(p);
  // The pointer moves by 5 and 3, little enough to count as a tap. The dummy still follows, from
  // 100, 50 to 105, 53, and the slider panel opens at that spot.
  p.position = {605.f, 403.f};
  drag->OnDrag(p);
  drag->OnPointerUp(p);
  EXPECT_EQ(e->selectedDummy.get(), dummy);
  EXPECT_TRUE(e->sliderFade->active);
  EXPECT_EQ(e->sliderTransform->anchoredPosition(), Vector2(105.f, 53.f));
  EXPECT_FLOAT_EQ(e->slider->value(), 90.f);
  e->slider->SetValue(120.f);
  // The handler is called directly, since the fixture does not connect it to the slider.
  e->OnSliderChange();
  EXPECT_EQ(dummy->sizeDelta(), Vector2(120.f, 120.f));
  EXPECT_EQ(real->sizeDelta(), Vector2(90.f, 90.f)) << "the control follows only when applied";

  // Clears the selection left by the tap, so that the null check at the end shows the drag
  // selected nothing.
  e->selectedDummy.Reset();
  drag->OnPointerDown(p);
  EXPECT_FALSE(e->sliderFade->active) << "a press closes the slider";
  // The press was at 605, 403, so this is a drag of 100 to the right, and the dummy goes from 105
  // to 205.
  p.position = {705.f, 403.f};
  drag->OnDrag(p);
  drag->OnPointerUp(p);
  EXPECT_EQ(dummy->anchoredPosition(), Vector2(205.f, 53.f));
  EXPECT_EQ(e->selectedDummy.get(), nullptr);
}

TEST_F(LayoutEditor, HideOnPcTable) {
  const struct {
    bool desktop, inverse;
    bool shown;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, true}};
  // The control is shown exactly when desktop and inverse are equal. It is switched on only after
  // inverse is set and the player exists, because both decide the outcome.
  for (const auto& c : cases) {
    RectTransform* control = UIFactory::CreateElement("Control", canvas->transform());
    control->gameObject()->SetActive(false);
    control->gameObject()->AddComponent<HideOnPC>()->inverse = c.inverse;
    LocalPlayer(c.desktop);
    control->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(control->gameObject()->activeSelf(), c.shown) << c.desktop << c.inverse;
  }
  // With a size it is laid out instead of hidden.
  RectTransform* control = UIFactory::CreateElement("Sized", canvas->transform());
  control->gameObject()->SetActive(false);
  auto* h = control->gameObject()->AddComponent<HideOnPC>();
  h->size = {40.f, 30.f};
  h->pos = {12.f, 8.f};
  // Desktop without inverse hides a control, as in the second row of the table, so it is the size
  // that keeps this one visible.
  LocalPlayer(true);
  control->gameObject()->SetActive(true);
  Step(2);
  EXPECT_TRUE(control->gameObject()->activeSelf());
  EXPECT_EQ(control->anchoredPosition(), Vector2(12.f, 8.f));
  EXPECT_EQ(control->sizeDelta(), Vector2(40.f, 30.f));
}

}  // namespace
