// The timers the icon slots read (KAcceleratePicture): the main player's
// shortcut-bar cool-downs and its item cool-downs, set when the program
// loads. The pet-bot window and the mob-control bar set theirs when they
// are made.
#include "base/KPlayerFace.h"
#include "skills/KAcceleratePicture.h"
#include "skills/PlayerShortcut.h"

namespace {

int32_t MainPlayerShortcutTimer(int32_t key, SAccelCountDown& out) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const CPlayerShortcut* shortcut = main ? main.GetPlayerShortcut() : nullptr;
    return shortcut ? shortcut->GetCoolDownData(key, out) : 0;
}

float MainPlayerItemCoolDown(uint32_t itemId) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemCoolDown(itemId) : 0.0f;
}

const bool g_bAcceleratePictureTimersSet = (KAcceleratePicture::s_pfnShortcutTimer = MainPlayerShortcutTimer,
                                            KAcceleratePicture::s_pfnItemCoolDown = MainPlayerItemCoolDown, true);

}  // namespace
