// On Linux fontconfig takes the system's own configuration.
#include "font_config.h"

namespace host {

void prepare_font_config() {}

}  // namespace host
