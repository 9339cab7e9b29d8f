#pragma once
// KControllerBase: the base of every pawn and scene controller, the game
// receiver to which the input manager hands what the windows do not take.
// It holds no data; each of its operations does nothing and answers 0 (not
// consumed), so a controller overrides only what it handles. Key handlers
// answer nonzero when they consumed the key (keys are DIK codes in the low
// byte); the mouse handlers' answers are not used.
#include <cstdint>

// A point in the window's client area.
struct SClientPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class KControllerBase {
public:
    KControllerBase();
    // Virtual, so a controller may be deleted
    // through its base.
    virtual ~KControllerBase();

    virtual int Init() { return 0; }
    virtual void Destroy() {}
    virtual void Tick(double seconds) {}
    virtual void OnInputLock() {}
    // data is pointer-sized: a pop-up menu hands over its chosen item record.
    virtual int OnCommand(int32_t command, intptr_t data) { return 0; }
    virtual void UpdateCursorState(SClientPoint* point) {}
    virtual int OnKeyUp(int32_t key) { return 0; }
    virtual int OnKeyDown(int32_t key) { return 0; }
    virtual int OnLButtonDown(SClientPoint* point) { return 0; }
    virtual int OnRButtonDown(SClientPoint* point) { return 0; }
    virtual int OnLButtonUp(SClientPoint* point) { return 0; }
    virtual int OnRButtonUp(SClientPoint* point) { return 0; }
    virtual int OnLButtonClick(SClientPoint* point) { return 0; }
    virtual int OnRButtonClick(SClientPoint* point) { return 0; }
    virtual int OnLButtonDBClick(SClientPoint* point) { return 0; }
    virtual int OnRButtonDBClick(SClientPoint* point) { return 0; }
    virtual int OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) { return 0; }
    virtual int OnMouseWheel(SClientPoint* point, int32_t delta) { return 0; }
};
