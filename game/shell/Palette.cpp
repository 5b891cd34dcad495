/*
 * Handles paint swatches and the colour editor. A swatch turns pointer events into either a tap,
 * which hands it to PaintTool, or a long hold, which asks InterfaceManager for the editor.
 * HSVPalette keeps its colour as HSV; the sliders, the hex field and outside calls each write it,
 * then refresh the preview and gradient bars.
 */
#include "game/shell/Palette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/tools/PaintTool.h"

namespace game {

using namespace engine;

namespace Brassmoth::Interface {

Image* PaletteColor::image() {
  if (!image_) image_ = GetComponent<Image>();
  return image_.get();
}

// A swatch with RandomColor takes its hue from the clock, not from its picture: at 1.25 seconds
// PingPong gives 0.75. Other swatches return the image colour, or white without an image.
Color PaletteColor::color() {
  if (GetComponent<RandomColor>()) return HSV(Mathf::PingPong(Time::time(), 1.f), 1.f, 1.f).ToColor();
  Image* img = image();
  return img ? img->color() : Color::white;
}

void PaletteColor::SetColor(const Color& c) {
  if (Image* img = image()) img->SetColor(c);
}

void PaletteColor::Click() {
  // The tool gets the swatch itself, not a copy of its colour.
  if (PaintTool::Instance) PaintTool::Instance->palette = this;
  if (InterfaceManager* hud = InterfaceManager::Instance.get(); hud && hud->rainbowToolFade)
    hud->rainbowToolFade->Close();
}

void PaletteColor::Trigger() {
  // Set before the editor is called, so that the release ending this hold does not also count as a
  // tap.
  paletteOpened = true;
  CallPalette();
}

void PaletteColor::CallPalette() {
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) hud->CallPalette(this);
}

void PaletteColor::Delete() {
  if (auto* f = GetComponent<Fade>()) f->Close();
}

void PaletteColor::OnPointerDown(PointerEventData&) { isPressed = true; }

// Click has to be decided before the flags are reset, since paletteOpened tells a hold from a tap.
void PaletteColor::OnPointerUp(PointerEventData&) {
  if (!paletteOpened) Click();
  holdTime = 0.f;
  isPressed = false;
  paletteOpened = false;
}

// With triggerTime 1 and frames of 0.25 seconds, four frames bring holdTime to 1 and the fifth
// calls Trigger. paletteOpened then stops it from firing again during the same press.
void PaletteColor::Update() {
  if (!isPressed || !configurable) return;
  if (holdTime < triggerTime)
    holdTime += Time::deltaTime();
  else if (!paletteOpened)
    Trigger();
}

void RandomColor::Update() {
  if (!image_) image_ = GetComponent<Image>();
  // At speed 0.5 the hue climbs from 0 to 1 in two seconds and returns in two more; going back and
  // forth avoids a jump.
  phase += speed * Time::deltaTime();
  hsv.h = Mathf::PingPong(phase, 1.f);
  if (image_) image_->SetColor(hsv.ToColor());
}

}  // namespace Brassmoth::Interface

Fade* HSVPalette::fade() {
  if (!fade_) fade_ = GetComponent<Fade>();
  return fade_.get();
}

void HSVPalette::Start() { UpdateColor(); }

// Setting without notification keeps slider listeners from running while only some of the sliders
// hold the new colour.
void HSVPalette::SlidersFromColor() {
  if (sliderHue) sliderHue->SetValueWithoutNotify(color.h);
  if (sliderSaturation) sliderSaturation->SetValueWithoutNotify(color.s);
  if (sliderValue) sliderValue->SetValueWithoutNotify(color.v);
}

void HSVPalette::SetColor(const Color& c) {
  if (paletteImage) paletteImage->SetColor(c);
  color = HSV(paletteImage ? paletteImage->color() : c);
  SlidersFromColor();
  RefreshBars();
}

// A missing slider leaves its component of color as it was.
void HSVPalette::UpdateColor() {
  if (sliderHue) color.h = sliderHue->value();
  if (sliderSaturation) color.s = sliderSaturation->value();
  if (sliderValue) color.v = sliderValue->value();
  RefreshBars();
  const Color preview = HSV(color.h, color.s, color.v).ToColor();
  if (paletteImage) paletteImage->SetColor(preview);
  if (hexInput) hexInput->SetTextWithoutNotify(HSV::ToHex(preview));
}

void HSVPalette::EditHex() {
  Color c = paletteImage ? paletteImage->color() : Color::white;
  if (hexInput) {
    std::string text = hexInput->text();
    if (!text.empty() && text[0] != '#') {
      // The field shows digits without the number sign; accept them as typed.
      Color tryHex = c;
      if (ColorUtility::TryParseHtmlString("#" + text, tryHex))
        c = tryHex;
      else
        ColorUtility::TryParseHtmlString(text, c);
    } else {
      ColorUtility::TryParseHtmlString(text, c);
    }
  }
  if (paletteImage) paletteImage->SetColor(c);
  color = HSV(c);
  SlidersFromColor();
  RefreshBars();
}

// Each bar runs between the extremes of its own component with the other two fixed. For hue 0,
// saturation 1 and value 1, the saturation bar goes from white to red and the value bar from black
// to red. The material is created on first use.
void HSVPalette::RefreshBars() {
  auto mat = [](Image* img) -> UIMaterial* {
    if (!img) return nullptr;
    if (!img->material) {
      img->material = std::make_shared<UIMaterial>();
      img->material->shader = UIShader::Gradient;
    }
    return img->material.get();
  };
  if (UIMaterial* m = mat(saturationRenderer.get())) {
    m->SetColor("_Color", HSV(color.h, 1.f, color.v).ToColor());
    m->SetColor("_DarkColor", HSV(color.h, 0.f, color.v).ToColor());
  }
  if (UIMaterial* m = mat(valueRenderer.get())) {
    m->SetColor("_Color", HSV(color.h, color.s, 1.f).ToColor());
    m->SetColor("_DarkColor", HSV(color.h, color.s, 0.f).ToColor());
  }
}

// The bars' materials take their opacity from a parameter, so the fade's alpha is copied to them
// every frame; without a Fade they are opaque.
void HSVPalette::Update() {
  Fade* f = fade();
  const float a = f ? f->alpha() : 1.f;
  for (Image* img : {saturationRenderer.get(), valueRenderer.get(), hueRenderer.get()})
    if (img && img->material) img->material->SetFloat("_Alpha", a);
}

}  // namespace game
