// The engine's small maths: degrees, distances, directions and number text.
#include <cmath>
#include <numbers>

#include "Engine.h"

double M_Cos(double angle_deg) {
    return std::cos(angle_deg * std::numbers::pi / 180.0);
}
double M_Sin(double angle_deg) {
    return std::sin(angle_deg * std::numbers::pi / 180.0);
}

double M_Distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x1 - x2, y1 - y2);
}

int M_FindAngle(double x1, double y1, double x2, double y2) {
    // Whole degrees 0..359 from (x2, y2) toward (x1, y1), y down: 90 points down.
    double a = std::atan2(y1 - y2, x1 - x2) * 180.0 / std::numbers::pi;
    int d = int(std::nearbyint(a));
    if (d < 0) d += 360;
    if (d >= 360) d -= 360;
    return d;
}

std::string U_IntToStr(int value) {
    return std::to_string(value);
}
