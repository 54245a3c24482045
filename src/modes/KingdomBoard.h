#pragma once

class ModeContext;

// The board behind the kingdom's menus, composed on the canvas (slot 0) and copied to the back
// buffer: the throne room with the calendar and the castle's values, the dungeon with its floor,
// or the town (the shop) with neither. The ruler's name plate is on every board.
void DrawKingdomBoard(ModeContext& context, bool town);
