// Tracker-module stream (MOD, XM, S3M, IT, ...) rendered by libopenmpt at the mixer's rate.
#include <libopenmpt/libopenmpt.h>

#include <cmath>

#include "host/audio.h"

namespace host {
namespace {

constexpr int kRate = 44100;

class ModuleStream final : public Stream {
  public:
    explicit ModuleStream(openmpt_module* mod) : mod_(mod) {}
    ~ModuleStream() override { openmpt_module_destroy(mod_); }

    int rate() const override { return kRate; }
    int channels() const override { return 2; }
    uint64_t length_frames() const override {
        double d = openmpt_module_get_duration_seconds(mod_);
        return d > 0 && std::isfinite(d) ? static_cast<uint64_t>(d * kRate) : 0;
    }
    size_t read(int16_t* out, size_t frames) override {
        return openmpt_module_read_interleaved_stereo(mod_, kRate, frames, out);
    }
    bool rewind() override { return seek_frame(0); }
    bool seek_frame(uint64_t frame) override {
        openmpt_module_set_position_seconds(mod_, static_cast<double>(frame) / kRate);
        return true;
    }
    bool seek_order(int order, int row) override {
        if (order < 0 || order >= openmpt_module_get_num_orders(mod_)) return false;
        openmpt_module_set_position_order_row(mod_, order, row < 0 ? 0 : row);
        return true;
    }

  private:
    openmpt_module* mod_;
};

}  // namespace

std::unique_ptr<Stream> open_module(std::vector<uint8_t> bytes, int repeat, std::string* error) {
    int err = 0;
    const char* msg = nullptr;
    openmpt_module* mod =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                           nullptr, nullptr, nullptr, &err, &msg, nullptr);
    if (!mod) {
        if (error) *error = msg && *msg ? std::string("module: ") + msg : "not a tracker module";
        openmpt_free_string(msg);
        return nullptr;
    }
    openmpt_free_string(msg);
    openmpt_module_set_repeat_count(mod, repeat < 0 ? -1 : repeat);
    return std::make_unique<ModuleStream>(mod);
}

}  // namespace host
