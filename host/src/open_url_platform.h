// The system's way to open an address already checked (internal): open_url_posix.cpp or
// open_url_win32.cpp.
#pragma once
#include <string>

namespace host {

bool open_url_with_system(const std::string& url);

}  // namespace host
