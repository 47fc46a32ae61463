// The engine run's outcome, for the program's exit code.
#pragma once

// 0 after a normal run of OE_Init; 1 when the game window could not be opened (the run then
// ends at once, after the message), or the code the game gave OE_Abort.
int OE_ExitCode();
// For a fatal error of the game (its start procedure cannot load the level): the run ends
// after the current procedure, as with OE_Quit, and the program with this code. The message is
// the game's to show.
void OE_Abort(int code);
