// The sound wrapper: TSoundSystem starts the sound library and owns the sounds, TSound is one
// sample loaded from a file and played on demand; messages go to an optional log callback.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSound;

struct TVector3 {
    float X = 0, Y = 0, Z = 0;
};

class TSoundSystem {
  public:
    using TLogProc = std::function<void(const std::string&)>;
    // Starts the library; nullptr (after logging why) when it cannot start.
    static std::unique_ptr<TSoundSystem> Create(TLogProc onLog = {});
    ~TSoundSystem();
    TSoundSystem(const TSoundSystem&) = delete;
    TSoundSystem& operator=(const TSoundSystem&) = delete;

    std::vector<TSound*> Sounds;
    TLogProc OnLog;
    float RolloffFactor = 0.003f, DistanceFactor = 0.032f, DopplerFactor = 1.0f;

    TSound* LoadSound(const std::string& fileName, uint8_t kind, int32_t tag);
    TSound* FindSound(const std::string& name) const;
    void Log(const std::string& message) const;
    void SetListener(float rolloff, float distance, float doppler);

  private:
    TSoundSystem() = default;
};

class TSound {
  public:
    explicit TSound(TSoundSystem* owner);
    ~TSound();
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    int32_t SampleID = 0;
    TSoundSystem* Owner;
    int32_t ChannelID = 0;
    uint8_t Kind = 0;  // 0 3-D, 1 2-D in memory, 2 2-D streamed
    int32_t Frequency = 0, Volume = 80, MinDistance = 400, MaxDistance = 4000;
    TVector3 Position, Velocity;
    uint8_t Loop = 0;
    std::string FileName;
    int32_t Tag = 0;
    bool Loaded = false;

    void LoadFromFile(const std::string& fileName, uint8_t kind, int32_t tag);
    int32_t Play(uint8_t loop);
    int32_t PlayAt(const TVector3& position, const TVector3& velocity, uint8_t loop);
    void Unload();
};
