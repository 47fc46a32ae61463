// Test seam of atomic_replace and what the systems' file code shares (internal).
#pragma once
#include <filesystem>
#include <string>

namespace host::detail {

// Stages: 1 temp file half written, 2 temp file complete and synced, 3 renamed into place.
using ReplaceHook = void (*)(int stage);
extern ReplaceHook atomic_replace_hook;
void replace_stage(int n);

// Removes the temporaries ".NAME.tmpPID.N" in dir of writers that no longer run (alive says
// whether a process does; self is this process), older than this process's first write.
void remove_stale_temporaries(const std::filesystem::path& dir, const std::string& name, long self,
                              bool (*alive)(long pid));

}  // namespace host::detail
