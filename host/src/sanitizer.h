// Support for the sanitizer builds (internal): nothing happens in normal builds.
#pragma once

namespace host {

// Under AddressSanitizer, pins the GL driver libraries in memory so that the allocations they
// never free are reported with their library's name, where the suppressions below match them.
void sanitizer_prepare_video();

}  // namespace host
