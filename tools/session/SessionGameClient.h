#pragma once
// The session driver's view of the running game (ISessionClient): the game
// window of the main loop's camera, the window manager's tree dump, the
// active camera's projection of a world point, and the renderer's
// screenshot of the frame just drawn. It only reads the game; the driver's
// input goes through the platform's scripted input. To see what a window
// adds to the screen it draws the frame again with that window left out of
// the drawing (its hidden flag set and put back around the one drawing, no
// message sent, no state of the game changed) and once more as it is.
#include "SessionDriver.h"

class KViewport;

class CSessionGameClient : public ISessionClient {
public:
    // The camera the main loop draws through (the one the window belongs to).
    explicit CSessionGameClient(KViewport* viewport) : m_pViewport(viewport) {}

    Platform::Window* Window() override;
    std::string WindowTree() override;
    bool WorldToScreen(float x, float y, float z, bool useGroundHeight, int32_t* sx, int32_t* sy) override;
    bool ScreenShot(const std::string& fileName) override;
    bool ReadFrame(SSessionImage* out) override;
    bool Settled(std::string* why) override;
    bool DrawWithout(int32_t dumpIndex, SSessionImage* with, SSessionImage* without) override;
    bool DrawWithoutPlayer(SSessionImage* with, SSessionImage* without) override;
    bool DrawWithoutTutorialEffect(int32_t index, SSessionRect* rect, SSessionImage* with, SSessionImage* without,
                                   std::string* why) override;
    bool DrawWithoutSceneMark(const std::string& name, SSessionRect* rect, SSessionImage* with, SSessionImage* without,
                              std::string* why) override;
    std::string ViewText() override;
    bool PlayerInSayRange(const std::string& name, std::string* why) override;
    std::string GameStateName() override;
    int32_t WindowAtPoint(int32_t x, int32_t y) override;
    bool ScreenToWorld(int32_t sx, int32_t sy, float* x, float* y, float* z) override;

private:
    KViewport* m_pViewport;
};
