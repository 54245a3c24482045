#pragma once

class ModeContext;

// The board behind the kingdom's menus, composed on the canvas (slot 0) and copied to the back
// buffer: the throne room, the dungeon or (town) the town, the ruler's name plate, and either
// the calendar with the castle's five values or, in the dungeon, the floor number. The command
// turn and the shop both draw it.
void DrawKingdomBoard(ModeContext& context, bool town);
