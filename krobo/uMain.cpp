// The main form: start-up, the logic tick with states and transitions, the menu actions,
// level progression, and the frame drawing with the heads-up display.
#include "uMain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "MapFile.h"
#include "MapFolders.h"
#include "pack/Color.h"
#include "pack/Files.h"
#include "pack/Messages.h"
#include "pack/Random.h"
#include "uActors.h"
#include "uDialogs.h"
#include "uEditor.h"
#include "uMenu.h"

TfrmMain* frmMain = nullptr;

const uint32_t kSkyMorning[4] = {0xFFBDC2FF, 0xFFBDC2FF, 0xFFFFE9DC, 0xFFFFE9DC};
const uint32_t kSkyDay[4] = {0xFFFFAD33, 0xFFFFAD33, 0xFFFFF2DE, 0xFFFFF2DE};
const uint32_t kSkyEvening[4] = {0xFF0066D6, 0xFF00BFEE, 0xFFCCE6FF, 0xFFCCE6FF};

const char* const kMenuNotice = "Стрелки - ходить и прыгать, пробел - нож, Esc - меню";
const char* const kCreditsText[4] = {
    "Команда Arcade Quintet", "Рисунки и анимация -/bкоманда Arcade Quintet",
    "Звуки -/bкоманда Arcade Quintet/b(музыки в игре нет)", "Всем, кто играет и строит уровни"};
const int kCreditsRows[4] = {0, 3, 7, 10};

namespace {
constexpr int kEscape = 1;
// Window pixels as far out as a script may move the pointer: the editor adds the camera.
constexpr int kMouseFar = 1 << 20;
}  // namespace

TfrmMain::TfrmMain() : Canvas(&OwnCanvas) {
    frmMain = this;
    std::copy(kSkyDay, kSkyDay + 4, SkyColors);
    ProgramFolder = pack::ProgramDir();
}

TfrmMain::~TfrmMain() {
    FormDestroy();
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::SetSky(int timeOfDay) {
    const uint32_t* set = timeOfDay == 0   ? kSkyMorning
                          : timeOfDay == 1 ? kSkyDay
                          : timeOfDay == 2 ? kSkyEvening
                                           : nullptr;
    if (set) std::copy(set, set + 4, SkyColors);
}

bool TfrmMain::FormCreate() {
    pack::SetApplicationTitle("Krobo Rulezzz!");
    pack::Randomize();
    if (!DeviceInitialize()) {
        if (!initErrorShown_)
            pack::ShowError("Невозможно инициализировать устройство!" +
                            (InitError.empty() ? "" : "\n" + InitError));
        return false;
    }
    State = TGameState::menu;
    std::copy(kSkyDay, kSkyDay + 4, SkyColors);
    Map = std::make_unique<TMap>(&SurfaceLevel);
    Map->SetSize(20, 30, true);
    Levels = std::make_unique<std::vector<std::string>>();
    if (UserMaps.empty()) UserMaps = maps::UserFolder();
    LevelIndex = 0;
    ScanLevels();
    CreateMenu();
    frmEditor = std::make_unique<TfrmEditor>();
    created_ = true;
    return true;
}

void TfrmMain::FormDestroy() {
    if (!created_) return;
    created_ = false;
    DeviceFinalize();
}

bool TfrmMain::DeviceInitialize() {
    pack::SetCurrentDir(ProgramFolder);
    std::vector<uint8_t> archive;
    if (!pack::ReadWholeFile("data\\resources.asdb", archive, &InitError) ||
        !pack::LoadArchive(archive.data(), archive.size(), Images, Fonts, &InitError)) {
        InitError = "data\\resources.asdb: " + InitError;
        return false;
    }
    if (pack::TFont* f = Fnt("FranklinGothicMedium")) f->Spacing = 1.0f;
    World = std::make_unique<pack::TSpriteEngine>(Canvas, &Images);
    MenuSprites = std::make_unique<pack::TSpriteEngine>(Canvas, &Images);
    SoundSystem = TSoundSystem::Create();
    if (SoundSystem) {
        PickupSound = SoundSystem->LoadSound("data\\sounds\\pickup.wav", 1, 0);
        HurtSound = SoundSystem->LoadSound("data\\sounds\\ow.wav", 1, 0);
    }
    const std::pair<const char*, pack::TParticlePreset*> presets[] = {
        {"data\\particles\\bonus.pss", &BonusEffect},
        {"data\\particles\\Death.pss", &DeathEffect},
        {"data\\particles\\health.pss", &HealthEffect}};
    for (const auto& [name, preset] : presets) {
        std::vector<uint8_t> bytes;
        std::string why;
        if (!pack::ReadWholeFile(name, bytes, &why)) {
            pack::ShowError(std::string("Cannot open file \"") + name + "\": " + why);
            initErrorShown_ = true;
            return false;
        }
        *preset = pack::ParsePreset(bytes.data(), bytes.size());  // only the first 124 bytes count
    }
    Particles = std::make_unique<pack::TParticleManager>(Canvas);
    return true;
}

void TfrmMain::DeviceFinalize() {
    if (World) World->Clear();
    Hero = nullptr;
    World.reset();
    MenuSprites.reset();
    Map.reset();
    Levels.reset();
    if (Particles) Particles->Clear();
    Particles.reset();
    PickupSound = HurtSound = nullptr;
    SoundSystem.reset();
}

void TfrmMain::PlaySound(TSound* s) {
    if (s) s->Play(0);
}

void TfrmMain::ClearLevel() {
    World->Clear();
    World->WorldX = World->WorldY = 0;
    PlayerStart = {-100, -100};
    Hero = nullptr;
    Map->SetSize(20, 30, true);
    SurfaceLevel = 29;
    MapObjects.clear();
    CurrentTile = 0;
    if (frmEditor) frmEditor->ResetLists();
    Particles->Clear();
    pack::SetCurrentDir(ProgramFolder);
}

void TfrmMain::ScanLevels() {
    if (!Levels) throw std::logic_error("Levels: TStringList is not created (uMain)");
    Levels->clear();
    for (const std::string& name : maps::Names(UserMaps))
        Levels->push_back(maps::PathOf(name, UserMaps));
}

bool TfrmMain::LevelPlayable(const std::string& path, std::string* why) const {
    TMapFile m;
    std::string reason;
    const TMapRead read = ReadMap(path, m, &reason);
    if (read == TMapRead::missing) reason = "файла нет";
    if (read == TMapRead::missing || read == TMapRead::refused) {
        *why = "Не удалось прочитать карту \"" + path + "\": " + reason + ".";
        return false;
    }
    for (const TMapRecord& r : m.Objects)
        if (r.Value == 0) return true;
    *why = "В карте \"" + path + "\" нет игрока.";
    return false;
}

bool TfrmMain::StartLevel(int index, std::string* why) {
    if (!LevelPlayable((*Levels)[size_t(index)], why)) return false;
    LoadLevel(index);
    if (Hero) return true;
    *why = "Карта \"" + (*Levels)[size_t(index)] + "\" не загрузилась.";
    return false;
}

void TfrmMain::LoadLevel(int index) {
    if (!Levels || index < 0 || index >= int(Levels->size()))
        throw std::logic_error("LoadLevel: Index out of bounds (uMain)");
    LevelIndex = uint16_t(index);
    ClearLevel();
    Map->LoadFromFile((*Levels)[size_t(index)]);
    CreateClouds();
    CreateScenery();
    if (Hero) World->WorldY = TruncInt(Hero->Y) - 320;
}

void TfrmMain::CreateClouds() {
    if (SurfaceLevel == 0) return;
    for (int i = 0; i < Map->Width; ++i) new TCloud(World.get());
}

void TfrmMain::CreateScenery() {
    if (SurfaceLevel == 0) return;
    for (int b = 0; b <= Map->Width * 8; ++b) {
        auto* s = new TScenery(World.get());
        s->X = float(b * 32 + pack::Random(6) - 3);
        s->Setup("trees");
    }
    for (int c = 0; c <= Map->Width * 3; ++c) {
        auto* s = new TScenery(World.get());
        s->X = float(c * 64);
        s->Setup("grass");
    }
}

void TfrmMain::CreateMenu() {
    struct Entry {
        const char* caption;
        int x, y, w, group;
        bool active;
        void (TfrmMain::*action)();
    };
    const Entry entries[] = {
        {"ПРОДОЛЖИТЬ", 170, 153, 300, 2, false, &TfrmMain::ContinueGame},
        {"НОВАЯ ИГРА", 170, 188, 300, 1, true, &TfrmMain::NewGame},
        {"РЕДАКТОР", 170, 223, 300, 1, true, &TfrmMain::StartEditor},
        {"АВТОРЫ", 170, 258, 300, 1, true, &TfrmMain::ShowCredits},
        {"ВЫХОД", 170, 293, 300, 1, true, &TfrmMain::Close},
        {"НАЗАД", 220, 440, 200, 3, false, &TfrmMain::BackToMenu},
    };
    for (const Entry& e : entries) {
        auto* b = new TMenuButton(MenuSprites.get());
        b->Caption = e.caption;
        b->X = float(e.x);
        b->Y = float(e.y);
        b->Width = e.w;
        b->Height = 30;
        b->ScaleX = float(e.w) / 300;
        b->Group = e.group;
        b->Active = e.active;
        auto action = e.action;
        b->OnClick = [this, action] { (this->*action)(); };
    }
}

namespace {
bool InGroups(int g, std::initializer_list<int> groups) {
    for (int x : groups)
        if (x == -1 || x == g) return true;
    return false;
}
}  // namespace

void TfrmMain::HideMenuGroups(std::initializer_list<int> groups) {
    for (pack::TSprite* s : MenuSprites->List())
        if (auto* m = dynamic_cast<TMenuItem*>(s); m && InGroups(m->Group, groups))
            m->Active = false;
}

void TfrmMain::ShowMenuGroups(std::initializer_list<int> groups) {
    for (pack::TSprite* s : MenuSprites->List())
        if (auto* m = dynamic_cast<TMenuItem*>(s); m && InGroups(m->Group, groups))
            m->Active = true;
}

void TfrmMain::ContinueGame() {
    HideMenuGroups({-1});
    State = TGameState::playing;
    StartFade();
}

void TfrmMain::NewGame() {
    ScanLevels();
    if (Levels->empty()) {
        pack::ShowMessage("Не найдено ни одного уровня в папке \"data\\maps\".");
        return;
    }
    std::string why;
    if (!LevelPlayable((*Levels)[0], &why)) {
        pack::ShowMessage(why);
        return;
    }
    HideMenuGroups({-1});
    LevelIndex = 0;
    Health = 100;
    Score = 0;
    Lives = 3;
    if (!StartLevel(0, &why)) {  // the file changed since it was looked at
        pack::ShowMessage(why);
        ShowMenuGroups({1});
        ClearLevel();
        return;
    }
    State = TGameState::playing;
    StartFade();
}

void TfrmMain::StartEditor() {
    HideMenuGroups({-1});
    ClearLevel();
    State = TGameState::editor;
    if (frmEditor) frmEditor->Show();
}

void TfrmMain::ShowCredits() {
    HideMenuGroups({-1});
    ShowMenuGroups({3});
    State = TGameState::credits;
    StartFade();
}

void TfrmMain::BackToMenu() {
    HideMenuGroups({-1});
    ShowMenuGroups({1});
    ClearLevel();
    State = TGameState::menu;
    StartFade();
}

void TfrmMain::Close() {
    CloseRequested = true;
}

void TfrmMain::ShowPopup(const std::string& text, uint32_t color) {
    auto* p = new TPopupLabel(World.get(), AnsiUpperCase(text), color);
    if (Hero) {
        p->X = Hero->X;
        p->Y = Hero->Y;
    }
}

void TfrmMain::TextOutLines(pack::TFont* font, const std::string& text, float x, float y,
                            uint32_t top, uint32_t bottom, pack::TBlendMode blend) {
    if (!font) return;
    auto find = [](const std::string& s) {
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '/' && (s[i + 1] == 'b' || s[i + 1] == 'B')) return i;
        return std::string::npos;
    };
    std::string rest = text;
    size_t p = find(rest);
    if (p == std::string::npos) {
        Canvas->TextOut(font, rest, x, y, top, bottom, blend);
        return;
    }
    while (p != std::string::npos) {
        const std::string part = rest.substr(0, p);
        if (!part.empty())
            Canvas->TextOut(font, part, std::round(x), std::round(y), top, bottom, blend);
        rest.erase(0, p + 2);
        y += font->TextHeight("!");
        p = find(rest);
    }
    Canvas->TextOut(font, rest, std::round(x), std::round(y), top, bottom, blend);
}

void TfrmMain::FormMouseWheelDown() {
    if (State != TGameState::editor) return;
    pack::TImage* t = Img("tiles");
    const int n = t ? t->PatternCount() : 1;
    if (--CurrentTile < 0) CurrentTile = n - 1;
}

void TfrmMain::FormMouseWheelUp() {
    if (State != TGameState::editor) return;
    pack::TImage* t = Img("tiles");
    const int n = t ? t->PatternCount() : 1;
    if (++CurrentTile >= n) CurrentTile = 0;
}

void TfrmMain::FormEvent(const host::Event& e) {
    if (Dialog) {
        Dialog->HandleEvent(e);
        return;
    }
    if (frmEditor && frmEditor->TakesScriptEvent(e)) return;
    Keyboard.Event(e);
    Mouse.Event(e);
    switch (e.type) {
        case host::EventType::MouseMove:
        case host::EventType::MouseDown:
        case host::EventType::MouseUp:
            MouseX = std::clamp(e.x, -kMouseFar, kMouseFar);
            MouseY = std::clamp(e.y, -kMouseFar, kMouseFar);
            break;
        case host::EventType::Wheel: {
            // A notch at a time, but a whole round of the tiles changes nothing: at most one.
            pack::TImage* t = Img("tiles");
            const int n = std::max(t ? t->PatternCount() : 1, 1);
            const int steps = e.wheel % n;
            for (int i = 0; i < steps; ++i) FormMouseWheelUp();
            for (int i = 0; i > steps; --i) FormMouseWheelDown();
            break;
        }
        default:
            break;
    }
}

void TfrmMain::TimerProcess() {
    if (Dialog) {  // a modal dialog holds the form's timer
        if (Dialog->Finished()) FinishDialog();
        return;
    }
    ++TickCount;
    Keyboard.Update();
    Mouse.Update();
    if (Fading) {
        if (FadeAlpha < 10) {
            FadeAlpha = 255;
            Fading = false;
        } else {
            FadeAlpha = uint8_t(FadeAlpha - 10);
        }
    }
    if (Keyboard.KeyPressed(kEscape)) {
        switch (State) {
            case TGameState::playing:
                HideMenuGroups({-1});
                ShowMenuGroups({1, 2});
                State = TGameState::menu;
                StartFade();
                break;
            case TGameState::gameOver:
            case TGameState::credits:
            case TGameState::editor:
                if (frmEditor) frmEditor->Hide();
                BackToMenu();
                break;
            case TGameState::menu:
                Close();
                return;
        }
    }
    if (State == TGameState::editor && !EditorInput()) return;
    MenuSprites->Dead();
    MenuSprites->Move();
    if (State != TGameState::playing && State != TGameState::editor) return;
    if (State == TGameState::playing && Hero &&
        Hero->X > float(Map->Width * 32 - 64 - Hero->Collide.Right)) {
        ++LevelIndex;
        std::string why;
        if (LevelIndex >= Levels->size() || !StartLevel(LevelIndex, &why)) {
            if (!why.empty()) pack::ShowMessage(why);
            HideMenuGroups({-1});
            ShowMenuGroups({1});
            ClearLevel();
            State = TGameState::menu;
        }
        StartFade();
    }
    World->Dead();
    World->Move();
    Particles->Update(30);
    Particles->SetOffset(float(-World->WorldX), float(-World->WorldY));
}

void TfrmMain::DrawGround() {
    const int cy = World->WorldY;
    if (int(SurfaceLevel) * 32 >= cy + 480) return;
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    Canvas->TexMap(Img("ground"), 0, 0, float(int(SurfaceLevel) * 32 - cy), 640, float(cy + 480),
                   float(World->WorldX), 0, 640, float(cy + 480), white);
}

void TfrmMain::DrawPlaying() {
    DrawGround();
    World->Draw();
    Particles->Draw();
    const int cx = World->WorldX, cy = World->WorldY;
    pack::TImage* water = Img("water");
    const int pattern = int((TickCount / 2) % 64);
    for (int c = 0; c < Map->Width; ++c)
        for (int r = 0; r < Map->Height; ++r)
            if (Map->Cells[size_t(c)][size_t(r)] == TCollisionMapItem::water)
                Canvas->DrawBox(water, pattern, float(c * 32 - cx), float(r * 32 - cy), 32, 32,
                                0x90FFFFFF);
    if (int(SurfaceLevel) * 32 < cy + 480)
        Canvas->FillRect(0, float(int(SurfaceLevel) * 32 - cy), 640,
                         float((Map->Height - int(SurfaceLevel)) * 32), 0x50000000);
    DrawHud();
}

void TfrmMain::DrawHud() {
    Canvas->FillRect(0, 0, 120, 60, 0x50FFFFFF);
    Canvas->FrameRect(0, 0, 120, 60, 0xFF000000);
    pack::TImage* live = Img("live");
    for (int i = 0; i < Lives; ++i) Canvas->Draw(live, 0, float(10 + 18 * i), 10);
    const uint32_t bar[4] = {0xFF0000FF, 0xFF0000FF, 0xFF000993, 0xFF000993};
    Canvas->FillQuad(10, 27, float(Health), 10, bar, pack::TBlendMode::None);
    Canvas->FrameRect(10, 27, 100, 10, 0xFF000000);
    TextOutLines(Fnt("Tahoma"), "ОЧКИ: " + std::to_string(Score), 10, 40, 0xFF000993, 0xFF0000FF);
}

void TfrmMain::DeviceRender() {
    Canvas->FillQuad(0, 0, 640, 480, SkyColors, pack::TBlendMode::None);
    pack::TFont* franklin = Fnt("FranklinGothicMedium");
    switch (State) {
        case TGameState::menu:
            Canvas->Draw(Img("Logo"), 0, 77, 0, 0xFFFFFFFF, pack::TBlendMode::Add);
            Canvas->TextOut(Fnt("Tahoma"), kMenuNotice, 15, 465, 0xFF000000, 0xFF000000);
            break;
        case TGameState::playing:
            DrawPlaying();
            break;
        case TGameState::gameOver:
            DrawBackdrop(*Canvas, Img("backdrop"));
            MenuSprites->Draw();
            Canvas->TextOut(franklin, "Гайм овер!", 100, 400, 0xFF0000FF, 0xFF0000FF);
            Canvas->TextOut(franklin, "Жми ескейп!", 400, 100, 0xFF00FF00, 0xFF00FF00);
            break;
        case TGameState::editor:
            EditorRender();
            break;
        case TGameState::credits:
            DrawBackdrop(*Canvas, Img("backdrop"));
            MenuSprites->Draw();
            TextOutLines(franklin, "Программирование/b/b/bГрафика/b/b/b/bМузыка/b/b/bБлагодарности",
                         30, 40, 0xFF00009E, 0xFF00009E);
            if (franklin)
                for (int i = 0; i < 4; ++i)
                    TextOutLines(Fnt("TrebuchetMs"), kCreditsText[i], 250,
                                 40 + float(kCreditsRows[i]) * franklin->TextHeight("!"),
                                 0xFF009BA3, 0xFF009BA3);
            break;
    }
    MenuSprites->Draw();
    const bool cursor =
        State == TGameState::menu || State == TGameState::editor || State == TGameState::credits;
    auto drawCursor = [&] {
        Canvas->Draw(Img("cursor"), 0, float(MouseX), float(MouseY), SkyColors[0]);
    };
    if (cursor && !Dialog) drawCursor();
    Canvas->TextOut(Fnt("Tahoma"), "FPS: " + std::to_string(FrameRate), 580, 10, 0xFF000000,
                    0xFF000000);
    if (Fading) Canvas->FillRect(0, 0, 640, 480, uint32_t(FadeAlpha) << 24);
    if (Dialog) {
        Dialog->Draw(*Canvas);
        if (cursor) drawCursor();  // the pointer over the dialog it works
    }
}

nlohmann::json TfrmMain::StateJson() const {
    static const char* names[] = {"menu", "playing", "gameOver", "editor", "credits"};
    nlohmann::json j;
    j["State"] = names[int(State)];
    j["Score"] = Score;
    j["Lives"] = Lives;
    j["Health"] = Health;
    j["LevelIndex"] = LevelIndex;
    j["LevelCount"] = Levels ? Levels->size() : 0;
    j["CameraX"] = World ? World->WorldX : 0;
    j["CameraY"] = World ? World->WorldY : 0;
    j["Fading"] = Fading;
    j["FadeAlpha"] = FadeAlpha;
    j["TickCount"] = TickCount;
    j["SurfaceLevel"] = SurfaceLevel;
    j["MapWidth"] = Map ? Map->Width : 0;
    j["MapHeight"] = Map ? Map->Height : 0;
    auto box = [](const pack::TSprite* s) {
        return nlohmann::json::array(
            {s->Collide.Left, s->Collide.Top, s->Collide.Right, s->Collide.Bottom});
    };
    if (Hero) {
        j["Hero"] = {{"X", Hero->X},
                     {"Y", Hero->Y},
                     {"VX", Hero->Velocity.X},
                     {"VY", Hero->Velocity.Y},
                     {"OnGround", Hero->OnGround},
                     {"OnLadder", Hero->OnLadder},
                     {"InWater", Hero->InWater},
                     {"Dying", Hero->Dying},
                     {"DeathPhase", Hero->DeathPhase},
                     {"ShotDelay", Hero->ShotDelay},
                     {"DoubleJumpTime", Hero->DoubleJumpTime},
                     {"ScaleX", Hero->ScaleX},
                     {"Box", box(Hero)}};
    }
    nlohmann::json enemies = nlohmann::json::array(), bonuses = nlohmann::json::array(),
                   popups = nlohmann::json::array();
    if (World)
        for (const pack::TSprite* s : World->List()) {
            if (auto* e = dynamic_cast<const TEnemy*>(s)) {
                enemies.push_back({{"Kind", e->Kind()},
                                   {"X", e->X},
                                   {"Y", e->Y},
                                   {"VX", e->Velocity.X},
                                   {"HitPoints", e->HitPoints},
                                   {"Dying", e->Dying},
                                   {"SeesHero", e->SeesHero},
                                   {"Direction", e->Direction},
                                   {"AttackTimer", e->AttackTimer},
                                   {"Box", box(e)}});
            } else if (auto* b = dynamic_cast<const TBonus*>(s)) {
                bonuses.push_back({{"Kind", b->Kind()}, {"X", b->X}, {"Y", b->Y}});
            } else if (auto* p = dynamic_cast<const TPopupLabel*>(s)) {
                popups.push_back(p->Text);
            }
        }
    j["Enemies"] = enemies;
    j["Bonuses"] = bonuses;
    j["Popups"] = popups;
    j["SpriteCount"] = World ? World->Count() : 0;
    j["ParticleEffects"] = Particles ? Particles->Count() : 0;
    nlohmann::json buttons = nlohmann::json::array();
    if (MenuSprites)
        for (const pack::TSprite* s : MenuSprites->List())
            if (auto* b = dynamic_cast<const TMenuButton*>(s))
                buttons.push_back({{"Caption", b->Caption},
                                   {"Active", b->Active},
                                   {"Hover", b->Hover},
                                   {"Down", b->Down}});
    j["MenuButtons"] = buttons;
    j["Editor"] = {
        {"EditorObject", EditorObject},    {"CurrentTile", CurrentTile},
        {"PlayerStartX", PlayerStart.X},   {"PlayerStartY", PlayerStart.Y},
        {"MapObjects", MapObjects.size()}, {"SettingsVisible", frmEditor && frmEditor->Visible()}};
    if (frmEditor) j["Editor"]["Fields"] = frmEditor->FieldsJson();
    j["Dialog"] = Dialog ? Dialog->Title() : "";
    j["LastMessage"] = pack::LastMessage();
    return j;
}
