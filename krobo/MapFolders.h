// Where level files live: the shipped "data\maps" and, when the game is installed and its data
// folder is read-only, the player's own maps folder, into which the editor saves.
#pragma once
#include <string>
#include <vector>

namespace maps {

inline constexpr const char* kShipped = "data\\maps";

// The player's maps folder (created) when the game is installed, else empty: a run folder's
// "data\maps" takes the editor's maps as the original's did.
std::string UserFolder();

// File names (".map", any case) over both folders, sorted by name, each name once.
std::vector<std::string> Names(const std::string& user);
// The file of a name: the player's copy hides a shipped one of the same name.
std::string PathOf(const std::string& name, const std::string& user);
// Where the editor saves a name: the player's folder when there is one.
std::string SavePath(const std::string& name, const std::string& user);

}  // namespace maps
