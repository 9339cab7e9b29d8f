/*
 * Serves the tutorial windows with lookups and small drawing, logging and drag helpers. No state
 * is kept here: the lookups ask the manager singletons afresh and test Exists() first, giving null
 * or -1 when there is none. FillPackItemDrag() builds on ItemAttr() to turn a backpack slot into
 * drag data.
 */
#include "tutorial/TutorialForms.h"

#include "core/KColor.h"
#include "core/LogManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "tutorial/TutorialManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"
#include "ui/KWindowBase.h"
#include "ui/KWindowManager.h"

namespace TutorialForms {

namespace {
constexpr int32_t kTutorialFormsLog = 13;
}  // namespace

KPlayerBase* Player() { return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr; }

CItemAreaMain* Backpack() {
    return KPlayerFace(Player()).GetItemAreaMain();
}

int32_t LessonID() { return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetNowLessonID() : -1; }

KDialogBase* Dialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

void Debug(const char16_t* text) { BackpackPages::DebugText(text); }

// The text goes in as an argument to %s, so percent signs in it are printed and not read as format
// codes.
void BadInput(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kTutorialFormsLog, u"%s\n", text);
}

// The window's offset is added to the origin: origin.x 100 with m_nX 40 draws at 140. Mode 0 draws
// nothing and returns false.
bool DrawPictureOnly(KWindowBase& window, const SClientPoint& origin, int32_t pictureMode) {
    if (!pictureMode) return false;
    KColor white(window.GetAlphaLevel(0), 255, 255, 255);
    window.DrawCacheBackPic(float(origin.x + window.m_nX), float(origin.y + window.m_nY), 1.0f, 1.0f, 0, &white, 0,
                            -1, 1);
    return true;
}

const SITEMATTR* ItemAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// Returns 1 once the fields below are written; a refusal returns 0 before the first write, so data
// keeps what it held.
int FillPackItemDrag(KAcceleratePicture* icon, CItemAreaMain& area, uint8_t slot, KWindowBase* source,
                     SDragData* data) {
    if (!icon) {
        Debug(u"KOrvanBackpackMainDlg::AskDragData() m_pItemIcon");
        return 0;
    }
    if (icon->IsHidden() || !data) return 0;
    const uint32_t itemId = area.GetItemIDByIndex(slot);
    if (itemId == 0) {
        Debug(u"KOrvanBackpackMainDlg::AskDragData() ItemID=0");
        return 0;
    }
    const SITEMATTR* attr = ItemAttr(itemId);
    if (!attr) return 0;
    data->m_wDragType = 0;
    data->m_wSourceKind = kPackItemDrag;
    data->m_dwItemId = itemId;
    data->m_wSlotIndex = slot;
    data->m_pSourceWindow = source;
    data->m_strPicName = attr->strIconName;
    return 1;
}

}  // namespace TutorialForms
