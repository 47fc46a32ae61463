// Log file: Log.txt beside the program (or in the user's state folder when that is read-only).
#include "uLog.h"

#include <cstdio>

#include "gl/System.h"
#include "host/files.h"

namespace mirefall {
namespace {

std::FILE* logFile = nullptr;

std::string Stamp() {
    return gl::DateToStr() + " " + gl::TimeToStr();
}

}  // namespace

std::string LogFileName() {
    return gl::WritableFolder() + "Log.txt";
}

void OpenLog() {
    if (logFile) std::fclose(logFile);
    // A link planted in place of the log is replaced, never written through.
    std::string why;
    logFile = host::open_truncated_nofollow(LogFileName(), &why);
    if (!logFile) {
        std::fprintf(stderr, "mirefall: %s\n", why.c_str());
        return;
    }
    WriteLog("Opening Log at " + Stamp(), true, false);
}

void WriteLog(const std::string& text, bool lineBreak, bool timeStamp) {
    if (!logFile) return;
    std::string line = timeStamp ? Stamp() + ": " + text : text;
    if (lineBreak) line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), logFile);
    std::fflush(logFile);
}

void CloseLog() {
    if (!logFile) return;
    WriteLog("Closing Log at " + Stamp(), true, false);
    std::fclose(logFile);
    logFile = nullptr;
}

}  // namespace mirefall
