// The command line: the switches of demo recording and playback and of screen-saver mode.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/VexaAppBase.h"

namespace Vexa {

namespace {

std::string gProcessArguments;
bool gHaveProcessArguments = false;

// One argument as it would stand on a command line: in double quotes when it holds a space.
std::string Quoted(const std::string& arg) {
    return arg.find(' ') == std::string::npos ? arg : "\"" + arg + "\"";
}

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ' ';
        line += Quoted(args[i]);
    }
    return line;
}

std::string ProcessCommandLine() {
    if (gHaveProcessArguments) return gProcessArguments;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t pos = 0;
    while (pos < raw.size()) {
        const size_t end = raw.find('\0', pos);
        args.push_back(raw.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return JoinArguments(args);
}

// stem + optional '-' + digits + ".dmo", exactly.
bool NumberOf(const std::string& name, const std::string& stem, int& number) {
    if (name.size() <= stem.size() + 4 || name.compare(0, stem.size(), stem) != 0) return false;
    if (name.compare(name.size() - 4, 4, ".dmo") != 0) return false;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 4);
    size_t i = digits[0] == '-' ? 1 : 0;
    if (i >= digits.size() || digits.size() > 11) return false;
    int64_t n = 0;
    for (size_t k = i; k < digits.size(); ++k) {
        if (digits[k] < '0' || digits[k] > '9') return false;
        n = n * 10 + (digits[k] - '0');
    }
    if (i) n = -n;
    // A number no int holds names no demo of ours.
    if (n < INT_MIN || n > INT_MAX) return false;
    number = int(n);
    return true;
}

// A switch's number as atoi read it (blanks, a sign, digits), held within the int range.
int64_t SwitchNumber(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    int64_t sign = 1, n = 0;
    if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (text[i] - '0'), int64_t(INT_MAX) + 1);
    return std::clamp<int64_t>(sign * n, INT_MIN, INT_MAX);
}

}  // namespace

void VexaAppBase::SetProcessArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv[i]; ++i) args.emplace_back(argv[i]);
    gProcessArguments = JoinArguments(args);
    gHaveProcessArguments = true;
}

std::vector<int> FindNumberedDemos(const std::string& directory, const std::string& stem) {
    std::vector<int> numbers;
    // Errors end the listing instead of throwing (the folder is the user's).
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory.empty() ? "." : directory, ec), end;
         !ec && it != end; it.increment(ec)) {
        int n = 0;
        if (NumberOf(it->path().filename().string(), stem, n)) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void VexaAppBase::ParseCommandLine() {
    const std::string line = useCommandLineOverride ? commandLineOverride : ProcessCommandLine();
    std::string params;
    size_t pos = 0;
    bool haveParams = true;
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos)
            haveParams = false;
        else
            pos = close + 1;
    }
    if (haveParams) {
        const size_t space = line.find(' ', pos);
        if (space != std::string::npos) params = line.substr(space + 1);
    }
    if (!params.empty()) ParseParameterString(params);
    commandLineParsed = true;
}

void VexaAppBase::ParseParameterString(const std::string& text) {
    std::string name, value;
    bool inQuotes = false, inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool end = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes) end = true;
        } else if (c == ' ' && !inQuotes) {
            end = true;
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
        if (i + 1 == text.size()) end = true;
        if (end) {
            HandleSwitch(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

void VexaAppBase::HandleSwitch(const std::string& name, const std::string& value) {
    if (name == "-play") {
        playingDemo = true;
        recordingDemo = false;
    } else if (name == "-record") {
        recordingDemo = true;
        playingDemo = false;
    } else if (name == "-recnum") {
        int64_t n = SwitchNumber(value);
        if (n <= 0) n = 5;
        std::vector<int> numbers = FindNumberedDemos(".", demoFileStem);
        if (!numbers.empty() && numbers.back() == INT_MAX) {
            // No number follows it; nothing is removed for a recording that cannot be named.
            ShowFatalError("Cannot number a new demo file: " + demoFileStem +
                           std::to_string(INT_MAX) + ".dmo is the highest there can be.");
            ExitProgram(1);
        }
        if (int64_t(numbers.size()) >= n) {
            std::error_code ec;
            std::filesystem::remove(demoFileStem + std::to_string(numbers.front()) + ".dmo", ec);
        }
        const int next = numbers.empty() ? 1 : numbers.back() + 1;
        demoFileName = demoFileStem + std::to_string(next) + ".dmo";
        recordingDemo = true;
        playingDemo = false;
    } else if (name == "-playnum") {
        const int64_t k = std::max<int64_t>(SwitchNumber(value) - 1, 0);
        std::vector<int> numbers = FindNumberedDemos(".", demoFileStem);
        const int64_t highest = numbers.empty() ? 0 : numbers.back();
        demoFileName = demoFileStem + std::to_string(highest - k) + ".dmo";
        playingDemo = true;
        recordingDemo = false;
    } else if (name == "-demofile") {
        demoFileName = value;
    } else if (name == "-screensaver") {
        screenSaverMode = true;
    } else {
        ShowFatalError("Invalid Command Line Param: " + name);
        ExitProgram(1);
    }
}

}  // namespace Vexa
