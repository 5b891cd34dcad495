/*
 * Tests the dialog queue, the warning window, the loading screen with its hints, the progress bar
 * and the loading fade. Two fixtures build the interface in code and fill the component fields by
 * hand. Ordinary dialog requests wait in a queue and appear a moment later, so those checks follow
 * a short `StepSeconds`, while a quantity purchase appears at once. Buttons are pressed by
 * invoking `onClick` directly, and closing one dialog lets the next waiting request appear.
 */
#include <gtest/gtest.h>

#include "game/shell/DialogWindow.h"
#include "game/shell/Hints.h"
#include "game/shell/Loading.h"
#include "game/shell/WarningWindow.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class DialogTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Knows three keys and returns any other unchanged. That is why a header such as "Shop" comes
    // through as written while "Warning" turns into "Attention".
    ShellLinks::localize = [](const std::string& k) {
      if (k == "Menu.Warning") return std::string("Attention");
      if (k == "Menu.Tutorial.Header") return std::string("Tutorial");
      if (k == "Menu.Tutorial.Yes") return std::string("Yes");
      return k;
    };
    Canvas* c = UIFactory::CreateCanvas("DialogCanvas", 50);
    auto* d = c->gameObject()->AddComponent<DialogWindow>();
    // Read before any frame is stepped, so it records whether adding the component alone was
    // enough to set `Instance`.
    instanceAtCreation = DialogWindow::Instance.get() == d;
    Fade* fade = MakePanel("Dialog", c->transform());
    d->fade = fade;
    d->header = UIFactory::CreateText("Header", fade->transform(), "");
    d->content = UIFactory::CreateText("Content", fade->transform(), "");
    d->ok = UIFactory::CreateButton("OK", fade->transform(), "OK");
    d->okText = UIFactory::LabelOf(d->ok.get());
    d->no = UIFactory::CreateButton("No", fade->transform(), "No");
    Image* img = UIFactory::CreateImage("Image", fade->transform(), Color::white);
    d->imageGO = img->gameObject();
    d->image = img;
    RectTransform* row = UIFactory::CreateElement("Quantity", fade->transform());
    d->slider = UIFactory::CreateSlider("Slider", row->transform());
    d->toggle = UIFactory::CreateToggle("Skip", fade->transform(), "Skip");
    d->sizeFitter = fade->gameObject()->AddComponent<ContentSizeFitter>();
    // Persistent listeners stay when the dialog replaces its run-time action. Added as ordinary
    // listeners, they could be removed along with that action, and the buttons would stop closing
    // the window.
    d->ok->onClick.AddPersistentListener([d] { d->Close(); });
    d->no->onClick.AddPersistentListener([d] { d->Close(); });
    dialog = d;
    Step(1);
  }
  DialogWindow* dialog = nullptr;
  bool instanceAtCreation = false;
};

// A caller in the frame the services are made (before any Start) already finds them.
TEST_F(DialogTest, InstancesAreSetWhenTheObjectsAreMade) {
  EXPECT_TRUE(instanceAtCreation);
  auto* l = GameObject::Create("Loading")->AddComponent<Loading>();
  EXPECT_EQ(Loading::Instance.get(), l);
  auto* w = GameObject::Create("Warning")->AddComponent<WarningWindow>();
  EXPECT_EQ(WarningWindow::Instance.get(), w);
  // A second loading screen made later gives way to the first one.
  Ref<Loading> extra = GameObject::Create("Extra")->AddComponent<Loading>();
  EXPECT_EQ(Loading::Instance.get(), l);
  Step(1);
  EXPECT_FALSE(extra);
}

TEST_F(DialogTest, RequestsShowOneAtATimeInOrder) {
  // While no dialog is shown the raycaster is off, so the hidden canvas does not take clicks meant
  // for the interface below it.
  EXPECT_FALSE(dialog->raycaster()->enabled());
  int okRuns = 0;
  dialog->Notification("first", "Warning", nullptr);
  dialog->Open("second", "Shop", [&] { ++okRuns; });
  // A request does not appear in the call that makes it; the queue needs a moment to pick it up.
  StepSeconds(0.15);
  EXPECT_TRUE(dialog->fade->active);
  EXPECT_EQ(dialog->content->text(), "first");
  EXPECT_EQ(dialog->header->text(), "Attention");
  // A notification has nothing to refuse, so only OK is offered.
  EXPECT_FALSE(dialog->no->gameObject()->activeSelf());
  EXPECT_TRUE(dialog->raycaster()->enabled());
  StepSeconds(1.0);
  EXPECT_EQ(dialog->content->text(), "first");  // never shown on top
  dialog->ok->onClick.Invoke();
  EXPECT_FALSE(dialog->fade->active);
  StepSeconds(0.12);
  EXPECT_EQ(dialog->content->text(), "second");
  // The second request carries an action, so the button reads "Yes" and the No button returns. The
  // third has none, and its label goes back to "OK".
  EXPECT_EQ(dialog->okText->text(), "Yes");
  EXPECT_TRUE(dialog->no->gameObject()->activeSelf());
  EXPECT_FALSE(dialog->imageGO->activeSelf());
  dialog->ok->onClick.Invoke();
  EXPECT_EQ(okRuns, 1);
  // The next request removes only the run-time action: OK still closes.
  dialog->Open("third", "warning", nullptr);
  StepSeconds(0.15);
  // The match on the header is case-sensitive: "warning" is shown as given, where "Warning" became
  // "Attention".
  EXPECT_EQ(dialog->header->text(), "warning");
  EXPECT_EQ(dialog->okText->text(), "OK");
  dialog->ok->onClick.Invoke();
  // The count stays at 1, so the second request's action was removed before the third was shown.
  EXPECT_EQ(okRuns, 1);
  EXPECT_FALSE(dialog->fade->active);
}

TEST_F(DialogTest, QueueRunsWhilePausedAndImagesShowOnlyWhenGiven) {
  // The dialog still has to appear with game time stopped, so the queue cannot depend on scaled
  // time.
  Time::SetTimeScale(0.f);
  auto picture = Sprite::White();
  dialog->Open("with picture", picture, "Shop", [] {});
  StepSeconds(0.15);
  EXPECT_TRUE(dialog->fade->active);
  EXPECT_TRUE(dialog->imageGO->activeSelf());
  EXPECT_EQ(dialog->image->sprite, picture);
  // The time scale is global, so it is put back for the code that runs afterwards.
  Time::SetTimeScale(1.f);
}

TEST_F(DialogTest, QuantityPurchaseShowsAtOnceAndTheReplacedRequestComesBack) {
  dialog->Notification("news", "Info", nullptr);
  StepSeconds(0.15);
  ASSERT_EQ(dialog->content->text(), "news");
  bool bought = false;
  dialog->CountableBuy("How many?", Sprite::White(), "Buy", [&] { bought = true; });
  // Checked without a step in between: the purchase takes over the window inside the call and
  // pushes "news" aside.
  EXPECT_EQ(dialog->content->text(), "How many?");
  EXPECT_TRUE(dialog->slider->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(dialog->slider->value(), 1.f);
  EXPECT_FLOAT_EQ(dialog->slider->maxValue(), 100.f);
  dialog->slider->SetValue(12.f);
  dialog->ok->onClick.Invoke();
  EXPECT_TRUE(bought);
  // Closing leaves the slider alone, so the chosen quantity can still be read after OK.
  EXPECT_FLOAT_EQ(dialog->slider->value(), 12.f);
  StepSeconds(0.15);
  // The displaced notification returns through the queue, this time with the quantity row hidden.
  EXPECT_EQ(dialog->content->text(), "news");
  EXPECT_FALSE(dialog->slider->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(DialogTest, TutorialToggleWritesItsPreferenceOnlyUnderTheTutorialHeader) {
  dialog->Open("Play the tutorial?", "Tutorial", [] {});
  StepSeconds(0.15);
  EXPECT_TRUE(dialog->toggle->gameObject()->activeSelf());
  dialog->toggle->SetIsOn(true);
  // The toggle is saved even when the player answers No, since the preference is about the
  // question and not about the answer.
  dialog->no->onClick.Invoke();
  EXPECT_EQ(ShellLinks::GetInt("TutorialSkip", 0), 1);
  // It lands in the player's preferences, where the main menu finds it in a later run.
  PlayerPrefs::Close();
  // Closing and reopening the database forces a read from disk, so a value that was held only in
  // memory would be missed.
  PlayerPrefs::Open((prefs->dir() / "preferences.sqlite").string());
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialSkip", 0), 1);
  // Removes the value written above; otherwise the last check could not tell whether the second
  // dialog wrote it again.
  PlayerPrefs::DeleteKey("TutorialSkip");
  dialog->Open("Other", "Shop", nullptr);
  StepSeconds(0.15);
  EXPECT_FALSE(dialog->toggle->gameObject()->activeSelf());
  dialog->Close();
  EXPECT_FALSE(ShellLinks::HasKey("TutorialSkip"));
}

TEST_F(DialogTest, SecondDialogObjectRemovesItselfAndWarningsAndAndroidDialogsShow) {
  // The duplicate has to remove itself and leave `Instance` on the first dialog, because callers
  // reach the queue through it.
  Ref<DialogWindow> extra = GameObject::Create("Extra")->AddComponent<DialogWindow>();
  Step(2);
  EXPECT_FALSE(extra);
  EXPECT_EQ(DialogWindow::Instance.get(), dialog);

  Fade* panel = MakePanel("Warning");
  auto* w = panel->gameObject()->AddComponent<WarningWindow>();
  w->warningWindow = panel;
  w->warningText = UIFactory::CreateText("Text", panel->transform(), "");
  w->warningContinueButton = UIFactory::CreateButton("Continue", panel->transform(), "Continue");
  Step(1);
  EXPECT_FALSE(panel->active);
  int runs = 0;
  w->ShowWarning("Download failed", [&] { ++runs; });
  // The second warning replaces the first while it is open. One press then gives 10; running both
  // actions would give 11, and keeping the old one would give 1.
  w->ShowWarning("Download failed again", [&] { runs += 10; });
  EXPECT_TRUE(panel->active);
  w->warningContinueButton->onClick.Invoke();
  EXPECT_EQ(runs, 10);

  // The list of calls is shared, so it is emptied first to make the count below exact.
  AndroidDialog::calls().clear();
  AndroidDialog::ShowTwoButtonDialog(
      "Quit?", "Yes", "No", [] {}, [] {});
  ASSERT_EQ(AndroidDialog::calls().size(), 1u);
  EXPECT_TRUE(AndroidDialog::calls()[0].twoButtons);
  StepSeconds(0.3);
  // The native-style request also ends up in the same dialog window, after the queue delay.
  EXPECT_EQ(dialog->content->text(), "Quit?");
}

class LoadingTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Canvas* c = UIFactory::CreateCanvas("LoadingCanvas", 100);
    Fade* panel = MakePanel("Loading", c->transform());
    auto* l = c->gameObject()->AddComponent<Loading>();
    l->fade = panel;
    l->bg = panel->GetComponent<Image>();
    // The hints sit on the same object as the loading screen and are read back through
    // `loading->hints()`.
    auto* hints = c->gameObject()->AddComponent<Hints>();
    hints->hints = Hints::LoadDefault();
    hints->label = UIFactory::CreateText("Hint", panel->transform(), "");
    loading = l;
    Step(1);
  }
  Loading* loading = nullptr;
};

TEST_F(LoadingTest, OpenShowsAHintOnceAndCloseWithDelayIsCancelledByOpen) {
  EXPECT_FALSE(loading->active());
  EXPECT_FALSE(loading->raycaster()->enabled());
  Hints* hints = loading->hints();
  // With fewer than two hints, a new opening could not avoid repeating the last one.
  ASSERT_GE(hints->hints.size(), 2u);
  loading->Open(1.f);
  EXPECT_TRUE(loading->active());
  EXPECT_TRUE(loading->raycaster()->enabled());
  const int shown = hints->shownIndex;
  const std::string hint = hints->label->text();
  EXPECT_FALSE(hint.empty());
  StepSeconds(0.1);
  loading->Open(0.5f);
  // Opening a screen that is already open changes the background's opacity but keeps the hint, so
  // the text does not jump while the player reads it.
  EXPECT_EQ(hints->shownIndex, shown);
  EXPECT_FLOAT_EQ(loading->bg->color().a, 0.5f);
  loading->CloseWithDelay(0.3f);
  StepSeconds(0.1);
  // This comes 0.1 s into a 0.3 s delay. The 0.5 s that follow run well past the time of the old
  // close, so a close still pending would show up.
  loading->Open(1.f);
  StepSeconds(0.5);
  EXPECT_TRUE(loading->active());
  loading->CloseWithDelay(0.2f);
  StepSeconds(0.3);
  EXPECT_FALSE(loading->active());
  EXPECT_FALSE(loading->raycaster()->enabled());
  // A new opening never repeats the last hint.
  StepSeconds(0.5);
  loading->Open(1.f);
  EXPECT_NE(hints->shownIndex, shown);
}

TEST_F(LoadingTest, ProgressBarEasesOrJumps) {
  RectTransform* bar = UIFactory::CreateElement("Bar", canvas->transform(), {400.f, 20.f});
  RectTransform* fill = UIFactory::CreateElement("Fill", bar->transform(), {0.f, 20.f});
  auto* b = bar->gameObject()->AddComponent<BarScript>();
  b->lerp = 5.f;
  Step(1);
  b->SetValue(2.f);
  // Input is clamped to the range 0 to 1: 2 becomes 1 here, and -1 below ends as an empty bar.
  EXPECT_FLOAT_EQ(b->value, 1.f);
  Step(1);
  // One 0.02 s frame covers 5 × 0.02 = 0.1 of the way, so the fill grows from 0 to 40 of its 400
  // units.
  EXPECT_NEAR(fill->rect().width, 400.f * 5.f * 0.02f, 0.01f);
  EXPECT_FLOAT_EQ(fill->rect().height, 20.f);
  b->lerp = 20.f;
  b->SetValue(-1.f);
  Step(1);
  // Easing by 20 × 0.02 = 0.4 would leave 24 of the 40 units, so a width of exactly 0 means that
  // the bar jumped.
  EXPECT_FLOAT_EQ(fill->rect().width, 0.f);
}

TEST_F(LoadingTest, LoadingFadeGrowsAndGoesOnce) {
  Image* flash = UIFactory::CreateImage("Flash", canvas->transform(), Color::white);
  flash->gameObject()->AddComponent<CanvasGroup>();
  flash->gameObject()->AddComponent<LoadingFade>();
  // The flash is still there after 0.2 s and gone by 0.3 s, by which time it has grown to about
  // twice its size.
  StepSeconds(0.2);
  EXPECT_TRUE(flash->gameObject()->activeSelf());
  StepSeconds(0.1);
  EXPECT_FALSE(flash->gameObject()->activeSelf());
  EXPECT_NEAR(flash->transform()->localScale().x, 2.f, 0.1f);
}

}  // namespace
