// Test seam of atomic_replace (internal): lets a test stop the process at each stage.
#pragma once

namespace host::detail {

// Stages: 1 temp file half written, 2 temp file complete and synced, 3 renamed into place.
using ReplaceHook = void (*)(int stage);
extern ReplaceHook atomic_replace_hook;

}  // namespace host::detail
