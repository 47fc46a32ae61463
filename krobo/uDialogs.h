// The editor's open and save dialogs, shown inside the main window: the map files of the
// filter "MAP Files|*.map" (shipped and the player's own) and a typed file name. Modal: the
// form's timer waits.
#pragma once
#include <string>
#include <vector>

#include "host/events.h"
#include "pack/Canvas.h"

class TMapDialog {
  public:
    static constexpr const char* Filter = "MAP Files|*.map";
    // userMaps: the player's maps folder, or empty (see MapFolders.h).
    TMapDialog(bool save, const std::string& userMaps, pack::TFont* font);
    void HandleEvent(const host::Event& e);
    void Draw(pack::TCanvas& c) const;
    bool Finished() const { return finished_; }
    bool Confirmed() const { return confirmed_; }
    bool Saving() const { return save_; }
    std::string Title() const { return save_ ? "Сохранить как" : "Открыть"; }
    // The chosen file: saving replaces the extension by ".map" and writes into the player's
    // folder when there is one, opening adds it when there is none and takes the player's copy
    // first. Only a plain name inside a maps folder is accepted.
    std::string FileName() const;
    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Files() const { return files_; }

  private:
    void Confirm();
    bool NameValid() const;
    bool save_;
    std::string user_, name_;
    std::vector<std::string> files_;
    int selected_ = -1, top_ = 0;
    bool finished_ = false, confirmed_ = false;
    pack::TFont* font_;
};
