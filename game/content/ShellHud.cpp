// The game scene's HUD: every panel, button and gauge of the interface manager, wired as an
// editor would, over the item windows.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "game/content/BlueprintContent.h"
#include "game/content/ItemsContent.h"
#include "game/content/OnlineMenuContent.h"
#include "game/content/ShellScenes.h"
#include "game/items/DraggedItem.h"
#include "game/items/InventoryPopup.h"
#include "game/items/QuickAccessInventoryPanel.h"
#include "game/items/QuickAccessPanel.h"
#include "game/shell/ColorPanelScript.h"
#include "game/shell/CustumizeControls.h"
#include "game/shell/DragAndDropButton.h"
#include "game/shell/Fade.h"
#include "game/shell/HideOnPC.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/KitControlSets.h"
#include "game/shell/Palette.h"

namespace game {

using namespace engine;
using Brassmoth::Interface::PaletteColor;
using Brassmoth::Interface::RandomColor;

namespace {

// Opaque: a panel on top hides the panels under it.
const Color kPanel(0.16f, 0.19f, 0.25f, 1.f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);
// Partly transparent, so the scene stays visible behind the controls.
const Color kTouch(0.1f, 0.12f, 0.16f, 0.55f);

// Puts both anchors on one point, so the element keeps its size and moves with that point when the
// parent is resized. With anchor (1, 0), an offset of (-90, 90) means 90 left of and 90 above the
// lower right corner. Returns the same transform.
RectTransform* Corner(RectTransform* r, Vector2 anchor, Vector2 at) {
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetAnchoredPosition(at);
  return r;
}

// Gives callers the Fade instead of the image, since opening and closing go through it. A new
// panel is placed by `at` alone; those that belong to an edge are moved afterwards with Corner. A
// clear colour gives a group that fades as one without a visible backdrop.
Fade* Panel(Transform* parent, const std::string& name, Vector2 size, Vector2 at, const Color& color = kPanel) {
  Image* img = UIFactory::CreateImage(name, parent, color, size, Sprite::RoundedBox(18));
  // Slicing keeps the rounded corners at their own size; plain stretching would distort them on
  // wide panels.
  img->type = ImageType::Sliced;
  img->rectTransform()->SetAnchoredPosition(at);
  img->gameObject()->AddComponent<CanvasGroup>();
  return img->gameObject()->AddComponent<Fade>();
}

Fade* Cover(Transform* parent, const std::string& name, const Color& color) {
  Image* img = UIFactory::CreateImage(name, parent, color);
  UIFactory::Stretch(img->rectTransform());
  // The image spans its whole parent, so as a raycast target it would catch presses meant for the
  // controls under it.
  img->raycastTarget = false;
  img->gameObject()->AddComponent<CanvasGroup>();
  Fade* f = img->gameObject()->AddComponent<Fade>();
  f->scale = false;
  return f;
}

// Returns the button, so creating, placing and adding a listener can be one expression.
Button* At(Button* b, Vector2 at) {
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

// Labels let the pointer through, so a press on the text reaches the button or the draggable dummy
// beneath it.
Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at,
            TextAnchor anchor = TextAnchor::MiddleCenter, const Color& color = kLight) {
  Text* t = UIFactory::CreateText("Label", parent, text, size, box, anchor, color);
  t->rectTransform()->SetAnchoredPosition(at);
  t->raycastTarget = false;
  return t;
}

// A round touch button in the lower right, shown only with touch input.
Button* TouchButton(Transform* parent, const std::string& name, const std::string& label, Vector2 at) {
  Button* b = UIFactory::CreateButton(name, parent, label, {96.f, 96.f}, kTouch);
  // Replaces the factory's sprite with a circle, which stays round because the button is a 96 by
  // 96 square.
  if (auto* img = b->GetComponent<Image>()) img->sprite = Sprite::Circle(64);
  if (Text* t = UIFactory::LabelOf(b)) t->SetColor(kLight);
  Corner(b->GetComponent<RectTransform>(), {1.f, 0.f}, at);
  b->gameObject()->AddComponent<HideOnPC>();
  return b;
}

}  // namespace

// Works in one pass: build the root inactive, create each group of controls, store it in the
// manager's fields, then activate the root. Any new early return would have to activate it too, or
// the HUD would stay hidden.
InterfaceManager* ShellScenes::BuildHud(ItemsHud& items) {
  Canvas* canvas = UIFactory::CreateCanvas("HUD", 5);
  Transform* root = canvas->transform();
  GameObject* hudObject = canvas->gameObject();
  // Fields are set before Awake reads them: the object waits inactive until it is wired.
  hudObject->SetActive(false);
  auto* hud = hudObject->AddComponent<InterfaceManager>();
  // The click and change handlers below capture this reference and test it before calling the
  // manager, so they do nothing once it is empty.
  Ref<InterfaceManager> h(hud);

  hud->InventoryPopup = items.popup;
  hud->QuickAccessInventoryPanel = items.row;
  hud->QuickAccessPanel = items.bar;
  // Both the popup and its drag item may be absent; the manager's field then keeps its initial
  // value.
  if (items.popup && items.popup->dragItem) hud->dragItem = items.popup->dragItem->GetComponent<RectTransform>();

  // Walking panel: the aim point and the touch controls.
  RectTransform* walking = UIFactory::CreateElement("CharacterUI", root);
  // The touch buttons inside are anchored to this element's lower right corner, so it has to fill
  // the canvas for that corner to be the screen's.
  UIFactory::Stretch(walking);
  hud->CharacterUI = walking->gameObject();
  Image* aim = UIFactory::CreateImage("Crosshair", walking->transform(), Color(1.f, 1.f, 1.f, 0.85f), {8.f, 8.f},
                                      Sprite::Circle(16));
  // The aim point sits in the middle of the view and would otherwise catch touches there.
  aim->raycastTarget = false;
  hud->jumpButton = TouchButton(walking->transform(), "Jump", "Jump", {-90.f, 90.f});
  hud->crouchButton = TouchButton(walking->transform(), "Crouch", "Crouch", {-200.f, 70.f});
  hud->removeButton = TouchButton(walking->transform(), "Remove", "Delete", {-90.f, 200.f});
  Button* run = TouchButton(walking->transform(), "Run", "Run", {-200.f, 180.f});
  // Running lasts while the button is held. An event trigger can tell press from release, which a
  // click listener can't. The local pointer is kept as well, because the layout editor below lists
  // this button.
  hud->runTrigger = run->gameObject()->AddComponent<EventTrigger>();

  Button* massive = UIFactory::CreateButton("Massive", root, "Mass", {96.f, 52.f}, kTouch);
  // The controls anchored to the middle of the right edge are stacked by their vertical offsets:
  // this one covers -86 to -34, setup -8 to 48, rotation flip 64 to 116, paint colour 128 to 192
  // and rainbow 198 to 262. Changing a height or offset means checking its neighbours.
  Corner(massive->GetComponent<RectTransform>(), {1.f, 0.5f}, {-70.f, -60.f});
  massive->gameObject()->SetActive(false);
  hud->massiveButton = massive;

  // The setup button of the aimed part, shown by the build controller.
  Button* setup = UIFactory::CreateButton("Setup", root, "", {210.f, 56.f}, kPanel);
  Corner(setup->GetComponent<RectTransform>(), {1.f, 0.5f}, {-125.f, 20.f});
  hud->setupButton = setup;
  // Created with an empty caption; the text is set later through this field. The lookup can return
  // null, hence the test on the next line.
  hud->setupText = UIFactory::LabelOf(setup);
  if (hud->setupText) hud->setupText->SetColor(kLight);
  // At -80 and 36 wide, the icon spans -98 to -62, just inside the left edge of the 210-wide
  // button at -105.
  hud->setupIcon = UIFactory::CreateImage("Icon", setup->transform(), Color::white, {36.f, 36.f});
  hud->setupIcon->rectTransform()->SetAnchoredPosition({-80.f, 0.f});
  setup->gameObject()->SetActive(false);

  Button* toggleRotation = UIFactory::CreateButton("ToggleRotation", root, "Flip turn", {160.f, 52.f}, kPanel);
  Corner(toggleRotation->GetComponent<RectTransform>(), {1.f, 0.5f}, {-100.f, 90.f});
  if (Text* t = UIFactory::LabelOf(toggleRotation)) t->SetColor(kLight);
  toggleRotation->gameObject()->SetActive(false);
  hud->toggleRotationButton = toggleRotation;
  // This field takes a name, unlike the neighbouring fields, which take the objects themselves.
  hud->blueprintButton = "Blueprint";

  // The rotation controls of the placement ghost.
  Fade* rotation = Panel(root, "Rotation", {210.f, 64.f}, {0.f, 0.f}, Color(0.f, 0.f, 0.f, 0.f));
  // Moves the panel from the centre to the bottom edge. The three 60-wide buttons at -70, 0 and 70
  // span -100 to 100 and fit its width of 210.
  Corner(rotation->GetComponent<RectTransform>(), {0.5f, 0.f}, {0.f, 150.f});
  hud->rotationFade = rotation;
  hud->rotateXButton =
      At(UIFactory::CreateButton("RotateX", rotation->transform(), "X", {60.f, 56.f}, kTouch), {-70.f, 0.f});
  hud->rotateYButton =
      At(UIFactory::CreateButton("RotateY", rotation->transform(), "Y", {60.f, 56.f}, kTouch), {0.f, 0.f});
  hud->rotateZButton =
      At(UIFactory::CreateButton("RotateZ", rotation->transform(), "Z", {60.f, 56.f}, kTouch), {70.f, 0.f});
  for (Button* b : {hud->rotateXButton.get(), hud->rotateYButton.get(), hud->rotateZButton.get()})
    if (Text* t = UIFactory::LabelOf(b)) t->SetColor(kLight);
  Image* arrow = UIFactory::CreateImage("RotationArrow", root, kAccent, {40.f, 40.f}, Sprite::Circle(32));
  arrow->raycastTarget = false;
  arrow->gameObject()->SetActive(false);
  // The arrow is a child of the root and not of the rotation panel, so fading that panel does not
  // affect it.
  hud->rotationArrowImage = arrow->gameObject();

  // Tool panels by the catalogue's panel index: the grab tool's directions, the charge gauge's.
  for (const char* name : {"GravityPanel", "DirectionPanel", "ThrowPanel", "PushPanel"}) {
    RectTransform* p = UIFactory::CreateElement(name, root, {200.f, 120.f});
    Corner(p, {0.f, 0.5f}, {130.f, 0.f});
    p->gameObject()->SetActive(false);
    // The position in this list is the index by which a tool finds its panel, so the order of the
    // names matters: the gravity panel is added first and the push panel last. All four share one
    // place on the left edge and start hidden.
    hud->uIs.emplace_back(p->gameObject());
  }
  // Only the charge shows: an empty gauge is invisible.
  Image* gaugeBack = UIFactory::CreateImage("Force", root, Color(0.f, 0.f, 0.f, 0.f), {240.f, 10.f});
  Corner(gaugeBack->rectTransform(), {0.5f, 0.f}, {0.f, 104.f});
  gaugeBack->raycastTarget = false;
  Image* gauge = UIFactory::CreateImage("Fill", gaugeBack->transform(), kAccent, {240.f, 10.f});
  // The fill amount only takes effect on a filled image. At 0 nothing is drawn, and at 0.5 half of
  // the 240 units shows.
  gauge->type = ImageType::Filled;
  gauge->SetFillAmount(0.f);
  gauge->raycastTarget = false;
  hud->forceSlider = gauge;

  // The clock of the day/night cycle.
  hud->timeText = Label(root, "", 22, {120.f, 36.f}, {0.f, 0.f}, TextAnchor::MiddleLeft);
  // Moves the label from the centre to the upper left corner. Its left alignment keeps the first
  // character in place when the text changes length.
  Corner(hud->timeText->rectTransform(), {0.f, 1.f}, {130.f, -30.f});

  // Driving panel: the vehicle camera manager shows it in a driver seat.
  RectTransform* driving = UIFactory::CreateElement("CarUI", root);
  UIFactory::Stretch(driving);
  Label(driving->transform(), "Driving", 22, {200.f, 36.f}, {0.f, 300.f});
  // Hidden at the start, while the walking panel is left active, so the HUD opens in its on-foot
  // state.
  driving->gameObject()->SetActive(false);
  hud->CarUI = driving->gameObject();
  // The phone layout shows the car controls in a driver seat and the walking ones on foot.
  auto* sets = hudObject->AddComponent<KitControlSets>();
  sets->drivingPanel = driving->gameObject();
  // These controls are listed by object name, so renaming one where it is created means changing
  // the name here too.
  sets->walking = {"Move Joystick", "Action"};
  sets->driving = {"CarLeft", "CarRight", "CarUp", "CarDown", "CarExit", "ChangeCamera"};

  // Colour tools: the block colour panel, the colour changer's panels, the paint palette.
  Image* colours = UIFactory::CreateImage("BlockColors", root, Color(0.f, 0.f, 0.f, 0.f), {300.f, 60.f});
  // This row, the paint tool and the rainbow tool all sit 190 above the bottom centre, so two of
  // them shown together would overlap.
  Corner(colours->rectTransform(), {0.5f, 0.f}, {0.f, 190.f});
  colours->gameObject()->AddComponent<CanvasGroup>();
  auto* h2 = colours->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h2->spacing = 6.f;
  // The layout group only positions the swatches and leaves their size alone. Five of 44 with four
  // gaps of 6 take 244 of the 300 units, so a sixth (294) would still fit and a seventh would not.
  h2->childControlWidth = h2->childControlHeight = false;
  for (Color c : {Color(0.95f, 0.76f, 0.19f, 1.f), Color(0.85f, 0.25f, 0.2f, 1.f), Color(0.2f, 0.45f, 0.9f, 1.f),
                  Color(0.25f, 0.7f, 0.35f, 1.f), Color(0.95f, 0.95f, 0.95f, 1.f)}) {
    Image* sw = UIFactory::CreateImage("Color", colours->transform(), c, {44.f, 44.f}, Sprite::RoundedBox(8));
    sw->gameObject()->AddComponent<ColorButtonScript>();
  }
  // Added after the loop, so the swatches are already children of the object when the script
  // arrives.
  hud->colorPanelScript = colours->gameObject()->AddComponent<ColorPanelScript>();

  hud->paintToolFade = Panel(root, "PaintTool", {320.f, 64.f}, {0.f, 0.f});
  Corner(hud->paintToolFade->GetComponent<RectTransform>(), {0.5f, 0.f}, {0.f, 190.f});
  hud->paintColorButtonFade = Panel(root, "PaintColorButton", {64.f, 64.f}, {0.f, 0.f});
  Corner(hud->paintColorButtonFade->GetComponent<RectTransform>(), {1.f, 0.5f}, {-60.f, 160.f});
  hud->rainbowButtonFade = Panel(root, "RainbowButton", {64.f, 64.f}, {0.f, 0.f});
  Corner(hud->rainbowButtonFade->GetComponent<RectTransform>(), {1.f, 0.5f}, {-60.f, 230.f});

  Fade* rainbowTool = Panel(root, "RainbowTool", {560.f, 72.f}, {0.f, 0.f});
  Corner(rainbowTool->GetComponent<RectTransform>(), {0.5f, 0.f}, {0.f, 190.f});
  hud->rainbowToolFade = rainbowTool;
  RectTransform* swatches = UIFactory::CreateElement("Colors", rainbowTool->transform(), {540.f, 56.f});
  auto* row = swatches->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 8.f;
  row->childControlWidth = row->childControlHeight = false;
  // New colours go into this row from the template named below. The row is not empty to begin
  // with: the rainbow swatch and the "+" button are children too, so code that walks or clears it
  // has to allow for them.
  hud->colorsParent = swatches->transform();
  hud->colorPrefab = Template{"ui/PaletteColor"};
  Image* rainbow =
      UIFactory::CreateImage("Rainbow", swatches->transform(), Color::white, {48.f, 48.f}, Sprite::RoundedBox(10));
  rainbow->gameObject()->AddComponent<RandomColor>();
  // Two scripts share this swatch: one makes it the random entry, and this one lets it be handled
  // like the other palette colours.
  hud->randomColor = rainbow->gameObject()->AddComponent<PaletteColor>();
  Button* add = UIFactory::CreateButton("Add", swatches->transform(), "+", {48.f, 48.f});
  add->onClick.AddPersistentListener(
      [h] {
        if (h) h->AddColor();
      },
      hud);

  Fade* paletteWindow = Panel(root, "Palette", {420.f, 320.f}, {0.f, 40.f});
  paletteWindow->closeble = true;
  paletteWindow->interactive = true;
  hud->paletteFade = paletteWindow;
  auto* palette = paletteWindow->gameObject()->AddComponent<HSVPalette>();
  palette->paletteImage = UIFactory::CreateImage("Preview", paletteWindow->transform(), Color::white, {80.f, 80.f});
  palette->paletteImage->rectTransform()->SetAnchoredPosition({-140.f, 90.f});
  const char* names[] = {"Hue", "Saturation", "Value"};
  // Addresses of the palette's fields, so one loop can build and store all three rows. The three
  // arrays must keep the same order, or a slider would end up with another channel's bar.
  Ref<Slider>* sliders[] = {&palette->sliderHue, &palette->sliderSaturation, &palette->sliderValue};
  Ref<Image>* bars[] = {&palette->hueRenderer, &palette->saturationRenderer, &palette->valueRenderer};
  for (int i = 0; i < 3; ++i) {
    Image* bar =
        UIFactory::CreateImage(std::string(names[i]) + "Bar", paletteWindow->transform(), Color::white, {300.f, 12.f});
    // The rows step down by 50: 40 for hue, -10 for saturation and -60 for value.
    bar->rectTransform()->SetAnchoredPosition({30.f, 40.f - 50.f * i});
    *bars[i] = bar;
    // Has the same centre and width as the bar, so the handle's place along the slider matches the
    // colour at that place on the strip.
    Slider* s = UIFactory::CreateSlider(names[i], paletteWindow->transform(), {300.f, 24.f});
    s->GetComponent<RectTransform>()->SetAnchoredPosition({30.f, 40.f - 50.f * i});
    *sliders[i] = s;
  }
  palette->hexInput = UIFactory::CreateInputField("Hex", paletteWindow->transform(), "FFFFFF", {160.f, 40.f});
  palette->hexInput->GetComponent<RectTransform>()->SetAnchoredPosition({-110.f, -120.f});
  hud->palette = palette;
  At(UIFactory::CreateButton("OK", paletteWindow->transform(), "OK", {120.f, 44.f}, kAccent), {120.f, -120.f})
      ->onClick.AddPersistentListener(
          [h, paletteWindow] {
            // The colour is saved while the window is still open. Closing does not depend on the
            // manager, so OK dismisses the window even when the reference is empty.
            if (h) h->SavePeletteColor();
            paletteWindow->Close();
          },
          hud);

  // Blueprint windows of the grab tool.
  Fade* save = Panel(root, "BlueprintSave", {460.f, 220.f}, {0.f, 40.f});
  save->closeble = true;
  save->interactive = true;
  hud->controllerSaveFade = save;
  Label(save->transform(), "Save blueprint", 30, {420.f, 44.f}, {0.f, 70.f});
  hud->controllerSaveName = UIFactory::CreateInputField("Name", save->transform(), "Name", {380.f, 44.f});
  // Caps the length of a blueprint's name as it is typed.
  hud->controllerSaveName->characterLimit = 64;
  At(UIFactory::CreateButton("Save", save->transform(), "Save", {160.f, 48.f}, kAccent), {90.f, -70.f})
      ->onClick.AddPersistentListener(
          [h] {
            // Unlike OK in the palette, this handler does not close the window itself; it only
            // calls the manager. Cancel closes it without calling the manager.
            if (h) h->SaveItem();
          },
          hud);
  At(UIFactory::CreateButton("Cancel", save->transform(), "Cancel", {160.f, 48.f}), {-90.f, -70.f})
      ->onClick.AddPersistentListener([save] { save->Close(); }, save);
  Fade* load = Panel(root, "BlueprintLoad", {640.f, 440.f}, {0.f, 40.f});
  load->closeble = true;
  load->interactive = true;
  hud->controllerLoadFade = load;
  Label(load->transform(), "Blueprints", 30, {600.f, 44.f}, {0.f, 180.f});
  At(UIFactory::CreateButton("Close", load->transform(), "Close", {160.f, 48.f}), {0.f, -180.f})
      ->onClick.AddPersistentListener([load] { load->Close(); }, load);

  // The layout editor of the touch controls.
  Fade* layout = Panel(root, "ControlsLayout", {1240.f, 680.f}, {0.f, 0.f}, Color(0.08f, 0.1f, 0.14f, 0.9f));
  layout->closeble = true;
  layout->interactive = true;
  // The editor itself stays active, so the stored layout reaches the controls when the scene starts.
  RectTransform* editorObject = UIFactory::CreateElement("ControlsLayoutEditor", root, {0.f, 0.f});
  auto* editor = editorObject->gameObject()->AddComponent<CustumizeControls>();
  editor->prefix = "game_";
  Label(layout->transform(), "Drag a control to move it, tap it to resize it", 24, {900.f, 40.f}, {0.f, 300.f});
  for (Button* real : {hud->jumpButton.get(), hud->crouchButton.get(), hud->removeButton.get(), run}) {
    RectTransform* realRect = real->GetComponent<RectTransform>();
    // Takes its name and size from the real control, so the editor shows the size the control has
    // at this point.
    Image* dummy = UIFactory::CreateImage(real->gameObject()->name(), layout->transform(), Color(1.f, 1.f, 1.f, 0.3f),
                                          realRect->sizeDelta(), Sprite::Circle(64));
    Corner(dummy->rectTransform(), {1.f, 0.f}, realRect->anchoredPosition());
    // Dummies sit in a panel that fills the screen, so their units are the controls' units.
    dummy->rectTransform()->SetAnchoredPosition(realRect->anchoredPosition() + Vector2(20.f, 20.f));
    Label(dummy->transform(), real->gameObject()->name(), 18, {96.f, 30.f}, {0.f, 0.f});
    auto* drag = dummy->gameObject()->AddComponent<DragAndDropButton>();
    drag->custumizeControls = editor;
    editor->buttons.push_back({dummy->rectTransform(), {realRect}});
  }
  Fade* sliderPanel = Panel(layout->transform(), "Size", {260.f, 50.f}, {0.f, 0.f});
  editor->sliderTransform = sliderPanel->GetComponent<RectTransform>();
  editor->sliderFade = sliderPanel;
  Slider* size = UIFactory::CreateSlider("Slider", sliderPanel->transform(), {230.f, 24.f});
  // The range includes the 96 units the touch buttons start with.
  size->SetMinValue(48.f);
  size->SetMaxValue(200.f);
  editor->slider = size;
  Ref<CustumizeControls> ed(editor);
  // The new value is not passed on: the editor holds the slider in its own field, which is set
  // just above.
  size->onValueChanged.AddPersistentListener(
      [ed](float) {
        if (ed) ed->OnSliderChange();
      },
      editor);
  // Four buttons of 180 placed 220 apart, at -330, -110, 110 and 330, are centred on the panel
  // with gaps of 40.
  float x = -330.f;
  for (const char* label : {"Apply", "Default", "Reload", "Close"}) {
    Button* b = At(UIFactory::CreateButton(label, layout->transform(), label, {180.f, 50.f}), {x, -290.f});
    x += 220.f;
    // A std::string makes the comparisons below compare text; with the loop's char pointer they
    // would compare addresses. It is captured by value, so each button keeps its own label.
    const std::string l = label;
    b->onClick.AddPersistentListener(
        [ed, layout, l] {
          if (!ed) return;
          // The caption decides the action, so changing a label in the list above means changing
          // it here as well. Close is also behind the editor test and does nothing without the
          // editor.
          if (l == "Apply") ed->Apply();
          if (l == "Default") ed->Discard();
          if (l == "Reload") ed->SetCustomButtons();
          if (l == "Close") layout->Close();
        },
        editor);
  }

  // The pause menu.
  Fade* pause = Panel(root, "Pause", {460.f, 560.f}, {0.f, 10.f});
  pause->closeble = true;
  pause->interactive = true;
  // Going back takes the same call as the Resume button, so the manager learns that the pause has
  // ended whichever way the player leaves the menu.
  pause->onBackEvents.AddPersistentListener(
      [h] {
        if (h) h->SetPause(false);
      },
      hud);
  hud->pauseFade = pause;
  Label(pause->transform(), "Paused", 38, {420.f, 50.f}, {0.f, 235.f});
  At(UIFactory::CreateButton("Resume", pause->transform(), "Resume", {360.f, 56.f}, kAccent), {0.f, 165.f})
      ->onClick.AddPersistentListener(
          [h] {
            if (h) h->SetPause(false);
          },
          hud);
  Button* touchLayout =
      At(UIFactory::CreateButton("Controls", pause->transform(), "Touch controls", {360.f, 50.f}), {0.f, 100.f});
  // Opens the editor without closing the pause menu, which is still there when the editor is
  // closed.
  touchLayout->onClick.AddPersistentListener([layout] { layout->Open(); }, layout);
  // Only touch input has controls to arrange.
  touchLayout->gameObject()->AddComponent<HideOnPC>();
  hud->menuWorldSettings =
      At(UIFactory::CreateButton("WorldSettings", pause->transform(), "World settings", {360.f, 50.f}), {0.f, 40.f});
  // The world settings window comes with the maps; the button waits greyed out.
  hud->menuWorldSettings->SetInteractable(false);
  Label(pause->transform(), "Look sensitivity", 20, {360.f, 30.f}, {0.f, -15.f}, TextAnchor::MiddleLeft);
  hud->sensitivitySlider = UIFactory::CreateSlider("Sensitivity", pause->transform(), {360.f, 24.f});
  hud->sensitivitySlider->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -45.f});
  // The lowest setting is above zero, so the slider can't switch looking around off completely.
  hud->sensitivitySlider->SetMinValue(0.05f);
  hud->sensitivitySlider->SetMaxValue(2.f);
  // Attached after the range is set, so any change of value caused by setting the limits does not
  // reach the manager.
  hud->sensitivitySlider->onValueChanged.AddPersistentListener(
      [h](float) {
        if (h) h->SetSensitivity();
      },
      hud);
  Toggle* fps = UIFactory::CreateToggle("FPS", pause->transform(), "Show frame rate", {360.f, 32.f});
  fps->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -90.f});
  // Sets the starting state without raising the change event.
  fps->SetIsOnWithoutNotify(false);
  fps->onValueChanged.AddPersistentListener(
      [h, fps](bool) {
        // Hands over the toggle itself and not the new state, so the manager has to read the state
        // from it. The day and night toggle works the same way.
        if (h) h->SetFPSActive(fps);
      },
      hud);
  Toggle* dayLock = UIFactory::CreateToggle("DayLock", pause->transform(), "Day and night", {360.f, 32.f});
  dayLock->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -130.f});
  dayLock->onValueChanged.AddPersistentListener(
      [h, dayLock](bool) {
        if (h) h->SetDayLock(dayLock);
      },
      hud);
  // Two manager fields share this one toggle, so replacing it means setting both.
  hud->daynightlock = dayLock;
  hud->dayNightToggle = dayLock;
  At(UIFactory::CreateButton("ToTitle", pause->transform(), "Main menu", {360.f, 56.f}), {0.f, -220.f})
      ->onClick.AddPersistentListener(
          [h] {
            if (h) h->ToTitle();
          },
          hud);

  // Full-screen covers: the flash of a respawn or teleport, the black of a respawn.
  Fade* flash = Cover(root, "Flash", Color::white);
  flash->time = 0.2f;
  // Set for the flash only. The black cover keeps the default, as well as the default time.
  flash->closeAfterOpen = true;
  hud->flashFade = flash;
  hud->blackScreen = Cover(root, "BlackScreen", Color::black);

  BuildChatPanel(root);
  // Runs after the save and load windows are stored in the manager and before activation, so it
  // can use those fields and its additions are present when the HUD wakes.
  BlueprintContent::BuildHud(hud);
  // The manager wakes here and reads its fields, so wiring it needs at that moment has to be done
  // above.
  hudObject->SetActive(true);
  return hud;
}

}  // namespace game
