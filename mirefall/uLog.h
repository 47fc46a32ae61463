// The game's log "Log.txt": opened anew at start, time-stamped lines ending CR LF.
#pragma once
#include <string>

namespace mirefall {

void OpenLog();
// With a time stamp the text is preceded by date, time and ": "; with a line break it ends
// its line, otherwise it is written as it is and the file flushed.
void WriteLog(const std::string& text, bool lineBreak, bool timeStamp);
void CloseLog();
// Where the log is written (for tests and messages).
std::string LogFileName();

}  // namespace mirefall
