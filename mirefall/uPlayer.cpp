// TtPlayer: box-against-grid collision, the physics step and the per-tick state machine.
#include "uPlayer.h"

#include "uLevel.h"
#include "uMain.h"
#include "uSound.h"

namespace mirefall {

std::unique_ptr<TtPlayer> Player;
int32_t FallTimer = 0;
double CameraX = 0, CameraY = 0;

void TtPlayer::SetControls(bool forward, bool left, bool right, bool jump) {
    Forward = forward;
    TurnLeft = left;
    TurnRight = right;
    Jump = jump;
}

void TtPlayer::ResetMotion() {
    VX = 0;
    VY = 0;
    VZ = 0;
    Angle = 90;
}

bool TtPlayer::Blocked(int c, Axis axis) const {
    const int x1 = RoundEven(X - SizeX), x2 = RoundEven(X + SizeX);
    const int y1 = RoundEven(Y - SizeY), y2 = RoundEven(Y + SizeY);
    const int zLow = RoundEven(Z), zHigh = RoundEven(Z + SizeZ);
    switch (axis) {
        case Axis::X:
            return IsSolid(c, y1, zHigh) || IsSolid(c, y2, zHigh) || IsSolid(c, y2, zLow) ||
                   IsSolid(c, y1, zLow);
        case Axis::Y:
            return IsSolid(x1, c, zHigh) || IsSolid(x1, c, zLow) || IsSolid(x2, c, zLow) ||
                   IsSolid(x2, c, zHigh);
        case Axis::Z: {
            // One block layer stands 0.6 high for the feet, though the sides count it as 1.0.
            const double cz = c;
            return cz < 0.6 * ColumnHeight(x1, y1) || cz < 0.6 * ColumnHeight(x1, y2) ||
                   cz < 0.6 * ColumnHeight(x2, y2) || cz < 0.6 * ColumnHeight(x2, y1);
        }
    }
    return false;
}

bool TtPlayer::MoveX(double d) {
    X += d;
    bool corrected = false;
    if (d >= 0) {
        while (Blocked(RoundEven(X + SizeX), Axis::X)) {
            X -= 0.01;
            corrected = true;
        }
    } else {
        while (Blocked(RoundEven(X - SizeX), Axis::X)) {
            X += 0.01;
            corrected = true;
        }
    }
    return corrected;
}

bool TtPlayer::MoveY(double d) {
    Y += d;
    bool corrected = false;
    if (d >= 0) {
        while (Blocked(RoundEven(Y + SizeY), Axis::Y)) {
            Y -= 0.01;
            corrected = true;
        }
    } else {
        while (Blocked(RoundEven(Y - SizeY), Axis::Y)) {
            Y += 0.01;
            corrected = true;
        }
    }
    return corrected;
}

bool TtPlayer::MoveZ(double d) {
    Z += d;
    bool corrected = false;
    while (Blocked(RoundEven(Z), Axis::Z)) {
        Z += 0.01;
        corrected = true;
    }
    return corrected;
}

bool TtPlayer::OnGround() const {
    return Blocked(RoundEven(Z - 0.1), Axis::Z);
}

void TtPlayer::ApplyFriction(double m) {
    if (VecLength(VX, VY) < m) {
        VX = 0;
        VY = 0;
        return;
    }
    double a = VecAngle(VX, VY);
    if (a == 0 && VX < 0) a = 180;
    double b = a + 180;
    if (b > 360) b -= 360;
    double nx = VX + PolarX(b, m);
    double ny = VY + PolarY(b, m);
    if ((nx < 0 && VX > 0) || (nx > 0 && VX < 0)) nx = 0;
    if ((ny < 0 && VY > 0) || (ny > 0 && VY < 0)) ny = 0;
    VX = nx;
    VY = ny;
}

void TtPlayer::LimitSpeed(double m) {
    if (VecLength(VX, VY) > m) {
        const double a = VecAngle(VX, VY);
        VX = PolarX(a, m);
        VY = PolarY(a, m);
    }
}

void TtPlayer::Step() {
    if (StepWait > 0) {
        --StepWait;
        return;
    }
    if (TurnLeft) {
        Angle -= 2;
        while (Angle < 0) Angle += 360;
    }
    if (TurnRight) {
        Angle += 2;
        while (Angle > 360) Angle -= 360;
    }
    if (Forward) {
        if (OnGround()) {
            VX += PolarX(Angle, Accel);
            VY += PolarY(Angle, Accel);
        }
    } else if (OnGround()) {
        ApplyFriction(Friction);
    }
    LimitSpeed(MaxSpeed);
    if (Jump == 0) JumpReady = 1;
    if (!OnGround()) {
        VZ += Gravity;
    } else if (Jump && JumpReady) {
        VZ += JumpSpeed;
        JumpReady = 0;
    }
    if (MoveX(VX)) VX = -WallBounce * VX;
    if (MoveY(VY)) VY = -WallBounce * VY;
    if (MoveZ(VZ)) {
        if (VZ >= RestSpeed)
            VZ = 0;
        else
            VZ = -FloorBounce * VZ;
    }
    StepWait = StepDelay;
}

void TtPlayer::Update() {
    switch (State) {
        case 0:
            SetControls(Keys[kKeyUp], Keys[kKeyLeft], Keys[kKeyRight], Keys[kKeySpace]);
            Step();
            if (X < 0 || Y < 0 || X >= 50 || Y >= 50 || Z < 0) {
                State = 1;
                FallTimer = 300;
                PlaySoundFile("Fall.wav");
            }
            break;
        case 1:
            --FallTimer;
            Z -= 0.1;
            if (FallTimer < 1) {
                PlaySoundFile("Boom.mp3");
                X = StartX;
                Y = StartY;
                Z = (ColumnHeight(RoundEven(X), RoundEven(Y)) + 1) * 0.6;
                ResetMotion();
                State = 0;
            }
            break;
        case 2:
            VX = 0;
            VY = 0;
            ++FallTimer;
            SetControls(false, true, FallTimer < 10, false);
            Step();
            if (FallTimer > 100) FallTimer = 0;
            break;
        default:
            break;
    }
    if (TimeLeft == 0 && State == 0) {
        State = 2;
        StopMusicFile();
        PlayMusicFile("EndGame.xm");
        FallTimer = 0;
    }
    if (State != 2) {
        CameraX = X - 4;
        CameraY = Y + 3;
    }
}

}  // namespace mirefall
