#pragma once

namespace game {

// The room's game scenes and their pieces: "level1 (multiplayer)" with the room controls and the
// players list, the snowball battle's scene "SnowBattle", the players list row, the snowball's hit
// effects and the battle's tune.
void RegisterBattleContent();

}  // namespace game
