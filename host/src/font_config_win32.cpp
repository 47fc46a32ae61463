// Windows has no fontconfig configuration of its own: the package ships the faces the Linux
// build draws with and a fonts.conf in fonts/ beside the program, which fontconfig is pointed
// at (unless the user's FONTCONFIG_FILE says otherwise).
#include <cstdlib>
#include <system_error>

#include "font_config.h"
#include "host/install_paths.h"

namespace host {

void prepare_font_config() {
    static const bool done = [] {
        if (const char* v = std::getenv("FONTCONFIG_FILE"); v && *v) return true;
        const fs::path dir = program_file_dir() / "fonts";
        std::error_code ec;
        if (!fs::is_regular_file(dir / "fonts.conf", ec)) return true;
        _wputenv_s(L"FONTCONFIG_PATH", dir.wstring().c_str());
        _wputenv_s(L"FONTCONFIG_FILE", (dir / "fonts.conf").wstring().c_str());
        return true;
    }();
    (void)done;
}

}  // namespace host
