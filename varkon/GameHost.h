// What the board needs of the application: resources, settings, volumes, screen mode, sound and
// music.
//
// GameApp implements it over the framework's application object; the logic tests use a fake.
#pragma once

#include <string>

namespace Vexa {
class ResourceManager;
}  // namespace Vexa

class GameHost {
  public:
    virtual ~GameHost() = default;

    virtual Vexa::ResourceManager* GetResourceManager() = 0;
    // Sets exitRequested and shows the resource manager's error as a fatal error (ends the
    // program).
    virtual void ReportResourceFailure() = 0;

    virtual bool ReadSettingBool(const std::string& name, bool& value) = 0;
    virtual bool WriteSettingBool(const std::string& name, bool value) = 0;

    virtual double GetMusicVolume() = 0;
    virtual void SetMusicVolume(double v) = 0;
    virtual double GetSfxVolume() = 0;
    virtual void SetSfxVolume(double v) = 0;
    virtual bool IsWindowedRequested() = 0;
    virtual void ChangeScreenMode(bool windowed, bool use3D) = 0;
    virtual void Shutdown() = 0;

    virtual void PlayEffect(int soundId) = 0;
    virtual void FadeIn(int songId, int offset, double speed, bool noLoop) = 0;
    virtual void FadeOut(int songId, bool stopWhenFaded, double speed) = 0;
};
