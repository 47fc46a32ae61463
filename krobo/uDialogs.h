// The editor's open and save dialogs, shown inside the main window: the maps folder's files
// of the filter "MAP Files|*.map" and a typed file name. Modal: the form's timer waits.
#pragma once
#include <string>
#include <vector>

#include "host/events.h"
#include "pack/Canvas.h"

class TMapDialog {
public:
    static constexpr const char* Filter = "MAP Files|*.map";
    TMapDialog(bool save, const std::string& folder, pack::TFont* font);
    void HandleEvent(const host::Event& e);
    void Draw(pack::TCanvas& c) const;
    bool Finished() const { return finished_; }
    bool Confirmed() const { return confirmed_; }
    bool Saving() const { return save_; }
    std::string Title() const { return save_ ? "Сохранить как" : "Открыть"; }
    // The chosen file ("<folder>\<name>"): saving replaces the extension by ".map", opening
    // adds it when there is none. Only a plain name inside the folder is accepted.
    std::string FileName() const;
    const std::string& Name() const { return name_; }
    const std::vector<std::string>& Files() const { return files_; }

private:
    void Confirm();
    bool NameValid() const;
    bool save_;
    std::string folder_, name_;
    std::vector<std::string> files_;
    int selected_ = -1, top_ = 0;
    bool finished_ = false, confirmed_ = false;
    pack::TFont* font_;
};
