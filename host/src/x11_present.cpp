// Frames stretched by the X server: the logical picture goes into a pixmap through shared
// memory and the RENDER extension repeats its pixels into the window, so a full screen costs
// the game what its window does. Without Xlib's shared-memory or RENDER library the caller
// keeps its own scaling.
#include "x11_present.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "x11_link.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#endif

namespace host {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct Calls {
    int (*Sync)(Display*, Bool) = nullptr;
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
    Status (*GetWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
    Pixmap (*CreatePixmap)(Display*, Drawable, unsigned, unsigned, unsigned) = nullptr;
    int (*FreePixmap)(Display*, Pixmap) = nullptr;
    GC (*CreateGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
    int (*FreeGC)(Display*, GC) = nullptr;
    Bool (*ShmQueryExtension)(Display*) = nullptr;
    XImage* (*ShmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                              unsigned) = nullptr;
    Bool (*ShmAttach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*ShmDetach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*ShmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                        Bool) = nullptr;
    Bool (*RenderQueryExtension)(Display*, int*, int*) = nullptr;
    XRenderPictFormat* (*RenderFindVisualFormat)(Display*, const Visual*) = nullptr;
    Picture (*RenderCreatePicture)(Display*, Drawable, const XRenderPictFormat*, unsigned long,
                                   const XRenderPictureAttributes*) = nullptr;
    void (*RenderFreePicture)(Display*, Picture) = nullptr;
    void (*RenderSetPictureTransform)(Display*, Picture, XTransform*) = nullptr;
    void (*RenderSetPictureFilter)(Display*, Picture, const char*, XFixed*, int) = nullptr;
    void (*RenderComposite)(Display*, int, Picture, Picture, Picture, int, int, int, int, int, int,
                            unsigned, unsigned) = nullptr;
    void (*RenderFillRectangle)(Display*, int, Picture, const XRenderColor*, int, int, unsigned,
                                unsigned) = nullptr;

    bool complete() const {
        return Sync && SetErrorHandler && GetWindowAttributes && CreatePixmap && FreePixmap &&
               CreateGC && FreeGC && ShmQueryExtension && ShmCreateImage && ShmAttach &&
               ShmDetach && ShmPutImage && RenderQueryExtension && RenderFindVisualFormat &&
               RenderCreatePicture && RenderFreePicture && RenderSetPictureTransform &&
               RenderSetPictureFilter && RenderComposite && RenderFillRectangle;
    }
};

const Calls& calls() {
    static const Calls c = [] {
        Calls k;
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        x11_bind(x11, k.Sync, "XSync");
        x11_bind(x11, k.SetErrorHandler, "XSetErrorHandler");
        x11_bind(x11, k.GetWindowAttributes, "XGetWindowAttributes");
        x11_bind(x11, k.CreatePixmap, "XCreatePixmap");
        x11_bind(x11, k.FreePixmap, "XFreePixmap");
        x11_bind(x11, k.CreateGC, "XCreateGC");
        x11_bind(x11, k.FreeGC, "XFreeGC");
        // Kept loaded for the process: the calls are looked up once.
        void* ext = x11 ? dlopen("libXext.so.6", RTLD_LAZY | RTLD_NODELETE) : nullptr;
        x11_bind(ext, k.ShmQueryExtension, "XShmQueryExtension");
        x11_bind(ext, k.ShmCreateImage, "XShmCreateImage");
        x11_bind(ext, k.ShmAttach, "XShmAttach");
        x11_bind(ext, k.ShmDetach, "XShmDetach");
        x11_bind(ext, k.ShmPutImage, "XShmPutImage");
        void* render = x11 ? dlopen("libXrender.so.1", RTLD_LAZY | RTLD_NODELETE) : nullptr;
        x11_bind(render, k.RenderQueryExtension, "XRenderQueryExtension");
        x11_bind(render, k.RenderFindVisualFormat, "XRenderFindVisualFormat");
        x11_bind(render, k.RenderCreatePicture, "XRenderCreatePicture");
        x11_bind(render, k.RenderFreePicture, "XRenderFreePicture");
        x11_bind(render, k.RenderSetPictureTransform, "XRenderSetPictureTransform");
        x11_bind(render, k.RenderSetPictureFilter, "XRenderSetPictureFilter");
        x11_bind(render, k.RenderComposite, "XRenderComposite");
        x11_bind(render, k.RenderFillRectangle, "XRenderFillRectangle");
        return k;
    }();
    return c;
}

// The server's errors about the presenter's own resources, caught while it works; any other
// error goes on to the handler before (host's window watch, then SDL's).
class ErrorScope {
  public:
    ErrorScope(Display* d, const unsigned long* ids, int n, bool sync_first = true)
        : d_(d), ids_(ids), n_(n) {
        if (sync_first) calls().Sync(d_, False);  // earlier requests' errors are not ours
        outer_ = current_;
        current_ = this;
        previous_ = calls().SetErrorHandler(on_error);
    }
    ~ErrorScope() {
        if (!synced_) calls().Sync(d_, False);
        calls().SetErrorHandler(previous_);
        current_ = outer_;
    }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
    // Waits for the server, so that every error so far has been seen.
    bool failed() {
        calls().Sync(d_, False);
        synced_ = true;
        return failed_;
    }

  private:
    static int on_error(Display* d, XErrorEvent* e) {
        ErrorScope* s = current_;
        if (!s) return 0;
        // A shared-memory attach the server refuses names no resource of ours.
        bool ours = s->ids_ == nullptr;
        for (int i = 0; i < s->n_ && !ours; ++i) ours = e->resourceid == s->ids_[i];
        if (ours) {
            s->failed_ = true;
            return 0;
        }
        return s->previous_ ? s->previous_(d, e) : 0;
    }

    Display* d_;
    const unsigned long* ids_;
    int n_;
    bool failed_ = false;
    bool synced_ = false;
    XErrorHandler previous_ = nullptr;
    ErrorScope* outer_ = nullptr;
    static inline ErrorScope* current_ = nullptr;
};

class Present final : public X11Present {
  public:
    Present(SDL_Window* w, Display* d, ::Window xw) : sdl_(w), d_(d), xw_(xw) {}
    ~Present() override { release(); }

    bool start() {
        XWindowAttributes a{};
        if (!calls().GetWindowAttributes(d_, xw_, &a) || a.depth != 24 || !a.visual) return false;
        // Frames are 0xAARRGGBB words; the server must read them as they are.
        if (a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 ||
            a.visual->blue_mask != 0xFF)
            return false;
        visual_ = a.visual;
        format_ = calls().RenderFindVisualFormat(d_, visual_);
        if (!format_) return false;
        ErrorScope scope(d_, nullptr, 0);
        gc_ = calls().CreateGC(d_, xw_, 0, nullptr);
        window_pic_ = calls().RenderCreatePicture(d_, xw_, format_, 0, nullptr);
        return gc_ && window_pic_ && !scope.failed();
    }

    bool present(const uint32_t* argb, int w, int h, int pitch, int bx, int by, int bw, int bh,
                 int window_w, int window_h) override {
        Display* d = nullptr;
        ::Window xw = 0;
        // A window made anew (SDL may do that) is drawn on afresh.
        if (!x11_window_handles(sdl_, d, xw) || d != d_ || xw != xw_ || w <= 0 || h <= 0 ||
            bw <= 0 || bh <= 0)
            return false;
        if ((w != image_w_ || h != image_h_) && !make_image(w, h)) return false;
        // The last frame's errors were all seen at its end; SDL's requests since raise none.
        const unsigned long ids[] = {pixmap_, frame_pic_, window_pic_};
        ErrorScope scope(d_, ids, 3, false);
        const auto row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(image_->data + static_cast<size_t>(y) * image_->bytes_per_line,
                        argb + static_cast<size_t>(y) * pitch, row);
        calls().ShmPutImage(d_, pixmap_, gc_, image_, 0, 0, 0, 0, unsigned(w), unsigned(h), False);
        if (bw != box_w_ || bh != box_h_) set_scale(w, h, bw, bh);
        calls().RenderComposite(d_, PictOpSrc, frame_pic_, None, window_pic_, 0, 0, 0, 0, bx, by,
                                unsigned(bw), unsigned(bh));
        // The bars cost the server a fill each frame and heal whatever an expose left there.
        const XRenderColor black{0, 0, 0, 0xFFFF};
        const int bars[4][4] = {{0, 0, window_w, by},
                                {0, by + bh, window_w, window_h - by - bh},
                                {0, by, bx, bh},
                                {bx + bw, by, window_w - bx - bw, bh}};
        for (const auto& r : bars)
            if (r[2] > 0 && r[3] > 0)
                calls().RenderFillRectangle(d_, PictOpSrc, window_pic_, &black, r[0], r[1],
                                            unsigned(r[2]), unsigned(r[3]));
        // The shared image is written again next frame: the server must be done with it.
        return !scope.failed();
    }

  private:
    bool make_image(int w, int h) {
        drop_image();
        ErrorScope scope(d_, nullptr, 0);
        image_ = calls().ShmCreateImage(d_, visual_, 24, ZPixmap, nullptr, &shm_, unsigned(w),
                                        unsigned(h));
        if (!image_ || image_->bits_per_pixel != 32) return false;
        shm_.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * h, IPC_CREAT | 0600);
        if (shm_.shmid < 0) return false;
        void* mem = shmat(shm_.shmid, nullptr, 0);
        if (mem == reinterpret_cast<void*>(-1)) {
            shmctl(shm_.shmid, IPC_RMID, nullptr);
            shm_.shmid = -1;
            return false;
        }
        shm_.shmaddr = image_->data = static_cast<char*>(mem);
        shm_.readOnly = True;
        const bool attached = calls().ShmAttach(d_, &shm_) && !scope.failed();
        // Marked for removal once the server holds it (or will not): it goes when both sides
        // have let go, even after a crash.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        if (!attached) return false;
        attached_ = true;
        pixmap_ = calls().CreatePixmap(d_, xw_, unsigned(w), unsigned(h), 24);
        XRenderPictureAttributes pa{};
        pa.repeat = RepeatPad;  // a box edge never samples beyond the frame
        frame_pic_ = calls().RenderCreatePicture(d_, pixmap_, format_, CPRepeat, &pa);
        if (!pixmap_ || !frame_pic_ || scope.failed()) return false;
        image_w_ = w;
        image_h_ = h;
        box_w_ = box_h_ = -1;
        return true;
    }

    void set_scale(int w, int h, int bw, int bh) {
        // Pixel x shows frame pixel floor(x * w / bw), as a plain stretch picks it: the step
        // rounded up and the half-pixel centre taken back (the server samples at centres and
        // takes a hair off before cutting to whole pixels).
        const auto step = [](int from, int to) {
            return XFixed((int64_t(from) * 65536 + to - 1) / to);
        };
        XTransform t{};
        t.matrix[0][0] = step(w, bw);
        t.matrix[1][1] = step(h, bh);
        t.matrix[0][2] = 1 - t.matrix[0][0] / 2;
        t.matrix[1][2] = 1 - t.matrix[1][1] / 2;
        t.matrix[2][2] = XDoubleToFixed(1);
        calls().RenderSetPictureTransform(d_, frame_pic_, &t);
        calls().RenderSetPictureFilter(d_, frame_pic_, FilterNearest, nullptr, 0);
        box_w_ = bw;
        box_h_ = bh;
    }

    void drop_image() {
        if (frame_pic_) calls().RenderFreePicture(d_, frame_pic_);
        if (pixmap_) calls().FreePixmap(d_, pixmap_);
        if (attached_) calls().ShmDetach(d_, &shm_);
        calls().Sync(d_, False);  // the server lets go of the segment before it is unmapped
        if (image_) {
            image_->data = nullptr;  // the segment is not Xlib's to free
            XDestroyImage(image_);
        }
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
        frame_pic_ = 0;
        pixmap_ = 0;
        attached_ = false;
        image_ = nullptr;
        shm_ = XShmSegmentInfo{};
        image_w_ = image_h_ = 0;
    }

    void release() {
        const unsigned long ids[] = {pixmap_, frame_pic_, window_pic_};
        ErrorScope scope(d_, ids, 3);  // the window may be gone already
        drop_image();
        if (window_pic_) calls().RenderFreePicture(d_, window_pic_);
        if (gc_) calls().FreeGC(d_, gc_);
    }

    SDL_Window* sdl_;
    Display* d_;
    ::Window xw_;
    Visual* visual_ = nullptr;
    XRenderPictFormat* format_ = nullptr;
    GC gc_ = nullptr;
    Picture window_pic_ = 0, frame_pic_ = 0;
    Pixmap pixmap_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool attached_ = false;
    int image_w_ = 0, image_h_ = 0, box_w_ = -1, box_h_ = -1;
};

}  // namespace

std::unique_ptr<X11Present> x11_present(SDL_Window* w) {
    Display* d = nullptr;
    ::Window xw = 0;
    const Calls& c = calls();
    if (!x11_window_handles(w, d, xw) || !c.complete() || !c.ShmQueryExtension(d)) return nullptr;
    int ev = 0, err = 0;
    if (!c.RenderQueryExtension(d, &ev, &err)) return nullptr;
    auto p = std::make_unique<Present>(w, d, xw);
    if (!p->start()) return nullptr;
    return p;
}

#else

std::unique_ptr<X11Present> x11_present(SDL_Window*) {
    return nullptr;
}

#endif

}  // namespace host
