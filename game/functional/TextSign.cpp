/*
 * Keeps a sign's text, speed and colour, applies them to the running text or the plain mesh, and
 * passes changes to the other players in the room. Local edits, loaded saves and remote calls
 * share the same setters; the remote handlers run them inside PeerValues::ApplyReceived. Send
 * decides whether a change goes out, and holds it back while getSync is set.
 */
#include "game/functional/TextSign.h"

#include "game/construction/ConstructionNet.h"
#include "game/functional/PeerValues.h"
#include "game/functional/SignText.h"
#include "game/persistence/SaveRecords.h"

namespace game {

// The names must match the strings given to RPC further down. The chain stops at the first
// registration that fails, so the constant is true only when all three succeeded.
const bool TextSign::signRegistered =
    engine::RemoteCalls::Register<TextSign, void(const std::string&)>("RPCUpdateText", &TextSign::RPCUpdateText) &&
    engine::RemoteCalls::Register<TextSign, void(float)>("RPCSetSpeed", &TextSign::RPCSetSpeed) &&
    engine::RemoteCalls::Register<TextSign, void(float, float, float, float)>("RPCSetColor", &TextSign::RPCSetColor);

namespace {
const std::string kPrefix = "[TextSign]: ";
}  // namespace

bool TextSign::Send() { return !getSync && ConstructionNet::InRoom(networkView()); }

void TextSign::Show() {
  // A wired sign that is off shows an empty string, but `text` is kept, so switching it on brings
  // the line back. An unwired sign ignores the on state.
  shown_ = isInputConnected() && !isOn() ? std::string() : text;
  if (RunningText* running = runningText.get()) {
    running->speed = speed;
    running->SetText(shown_);
  } else if (engine::TextMesh* mesh = textMesh.get()) {
    mesh->text = shown_;
  }
}

void TextSign::UpdateText() {
  // Cleaned before it is shown or sent, so the sign and its peers get the same string.
  text = SignText::Clean(text);
  Show();
  if (Send()) networkView()->RPC("RPCUpdateText", engine::RpcTarget::OthersBufferedState, text);
}

void TextSign::SetSpeed(float value) {
  // A rejected speed returns before anything is touched: the old speed stays and nothing is sent.
  if (!PeerValues::InRange(value, kMinSpeed, kMaxSpeed))
    return void(ConstructionNet::Reject(kPrefix, "a speed out of range"));
  speed = value;
  if (RunningText* running = runningText.get()) running->speed = value;
  if (Send()) networkView()->RPC("RPCSetSpeed", engine::RpcTarget::OthersBufferedState, speed);
}

void TextSign::SetColor(const engine::Color& value) {
  if (!PeerValues::IsColor(value)) return void(ConstructionNet::Reject(kPrefix, "a colour out of range"));
  color = engine::Color(value.r, value.g, value.b, 1.f);
  // The mesh and the peers get the alpha as given: with alpha 0.5, `color` holds 1 while the mesh
  // and the call carry 0.5.
  if (engine::TextMesh* mesh = textMesh.get()) mesh->color = value;
  if (Send())
    networkView()->RPC("RPCSetColor", engine::RpcTarget::OthersBufferedState, value.r, value.g, value.b, value.a);
}

void TextSign::OnDisconnected() {
  if (RunningText* running = runningText.get()) running->SetText(text);
}

void TextSign::RPCUpdateText(const std::string& value) {
  PeerValues::ApplyReceived(*this, [&] {
    text = value;
    UpdateText();
  });
}

void TextSign::RPCSetSpeed(float value) {
  PeerValues::ApplyReceived(*this, [&] { SetSpeed(value); });
}

void TextSign::RPCSetColor(float r, float g, float b, float a) {
  PeerValues::ApplyReceived(*this, [&] { SetColor(engine::Color(r, g, b, a)); });
}

void TextSign::SetupFromSave(const MultiblockSave& save) {
  if (!save.textSign) return;
  // A sign saved without text is blanked. Going through the setters range-checks saved numbers
  // just as received ones; a refused value leaves the sign's current one.
  text = save.textSign->text.value_or("");
  UpdateText();
  SetSpeed(save.textSign->speed);
  SetColor(save.textSign->color);
}

}  // namespace game
