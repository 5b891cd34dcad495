/*
 * Creates the setup windows for sensors, flashlights, text signs, timers, logic gates and the two
 * sequencers, all under the HUD's transform. Window makes the common frame; each builder then adds
 * controls, stores them in the popup's public fields and connects their events to the popup's
 * methods. Listeners capture a Ref by value and test it before use, since they run long after the
 * builder has returned. The sequencer rows and cells and the gate's inputs and lines are
 * registered as templates, which the windows and rows name by path. BuildMechanismPopups puts the
 * finished windows into the InterfaceManager, once per HUD.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/content/LogicContent.h"
#include "game/content/MechanismsContent.h"
#include "game/logic/ControllerBearing.h"
#include "game/logic/ControllerBearingState.h"
#include "game/logic/ControllerSetupPopup.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Sensor.h"
#include "game/logic/SensorSetupPopup.h"
#include "game/logic/SetupPopupFlashlight.h"
#include "game/logic/SetupPopupLogicgate.h"
#include "game/logic/TextSingSetupPopup.h"
#include "game/logic/TimerControllerMechanism.h"
#include "game/logic/TimerControllerMechanismState.h"
#include "game/logic/TimerControllerSetupPopup.h"
#include "game/logic/TimerSetupPopup.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

const Color kPanel(0.16f, 0.19f, 0.25f, 0.94f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);

using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::UIFactory;

// Positions an element and hands the same pointer back, so that creating, placing and storing a
// control fit in one expression. The element must not be null and must already have a
// RectTransform.
template <class T>
T* At(T* element, Vector2 at) {
  // The word template is required because the type of element depends on T; without it the angle
  // bracket would be read as a less-than sign.
  element->template GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return element;
}

// Labels are taken out of raycasts so that they do not catch clicks meant for the controls around
// them.
Text* Label(engine::Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at) {
  Text* t = UIFactory::CreateText("Label", parent, text, size, box, engine::TextAnchor::MiddleCenter, kLight);
  t->rectTransform()->SetAnchoredPosition(at);
  t->raycastTarget = false;
  return t;
}

// A popup window: panel, fade, caption, and the close button (which also reports the closing).
template <class Popup>
Popup* Window(engine::Transform* hudRoot, const std::string& name, Vector2 size) {
  Image* panel = UIFactory::CreateImage(name, hudRoot, kPanel, size, engine::Sprite::RoundedBox(18));
  panel->type = engine::ImageType::Sliced;
  // On every object in these builders that carries both, the CanvasGroup is added before the Fade.
  // Keep that order when adding new fading elements.
  panel->gameObject()->AddComponent<engine::CanvasGroup>();
  Fade* fade = panel->gameObject()->AddComponent<Fade>();
  fade->closeble = true;
  fade->interactive = true;
  auto* popup = panel->gameObject()->AddComponent<Popup>();
  // Positions count from the middle of the panel. In the 520 by 380 sensor window the caption sits
  // at y = 190 - 34 = 156 and the close button at (228, 158), which leaves 10 units between the
  // 44-unit button and the top and right edges.
  popup->caption = Label(panel->transform(), "", 28, {size.x - 80.f, 40.f}, {0.f, size.y / 2.f - 34.f});
  Button* close = At(UIFactory::CreateButton("Close", panel->transform(), "X", {44.f, 44.f}),
                     {size.x / 2.f - 32.f, size.y / 2.f - 32.f});
  // The listener must not rely on the raw popup pointer, because the button's event could run when
  // the popup is gone. The Ref then tests false and the click does nothing.
  engine::Ref<Popup> p(popup);
  close->onClick.AddPersistentListener(
      [p] {
        if (!p) return;
        // Close has to leave the popup object alive, because TutorialAction is called on it
        // directly afterwards.
        p->Close();
        p->TutorialAction();
      },
      popup);
  return popup;
}

// The order matters: the flashlight window passes a swatch's position in this array to SetColor.
// The button loops follow the array's length, but their start and spacing are worked out for eight
// entries, so a longer list needs new positions.
const Color kSwatches[] = {Color(1.f, 1.f, 1.f, 1.f),    Color(1.f, 0.25f, 0.2f, 1.f), Color(1.f, 0.6f, 0.1f, 1.f),
                           Color(1.f, 0.95f, 0.2f, 1.f), Color(0.3f, 1.f, 0.35f, 1.f), Color(0.2f, 0.85f, 1.f, 1.f),
                           Color(0.3f, 0.4f, 1.f, 1.f),  Color(0.85f, 0.35f, 1.f, 1.f)};

SensorSetupPopup* BuildSensorPopup(engine::Transform* root) {
  auto* popup = Window<SensorSetupPopup>(root, "SensorSetupPopup", {520.f, 380.f});
  engine::Ref<SensorSetupPopup> p(popup);
  engine::Transform* t = popup->transform();
  Label(t, "Length", 22, {140.f, 32.f}, {-170.f, 90.f});
  popup->Slider = At(UIFactory::CreateSlider("Length", t, {240.f, 24.f}), {10.f, 90.f});
  // The range is set before the listener is attached, so that any change of value caused by these
  // calls cannot reach the popup while it is half built.
  popup->Slider->SetMinValue(float(Sensor::kMinRayLength));
  popup->Slider->SetMaxValue(20.f);
  // Together with the limits this makes the slider move in steps of one up to 20.
  popup->Slider->SetWholeNumbers(true);
  popup->Slider->onValueChanged.AddPersistentListener(
      [p](float) {
        if (p) p->OnSliderValueChanged();
      },
      popup);
  popup->DistanceValueText = Label(t, "1", 22, {70.f, 32.f}, {190.f, 90.f});
  Button* mode = At(UIFactory::CreateButton("Mode", t, "", {200.f, 44.f}, kAccent), {0.f, 30.f});
  // The button is created without a caption; the popup keeps its label to write the current mode
  // into.
  popup->ModeValueText = UIFactory::LabelOf(mode);
  mode->onClick.AddPersistentListener(
      [p] {
        if (p) p->OnChangeModeClicked();
      },
      popup);
  // Makes one detection toggle at height y and connects it to the given member function. The outer
  // lambda may capture by reference because it is used only inside this builder; the listener it
  // attaches outlives the builder and therefore copies p and handler.
  auto toggle = [&](const char* name, const char* label, float y, void (SensorSetupPopup::*handler)()) {
    engine::Toggle* tg = At(UIFactory::CreateToggle(name, t, label, {240.f, 32.f}), {0.f, y});
    if (Text* text = UIFactory::LabelOf(tg)) text->SetColor(kLight);
    tg->onValueChanged.AddPersistentListener(
        [p, handler](bool) {
          // The pointer-to-member call needs a plain pointer, hence the get. The toggle's new
          // value is not passed on, as the handlers take no argument.
          if (p) (p.get()->*handler)();
        },
        popup);
    return tg;
  };
  popup->player = toggle("Player", "Players", -30.f, &SensorSetupPopup::TogglePlayer);
  popup->objects = toggle("Objects", "Objects", -75.f, &SensorSetupPopup::ToggleObjects);
  popup->environment = toggle("Environment", "Environment", -120.f, &SensorSetupPopup::ToggleEnviroment);
  return popup;
}

SetupPopupFlashlight* BuildFlashlightPopup(engine::Transform* root) {
  auto* popup = Window<SetupPopupFlashlight>(root, "FlashlightSetupPopup", {520.f, 260.f});
  engine::Ref<SetupPopupFlashlight> p(popup);
  engine::Transform* t = popup->transform();
  popup->currentColor = At(UIFactory::CreateImage("CurrentColor", t, Color::white, {64.f, 64.f}), {0.f, 40.f});
  for (int i = 0; i < int(std::size(kSwatches)); ++i) {
    // Eight swatches, 56 apart, start at -196 and end at -196 + 56 * 7 = 196, so the row is
    // centred. At 48 wide they leave gaps of 8.
    Button* swatch = At(UIFactory::CreateButton("Swatch" + std::to_string(i), t, "", {48.f, 48.f}, kSwatches[i]),
                        {-196.f + 56.f * float(i), -50.f});
    // Images are added in loop order, so colors[i] is the swatch whose click sends i. Adding
    // anything else to this list would break that match.
    popup->colors.push_back(swatch->GetComponent<Image>());
    swatch->onClick.AddPersistentListener(
        [p, i] {
          if (p) p->SetColor(i);
        },
        popup);
  }
  return popup;
}

TextSingSetupPopup* BuildTextSignPopup(engine::Transform* root) {
  auto* popup = Window<TextSingSetupPopup>(root, "TextSignSetupPopup", {560.f, 400.f});
  engine::Ref<TextSingSetupPopup> p(popup);
  engine::Transform* t = popup->transform();
  popup->inputField = At(UIFactory::CreateInputField("Text", t, "Text", {460.f, 44.f}), {0.f, 100.f});
  popup->inputField->characterLimit = 256;
  // The text is handed on when editing ends, not at every key press.
  popup->inputField->onEndEdit.AddPersistentListener(
      [p](const std::string&) {
        if (p) p->UpdateText();
      },
      popup);
  // The speed and colour controls share one parent, so the popup can show or hide them as a block
  // through adavcedSection. Their positions count from this element: the slider at y = 70 ends up
  // at 70 - 60 = 10 in the window.
  RectTransform* advanced = At(UIFactory::CreateElement("Advanced", t, {540.f, 220.f}), {0.f, -60.f});
  popup->adavcedSection = advanced->gameObject();
  engine::Transform* a = advanced->transform();
  Label(a, "Speed", 22, {120.f, 32.f}, {-190.f, 70.f});
  popup->speed = At(UIFactory::CreateSlider("Speed", a, {240.f, 24.f}), {0.f, 70.f});
  popup->speed->SetMinValue(0.f);
  popup->speed->SetMaxValue(10.f);
  // This runs at each step of a drag, so it is the place for cheap feedback; the speed itself goes
  // out through the pointer-up trigger below.
  popup->speed->onValueChanged.AddPersistentListener(
      [p](float) {
        if (p) p->OnSpeedChange();
      },
      popup);
  // The sign takes the speed when the player lets go, not at every step of a drag.
  popup->speed->gameObject()
      ->AddComponent<engine::EventTrigger>()
      ->On(engine::EventTriggerType::PointerUp)
      .AddPersistentListener(
          [p](engine::PointerEventData&) {
            if (p) p->UpdateSpeed();
          },
          popup);
  popup->value = Label(a, "0", 22, {70.f, 32.f}, {200.f, 70.f});
  popup->colorImage = At(UIFactory::CreateImage("Color", a, Color::white, {48.f, 48.f}), {0.f, 10.f});
  for (int i = 0; i < int(std::size(kSwatches)); ++i) {
    // The same swatches as in the flashlight window but tighter: x runs from -182 to -182 + 52 * 7
    // = 182, with gaps of 8 between buttons 44 wide.
    Button* swatch = At(UIFactory::CreateButton("Swatch" + std::to_string(i), a, "", {44.f, 44.f}, kSwatches[i]),
                        {-182.f + 52.f * float(i), -60.f});
    // UpdateColor takes the clicked image and not an index, so the listener holds a second Ref and
    // does nothing unless both the popup and the image still exist.
    engine::Ref<Image> img(swatch->GetComponent<Image>());
    swatch->onClick.AddPersistentListener(
        [p, img] {
          if (p && img) p->UpdateColor(img.get());
        },
        popup);
  }
  return popup;
}

TimerSetupPopup* BuildTimerPopup(engine::Transform* root) {
  auto* popup = Window<TimerSetupPopup>(root, "TimerSetupPopup", {520.f, 300.f});
  engine::Ref<TimerSetupPopup> p(popup);
  engine::Transform* t = popup->transform();
  Label(t, "Delay (ms)", 22, {200.f, 32.f}, {-120.f, 50.f});
  popup->inputField = At(UIFactory::CreateInputField("Delay", t, "10", {200.f, 44.f}), {100.f, 50.f});
  // The delay is taken over when editing ends, so half-typed numbers do not reach the popup.
  popup->inputField->onEndEdit.AddPersistentListener(
      [p](const std::string&) {
        if (p) p->UpdateTimer();
      },
      popup);
  // The two toggles are independent: the delay can apply to switching on, to switching off, to
  // both or to neither.
  popup->onOn = At(UIFactory::CreateToggle("OnOn", t, "Delay switching on"), {0.f, -20.f});
  popup->onOn->onValueChanged.AddPersistentListener(
      [p](bool) {
        if (p) p->ToggleOnOn();
      },
      popup);
  popup->onOff = At(UIFactory::CreateToggle("OnOff", t, "Delay switching off"), {0.f, -70.f});
  popup->onOff->onValueChanged.AddPersistentListener(
      [p](bool) {
        if (p) p->ToggleOnOff();
      },
      popup);
  return popup;
}

SetupPopupLogicgate* BuildLogicGatePopup(engine::Transform* root) {
  auto* popup = Window<SetupPopupLogicgate>(root, "LogicGateSetupPopup", {640.f, 420.f});
  engine::Ref<SetupPopupLogicgate> p(popup);
  engine::Transform* t = popup->transform();
  popup->typeText = Label(t, "AND", 30, {200.f, 44.f}, {140.f, 40.f});
  popup->activatorsParent = At(UIFactory::CreateElement("Inputs", t, {200.f, 260.f}), {-180.f, 40.f})->transform();
  // Inputs and lines are made from these paths, so they must match the names used in
  // RegisterLogicPopupTemplates exactly.
  popup->iconPrefab = engine::Template{"ui/LogicGateInput"};
  popup->linePrefab = engine::Template{"ui/LogicGateLine"};
  // One button for each gate type. The cast relies on the types being numbered 0 to 7 without
  // gaps.
  for (int i = 0; i < 8; ++i) {
    const std::string name = GateTypeName(static_cast<GateType>(i));
    // Four columns in two rows: i = 5 gives column 1 and row 1, so x = -225 + 150 = -75 and y =
    // -120 - 56 = -176. The second row ends at -198 and the window at -210, so a third row would
    // need a taller window.
    Button* type = At(UIFactory::CreateButton(name, t, name, {130.f, 44.f}),
                      {-225.f + 150.f * float(i % 4), -120.f - 56.f * float(i / 4)});
    type->onClick.AddPersistentListener(
        [p, name] {
          // The name serves as both caption and argument, so SetType must understand exactly what
          // GateTypeName returns. It is copied into the listener because the loop's string is gone
          // after each round.
          if (p) p->SetType(name);
        },
        popup);
  }
  return popup;
}

TimerControllerSetupPopup* BuildTimerControllerPopup(engine::Transform* root) {
  auto* popup = Window<TimerControllerSetupPopup>(root, "TimerControllerSetupPopup", {900.f, 560.f});
  engine::Ref<TimerControllerSetupPopup> p(popup);
  engine::Transform* t = popup->transform();
  // Closing the window gives the editing lock back.
  popup->fade()->onCloseEvents.AddPersistentListener(
      [p] {
        if (p) p->DiscardUser();
      },
      popup);
  Button* loop = At(UIFactory::CreateButton("Loop", t, "Loop", {120.f, 44.f}), {-360.f, 200.f});
  // The popup gets the button's own background image, which lets it show the loop state on the
  // button itself.
  popup->loopImage = loop->GetComponent<Image>();
  loop->onClick.AddPersistentListener(
      [p] {
        if (p) p->ToggleLoop();
      },
      popup);
  Button* sync = At(UIFactory::CreateButton("Sync", t, "Same time", {160.f, 44.f}), {-210.f, 200.f});
  popup->syncText = sync->GetComponentInChildren<Text>(true);
  sync->onClick.AddPersistentListener(
      [p] {
        if (p) p->ToggleSync();
      },
      popup);
  // The time field sits in a box with its own CanvasGroup and Fade, so it can be faded separately
  // from the rest of the window.
  RectTransform* timeBox = At(UIFactory::CreateElement("TimeBox", t, {160.f, 44.f}), {-40.f, 200.f});
  timeBox->gameObject()->AddComponent<engine::CanvasGroup>();
  timeBox->gameObject()->AddComponent<Fade>();
  popup->timeInput = UIFactory::CreateInputField("Time", timeBox->transform(), "100", {160.f, 44.f});
  popup->timeInput->onEndEdit.AddPersistentListener(
      [p](const std::string&) {
        if (!p) return;
        // The check comes first, so that SetTime works on the field after CheckIsCorrect has dealt
        // with what was typed.
        p->CheckIsCorrect();
        p->SetTime();
      },
      popup);
  // The popup keeps the object and not the text, since the message is to be shown or hidden and
  // its wording is fixed.
  popup->emptyText = Label(t, "Wire parts to the sequencer", 24, {600.f, 40.f}, {0.f, 0.f})->gameObject();
  popup->mechanismsParent = At(UIFactory::CreateElement("Rows", t, {860.f, 400.f}), {0.f, -40.f})->transform();
  popup->mechanismPrefab = engine::Template{"ui/TimerControllerMechanism"};
  return popup;
}

// One step of a timed sequencer's row: its state button, its time field and its remove button.
void BuildTimerControllerCell(engine::GameObject& root) {
  // The RectTransform goes on first: the controls below are laid out relative to it, and this size
  // is what a cell takes up in its row.
  root.AddComponent<RectTransform>()->SetSizeDelta({140.f, 200.f});
  root.AddComponent<engine::CanvasGroup>();
  root.AddComponent<Fade>();
  auto* cell = root.AddComponent<TimerControllerMechanismState>();
  engine::Ref<TimerControllerMechanismState> c(cell);
  Button* state = At(UIFactory::CreateButton("State", root.transform(), "OFF", {120.f, 60.f}), {0.f, 50.f});
  cell->stateImage = state->GetComponent<Image>();
  cell->stateText = state->GetComponentInChildren<Text>(true);
  state->onClick.AddPersistentListener(
      [c] {
        if (c) c->ToggleState();
      },
      cell);
  RectTransform* timeBox = At(UIFactory::CreateElement("TimeBox", root.transform(), {120.f, 44.f}), {0.f, -20.f});
  timeBox->gameObject()->AddComponent<engine::CanvasGroup>();
  // The time field can be faded while the state button above it stays, because only this box
  // carries the timeFade.
  cell->timeFade = timeBox->gameObject()->AddComponent<Fade>();
  cell->timeInput = UIFactory::CreateInputField("Time", timeBox->transform(), "1000", {120.f, 44.f});
  cell->timeInput->onEndEdit.AddPersistentListener(
      [c](const std::string&) {
        if (c) c->CheckTimeIsCorrect();
      },
      cell);
  RectTransform* closeBox = At(UIFactory::CreateElement("CloseBox", root.transform(), {44.f, 44.f}), {0.f, -80.f});
  closeBox->gameObject()->AddComponent<engine::CanvasGroup>();
  // Despite its name, closeButton holds the Fade of the box around the remove button, so fading it
  // takes the button along.
  cell->closeButton = closeBox->gameObject()->AddComponent<Fade>();
  Button* remove = UIFactory::CreateButton("Remove", closeBox->transform(), "-", {44.f, 44.f});
  remove->onClick.AddPersistentListener(
      [c] {
        if (c) c->RemoveState();
      },
      cell);
}

// A channel's row: the heading (part icon, number, disconnect), then the cells, then add and remove.
void BuildTimerControllerRow(engine::GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({350.f, 250.f});
  auto* row = root.AddComponent<TimerControllerMechanism>();
  engine::Ref<TimerControllerMechanism> r(row);
  // Cells are created from this path when the row needs them; the row template itself starts with
  // none.
  row->statePrefab = engine::Template{"ui/TimerControllerMechanismState"};
  RectTransform* head = UIFactory::CreateElement("Head", root.transform(), {120.f, 200.f});
  row->mechanismImage = At(UIFactory::CreateImage("Icon", head->transform(), Color::white, {80.f, 80.f}), {0.f, 40.f});
  row->index = Label(head->transform(), "", 22, {80.f, 30.f}, {0.f, -20.f});
  Button* cut = At(UIFactory::CreateButton("Disconnect", head->transform(), "x", {44.f, 44.f}), {0.f, -70.f});
  cut->onClick.AddPersistentListener(
      [r] {
        if (r) r->Disconnect();
      },
      row);
  // The add and remove buttons get no position here, unlike the contents of the heading.
  Button* add = UIFactory::CreateButton("Add", root.transform(), "+", {44.f, 44.f});
  add->onClick.AddPersistentListener(
      [r] {
        if (r) r->AddState();
      },
      row);
  Button* remove = UIFactory::CreateButton("RemoveLast", root.transform(), "-", {44.f, 44.f});
  remove->onClick.AddPersistentListener(
      [r] {
        // A call on the row names no particular step, whereas the remove button inside a cell
        // calls RemoveState on that cell.
        if (r) r->RemoveState();
      },
      row);
}

// Follows the layout of the timed sequencer's window, with the same sizes and positions, but the
// builders share no code for it. A change to the common look has to be made in both.
ControllerSetupPopup* BuildControllerPopup(engine::Transform* root) {
  auto* popup = Window<ControllerSetupPopup>(root, "ControllerSetupPopup", {900.f, 560.f});
  engine::Ref<ControllerSetupPopup> p(popup);
  engine::Transform* t = popup->transform();
  Button* loop = At(UIFactory::CreateButton("Loop", t, "Loop", {120.f, 44.f}), {-360.f, 200.f});
  popup->loopImage = loop->GetComponent<Image>();
  loop->onClick.AddPersistentListener(
      [p] {
        if (p) p->ToggleLoop();
      },
      popup);
  Button* sync = At(UIFactory::CreateButton("Sync", t, "Same time", {160.f, 44.f}), {-210.f, 200.f});
  popup->syncText = sync->GetComponentInChildren<Text>(true);
  sync->onClick.AddPersistentListener(
      [p] {
        if (p) p->ToggleSync();
      },
      popup);
  RectTransform* timeBox = At(UIFactory::CreateElement("TimeBox", t, {160.f, 44.f}), {-40.f, 200.f});
  timeBox->gameObject()->AddComponent<engine::CanvasGroup>();
  timeBox->gameObject()->AddComponent<Fade>();
  popup->timeInput = UIFactory::CreateInputField("Time", timeBox->transform(), "1000", {160.f, 44.f});
  popup->timeInput->onEndEdit.AddPersistentListener(
      [p](const std::string&) {
        if (!p) return;
        // The same order as in the timed window: check the field, then take it over. Here the
        // value goes to SetSpeed, although the field is called Time.
        p->CheckIsCorrect();
        p->SetSpeed();
      },
      popup);
  popup->emptyText = Label(t, "Wire bearings to the sequencer", 24, {600.f, 40.f}, {0.f, 0.f})->gameObject();
  popup->bearingsParent = At(UIFactory::CreateElement("Rows", t, {860.f, 400.f}), {0.f, -40.f})->transform();
  popup->bearingPrefab = engine::Template{"ui/ControllerBearing"};
  return popup;
}

// One step of a bearing row: angle and time fields and the remove button.
void BuildControllerCell(engine::GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({140.f, 200.f});
  root.AddComponent<engine::CanvasGroup>();
  auto* cell = root.AddComponent<ControllerBearingState>();
  // This cell keeps its own Fade in a field as well, so it holds three: one for the whole cell,
  // one for the time box and one for the remove button.
  cell->fade = root.AddComponent<Fade>();
  engine::Ref<ControllerBearingState> c(cell);
  cell->angleInput = At(UIFactory::CreateInputField("Angle", root.transform(), "0", {120.f, 44.f}), {0.f, 50.f});
  // The angle goes straight to SetAngle, while the time field further down goes through
  // CheckTimeIsCorrect.
  cell->angleInput->onEndEdit.AddPersistentListener(
      [c](const std::string&) {
        if (c) c->SetAngle();
      },
      cell);
  RectTransform* timeBox = At(UIFactory::CreateElement("TimeBox", root.transform(), {120.f, 44.f}), {0.f, -20.f});
  timeBox->gameObject()->AddComponent<engine::CanvasGroup>();
  cell->timeFade = timeBox->gameObject()->AddComponent<Fade>();
  cell->timeInput = UIFactory::CreateInputField("Time", timeBox->transform(), "1000", {120.f, 44.f});
  cell->timeInput->onEndEdit.AddPersistentListener(
      [c](const std::string&) {
        if (c) c->CheckTimeIsCorrect();
      },
      cell);
  RectTransform* closeBox = At(UIFactory::CreateElement("CloseBox", root.transform(), {44.f, 44.f}), {0.f, -80.f});
  closeBox->gameObject()->AddComponent<engine::CanvasGroup>();
  cell->closeButton = closeBox->gameObject()->AddComponent<Fade>();
  Button* remove = UIFactory::CreateButton("Remove", closeBox->transform(), "-", {44.f, 44.f});
  remove->onClick.AddPersistentListener(
      [c] {
        if (c) c->SubBearingState();
      },
      cell);
}

// A bearing's row: the heading (icon, number, disconnect), then the cells, then add and remove.
void BuildControllerRow(engine::GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({350.f, 250.f});
  auto* row = root.AddComponent<ControllerBearing>();
  engine::Ref<ControllerBearing> r(row);
  // This path must match the one under which BuildControllerCell is registered.
  row->ControllerBearingStatePrefab = engine::Template{"ui/ControllerBearingState"};
  RectTransform* head = UIFactory::CreateElement("Head", root.transform(), {120.f, 200.f});
  row->bearingImage = At(UIFactory::CreateImage("Icon", head->transform(), Color::white, {80.f, 80.f}), {0.f, 40.f});
  row->index = Label(head->transform(), "", 22, {80.f, 30.f}, {0.f, -20.f});
  Button* cut = At(UIFactory::CreateButton("Disconnect", head->transform(), "x", {44.f, 44.f}), {0.f, -70.f});
  cut->onClick.AddPersistentListener(
      [r] {
        if (r) r->DisconnectBearing();
      },
      row);
  Button* add = UIFactory::CreateButton("Add", root.transform(), "+", {44.f, 44.f});
  add->onClick.AddPersistentListener(
      [r] {
        if (r) r->AddBearingState();
      },
      row);
  Button* remove = UIFactory::CreateButton("RemoveLast", root.transform(), "-", {44.f, 44.f});
  remove->onClick.AddPersistentListener(
      [r] {
        if (r) r->SubBearingState();
      },
      row);
}

}  // namespace

// The paths are repeated as text in the windows, in the rows and in LogicTemplatePaths, so
// renaming one means changing it in all of these places.
void RegisterLogicPopupTemplates() {
  engine::TemplateRegistry::Register("ui/ControllerBearing", BuildControllerRow);
  engine::TemplateRegistry::Register("ui/ControllerBearingState", BuildControllerCell);
  engine::TemplateRegistry::Register("ui/TimerControllerMechanism", BuildTimerControllerRow);
  engine::TemplateRegistry::Register("ui/TimerControllerMechanismState", BuildTimerControllerCell);
  // One input of the gate window: its part's icon and number; its line is put in front of it.
  engine::TemplateRegistry::Register("ui/LogicGateInput", [](engine::GameObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->SetSizeDelta({64.f, 64.f});
    UIFactory::CreateImage("Icon", root.transform(), Color::white, {56.f, 56.f});
    // Centred at y = -40 and 24 high, the number reaches up to -28, exactly the lower edge of the
    // 56-unit icon, so the two touch without overlapping.
    Label(root.transform(), "", 20, {56.f, 24.f}, {0.f, -40.f});
  });
  engine::TemplateRegistry::Register("ui/LogicGateLine", [](engine::GameObject& root) {
    root.AddComponent<RectTransform>()->SetSizeDelta({7.5f, 10.f});
    root.AddComponent<Image>()->SetColor(Color(1.f, 0.f, 0.f, 1.f));
  });
}

void BuildMechanismPopups(InterfaceManager& hud) {
  // One window stands for all seven: if the sensor popup is set, the HUD counts as finished and a
  // repeated call adds nothing. A new window must therefore be built in this function, after this
  // test.
  if (hud.sensorSetupPopup) return;
  engine::Transform* root = hud.transform();
  hud.sensorSetupPopup = BuildSensorPopup(root);
  hud.flashlightSetupPopup = BuildFlashlightPopup(root);
  hud.textSignSetupPopup = BuildTextSignPopup(root);
  hud.timerSetupPopup = BuildTimerPopup(root);
  hud.logicGateSetupPopup = BuildLogicGatePopup(root);
  hud.timerControllerSetupPopup = BuildTimerControllerPopup(root);
  hud.controllerSetupPopup = BuildControllerPopup(root);
}

// Works on the current InterfaceManager and does nothing if there is none. The wrapped level1
// build calls it after the scene has been set up, when the HUD can exist.
void BuildMechanismPopupsForSceneHud() {
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) BuildMechanismPopups(*hud);
}

}  // namespace game
