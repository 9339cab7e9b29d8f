// The input manager's answer to what the scene asks of the cursor
// (render/ScreenFace.h).
#include "input/InputManager.h"
#include "render/ScreenFace.h"

void ScreenCursor(int32_t& x, int32_t& y) {
    const SClientPoint cursor = CInputManager::Instance()->m_ptCursor;
    x = cursor.x;
    y = cursor.y;
}
