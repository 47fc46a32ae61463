// The seven control flags an enemy's control routine sets each step (the roles of the hero's keys).
#pragma once

enum ControlFlag {
    FLAG_LEFT,
    FLAG_UP,
    FLAG_RIGHT,
    FLAG_DOWN,
    FLAG_FIRE,
    FLAG_CLOSE,
    FLAG_SPECIAL,
    FLAG_COUNT
};

struct Controls {
    bool flag[FLAG_COUNT] = {};
    void Clear() {
        for (bool& f : flag) f = false;
    }
    bool operator[](int i) const { return flag[i]; }
    void Set(int i) { flag[i] = true; }
    void Reset(int i) { flag[i] = false; }
};
