// The start-up worker: the GL driver loaded while the window system starts, then pictures and
// fonts prepared beside the window's creation, handed over once the worker has been joined
// (nothing else is shared while it runs).
#include "uPreload.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "gl/GLWindow.h"

namespace mirefall {
namespace {

struct TPictureJob {
    std::string path;
    std::optional<TPicture> picture;
};

struct TFontJob {
    TFontRequest request;
    std::optional<TPreloadedFont> font;
};

struct TPreload {
    std::thread worker;
    std::vector<TPictureJob> pictures;
    std::vector<TFontJob> fonts;
    // The driver's start is not safe beside another start of it in the same process: the
    // window's context waits until the worker's is done.
    std::mutex driverLock;
    std::condition_variable driverDone;
    bool driverWarming = false;
    // A thread still out when the process ends is waited for rather than left to terminate it.
    ~TPreload() {
        if (worker.joinable()) worker.join();
    }
};

TPreload& P() {
    static TPreload p;
    return p;
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Runs on the worker. A job that throws is left empty: its loader then does it on the
// window thread and meets the problem there, as it would have without the worker.
void Work(std::vector<TPictureJob>& pictures, std::vector<TFontJob>& fonts, bool warmGL) {
    // The window's making waits for the driver; the pictures are wanted only after it.
    if (warmGL) {
        gl::WarmGLDriver();
        TPreload& p = P();
        {
            std::lock_guard lock(p.driverLock);
            p.driverWarming = false;
        }
        p.driverDone.notify_all();
    }
    for (TPictureJob& job : pictures) {
        try {
            if (EndsWith(job.path, ".jpg"))
                job.picture = PrepareJpgPicture(job.path);
            else if (EndsWith(job.path, ".tga"))
                job.picture = PrepareTgaPicture(job.path);
        } catch (const std::exception&) {
            job.picture.reset();
        }
    }
    for (TFontJob& job : fonts) {
        try {
            const TFontRequest& r = job.request;
            job.font = TPreloadedFont{gl::RenderFontBits(r.family, r.width, r.height, 0, 256)};
        } catch (const std::exception&) {
            job.font.reset();
        }
    }
}

void Join() {
    TPreload& p = P();
    if (p.worker.joinable()) p.worker.join();
}

}  // namespace

void StartPreload(std::vector<std::string> pictures, std::vector<TFontRequest> fonts, bool warmGL) {
    TPreload& p = P();
    if (p.worker.joinable()) return;
    p.pictures.clear();
    p.fonts.clear();
    for (std::string& path : pictures) p.pictures.push_back({std::move(path), std::nullopt});
    for (TFontRequest& f : fonts) p.fonts.push_back({std::move(f), std::nullopt});
    p.driverWarming = warmGL;
    try {
        p.worker = std::thread(Work, std::ref(p.pictures), std::ref(p.fonts), warmGL);
    } catch (const std::exception&) {
        p.driverWarming = false;
        // No thread to be had: the loaders read and render everything themselves.
        p.pictures.clear();
        p.fonts.clear();
    }
}

void WaitForGLDriver() {
    TPreload& p = P();
    std::unique_lock lock(p.driverLock);
    p.driverDone.wait(lock, [&p] { return !p.driverWarming; });
}

std::optional<TPicture> TakePreloadedPicture(const std::string& path) {
    TPreload& p = P();
    if (p.pictures.empty()) return std::nullopt;
    Join();
    for (TPictureJob& job : p.pictures)
        if (job.path == path && job.picture) return std::exchange(job.picture, std::nullopt);
    return std::nullopt;
}

std::optional<TPreloadedFont> TakePreloadedFont(const std::string& family, int width, int height) {
    TPreload& p = P();
    if (p.fonts.empty()) return std::nullopt;
    Join();
    for (TFontJob& job : p.fonts)
        if (job.request.family == family && job.request.width == width &&
            job.request.height == height && job.font)
            return std::exchange(job.font, std::nullopt);
    return std::nullopt;
}

void EndPreload() {
    Join();
    TPreload& p = P();
    p.pictures.clear();
    p.fonts.clear();
}

}  // namespace mirefall
