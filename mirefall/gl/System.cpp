// System services over host/: message boxes, folders, files, date and time, the runtime random.
#include "gl/System.h"

#include <cstdio>

#include "host/files.h"
#include "host/install_paths.h"
#include "host/random.h"
#include "host/system.h"
#include "host/wall_time.h"

namespace mirefall::gl {
namespace {

MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

std::string& test_folder() {
    static std::string f;
    return f;
}

host::DelphiRandom& rng() {
    static host::DelphiRandom r;
    return r;
}

std::string with_separator(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

}  // namespace

int MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    const bool yes_no = (type & 0xF) == MB_YESNO;
    if (hook()) return hook()(text, caption, type);
    const host::MsgResult r = host::message_box(
        caption, text, yes_no ? host::MsgButtons::YesNo : host::MsgButtons::Ok,
        (type & MB_ICONQUESTION) ? host::MsgIcon::Question : host::MsgIcon::Warning,
        yes_no ? host::MsgResult::No : host::MsgResult::Ok);
    switch (r) {
        case host::MsgResult::Yes:
            return IDYES;
        case host::MsgResult::No:
            return IDNO;
        default:
            return IDOK;
    }
}

void SetMessageBoxHook(MessageBoxHook h) {
    hook() = std::move(h);
}

std::string ProgramFolder() {
    if (!test_folder().empty()) return with_separator(test_folder());
    return with_separator(host::program_dir().string());
}

std::string WritableFolder() {
    // A test's scratch folder stands for the program's own folder.
    if (!test_folder().empty() && host::dir_writable(test_folder()))
        return with_separator(test_folder());
    return with_separator(host::game_write_dir(host::WriteKind::State, "mirefall").string());
}

void SetProgramFolderForTest(const std::string& folder) {
    test_folder() = folder;
}

std::string ResolvePath(const std::string& name) {
    const std::string native = host::to_native(name);
    if (!native.empty() && native.front() == '/')
        return host::resolve("/", native.substr(1)).string();
    return host::resolve(ProgramFolder(), name).string();
}

bool FileExists(const std::string& name) {
    std::error_code ec;
    return host::fs::is_regular_file(ResolvePath(name), ec);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name, uint64_t maxBytes) {
    const std::string path = ResolvePath(name);
    std::string why;
    auto bytes = host::read_file(path, &why, maxBytes);
    std::error_code ec;  // a missing file is the caller's to report, in the game's words
    if (!bytes && host::fs::exists(host::fs::symlink_status(path, ec)))
        std::fprintf(stderr, "mirefall: %s\n", why.c_str());
    return bytes;
}

std::string DateToStr() {
    return host::local_time_text("%d.%m.%Y");
}
std::string TimeToStr() {
    return host::local_time_text("%H:%M:%S");
}

void Randomize() {
    rng().Randomize();
}
void RandSeed(uint32_t seed) {
    rng().SetRandSeed(seed);
}
int Random(int range) {
    return rng().Random(range);
}

}  // namespace mirefall::gl

#include "host/codepage.h"

namespace mirefall::gl {
std::string ToCp1251(const std::string& utf8) {
    return host::utf8_to_cp1251(utf8);
}
}  // namespace mirefall::gl
