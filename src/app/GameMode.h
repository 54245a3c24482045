#pragma once

enum GameMode : int {
    Boot = 0,
    Title = 1,
    Scene = 2,
    StaffRoll = 3,
    CommandTurn = 4,
    Status = 5,
    PartySelect = 6,
    Battle = 7,
    Shop = 8,
};

inline constexpr int kGameModeCount = 9;

// There is no event 2.
enum GameEvent : int {
    Enter = 1,
    Click = 3,
    Timer = 4,
    Resume = 5,
    Tick = 6,
    Cancel = 7,
};

// "Boot", "Title", ... for replays and messages; "?" outside the table.
const char* GameModeName(int mode);
// The mode named, or -1.
int GameModeFromName(const char* name);
