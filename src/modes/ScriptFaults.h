#pragma once
#include <string>

class CScriptEngine;

// Faults of a game's scripts that the player is told about in a box, once each; the game
// goes on past them.

// After a scene's End: when the engine ended the scene because it looped without waiting for
// the player, says which script, line and label.
void ReportRunawayScene(CScriptEngine& script);

// A level-up scene that did not raise the level: its label is missing, or the scene there
// leaves the level as it was.
void ReportStuckLevelUp(const CScriptEngine& levelupScript, const std::string& label);
