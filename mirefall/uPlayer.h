// The statue figure: its collision box, rolling, turning, jumping, falling and the game's end.
#pragma once
#include <cstdint>
#include <memory>

namespace mirefall {

enum class Axis { X, Y, Z };

class TtPlayer {
  public:
    double X, Y;
    double Z = 3.0;
    double SizeX = 0.3, SizeY = 0.3, SizeZ = 0.3;
    double VX = 0, VY = 0, VZ = 0;
    int32_t StepDelay = 1;
    int32_t StepWait = 0;
    uint8_t Forward = 0, TurnLeft = 0, TurnRight = 0, Jump = 0;
    uint8_t JumpReady = 0;
    int32_t Angle = 90;
    int32_t MaxSpeed = 1;
    double Accel = 0.005;
    double Gravity = -0.025;
    double JumpSpeed = 0.4;
    double Friction = 0.001;
    double WallBounce = 0.65;
    double FloorBounce = 0.0035;
    double RestSpeed = -0.05;
    uint8_t State = 0;  // 0 playing, 1 falling, 2 game over
    int32_t Score = 0;

    TtPlayer(double x, double y) : X(x), Y(y) {}

    void SetControls(bool forward, bool left, bool right, bool jump);
    void ResetMotion();
    bool Blocked(int c, Axis axis) const;
    bool MoveX(double d);
    bool MoveY(double d);
    bool MoveZ(double d);
    bool OnGround() const;
    void ApplyFriction(double m);
    void LimitSpeed(double m);
    void Step();
    void Update();
};

extern std::unique_ptr<TtPlayer> Player;
extern int32_t FallTimer;
extern double CameraX, CameraY;

}  // namespace mirefall
