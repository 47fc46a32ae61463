// Sound wrapper operations, their messages and the sharing of one sample between sounds.
#include "SquallSound.h"

#include <algorithm>
#include <cctype>

#include "pack/Files.h"
#include "pack/Squall.h"

std::unique_ptr<TSoundSystem> TSoundSystem::Create(TLogProc onLog) {
    std::unique_ptr<TSoundSystem> s(new TSoundSystem());
    s->OnLog = std::move(onLog);
    s->SetListener(0.003f, 0.032f, 1.0f);
    const int code = SQUALL_Init(nullptr);
    if (code < 0) {
        s->Log("TSoundSystem: Unable init sound system. ErrorCode: " + std::to_string(code));
        s->OnLog = {};
        return nullptr;
    }
    return s;
}

TSoundSystem::~TSoundSystem() {
    while (!Sounds.empty()) delete Sounds.back();  // each removes itself
    SQUALL_Free();
}

TSound* TSoundSystem::LoadSound(const std::string& fileName, uint8_t kind, int32_t tag) {
    TSound* s = new TSound(this);
    s->LoadFromFile(fileName, kind, tag);
    return s;
}

TSound* TSoundSystem::FindSound(const std::string& name) const {
    for (auto it = Sounds.rbegin(); it != Sounds.rend(); ++it)
        if ((*it)->FileName == name) return *it;
    return nullptr;
}

void TSoundSystem::Log(const std::string& message) const {
    if (OnLog) OnLog(message);
}

void TSoundSystem::SetListener(float rolloff, float distance, float doppler) {
    RolloffFactor = rolloff;
    DistanceFactor = distance;
    DopplerFactor = doppler;
    int r = SQUALL_Listener_SetRolloffFactor(rolloff);
    if (r < 0) {
        Log("TSoundSystem: Unable to set RolloffFactor. ErrorCode: " + std::to_string(r));
        SQUALL_Listener_GetRolloffFactor(&RolloffFactor);
    }
    r = SQUALL_Listener_SetDistanceFactor(distance);
    if (r < 0) {
        Log("TSoundSystem: Unable to set DistanceFactor. ErrorCode: " + std::to_string(r));
        SQUALL_Listener_GetDistanceFactor(&DistanceFactor);
    }
    r = SQUALL_Listener_SetDopplerFactor(doppler);
    if (r < 0) {
        Log("TSoundSystem: Unable to set DopplerFactor. ErrorCode: " + std::to_string(r));
        SQUALL_Listener_GetDopplerFactor(&DopplerFactor);
    }
}

TSound::TSound(TSoundSystem* owner) : Owner(owner) {
    if (Owner) Owner->Sounds.push_back(this);
}

TSound::~TSound() {
    if (Loaded) Unload();
    if (Owner) {
        auto& v = Owner->Sounds;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void TSound::LoadFromFile(const std::string& fileName, uint8_t kind, int32_t tag) {
    if (Loaded) Unload();
    if (!pack::FileExists(fileName)) {
        if (Owner) Owner->Log("Sound not loaded: File \"" + fileName + "\" doesnt exists");
        return;
    }
    if (Owner) {
        TSound* other = Owner->FindSound(fileName);
        // Only a sound that still holds its sample can share it.
        if (other && other != this && other->Loaded && other->Kind == kind) {
            SampleID = other->SampleID;
            FileName = other->FileName;
            Kind = other->Kind;
            Tag = tag;
            Loaded = true;
            return;
        }
    }
    Kind = kind;
    FileName = fileName;
    for (char& c : FileName) c = char(std::tolower(static_cast<unsigned char>(c)));
    Tag = tag;
    SampleID =
        SQUALL_Sample_LoadFile(pack::NativePath(fileName).c_str(), kind != 2 ? 1 : 0, nullptr);
    if (SampleID < 1) {
        if (Owner)
            Owner->Log("Sound not loaded: " + fileName +
                       ". ErrorCode: " + std::to_string(SampleID));
        return;
    }
    if (Owner) Owner->Log("Sound loaded: " + fileName);
    Loaded = true;
}

int32_t TSound::Play(uint8_t loop) {
    return PlayAt(TVector3{}, TVector3{}, loop);
}

int32_t TSound::PlayAt(const TVector3& position, const TVector3& velocity, uint8_t loop) {
    Position = position;
    Velocity = velocity;
    Loop = loop;
    if (Kind == 0) {
        const float pos[3] = {position.X, position.Y, position.Z};
        const float vel[3] = {velocity.X, velocity.Y, velocity.Z};
        ChannelID = SQUALL_Sample_Play3DEx(SampleID, loop, 0, 1, pos, vel, 50, Volume, Frequency,
                                           float(MinDistance), float(MaxDistance));
    } else if (Kind == 1 || Kind == 2) {
        ChannelID = SQUALL_Sample_PlayEx(SampleID, loop, 0, 1, 128, Volume, Frequency, 50);
    } else {
        return ChannelID;
    }
    return ChannelID;
}

void TSound::Unload() {
    SQUALL_Sample_Unload(SampleID);
    Loaded = false;
    if (Owner) Owner->Log("Sound unloaded: " + FileName);
}
