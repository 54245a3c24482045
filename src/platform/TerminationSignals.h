#pragma once

// SIGTERM and SIGINT end the game the way closing its window does. The handler only notes the
// signal; the window's loop and the headless driver look at it between their steps and shut
// down as usual (music stopped, files finished). Installed without SA_RESTART, so a driver
// blocked reading its input from a pipe wakes up.
void CatchTerminationSignals();

// The signal caught, or 0.
int TerminationSignal();

// Forgets a caught signal (tests).
void ClearTerminationSignal();
