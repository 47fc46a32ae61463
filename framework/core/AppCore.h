// The narrow view of the application object that widgets, images, fonts and resources reach.
//
// The real application class, VexaAppBase (window, display, run loop, sound, settings, demos),
// derives from AppCore and implements the pure virtuals below over the platform. Everything in
// framework/{graphics,fonts,resources,widgets} talks to the application only through this class
// and the process-wide pointer gApp, so the core builds and is tested with a fake application.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vexa {

class MemoryImage;
class SoundManager;

// Cursor kinds of SetCursorKind.
enum CursorKind {
    CURSOR_POINTER = 0,
    CURSOR_HAND = 1,
    CURSOR_DRAGGING = 2,
    CURSOR_TEXT = 3,
    CURSOR_CIRCLE_SLASH = 4,
    CURSOR_NONE = 5,
};

class AppCore {
  public:
    // Sets the process-wide pointer gApp; the destructor clears it.
    AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;
    virtual ~AppCore();

    // Shows a message box captioned "FATAL ERROR"; does not end the process.
    virtual void ShowFatalError(const std::string& text) = 0;
    // Sets the cursor kind and re-chooses the cursor.
    virtual void SetCursorKind(int kind) = 0;
    // A new image that lives on the display (DDImage); a plain MemoryImage where there is none.
    virtual std::unique_ptr<MemoryImage> CreateDisplayImage() = 0;
    // The sound manager, or nullptr before it exists.
    virtual SoundManager* GetSoundManager() = 0;

    // Loads a picture file (with its alpha companion) into a new display image; nullptr on failure.
    virtual std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path);

    // Deletes the object after the current tick walk (ProcessDeferredDeletes, called by the run
    // loop). Asking twice for the same object deletes it once.
    template <class T>
    void DeferDelete(T* object) {
        if (object == nullptr || IsDeferred(object)) return;
        deferredDeletes.emplace_back(static_cast<const void*>(object), [object] { delete object; });
    }
    bool IsDeferred(const void* object) const;
    void ProcessDeferredDeletes();

  protected:
    std::vector<std::pair<const void*, std::function<void()>>> deferredDeletes;
};

// The process-wide application pointer; nullptr while no application exists.
extern AppCore* gApp;

}  // namespace Vexa
