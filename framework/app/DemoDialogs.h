// The playback dialogs: "Jump To Time" (an edit field with the time before the end) and
// "Marker List" (the markers still ahead, chosen by double click).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Dialog.h"

namespace Vexa {

class SysFont;
class VexaAppBase;

// Shared look: a framed box with a title bar, drawn with the window-system font.
class DemoDialog : public Dialog {
  public:
    DemoDialog(VexaAppBase* app, int id, const std::string& title, int w, int h);
    ~DemoDialog() override;
    void Draw(Graphics* g) override;
    bool AcceptsFocus() override { return true; }
    // Real input during playback comes here while the dialog is open (not through the queue).
    virtual void HandleChar(char ch) = 0;
    virtual void HandleKey(int key) = 0;
    virtual void HandleClick(int x, int y, int clickCount) = 0;
    void Close(int withResult);

    VexaAppBase* app;
    std::string title;
    std::unique_ptr<SysFont> font;

  protected:
    virtual void DrawBody(Graphics* g) = 0;
    Rect cancelButton;
};

class JumpToTimeDialog : public DemoDialog {
  public:
    static constexpr int kId = 9001;
    JumpToTimeDialog(VexaAppBase* app, const std::string& preset);
    void HandleChar(char ch) override;
    void HandleKey(int key) override;
    void HandleClick(int x, int y, int clickCount) override;
    // Stores the text as "DemoJumpTime" and jumps (the time counts back from the end).
    void Confirm();

    std::string text;

  protected:
    void DrawBody(Graphics* g) override;
    Rect okButton;
};

class MarkerListDialog : public DemoDialog {
  public:
    static constexpr int kId = 9002;
    MarkerListDialog(VexaAppBase* app, std::vector<std::pair<std::string, int>> markers,
                     int totalTicks, int updatePeriodMs);
    void HandleChar(char ch) override;
    void HandleKey(int key) override;
    void HandleClick(int x, int y, int clickCount) override;
    // "%s (%02d:%02d:%02d)": the name and the time from the marker to the end.
    static std::string EntryText(const std::string& name, int tick, int totalTicks,
                                 int updatePeriodMs);
    void Choose(int index);

    std::vector<std::pair<std::string, int>> markers;
    std::vector<std::string> entries;
    int selected = 0;

  protected:
    void DrawBody(Graphics* g) override;
    int rowHeight = 16;
};

}  // namespace Vexa
