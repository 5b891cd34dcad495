/*
 * Builds the shell's panels through UIFactory and fills in the component fields that tie them
 * together. Build creates the WindowsManager, then the backdrop and menu, and takes the dialog and
 * loading screen from their own builders, each on its own canvas. The three results go back to the
 * caller in ShellPanels; nothing is kept here, so a second call builds a second set.
 */
#include "game/shell/ShellDemo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "game/shell/Hints.h"
#include "game/shell/WindowsManager.h"

namespace game {

using namespace engine;

namespace {
const Color kPanel(0.16f, 0.19f, 0.25f, 0.96f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);

// Puts the CanvasGroup on before the Fade, as the other builders do, and returns the Fade, through
// which the caller reaches the panel's transform.
Fade* PanelWithFade(Transform* parent, const std::string& name, Vector2 size, const Color& color) {
  Image* img = UIFactory::CreateImage(name, parent, color, size, Sprite::RoundedBox(16));
  img->gameObject()->AddComponent<CanvasGroup>();
  return img->gameObject()->AddComponent<Fade>();
}
}  // namespace

// The DialogWindow sits on the canvas and the Fade on the stretched dim. The box and its contents
// hang under the dim, so a single CanvasGroup covers the shade and the box together.
DialogWindow* ShellDemo::BuildDialog() {
  Canvas* c = UIFactory::CreateCanvas("DialogCanvas", 100);
  auto* d = c->gameObject()->AddComponent<DialogWindow>();
  Image* dim = UIFactory::CreateImage("Dim", c->transform(), Color(0.f, 0.f, 0.f, 0.45f));
  UIFactory::Stretch(dim->rectTransform());
  dim->gameObject()->AddComponent<CanvasGroup>();
  Fade* fade = dim->gameObject()->AddComponent<Fade>();
  fade->closeble = true;
  // An interactive window lets WindowsManager::UpdateMouse free the cursor while it is listed.
  fade->interactive = true;
  Image* box = UIFactory::CreateImage("Box", dim->transform(), kLight, {560.f, 300.f}, Sprite::RoundedBox(18));
  d->fade = fade;
  // Header and content start empty, to be filled when a dialog is raised. The box is 300 high, so
  // it spans -150 to 150 about its centre, and the 50 high header at 105 covers 80 to 130.
  d->header = UIFactory::CreateText("Header", box->transform(), "", 34, {520.f, 50.f}, TextAnchor::MiddleCenter,
                                    Color(0.1f, 0.12f, 0.18f, 1.f));
  d->header->rectTransform()->SetAnchoredPosition({0.f, 105.f});
  d->content = UIFactory::CreateText("Content", box->transform(), "", 24, {500.f, 120.f}, TextAnchor::MiddleCenter,
                                     Color(0.2f, 0.22f, 0.28f, 1.f));
  d->content->rectTransform()->SetAnchoredPosition({0.f, 20.f});
  Image* picture = UIFactory::CreateImage("Image", box->transform(), Color::white, {64.f, 64.f});
  picture->rectTransform()->SetAnchoredPosition({-220.f, 20.f});
  d->imageGO = picture->gameObject();
  d->image = picture;
  // The slider row and the toggle below share the spot at y -50, so a dialog can usefully show
  // only one of them at a time.
  RectTransform* row = UIFactory::CreateElement("Quantity", box->transform(), {300.f, 30.f});
  row->SetAnchoredPosition({0.f, -50.f});
  d->slider = UIFactory::CreateSlider("Slider", row->transform(), {300.f, 24.f});
  d->toggle = UIFactory::CreateToggle("Skip", box->transform(), "Do not show again", {260.f, 28.f});
  d->toggle->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -50.f});
  // Sets the starting state without running the toggle's change listeners.
  d->toggle->SetIsOnWithoutNotify(false);
  // The factory's light label and box would vanish on the dialog's light box.
  if (Transform* label = d->toggle->transform()->Find("Label"))
    if (Text* t = label->gameObject()->GetComponent<Text>()) t->SetColor(Color(0.2f, 0.22f, 0.28f, 1.f));
  if (Transform* back = d->toggle->transform()->Find("Background"))
    if (Image* i = back->gameObject()->GetComponent<Image>()) i->SetColor(Color(0.74f, 0.77f, 0.82f, 1.f));
  d->ok = UIFactory::CreateButton("OK", box->transform(), "OK", {180.f, 54.f}, kAccent);
  // With 180 wide buttons at 100 and -100, OK covers 10 to 190 and No covers -190 to -10, which
  // leaves a gap of 20.
  d->ok->GetComponent<RectTransform>()->SetAnchoredPosition({100.f, -105.f});
  d->okText = UIFactory::LabelOf(d->ok.get());
  d->no = UIFactory::CreateButton("No", box->transform(), "No", {180.f, 54.f}, Color(0.82f, 0.84f, 0.88f, 1.f));
  d->no->GetComponent<RectTransform>()->SetAnchoredPosition({-100.f, -105.f});
  // Both buttons are wired alike and just close the dialog; what OK confirms is not attached here.
  d->ok->onClick.AddPersistentListener([d] { d->Close(); }, d);
  d->no->onClick.AddPersistentListener([d] { d->Close(); }, d);
  return d;
}

// Loading and Hints sit on the canvas, while the Fade and its CanvasGroup sit on the opaque
// background. The hint text is a child of that background, so it fades along with it.
Loading* ShellDemo::BuildLoading() {
  Canvas* c = UIFactory::CreateCanvas("LoadingCanvas", 200);
  auto* l = c->gameObject()->AddComponent<Loading>();
  Image* bg = UIFactory::CreateImage("Background", c->transform(), Color(0.08f, 0.09f, 0.12f, 1.f));
  UIFactory::Stretch(bg->rectTransform());
  bg->gameObject()->AddComponent<CanvasGroup>();
  Fade* fade = bg->gameObject()->AddComponent<Fade>();
  l->fade = fade;
  l->bg = bg;
  auto* hints = c->gameObject()->AddComponent<Hints>();
  hints->hints = Hints::LoadDefault();
  hints->label =
      UIFactory::CreateText("Hint", bg->transform(), "", 26, {900.f, 80.f}, TextAnchor::MiddleCenter, kLight);
  hints->label->rectTransform()->SetAnchoredPosition({0.f, -200.f});
  return l;
}

ShellPanels ShellDemo::Build() {
  ShellPanels out;
  // Made before any Fade, so a panel that opens early already finds the manager's Instance.
  GameObject::Create("WindowsManager")->AddComponent<WindowsManager>();
  Canvas* canvas = UIFactory::CreateCanvas("MenuCanvas", 0);
  // Created before the menu, so it is the earlier sibling and draws behind it.
  Image* back = UIFactory::CreateImage("Backdrop", canvas->transform(), Color(0.36f, 0.55f, 0.72f, 1.f));
  UIFactory::Stretch(back->rectTransform());
  Fade* menu = PanelWithFade(canvas->transform(), "Menu", {520.f, 460.f}, kPanel);
  menu->closeble = true;
  menu->interactive = true;
  Text* title =
      UIFactory::CreateText("Title", menu->transform(), "Tinker", 56, {480.f, 80.f}, TextAnchor::MiddleCenter, kLight);
  title->rectTransform()->SetAnchoredPosition({0.f, 160.f});
  RectTransform* list = UIFactory::CreateElement("Buttons", menu->transform(), {360.f, 280.f});
  list->SetAnchoredPosition({0.f, -50.f});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The buttons keep their own height of 56, as the group neither controls nor stretches it. Four
  // buttons and three gaps take 4 * 56 + 3 * 16 = 272, which fits the 280 high list.
  v->spacing = 16.f;
  v->childForceExpandHeight = false;
  v->childControlHeight = false;
  for (const char* label : {"Play", "Online", "Settings", "Quit"})
    UIFactory::CreateButton(label, list->transform(), label, {360.f, 56.f});
  out.menu = menu;
  out.dialog = BuildDialog();
  out.loading = BuildLoading();
  return out;
}

}  // namespace game
