/*
 * Fills a target's popup menu with a header, one entry for each sign, an entry that removes the
 * sign and a last entry with its own command. The sign and remove entries share a command and
 * differ by their item parameter, while the target's id travels in two halves with each of them.
 */
#include "team/TeamSignManager.h"

#include "core/KException.h"
#include "base/PopupMenuData.h"
#include "ui/KPopupMenu.h"
#include "base/StringInfoManager.h"

namespace {
constexpr int32_t kTeamSignCommand = 39;
constexpr uint32_t kTeamSignMenuCaption = 16277;
constexpr uint32_t kRemoveSignCaption = 16278;
constexpr uint32_t kSignMenuMoreCaption = 16214;
constexpr int32_t kSignMenuMoreCommand = 42;
constexpr KColor kTeamSignMenuColor{0xFF, 0xFF, 0xFF, 0xFF};
}  // namespace

// Adds nothing without a menu or with the feature off. Missing string tables only leave captions
// empty; the entries are still added, so their commands keep working.
void CTeamSignManager::UpdatePopupMenu(SPopupMenuData& request) {
    K_GUARD_BEGIN
    KMenuItemData* menu = request.m_pMenuData;
    if (!menu || !m_bEnabled) return;
    KBasicString title;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kTeamSignMenuCaption, title);
    SMenuItem* header = menu->AddMenuItem(0, title, 0, 0, 2, 0, 1, kTeamSignMenuColor);
    if (!header) return;  // the menu is full
    for (int32_t sign = 0; sign < kTeamSignCount; ++sign) {
        KBasicString caption;
        // Sign 0 reads "1", sign 8 reads "9" and sign 9 reads "0", matching the digit that
        // SignPicture puts into the picture's name.
        caption.sprintf(u"%d", (sign + 1) % kTeamSignCount);
        // Passing the header places the entry under it, unlike the remove and last entries below.
        SMenuItem* item = menu->AddMenuItem(kTeamSignCommand, header, caption, int32_t(request.m_dwTargetIdLow),
                                            intptr_t(request.m_dwTargetIdHigh), 0, 0, 1, kTeamSignMenuColor);
        if (!item) return;
        item->m_nItemParam = sign;  // the entries share one command: each keeps its own sign
        item->m_strName = SignPicture(sign);
        item->m_strPicture = item->m_strName;  // the menu shows the sign's picture for the digit
    }
    KBasicString remove, more;
    if (CStringInfoManager::Exists()) {
        CStringInfoManager::Instance()->GetStringInfoData(kRemoveSignCaption, remove);
        CStringInfoManager::Instance()->GetStringInfoData(kSignMenuMoreCaption, more);
    }
    if (SMenuItem* item = menu->AddMenuItem(kTeamSignCommand, remove, int32_t(request.m_dwTargetIdLow),
                                            intptr_t(request.m_dwTargetIdHigh), 0, 0, 1, kTeamSignMenuColor))
        item->m_nItemParam = kTeamSignCount;  // takes the target's own sign off
    menu->AddMenuItem(kSignMenuMoreCommand, more, int32_t(request.m_dwTargetIdLow), intptr_t(request.m_dwTargetIdHigh),
                      0, 0, 1, kTeamSignMenuColor);
    K_GUARD_END(u"CTeamSignManager::UpdatePopupMenu")
}
