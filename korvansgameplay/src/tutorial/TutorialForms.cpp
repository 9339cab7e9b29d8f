#include "tutorial/TutorialForms.h"

#include "core/KColor.h"
#include "items/BackpackPageSupport.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/TutorialManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowBase.h"
#include "ui/KWindowManager.h"

namespace TutorialForms {

KPlayerBase* Player() { return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr; }

CItemAreaMain* Backpack() {
    KPlayerBase* player = Player();
    return player ? player->GetItemAreaMain() : nullptr;
}

int32_t LessonID() { return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetNowLessonID() : -1; }

KDialogBase* Dialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

void Debug(const char16_t* text) { BackpackPages::DebugText(text); }

void BadInput(const char16_t* text) { BackpackPages::BadInput(text); }

bool DrawPictureOnly(KWindowBase& window, const SClientPoint& origin, int32_t pictureMode) {
    if (!pictureMode) return false;
    KColor white(window.GetAlphaLevel(0), 255, 255, 255);
    window.DrawCacheBackPic(float(origin.x + window.m_nX), float(origin.y + window.m_nY), 1.0f, 1.0f, 0, &white, 0,
                            -1, 1);
    return true;
}

}  // namespace TutorialForms
