// The engine run's outcome, for the program's exit code.
#pragma once

// 0 after a normal run of OE_Init; 1 when the game window could not be opened (the run then
// ends at once, after the message).
int OE_ExitCode();
