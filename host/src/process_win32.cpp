// CreateProcessW with a command line quoted the way the C runtime splits it again, and an
// environment block without the QUINTET_ variables.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <system_error>

#include "host/process.h"

namespace host {
namespace {

std::wstring widen(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// One argument as CommandLineToArgvW and the C runtime read it back: quoted when it holds a
// space, tab or quote; backslashes doubled only before a quote.
void append_quoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty()) line += L' ';
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring environment_without_automation() {
    std::wstring block;
    wchar_t* env = GetEnvironmentStringsW();
    for (const wchar_t* e = env; e && *e; e += wcslen(e) + 1)
        if (_wcsnicmp(e, L"QUINTET_", 8) != 0) block.append(e).push_back(L'\0');
    if (env) FreeEnvironmentStringsW(env);
    block.push_back(L'\0');
    if (block.size() == 1) block.push_back(L'\0');  // an empty block ends with two
    return block;
}

}  // namespace

bool runnable(const std::filesystem::path& program) {
    std::error_code ec;
    return std::filesystem::is_regular_file(program, ec);
}

int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 std::string* error) {
    return run_and_wait(program, args, RunOptions{}, error);
}

int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const RunOptions& options, std::string* error, bool* end_asked) {
    if (end_asked) *end_asked = false;  // no end requests to pass on here
    std::wstring line;
    append_quoted(line, program.wstring());
    for (const std::string& a : args) append_quoted(line, widen(a));
    std::wstring env = environment_without_automation();
    const std::wstring dir = options.working_dir.wstring();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, env.data(), dir.empty() ? nullptr : dir.c_str(),
                        &si, &pi)) {
        if (error)
            *error = program.string() + ": " +
                     std::system_category().message(static_cast<int>(GetLastError()));
        return -1;
    }
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    const bool ok = GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    if (!ok) {
        if (error) *error = "waiting for " + program.string() + ": no exit code";
        return -1;
    }
    return static_cast<int>(code);
}

}  // namespace host
