/*
 * Supplies the connect and disconnect functions for two kinds of wire and registers them with the
 * connector table. Each function finds the components on both ends, updates the link they hold and
 * then creates or removes the drawn line. Connecting changes nothing when a component is absent or
 * an end is already taken.
 */
#include "game/functional/FunctionalWireRules.h"

#include "engine/core/GameObject.h"
#include "game/construction/Connection.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/Teleporter.h"
#include "game/logic/ItemsConnector.h"

namespace game {

namespace {

template <class T>
T* On(Connection& end) {
  // An end without a main object gives null, which callers treat like a missing component.
  return end.MainObject ? end.MainObject->GetComponent<T>() : nullptr;
}

// The pair in either order: the screen end and the camera end.
bool Split(Connection& a, Connection& b, Connection*& tvEnd, Connection*& cameraEnd) {
  // If a is not a screen, b is assumed to be one, and the return line tests that guess: (camera,
  // tv) is swapped and accepted, while (tv, tv) fails on its second end.
  tvEnd = a.Type == ItemKind::tv ? &a : &b;
  cameraEnd = tvEnd == &a ? &b : &a;
  return tvEnd->Type == ItemKind::tv && cameraEnd->Type == ItemKind::camera;
}

void ConnectTVAndCamera(ItemsConnector& table, Connection& a, Connection& b) {
  Connection *tvEnd = nullptr, *cameraEnd = nullptr;
  if (!Split(a, b, tvEnd, cameraEnd)) return;
  TV* tv = On<TV>(*tvEnd);
  TVCamera* camera = On<TVCamera>(*cameraEnd);
  // A screen shows one camera.
  if (!tv || !camera || tv->connectedToCamera) return;
  camera->SetTV(tv);
  tv->connectedToCamera = true;
  // The line runs from camera to screen whichever end was pressed first, and disconnecting passes
  // the ends in the same order.
  table.CreateLine(cameraEnd, tvEnd, cameraEnd->baseColor());
}

void DisconnectTVAndCamera(ItemsConnector& table, Connection& a, Connection& b) {
  Connection *tvEnd = nullptr, *cameraEnd = nullptr;
  if (!Split(a, b, tvEnd, cameraEnd)) return;
  TV* tv = On<TV>(*tvEnd);
  if (TVCamera* camera = On<TVCamera>(*cameraEnd); camera && tv) camera->DisconnectTV(tv);
  if (tv) tv->connectedToCamera = false;
  table.DestroyLine(cameraEnd, tvEnd);
}

void ConnectTeleporters(ItemsConnector& table, Connection& a, Connection& b) {
  Teleporter* first = On<Teleporter>(a);
  Teleporter* second = On<Teleporter>(b);
  // A pad has one partner.
  if (!first || !second || first == second || first->targetTeleporter || second->targetTeleporter) return;
  first->SetPorter(second);
  second->SetPorter(first);
  table.CreateLine(&a, &b, a.baseColor());
}

void DisconnectTeleporters(ItemsConnector& table, Connection& a, Connection& b) {
  // Each pad is cleared on its own, so one is still freed when the other no longer exists.
  if (Teleporter* first = On<Teleporter>(a)) first->SetPorter(nullptr);
  if (Teleporter* second = On<Teleporter>(b)) second->SetPorter(nullptr);
  // The pads are of one kind, so nothing tells which end the line started from; both directions
  // are removed.
  table.DestroyLine(&a, &b);
  table.DestroyLine(&b, &a);
}

}  // namespace

void RegisterFunctionalWireRules(ItemsConnector& table) {
  // Either end may be pressed first, and a rebuilt world wires from the line's source, the camera.
  table.Register(ItemKind::tv, ItemKind::camera, {ConnectTVAndCamera, DisconnectTVAndCamera});
  table.Register(ItemKind::camera, ItemKind::tv, {ConnectTVAndCamera, DisconnectTVAndCamera});
  table.Register(ItemKind::teleporter, ItemKind::teleporter, {ConnectTeleporters, DisconnectTeleporters});
}

}  // namespace game
