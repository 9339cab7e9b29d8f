// KOrvanTutorialShortcutPage: one bar of the lessons' shortcut bar.
#include "tutorial/KOrvanTutorialShortcutPage.h"

#include <string>
#include <vector>

#include "base/SkillItemHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/TutorialForms.h"
#include "tutorial/TutorialManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/DragKind.h"
#include "ui/KDragDrop.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialShortcutPage, KOrvanShortcutPage, 0)

namespace TutorialShortcutPageDetail {

constexpr int32_t kBarEventLClick = 1, kBarEventDBClick = 3;
constexpr int32_t kBarUseStep = 10, kBarFirstUseSubStep = 1, kBarSecondUseSubStep = 4;
// Backpack indices handed to UsePackItem4Tutorial, one for each of the two sub-steps above.
constexpr int32_t kBarFirstUseIndex = 0, kBarSecondUseIndex = 20;
const KColor kBarWhite{255, 255, 255, 255};
const KColor kBarDebugGrey{255, 130, 130, 140};

// May return null, for instance before the tutorial player has a shortcut set, so callers test it
// first.
CPlayerShortcut* BarShortcut() {
    return KPlayerFace(TutorialForms::Player()).GetPlayerShortcut();
}

KPoint BarCursor() {
    // Without an input manager the point lies outside a window placed at non-negative coordinates,
    // so BarInside fails for it.
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    return CInputManager::Instance()->m_ptCursor;
}

bool BarInside(const KWindowBase& window, const KPoint& point) {
    const KPoint at = window.GetWindowPos();
    // Right and bottom edges are excluded: a window at x = 10 with width 30 covers 10 to 39, so
    // two neighbours never both claim a point.
    return point.x >= at.x && point.x < at.x + window.m_nWidth && point.y >= at.y && point.y < at.y + window.m_nHeight;
}

// The running state's sub-step of step 10, or 0.
int32_t BarUseSubStep() {
    if (!CTutorialManager::Exists()) return 0;
    const CTutorialState* state = CTutorialManager::Instance()->GetCurrentState();
    // Zero equals neither of the two sub-step constants, so in another step, or without a running
    // state, no tutorial item is used.
    return state && state->GetStep() == kBarUseStep ? state->GetSubStep() : 0;
}

}  // namespace TutorialShortcutPageDetail

using namespace TutorialShortcutPageDetail;

void KOrvanTutorialShortcutPage::class_PropertiesSetup() {}

// Also answers true when the set is missing or an index is out of range, so false means that a
// usable link is really there.
bool KOrvanTutorialShortcutPage::IfShortcutPageIconIsEmpty(int32_t icon) const {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = BarShortcut();
    if (!shortcut || m_nPageIndex < 0 || icon < 0 || icon >= kIconCount) return true;
    // A removed link keeps its id but no longer has a type.
    const SShortcutData& entry = shortcut->Entry(m_nPageIndex * kIconCount + icon);
    return entry.unID == 0 || entry.byType == 0;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::IfShortcutPageIconIsEmpty")
}

void KOrvanTutorialShortcutPage::RefreshShortcutPic() {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = BarShortcut();
    if (shortcut && m_nPageIndex >= 0) shortcut->UpdateShortcut(m_nPageIndex);
    K_GUARD_END(u"KOrvanTutorialShortcutPage::RefreshShortcutPic")
}

// Uses the link behind an icon. It returns 0 if the event is not a click or double click or the
// icon is empty, and 1 otherwise, even if the kind of link has no action here.
int KOrvanTutorialShortcutPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = BarShortcut();
    if (!shortcut || m_nPageIndex < 0) return 0;
    // The low half of the command is the event and the high half tells how the link is to be used.
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    if (event != kBarEventLClick && event != kBarEventDBClick) return 0;
    // The low byte of param is the icon number; higher bits are ignored.
    const int32_t icon = int32_t(uint8_t(param & 0xFF));
    SDragData link;
    if (shortcut->GetShortcutData(m_nPageIndex, icon, link) != 0 || link.m_wDragType == 0) return 0;
    if (sub == kSubUseSelf) {
        switch (link.m_wDragType) {
            case CPlayerShortcut::kTypeSkill: {
                // Skill ids are 16-bit, as on the game bar: an id above 65535
                // names no skill, and cut to 16 bits it would use another one.
                if (link.m_dwItemId > 0xFFFF) break;
                // Forwards the use to the skill tree dialog as a link use with the same event. The
                // second word holds the skill id in its high half and the slot index in its low
                // byte: id 0x0102 with index 3 becomes 0x01020003.
                const uint32_t word1 = kSubUseLink << 16 | event;
                const uint32_t word2 = (link.m_dwItemId & 0xFFFF) << 16 | uint32_t(link.m_wSlotIndex & 0xFF);
                if (KDialogBase* skills = TutorialForms::Dialog(TutorialForms::kSkillTreeKind))
                    skills->OnCommand(word1, intptr_t(word2));
                break;
            }
            // These kinds have no action on the lesson bar and are accepted without a debug line;
            // an unlisted kind writes one.
            case 1: case 2: case 5: case 6: case 15: break;
            default: ShortcutDebugLine(u"DEBUG: KOrvanShortcutDlg::OnCommand() EDRAGTYPE"); break;
        }
    } else if (sub == kSubUseLink) {
        ShortcutDebugLine(u"DEBUG: KOrvanShortcutDlg::OnCommand() EUE_UseLink");
    }
    return 1;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::OnCommand")
}

// Handles a shortcut key and a click on a slot. Both can use the backpack item that the current
// tutorial step asks for, but only the key goes on to use the slot's own link through OnCommand.
// It returns 0 for a missing set or a slot outside 0 to 9.
int KOrvanTutorialShortcutPage::OnFnCallBackCommon(uint8_t keyState, int32_t slot) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = BarShortcut();
    if (!shortcut) return 0;
    // Brings the bar to the front before the slot is checked, so this happens for a bad slot
    // number too.
    if (KOrvanShortcutDlg* dialog = OwnerDialog())
        if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(dialog);
    if (slot < 0 || slot > 9) {
        ShortcutDebugLine(u"Debug：OnFnCallBackCommon() nIcon");
        return 0;
    }
    // The cast gives null if the backpack dialog is missing or of another class, and the tutorial
    // use is then skipped.
    auto* backpack = dynamic_cast<KOrvanTutorialBackpackMainDlg*>(TutorialForms::Dialog(TutorialForms::kBackpackKind));
    const int32_t subStep = BarUseSubStep();
    // Sub-step 1 of the use step picks index 0 and sub-step 4 picks index 20. With -1 neither
    // branch below touches the backpack.
    const int32_t useIndex = subStep == kBarFirstUseSubStep ? kBarFirstUseIndex : subStep == kBarSecondUseSubStep ? kBarSecondUseIndex : -1;
    if (keyState == kEventKey) {
        if (useIndex >= 0 && backpack && TutorialForms::Dialog(TutorialForms::kShortcutBarKind)) {
            // The bar's page that shows shortcut page 0 decides.
            KOrvanShortcutDlg* bar = OwnerDialog();
            auto* first = bar ? dynamic_cast<KOrvanTutorialShortcutPage*>(bar->GetUIShortcutPage(0)) : nullptr;
            // The test looks at the first icon whatever slot was passed in: the item is used once
            // a link lies there.
            if (first && !first->IfShortcutPageIconIsEmpty(0)) backpack->UsePackItem4Tutorial(useIndex);
        }
        SDragData link;
        // An empty slot is filtered out here, so OnCommand is called only for a slot that holds a
        // link.
        if (m_nPageIndex >= 0 && shortcut->GetShortcutData(m_nPageIndex, slot, link) == 0 && link.m_wDragType != 0)
            OnCommand(kUseSelfClick, intptr_t(slot));
    } else if (keyState == kBarEventLClick) {
        // Unlike the key, a click does not require a link on the first icon.
        if (useIndex >= 0 && backpack) backpack->UsePackItem4Tutorial(useIndex);
    }
    return 1;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::OnFnCallBackCommon")
}

int KOrvanTutorialShortcutPage::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = BarShortcut();
    // In lesson 6 nothing can be dragged off the bar, so the link placed there stays where it is.
    if (TutorialForms::LessonID() == kLesson6 || !shortcut || !data || m_nPageIndex < 0 || element < 0 ||
        element >= kIconCount)
        return 0;
    if (shortcut->Entry(m_nPageIndex * kIconCount + element).byType == 0) return 0;
    // Remembered because the drop arrives later: OnDrop needs it as the source of a swap and
    // OnDropped as the link to delete.
    m_nLastDragSlot = element;
    shortcut->GetShortcutData(m_nPageIndex, element, *data);
    if (data->m_wDragType != 0) {
        // Marks the data as coming from a bar. AskDragDock and OnDrop use the window and the flag
        // to tell a moved link from a fresh item.
        data->m_pSourceWindow = this;
        data->m_byShortcut = 1;
    }
    return 1;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::AskDragData")
}

// Decides by the kind of the dragged data, then by the icon under the cursor. It returns 0 when
// the drop is refused and fills dock with the icon's position when it is accepted.
int KOrvanTutorialShortcutPage::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data || !BarShortcut()) return 0;
    switch (DragKindOf(*data)) {
        case 1:
            // Data of this kind that carries the shortcut mark may move only within the page it
            // came from; without the mark it is accepted from another window.
            if (data->m_byShortcut && data->m_pSourceWindow != this) return 0;
            break;
        case 2: case 3: case 5: case 6: case 8: case 15: break;
        // Known kinds that do not belong on the bar are refused quietly; an unlisted one is
        // refused with a debug line.
        case 7: case 9: case 10: case 11: case 13: case 14: case 16: case 18: case 21: case 29: return 0;
        default: ShortcutDebugLine(u"Debug：KOrvanTutorialShortcutPage::AskDragDock() m_wType"); return 0;
    }
    const int32_t icon = IconAt(BarCursor());
    if (icon < 0) return 0;
    // Relies on IconAt returning the index of an icon that exists, as the pointer is not tested
    // again.
    if (dock) *dock = m_apIcon[size_t(icon)]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::AskDragDock")
}

// Either adds a link or swaps two. Data from outside this dialog's pages becomes a new link, while
// data from a page with the same parent trades places with the target icon.
int KOrvanTutorialShortcutPage::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = BarShortcut();
    if (!data || !shortcut || m_nPageIndex < 0) return 0;
    const int32_t icon = IconAt(BarCursor());
    if (icon < 0) return 0;
    KWindowBase* source = data->m_pSourceWindow;
    if (!source) {
        ShortcutDebugLine(u"Debug：KOrvanTutorialShortcutPage::OnDrop() m_pSource");
        return 0;
    }
    if (source->m_pParent != m_pParent || !source->IsKindOf(KRUNTIME_CLASS(KOrvanShortcutPage))) {
        const uint16_t kind = DragKindOf(*data);
        // A backpack link that already comes from a bar of another dialog is not copied to this
        // one.
        if (kind == CPlayerShortcut::kPlaceBackpack && data->m_byShortcut) return 0;
        const uint8_t type = uint8_t(kind);
        const uint8_t index = uint8_t(data->m_wSlotIndex & 0xFF);
        // In lesson 6 the link goes to the first icon of the first page wherever it was dropped,
        // so the lesson finds it in a known place.
        if (TutorialForms::LessonID() == kLesson6)
            shortcut->AddLinkData(0, 0, type, data->m_dwItemId, index);
        else
            shortcut->AddLinkData(m_nPageIndex, icon, type, data->m_dwItemId, index);
    } else {
        auto* from = static_cast<KOrvanShortcutPage*>(source);
        // Dropping a link on its own icon changes nothing. The same icon number on another page
        // still swaps, because the page is compared as well. A negative slot means that no drag
        // has started from that page.
        if (!(from == this && icon == m_nLastDragSlot) && from->GetLastDragSlot() >= 0)
            shortcut->SwapLinkData(from->GetPageIndex(), from->GetLastDragSlot(), m_nPageIndex, icon);
    }
    RefreshShortcutPic();
    // Reports the icon under the cursor, not the place where the link was stored; in lesson 6 the
    // two can differ.
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->OnPlayerSetShortcut(icon);
    return 1;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::OnDrop")
}

void KOrvanTutorialShortcutPage::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    (void)point, (void)cancelled;
    K_GUARD_BEGIN
    if (TutorialForms::LessonID() == kLesson9) {
        ShortcutDebugLine(u"DEBUG: Shortcut OnDropped Lock");
        return;
    }
    CPlayerShortcut* shortcut = BarShortcut();
    // A nonzero result, like the bar's lock option, leaves the link in place; removal is meant for
    // a drag that ended with result 0.
    if (!data || !shortcut || KOrvanShortcutPage::IsLockedByOption() || result) return;
    // Letting go between two icons still lies within the bar, so the link is kept. Only outside it
    // does the drag count as throwing the link away.
    if (BarInside(*this, BarCursor())) return;
    if (m_nPageIndex < 0 || m_nLastDragSlot < 0) return;
    // Deletes from the page the bar shows now, at the slot that AskDragData stored.
    shortcut->DelLinkData(m_nPageIndex, m_nLastDragSlot);
    RefreshShortcutPic();
    K_GUARD_END(u"KOrvanTutorialShortcutPage::OnDropped")
}

// Chooses the tip by index: -1 stands for the hovered arrow button, 0 to 9 for a shortcut, and a
// higher number gives a fixed text. It returns 0 with *data set, or 1 with *data unchanged. The
// tip is a member cleared by the next query, so the pointer is short-lived.
int KOrvanTutorialShortcutPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TutorialTip.Clear();
    if (!BarShortcut()) return 1;
    if (index == -1) {
        uint32_t id = 0;
        if (hovered && hovered == m_pPageUp) id = 14061;
        else if (hovered && hovered == m_pPageDn) id = 14062;
        if (!id) return 1;
        m_TutorialTip.AddNewLineTipString(id, 290, 0, kBarWhite, 1, 0);
    } else if (index > 9) {
        m_TutorialTip.AddNewLineTipString(14247u, 290, 0, kBarWhite, 1, 0);
    } else if (index < 0 || RefreshShortcutTipData(m_nPageIndex, index) != 0) {
        // Reached for an index below -1, which is tested before the lookup, or when no tip could
        // be built for the shortcut.
        ShortcutDebugLine(u"Debug：KOrvanShortcutPage::QueryTipData() RefreshShortcutTipData");
        return 1;
    }
    if (data) *data = &m_TutorialTip;
    return 0;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::QueryTipData")
}

int32_t KOrvanTutorialShortcutPage::RefreshShortcutTipData(int32_t page, int32_t slot) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialForms::Player();
    CPlayerShortcut* shortcut = BarShortcut();
    if (!player || !shortcut) return -1;
    SDragData link;
    if (shortcut->GetShortcutData(page, slot, link) != 0) return -1;
    const int32_t built = BuildTutorialTip(player, link);
    // Without debug output, or after a failure, the result goes back as it is. Below this point
    // the tip is already complete and only gains one line.
    if (built != 0 || !IsDebugOutputOn()) return built;
    // With debug output on, a grey line names the link's id.
    uint32_t formatId = 0;
    switch (link.m_wDragType) {
        case CPlayerShortcut::kPlaceBackpack: formatId = 14159; break;
        case CPlayerShortcut::kPlaceEquipment:
        case CPlayerShortcut::kTypeSkill: formatId = 14160; break;
        case CPlayerShortcut::kTypeEmotSymbol: formatId = 14161; break;
        case CPlayerShortcut::kTypeEmotAnimat: formatId = 14162; break;
        case CPlayerShortcut::kTypeMacro: formatId = 14167; break;
        default: return built;
    }
    KBasicString format;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(formatId, format);
    KBasicString line;
    // The string is data: the checked formatter takes the number by type.
    line.sprintf(format.c_str(), int32_t(link.m_dwItemId));
    m_TutorialTip.AddNewLineTipString(line, kBarDebugGrey, 1, 0);
    return built;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::RefreshShortcutTipData")
}

// Fills m_TutorialTip according to the kind of link and returns 0 on success or -1 when there is
// nothing to show. It appends to the tip, so the caller clears it first, as QueryTipData does.
int32_t KOrvanTutorialShortcutPage::BuildTutorialTip(KPlayerBase* player, const SDragData& link) {
    K_GUARD_BEGIN
    switch (link.m_wDragType) {
        case CPlayerShortcut::kPlaceBackpack: {
            CItemAreaMain* pack = KPlayerFace(player).GetItemAreaMain();
            if (!pack) return -1;
            SPLAYERITEM item;
            int32_t built = -1;
            // Asks for the id and the index together, so the tip with the item's own data is built
            // only if the backpack still has the linked item at that index.
            if (pack->GetItemByIDIndex_ITEM(link.m_dwItemId, link.m_wSlotIndex, item) == CItemAreaMain::kFound) {
                SItemTipArgument arg;
                arg.nAreaType = 0;
                arg.byAreaIndex = uint8_t(link.m_wSlotIndex);
                built = m_TutorialTip.GenerateItemTipData(item, &arg, nullptr);
            } else {
                // The item left the backpack: its tip as a link, as the game
                // bar shows it, without the durability of an item nobody holds.
                if (CTipManager::Exists()) CTipManager::Instance()->m_bItemLink = 1;
                built = m_TutorialTip.GenerateItemTipData(link.m_dwItemId);
            }
            return built == 0 ? 0 : -1;
        }
        case CPlayerShortcut::kPlaceEquipment: {
            // The piece the tutorial player wears in the link's slot, with
            // its own record; nothing worn there gives no tip.
            const KPlayerFace wearer(player);
            CCompItemData* worn = nullptr;
            // Here 100 is the result that means a piece was found; with another value, or a null
            // pointer, there is no tip.
            if (wearer.GetDollEquip(int32_t(link.m_wSlotIndex), worn) != 100 || !worn) return -1;
            const uint32_t owner = uint32_t(wearer.GetObjectId());
            return RecordWornItemTip(worn, link.m_wSlotIndex, owner, m_TutorialTip) == 0 ? 0 : -1;
        }
        case CPlayerShortcut::kTypeSkill: {
            // An id that does not fit 16 bits is turned away before the cast: 65537 would
            // otherwise become 1 and show the tip of a different skill.
            const SSkillAttr* skill =
                CSkillManager::Exists() && link.m_dwItemId <= 0xFFFF
                    ? CSkillManager::Instance()->GetSkillData(uint16_t(link.m_dwItemId), uint8_t(link.m_wSlotIndex))
                    : nullptr;
            if (!skill) return -1;
            m_TutorialTip.GenerateTutorialSkillTipData(skill);
            return 0;
        }
        case CPlayerShortcut::kTypeEmotSymbol:
        case CPlayerShortcut::kTypeEmotAnimat:
            m_TutorialTip.GenerateEmotionTipData(link.m_dwItemId);
            return 0;
        case CPlayerShortcut::kTypeMacro: {
            static constexpr uint32_t kIds[4] = {14164, 14165, 14224, 14225};
            if (link.m_dwItemId > 9) {
                ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDRAGTYPE");
                return -1;
            }
            // Ids 0 to 2 have their own text and 3 to 9 share the last one, so id 7 reads entry 3.
            // Larger ids were rejected above, which keeps the index inside the table.
            m_TutorialTip.AddNewLineTipString(kIds[link.m_dwItemId < 3 ? link.m_dwItemId : 3], kBarWhite, 1, 0);
            return 0;
        }
        default: ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDRAGTYPE"); return -1;
    }
    K_GUARD_END(u"KOrvanTutorialShortcutPage::BuildTutorialTip")
}

void KOrvanTutorialShortcutPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The live part: icons with their key labels and the arrows.
    const auto renderLive = [&]() {
        KRenderInterface* renderer = g_KRenderInterface;
        // The labels take the window's alpha level, so they fade together with the bar.
        const KColor keyColor{GetAlphaLevel(0), 255, 255, 255};
        for (int32_t i = 0; i < kIconCount; ++i) {
            KAcceleratePicture* icon = m_apIcon[size_t(i)];
            // Without an icon there is no x position for the key label, so both are skipped. A
            // hidden icon still gets its label.
            if (!icon) continue;
            if (!icon->IsHidden()) icon->RenderWindow(abs, mode);
            const KBasicString& key = m_astrKey[size_t(i)];
            if (renderer && !key.IsEmpty())
                renderer->DrawText(abs.x + icon->m_nX, abs.y, key.c_str(), &keyColor, 0, 0, 2);
        }
        if (m_pPageUp && !m_pPageUp->IsHidden()) m_pPageUp->RenderWindow(abs, mode);
        if (m_pPageDn && !m_pPageDn->IsHidden()) m_pPageDn->RenderWindow(abs, mode);
    };
    if (mode == 0 && m_bCached) {
        // The frame, handle and number lie in the bar's cache: only the
        // live part is drawn, then the lessons' pictures and the state's
        // overlay over the main bar, once a frame and never into the cache.
        renderLive();
        // Tied to the bar that shows shortcut page 0, so that the other bars do not draw the
        // overlay again.
        if (m_nPageIndex == 0 && CTutorialManager::Exists()) CTutorialManager::Instance()->Render();
        return;
    }
    // The static part (the cache-building pass, or a page outside a cache):
    // page number, frame, handle and the page's own texts.
    if (m_pLabel && m_nPageIndex >= 0) {
        // Pages count from 0 but are shown from 1, so page 0 reads "1". The digits are plain
        // ASCII, so widening them one by one gives correct UTF-16.
        const std::string digits = std::to_string(m_nPageIndex + 1);
        const KBasicString number(std::u16string(digits.begin(), digits.end()).c_str());
        // The first pass adds the text and later ones replace it when the number differs, so
        // repeated drawing does not pile up entries.
        if (m_pLabel->GetStaticTextCount() == 0)
            m_pLabel->AddStaticText(number, 0, 0, kBarWhite, kBarWhite);
        else if (m_pLabel->GetStaticText(0) != number)
            m_pLabel->SetStaticText(number, 0, 0);
        // A label draws its laid-out lines, not the static text: lay the
        // number out whenever it changed.
        if (auto* label = dynamic_cast<KLabel*>(m_pLabel)) {
            const std::vector<KBasicString>& lines = label->GetLines();
            // Comparing with the lines already laid out avoids a new layout on a pass where the
            // number is the same.
            if (lines.size() != 1 || lines[0] != number) label->SetStaticText(number, 0);
        }
    }
    // The order sets what lies on top: the background first, then the handle, then the number.
    for (KWindowBase* part : {m_pBack, m_pHandle, m_pLabel}) {
        if (!part || part->IsHidden()) continue;
        part->RenderWindow(abs, mode);
    }
    // The icons and arrows change every frame (cool-downs, links): they stay
    // out of the cache and are drawn by the live pass; a page outside a
    // cache draws them here.
    if (mode != 1) renderLive();
    RenderStaticText(abs, mode, 0, 0);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanTutorialShortcutPage::RenderWindow")
}
