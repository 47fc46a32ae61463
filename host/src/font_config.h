// Where fontconfig finds its configuration (internal): font_config_posix.cpp or
// font_config_win32.cpp. Called before the first FcInit.
#pragma once

namespace host {

void prepare_font_config();

}  // namespace host
