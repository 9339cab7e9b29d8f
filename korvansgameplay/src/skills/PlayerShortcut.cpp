/*
 * Holds the player's shortcut slots, the links in them and a table of cooldown timers, and keeps
 * the shortcut bar and the server in step with them. A slot is page * kIconCount + icon, and type
 * 0 means empty. User changes go through the C2S methods, which change the slot first and then
 * send a request; the S2C methods apply replies and the server's full list, which must arrive
 * before requests are accepted. UpdateShortcut redraws a page from the slots, and
 * RefreshShortcutState works out whether a link is usable. When items move, RelinkItemShortCut
 * re-points the links that name them.
 */
#include "skills/PlayerShortcut.h"

#include "core/KException.h"

#include "base/OrvansDialogKinds_Hud.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/EngineSettings.h"
#include "core/LogManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "base/SkillItemHooks.h"
#include "base/SkillPawnHooks.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDragDrop.h"

#include <algorithm>
#include <string>
#include <utility>
#include "ui/KWindowManager.h"

// Shows nothing unless debug output is on, so callers must also report a failure through their
// return value where it matters.
void ShortcutDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Inactive entries are skipped even when their key matches, since ended timers keep their old key.
// When nothing is found, out is left untouched.
int32_t CPlayerShortcut::GetCoolDownData(int32_t key, SAccelCountDown& out) const {
    K_GUARD_BEGIN
    for (const SAccelCountDown& timer : m_arrCountDown) {
        if (timer.nKey != key || !timer.nActive) continue;
        out = timer;
        return kTimerFound;
    }
    return kTimerNotFound;
    K_GUARD_END(u"CPlayerShortcut::GetCoolDownData")
}

int32_t CPlayerShortcut::SetAccelCountDown(int32_t key, float length, int32_t active) {
    K_GUARD_BEGIN
    // The group's running timer is restarted in place, so that a stale timer
    // of the group further down can never answer for it; else the first free.
    SAccelCountDown* chosen = nullptr;
    // The search goes on past a free entry because the key may be running further down. With entry
    // 0 free and the key running in entry 3, entry 0 is chosen first and then replaced by 3. When
    // no entry is free or matches, the call returns -1.
    for (SAccelCountDown& timer : m_arrCountDown) {
        if (timer.nActive && timer.nKey == key) {
            chosen = &timer;
            break;
        }
        if (!chosen && !timer.nActive) chosen = &timer;
    }
    if (!chosen) {
        ShortcutDebugLine(u"Debug：SetAccelCountDown() ArguErr");
        return -1;
    }
    *chosen = SAccelCountDown{key, length, 0.0f, active};
    return 0;
    K_GUARD_END(u"CPlayerShortcut::SetAccelCountDown")
}

void CPlayerShortcut::UpdateCountDown(double dt) {
    K_GUARD_BEGIN
    const float step = float(dt);
    for (SAccelCountDown& timer : m_arrCountDown) {
        if (!timer.nActive) continue;
        timer.fElapsed += step;
        // The comparison is strict: a timer whose elapsed time equals its length stays active
        // until a later update takes it past. dt must be in the same unit as the length.
        if (timer.fLength < timer.fElapsed) timer.nActive = 0;
    }
    K_GUARD_END(u"CPlayerShortcut::UpdateCountDown")
}

void CPlayerShortcut::FinishAllCountDown() {
    K_GUARD_BEGIN
    for (SAccelCountDown& timer : m_arrCountDown) {
        // Elapsed is set to the full length as well, so an ended entry reads as complete.
        timer.fElapsed = timer.fLength;
        timer.nActive = 0;
    }
    K_GUARD_END(u"CPlayerShortcut::FinishAllCountDown")
}

// ---- entries -----------------------------------------------------------------------------

namespace {

// Null while the window manager or the dialog doesn't exist. The slots are still kept up to date
// then; the callers just skip the drawing.
KOrvanShortcutDlg* ShortcutBar() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanShortcutDlg>(eDialog_ShortcutDlg)
                                    : nullptr;
}

void ShortcutDebugText(const std::u16string& text) { ShortcutDebugLine(text.c_str()); }

// std::to_string yields only digits and a minus sign, so widening char by char is enough.
std::u16string ShortcutNumberText(const char16_t* head, int64_t value) {
    std::u16string text(head);
    for (char c : std::to_string(value)) text += char16_t(c);
    return text;
}

// Indexed by macro id, so ids above 9 have to be turned away before the lookup.
constexpr const char16_t* kMacroPictures[10] = {u"EMOTE.ATK01",   u"EMOTE.LOCK01",  u"SKILL01.SK056", u"SKILL01.SK042",
                                                u"SKILL07.SK060", u"SKILL07.SK061", u"SKILL07.SK062", u"SKILL07.SK063",
                                                u"SKILL07.SK064", u"SKILL10.049"};

const SITEMATTR* ShortcutItemAttr(uint32_t id) { return SSkillItemHooks::ItemRow(id); }

// An id above 0xFFFF is refused because the cast would make it name another skill: 65537 would
// become skill 1.
const SSkillAttr* ShortcutSkillAttr(uint32_t id, uint8_t level) {
    if (!CSkillManager::Exists() || id > 0xFFFF) return nullptr;
    return CSkillManager::Instance()->GetSkillData(uint16_t(id), level);
}

// A reply naming a slot past the sixty: dropped, with a log line besides the
// operation's own diagnostic.
int32_t DropShortcutReplySlot(const char16_t* reply, int32_t slot, const char16_t* diagnostic) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s slot %d out of range, reply dropped\n", reply,
                                        slot);
    ShortcutDebugLine(diagnostic);
    return -1;
}

// A link to the backpack names the item it follows: one with item id 0
// names none (the backpack's search by id has nothing to look for), so the
// server's entry is dropped with a log line and the slot stays empty.
bool AcceptServerShortcutEntry(const char16_t* message, int32_t slot, const SShortcutData& entry) {
    if (entry.byType != CPlayerShortcut::kPlaceBackpack || entry.unID != 0) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"%s slot %d: a backpack link (type %d, index %d) with item id 0, entry dropped\n",
                                        message, slot, int32_t(entry.byType), int32_t(entry.byIndex));
    return false;
}

}  // namespace

// An empty slot also returns 0, with drag type 0 in out; -1 is just for a place outside the pages.
int32_t CPlayerShortcut::GetShortcutData(int32_t page, int32_t icon, SDragData& out) const {
    K_GUARD_BEGIN
    if (!ValidPlace(page, icon)) {
        ShortcutDebugLine(u"Debug：GetShortcutData() ArguErr");
        return -1;
    }
    const SShortcutData& e = m_arrShortcut[page * kIconCount + icon];
    out.m_wDragType = e.byType;
    out.m_dwItemId = e.unID;
    out.m_wSlotIndex = e.byIndex;
    return 0;
    K_GUARD_END(u"CPlayerShortcut::GetShortcutData")
}

// Changes the slot locally and redraws its page without sending an add request. The former link is
// overwritten without a check.
void CPlayerShortcut::AddLinkData(int32_t page, int32_t icon, uint8_t byType, uint32_t unID, uint8_t byIndex) {
    K_GUARD_BEGIN
    if (!ValidPlace(page, icon)) {
        ShortcutDebugLine(u"Debug：AddLinkData() ArguErr");
        return;
    }
    SShortcutData& e = m_arrShortcut[page * kIconCount + icon];
    e.byType = byType;
    e.unID = unID;
    e.byIndex = byIndex;
    UpdateShortcut(page);
    K_GUARD_END(u"CPlayerShortcut::AddLinkData")
}

// Clearing the type is what empties the slot; the id and index stay behind, so they mean nothing
// without looking at the type first.
void CPlayerShortcut::DelLinkData(int32_t page, int32_t icon) {
    K_GUARD_BEGIN
    if (!ValidPlace(page, icon)) {
        ShortcutDebugLine(u"Debug：DelLinkData() ArguErr");
        return;
    }
    m_arrShortcut[page * kIconCount + icon].byType = 0;
    UpdateShortcut(page);
    K_GUARD_END(u"CPlayerShortcut::DelLinkData")
}

// Only the links trade places. The states and update masks belong to the slots and are worked out
// again by the redraw.
void CPlayerShortcut::SwapLinkData(int32_t page1, int32_t icon1, int32_t page2, int32_t icon2) {
    K_GUARD_BEGIN
    if (!ValidPlace(page1, icon1) || !ValidPlace(page2, icon2)) {
        ShortcutDebugLine(u"Debug：SwapLinkData() ArguErr");
        return;
    }
    std::swap(m_arrShortcut[page1 * kIconCount + icon1], m_arrShortcut[page2 * kIconCount + icon2]);
    UpdateShortcut(page1);
    // The other page is redrawn too, so that a swap across pages shows on both.
    if (page2 != page1) UpdateShortcut(page2);
    K_GUARD_END(u"CPlayerShortcut::SwapLinkData")
}

// Empties the slots and the loaded-page marks without redrawing; the bar shows the change at the
// next UpdateShortcut.
void CPlayerShortcut::ClearAllShortcutData() {
    K_GUARD_BEGIN
    for (SShortcutData& e : m_arrShortcut) {
        e.byType = 0;
        e.byIndex = 0;
        e.unID = 0;
    }
    ClearLoadedPageData();
    K_GUARD_END(u"CPlayerShortcut::ClearAllShortcutData")
}

void CPlayerShortcut::SetLoadedPageData(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPageCount) {
        ShortcutDebugLine(u"Debug: CPlayerShortcut::SetLoadedPageData() ERROR");
        return;
    }
    m_bLoadedPage[page] = 1;
    K_GUARD_END(u"CPlayerShortcut::SetLoadedPageData")
}

// Outside the range this refers to a static empty entry, so the reference stays valid and reads as
// no link.
const SShortcutData& CPlayerShortcut::Entry(int32_t slot) const {
    K_GUARD_BEGIN
    static const SShortcutData kNoLink;
    return slot >= 0 && slot < kSlotCount ? m_arrShortcut[slot] : kNoLink;
    K_GUARD_END(u"CPlayerShortcut::Entry")
}

// ---- admission, pictures, states ---------------------------------------------------------

int32_t CPlayerShortcut::CheckAddShortcutData(uint8_t byType, uint32_t unID, uint8_t byIndex) {
    K_GUARD_BEGIN
    const char16_t* refusal = nullptr;
    switch (byType) {
    case kPlaceBackpack:
        if (!ShortcutItemAttr(unID)) refusal = u"Debug：CheckAddShortcutData GetItemData";
        break;
    case kPlaceEquipment:
        if (!ShortcutItemAttr(unID)) refusal = u"Debug：CheckAddShortcutData GetItemData 2";
        break;
    case kTypeSkill:
        if (!ShortcutSkillAttr(unID, byIndex)) refusal = u"Debug：CheckAddShortcutData GetSkillData";
        break;
    case kTypeEmotSymbol:
        if (!SSkillPawnHooks::IsMotionAvailable(unID))
            refusal = u"Debug：CheckAddShortcutData EDT_EmotSymbol";
        break;
    case kTypeEmotAnimat:
        if (!SSkillPawnHooks::IsMotionAvailable(unID))
            refusal = u"Debug：CheckAddShortcutData EDT_EmotAnimat";
        break;
    case kTypeMacro: break;
    case kTypeBattleMessage:
        if (!SSkillPawnHooks::MotionKnown(unID)) refusal = u"Debug：CheckAddShortcutData EDT_BattleMessage";
        break;
    // These types are refused just like unknown ones; they differ only in the debug text.
    case 7: case 9: case 10: case 11: case 13: case 14: case 16: case 18: case 21: case 29:
        refusal = u"Debug：CheckAddShortcutData Can't Drag";
        break;
    default: refusal = u"Debug：CheckAddShortcutData m_wType"; break;
    }
    if (!refusal) return 0;
    ShortcutDebugLine(refusal);
    return -1;
    K_GUARD_END(u"CPlayerShortcut::CheckAddShortcutData")
}

// Returns 0 when the link leads to nothing, which UpdateShortcut takes as the order to delete it.
// Types 0, 11 and 14 return 1 with picture untouched, so 1 alone doesn't promise a picture name.
int32_t CPlayerShortcut::GetShortcutPic(const SShortcutData& entry, KBasicString& picture) {
    K_GUARD_BEGIN
    switch (entry.byType) {
    case 0: case 11: case 14: return 1;
    case kPlaceBackpack:
    case kPlaceEquipment: {
        const SITEMATTR* attr = ShortcutItemAttr(entry.unID);
        if (!attr) return 0;
        picture = attr->strIconName;
        return 1;
    }
    case kTypeSkill: {
        const SSkillAttr* skill = ShortcutSkillAttr(entry.unID, entry.byIndex);
        if (!skill) return 0;
        picture = skill->strIconName;
        return 1;
    }
    case kTypeBattleMessage:
        if (!SSkillPawnHooks::MotionKnown(entry.unID)) return 0;
        [[fallthrough]];
    case kTypeEmotSymbol:
    case kTypeEmotAnimat:
        // The icon lookup gets just the low 16 bits of the id.
        SSkillPawnHooks::EmotionIconName(entry.unID & 0xFFFF, picture);
        return 1;
    case kTypeMacro:
        if (entry.unID > 9) {
            ShortcutDebugText(ShortcutNumberText(u"Debug：QueryDragItem() EDT_Macro EMACROCMD=", entry.unID));
            return 0;
        }
        picture = KBasicString(kMacroPictures[entry.unID]);
        return 1;
    default:
        ShortcutDebugText(ShortcutNumberText(u"Debug：QueryDragItem() rShortCut.byType=", entry.byType));
        return 0;
    }
    K_GUARD_END(u"CPlayerShortcut::GetShortcutPic")
}

// The result is a set of bits that RefreshShortcutStateAll compares with its mask, or -1 for no
// mask. A skill's own flags are joined with 7, so its three lowest bits are set whatever its cost;
// going through uint16_t keeps the value from being negative.
int32_t CPlayerShortcut::ShortcutUpdateType(const SShortcutData& entry) {
    K_GUARD_BEGIN
    switch (entry.byType) {
    case kPlaceBackpack: return 2;
    case kPlaceEquipment: return 3;
    case kTypeSkill: {
        const SSkillAttr* skill = ShortcutSkillAttr(entry.unID, entry.byIndex);
        return skill ? int32_t(uint16_t(skill->wCostFlag | 7)) : -1;
    }
    case 0: case 5: case 6: case 8: case 11: case 14: case 15: case 22: return -1;
    default:
        ShortcutDebugText(ShortcutNumberText(u"Debug：SetShortcutUpdateType() rShortCut.byType=", entry.byType));
        return -1;
    }
    K_GUARD_END(u"CPlayerShortcut::ShortcutUpdateType")
}

void CPlayerShortcut::SetShortcutUpdateType(const SShortcutData& entry, int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kSlotCount) return;
    const int32_t mask = ShortcutUpdateType(entry);
    // Without a mask, neither the slot's value nor the icon is touched.
    if (mask < 0) return;
    // The mask belongs to the slot (and so to the bar showing its page), not
    // to the icon position on every bar.
    m_awUpdateType[slot] = uint16_t(mask);
    if (KOrvanShortcutDlg* bar = ShortcutBar())
        if (KAcceleratePicture* icon = bar->GetShortcutIcon(slot / kIconCount, slot % kIconCount))
            icon->SetUpdateType(uint16_t(mask));
    K_GUARD_END(u"CPlayerShortcut::SetShortcutUpdateType")
}

uint16_t CPlayerShortcut::GetSlotUpdateType(int32_t slot) const {
    K_GUARD_BEGIN
    return slot >= 0 && slot < kSlotCount ? m_awUpdateType[slot] : uint16_t(0);
    K_GUARD_END(u"CPlayerShortcut::GetSlotUpdateType")
}

const CPlayerShortcut::SSlotState& CPlayerShortcut::SlotState(int32_t slot) const {
    K_GUARD_BEGIN
    static const SSlotState kFresh;
    return slot >= 0 && slot < kSlotCount ? m_arrState[slot] : kFresh;
    K_GUARD_END(u"CPlayerShortcut::SlotState")
}

// Redraws one page, or every page for a negative number, in which case the refresh count rises
// once for this call and once for each page. It also empties the states of empty slots and asks
// for dead links to be deleted, so it can change slots as well as show them.
void CPlayerShortcut::UpdateShortcut(int32_t page) {
    K_GUARD_BEGIN
    ++m_nRefreshCount;
    if (page < 0) {
        for (int32_t p = 0; p < kPageCount; ++p) UpdateShortcut(p);
        return;
    }
    if (page >= kPageCount) {
        ShortcutDebugLine(u"Debug：UpdateShortcut() ArguErr");
        return;
    }
    KOrvanShortcutDlg* bar = ShortcutBar();
    for (int32_t n = 0; n < kIconCount; ++n) {
        const int32_t slot = page * kIconCount + n;
        // A copy, because the calls below can change the slot while this step still needs the link
        // it started with.
        const SShortcutData e = m_arrShortcut[slot];
        KAcceleratePicture* icon = bar ? bar->GetShortcutIcon(page, n) : nullptr;
        if (e.byType == 0) {
            // Reset here because RefreshShortcutState returns for an empty slot without touching
            // its state.
            m_arrState[slot] = SSlotState{};
            if (icon) {
                icon->ClearData();
                icon->ShowWindow(eShow_Hide, 0);
            }
            continue;
        }
        SetShortcutUpdateType(e, slot);
        RefreshShortcutState(page, n);
        KBasicString picture;
        if (GetShortcutPic(e, picture) == 0) {
            // The link points to nothing: the server is asked to remove it
            // (refused until the server's list is in).
            C2SDelShortCut(page, n, e.byType, e.unID, e.byIndex, 0);
            // The check is off in the call above because it would refuse a link whose data can't
            // be found. Once the list is loaded, the deletion redraws this page from inside the
            // loop; the nested pass meets type 0 in this slot, so it doesn't ask for the same
            // deletion again.
            continue;
        }
        if (!icon) continue;
        if (e.byType == kTypeSkill) {
            icon->SetCountColor(KColor{255, 255, 255, 255});
            // For a skill the number shown on the icon is its level.
            icon->SetShowCount(e.byIndex);
        }
        // Against the servers a backpack or equipped link's icon carries its
        // item's merge id, as the backpack's and the doll's own icons do.
        uint16_t mergeId = 0;
        if (g_bConnectToServer) {
            CCompItemData* record = nullptr;
            if (e.byType == kPlaceBackpack) {
                if (SSkillItemHooks::AreaItemByIDIndex(KPlayerFace::MainPlayer().GetItemAreaMain(), e.unID, e.byIndex,
                                                       record) == 0)
                    mergeId = SSkillItemHooks::MergeIdOf(record);
            } else if (e.byType == kPlaceEquipment) {
                const KPlayerFace main = KPlayerFace::MainPlayer();
                if (main && main.GetDollEquip(e.byIndex, record) == 100) mergeId = SSkillItemHooks::MergeIdOf(record);
            }
        }
        icon->SetInitData(e.byType, e.unID, mergeId, e.byIndex, picture);
        icon->ShowWindow(eShow_Show, 0);
    }
    if (bar) bar->OnDirtyNotify();
    K_GUARD_END(u"CPlayerShortcut::UpdateShortcut")
}

void CPlayerShortcut::RefreshShortcutStateAll(uint16_t mask) {
    K_GUARD_BEGIN
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_arrShortcut[slot].byType == 0) continue;
        // A slot is refreshed when it has all the bits asked for. Mask 2 reaches backpack links
        // (2), equipment links (3) and skills (at least 7); mask 1 leaves out the backpack links;
        // mask 4 leaves out both item kinds. Mask 0 reaches each filled slot.
        if ((m_awUpdateType[slot] & mask) == mask) RefreshShortcutState(slot / kIconCount, slot % kIconCount);
    }
    if (KOrvanShortcutDlg* bar = ShortcutBar()) bar->OnDirtyNotify();
    K_GUARD_END(u"CPlayerShortcut::RefreshShortcutStateAll")
}

// Works out one slot's state, stores it and passes it to the icon if there is one. The early
// returns, such as for an unknown skill or a missing main player, leave the stored state as it
// was.
void CPlayerShortcut::RefreshShortcutState(int32_t page, int32_t iconIndex) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPageCount || iconIndex < 0 || iconIndex >= kIconCount) {
        ShortcutDebugLine(u"Debug：RefreshShortcutState() ArguErr");
        return;
    }
    const int32_t slot = page * kIconCount + iconIndex;
    const SShortcutData e = m_arrShortcut[slot];
    // The state is worked out afresh for the link the slot holds now: a link
    // put over another keeps nothing of the one before (an item's count over
    // a skill's level, an item's damage picture on a skill).
    SSlotState state;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    switch (e.byType) {
    case 0: case 5: case 6: case 11: case 14: case 22: return;
    case kPlaceBackpack: {
        CItemAreaMain* pack = main.GetItemAreaMain();
        if (!pack || !SSkillItemHooks::ItemManagerExists()) return;
        const SITEMATTR* attr = ShortcutItemAttr(e.unID);
        int32_t kind = 0;
        // The order of the tests matters: a forbidden pack page wins even if the item lies there,
        // then comes an item still in its place, and only an item missing from its place is
        // searched for. Items with the grow weapon flag are not searched for, so their links don't
        // jump to another item with the same id.
        if (SSkillItemHooks::IsPackForbid(SSkillItemHooks::TransGlobalIndex2Page(pack, e.byIndex))) {
            kind = 3;
        } else if (SSkillItemHooks::AreaHoldsItemAt(pack, e.unID, e.byIndex) == 0) {
            CCompItemData* record = nullptr;
            kind = SSkillItemHooks::AreaItemByIDIndex(pack, e.unID, e.byIndex, record) == 0
                       ? SSkillItemHooks::EquipPicShowType(record)
                       : 0;
        } else if (attr && SITEMATTR::HasSystemFunctionFlag(attr, ESFF_GrowWeapon)) {
            kind = 3;
        } else {
            const int32_t total = SSkillItemHooks::AreaTotalSize(pack);
            const int32_t found = total > 0 ? SSkillItemHooks::AreaPrevIndexByItemID(pack, total - 1, e.unID) : -1;
            // The link stores its index in 8 bits, so a place above 255 can't be linked and counts
            // as not found. The search runs from the end of the pack, so the last place holding
            // the item is taken.
            if (found < 0 || found > 0xFF) {
                kind = 3;
            } else {
                // The item moved: the link follows it, without a request.
                UpdateDragItem(e.unID, kPlaceBackpack, e.byIndex, kPlaceBackpack, uint8_t(found), 0);
                kind = 0;
            }
        }
        state.nEquipPicShowType = kind;
        // Counts the item over the whole pack, not just the linked place. Without flag 8 the count
        // keeps its initial value.
        if (attr && SITEMATTR::HasSystemFunctionFlag(attr, 8)) state.nCount = SSkillItemHooks::GetTotalPushedByItemID(pack, e.unID);
        break;
    }
    case kPlaceEquipment: {
        CCompItemData* worn = nullptr;
        if (main && main.GetDollEquip(e.byIndex, worn) == 100 && SSkillItemHooks::ItemManagerExists())
            state.nEquipPicShowType = SSkillItemHooks::EquipPicShowType(worn);
        else
            state.nEquipPicShowType = m_arrState[slot].nEquipPicShowType;  // nothing worn there: as it was
        break;
    }
    case kTypeSkill: {
        const SSkillAttr* skill = ShortcutSkillAttr(e.unID, e.byIndex);
        if (!skill) {
            ShortcutDebugText(ShortcutNumberText(u"Debug：RefreshShortcutState() EDT_Skill NotFound SkillID=", e.unID));
            return;
        }
        if (!main) return;
        // The checks run in turn only while the result is 1, and the first other value becomes the
        // usable state. If the limit check returns 4, for example, the status, state and target
        // checks don't run and 4 is stored.
        KPawnBase* target = main.SkillAimFor(*skill);
        int32_t result = main.CheckSkillRequest(*skill, target);
        if (result == 1) result = main.CheckSkillLimit(*skill, target);
        if (result == 1) result = main.CheckSkillStatus(*skill, target);
        if (result == 1) result = main.CheckSkillState(*skill, target);
        if (result == 1) result = main.CheckSkillTarget(*skill, target);
        state.nUsable = result;
        break;
    }
    case kTypeMacro:
        // Macros 0 and 1 have no state of their own and return here.
        if (e.unID <= 1) return;
        if (e.unID > 9) {
            ShortcutDebugText(ShortcutNumberText(
                u"Debug：RefreshShortcutState() oShortCut.byType=EDT_Macro, oShortCut.unID=", e.unID));
            return;
        }
        // The two talent macros wait for their talent value (5: unusable).
        if (e.unID == 2)
            state.nUsable = main && main.GetTalentValuePlus60() > 60 ? 1 : 5;
        else if (e.unID == 3)
            state.nUsable = main && main.GetTalentValuePlus20() > 20 ? 1 : 5;
        else
            state.nUsable = 1;
        break;
    default:
        ShortcutDebugText(ShortcutNumberText(u"Debug：RefreshShortcutState() oShortCut.byType=", e.byType));
        return;
    }
    // Stored before the bar is looked up, so SlotState answers correctly even while no bar exists.
    m_arrState[slot] = state;
    KOrvanShortcutDlg* bar = ShortcutBar();
    if (KAcceleratePicture* icon = bar ? bar->GetShortcutIcon(page, iconIndex) : nullptr) {
        icon->SetUseState(state.nUsable);
        icon->SetEquipPicShowType(state.nEquipPicShowType);
        // The icon's count is 16 bits: a larger total shows 65535.
        if (state.nCount >= 0) icon->SetShowCount(uint16_t(std::min<int32_t>(state.nCount, 65535)));
    }
    K_GUARD_END(u"CPlayerShortcut::RefreshShortcutState")
}

// ---- re-pointing links -------------------------------------------------------------------

void CPlayerShortcut::QueryDragItem(KVector<uint8_t>& slots, uint16_t wType, uint32_t unItemID,
                                    uint8_t byIndex) const {
    K_GUARD_BEGIN
    if (wType == 0 || (unItemID == 0 && byIndex == 0)) {
        ShortcutDebugText(ShortcutNumberText(u"Debug：QueryDragItem() wType=", wType) +
                          ShortcutNumberText(u", unItemID=", unItemID) + ShortcutNumberText(u", byIndex=", byIndex));
        return;
    }
    slots.Resize(0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const SShortcutData& e = m_arrShortcut[slot];
        if (e.byType == 0 || e.byType != wType) continue;
        const bool match = wType == kTypeSkill
                               ? e.unID == unItemID && e.byIndex == byIndex
                               : (unItemID == 0 || e.unID == unItemID) && (byIndex == 255 || e.byIndex == byIndex);
        if (match) slots.PushBack(uint8_t(slot));
    }
    K_GUARD_END(u"CPlayerShortcut::QueryDragItem")
}

// Does not check the slot: callers pass numbers from QueryDragItem or test them first. The usable
// state isn't worked out again here. With bSend set, C2SAddShortCut writes the same entry once
// more, redraws the whole page and sends the request; with 0 the change stays local.
void CPlayerShortcut::RepointSlot(uint8_t slot, const SShortcutData& entry, int32_t bSend) {
    K_GUARD_BEGIN
    m_arrShortcut[slot] = entry;
    const int32_t page = slot / kIconCount, n = slot % kIconCount;
    KBasicString picture;
    GetShortcutPic(entry, picture);
    if (KOrvanShortcutDlg* bar = ShortcutBar())
        if (KAcceleratePicture* icon = bar->GetShortcutIcon(page, n))
            icon->SetInitData(entry.byType, entry.unID, 0, entry.byIndex, picture);
    SetShortcutUpdateType(entry, slot);
    if (bSend) C2SAddShortCut(page, n, entry.byType, entry.unID, entry.byIndex);
    K_GUARD_END(u"CPlayerShortcut::RepointSlot")
}

// Moves the links of one item place to another, in the backpack or the equipment. newID null keeps
// each link's own item. The matching slots are gathered before the first one is changed, so a link
// just moved can't be matched a second time.
void CPlayerShortcut::MoveItemLinks(uint16_t wType, uint32_t unItemID, uint8_t oldIndex, uint16_t newType,
                                    const uint32_t* newID, uint8_t newIndex, int32_t bSend) {
    K_GUARD_BEGIN
    if ((wType != 1 && wType != 2) || (newType != 1 && newType != 2)) {
        ShortcutDebugLine(u"Debug：UpdateDragItem() other");
        return;
    }
    // 255 is the wildcard of QueryDragItem: as the old index it would pull the item's links from
    // all places into one, and as the new one it would name no place.
    if (oldIndex == 255 || newIndex == 255) {
        ShortcutDebugLine(u"Debug：UpdateDragItem() item");
        return;
    }
    KVector<uint8_t> slots;
    QueryDragItem(slots, wType, unItemID, oldIndex);
    for (uint8_t slot : slots) {
        SShortcutData e = m_arrShortcut[slot];
        e.byType = uint8_t(newType);
        e.byIndex = newIndex;
        if (newID) e.unID = *newID;
        RepointSlot(slot, e, bSend);
    }
    K_GUARD_END(u"CPlayerShortcut::MoveItemLinks")
}

void CPlayerShortcut::UpdateDragItem(uint32_t unItemID, uint16_t wType, uint8_t oldIndex, uint16_t newType,
                                     uint8_t newIndex, int32_t bSend) {
    K_GUARD_BEGIN
    // The links move to the new place and keep their own items: an item id
    // of 0 asks for the links of any item at the old place, which must not
    // all be turned into links to item 0.
    MoveItemLinks(wType, unItemID, oldIndex, newType, nullptr, newIndex, bSend);
    K_GUARD_END(u"CPlayerShortcut::UpdateDragItem")
}

// Unlike UpdateDragItem, this gives the moved links a new item id, for an item that becomes
// another one when it changes place.
void CPlayerShortcut::UpdateDragItem2(uint16_t wType, uint32_t unItemID, uint8_t oldIndex, uint16_t newType,
                                      uint32_t newID, uint8_t newIndex, int32_t bSend) {
    K_GUARD_BEGIN
    MoveItemLinks(wType, unItemID, oldIndex, newType, &newID, newIndex, bSend);
    K_GUARD_END(u"CPlayerShortcut::UpdateDragItem2")
}

// Re-points links after a skill changes level or is replaced: going from skill 120 level 3 to
// level 4 touches links to exactly level 3 and leaves other levels of skill 120 alone.
void CPlayerShortcut::UpdateDragSkill(uint32_t skillID, uint8_t oldLevel, uint32_t newSkillID, uint8_t newLevel,
                                      int32_t bSend) {
    K_GUARD_BEGIN
    KVector<uint8_t> slots;
    QueryDragItem(slots, kTypeSkill, skillID, oldLevel);
    for (uint8_t slot : slots) {
        SShortcutData e = m_arrShortcut[slot];
        e.unID = newSkillID;
        e.byIndex = newLevel;
        RepointSlot(slot, e, bSend);
    }
    K_GUARD_END(u"CPlayerShortcut::UpdateDragSkill")
}

// First half of a swap: notes which slots link to a place before other links are moved onto it.
// UpdateDragItemByBackup then moves exactly these slots, whatever they match by that time.
void CPlayerShortcut::BackupDragItem(uint32_t unItemID, uint16_t wType, uint8_t byIndex,
                                     KVector<uint8_t>& slots) const {
    K_GUARD_BEGIN
    if (wType != 1 && wType != 2) {
        ShortcutDebugLine(u"Debug：BackupDragItem() other");
        return;
    }
    if (byIndex == 255) {
        ShortcutDebugLine(u"Debug：BackupDragItem() item");
        return;
    }
    QueryDragItem(slots, wType, unItemID, byIndex);
    K_GUARD_END(u"CPlayerShortcut::BackupDragItem")
}

void CPlayerShortcut::UpdateDragItemByBackup(uint32_t unItemID, const KVector<uint8_t>& slots, uint16_t newType,
                                             uint8_t newIndex, int32_t bSend) {
    K_GUARD_BEGIN
    (void)unItemID;
    if (newType != 1 && newType != 2) {
        ShortcutDebugLine(u"Debug：UpdateDragItemByBackup() other");
        return;
    }
    if (newIndex == 255) {
        ShortcutDebugLine(u"Debug：UpdateDragItemByBackup() item");
        return;
    }
    for (uint8_t slot : slots) {
        // The list comes from the caller, and RepointSlot writes to the slot without testing it,
        // so numbers past the end are skipped here.
        if (slot >= kSlotCount) continue;
        SShortcutData e = m_arrShortcut[slot];
        e.byType = uint8_t(newType);
        e.byIndex = newIndex;
        RepointSlot(slot, e, bSend);
    }
    K_GUARD_END(u"CPlayerShortcut::UpdateDragItemByBackup")
}

// Removes the links to an item from the pages on view, on the icons as well as through a delete
// request for each slot. Without a bar nothing is removed.
void CPlayerShortcut::CleanDragItem(uint16_t wType, uint32_t unItemID, uint8_t byIndex) {
    K_GUARD_BEGIN
    if (wType == 0) {
        ShortcutDebugLine(u"Debug：CleanDragItem() wType");
        return;
    }
    KOrvanShortcutDlg* bar = ShortcutBar();
    if (!bar) return;
    KVector<uint8_t> slots;
    QueryDragItem(slots, wType, unItemID, byIndex);
    for (uint8_t slot : slots) {
        const int32_t page = slot / kIconCount, n = slot % kIconCount;
        // Links on pages no visible bar shows are kept.
        if (!bar->IsShortcutPageShown(page)) continue;
        if (KAcceleratePicture* icon = bar->GetShortcutIcon(page, n)) {
            icon->ClearData();
            icon->ShowWindow(eShow_Hide, 0);
        }
        // The slot's own index goes into the request, because byIndex may be the wildcard 255. It
        // is copied before the deletion changes the slot.
        const SShortcutData e = m_arrShortcut[slot];
        C2SDelShortCut(page, n, uint8_t(wType), unItemID, e.byIndex, 1);
    }
    K_GUARD_END(u"CPlayerShortcut::CleanDragItem")
}

// When an item of the flag 8 kind is gone from oldIndex, its links move to another place holding
// the same item. If there is no other place, the links stay as they are.
void CPlayerShortcut::OutOfDragItemInPack(uint32_t unItemID, uint8_t oldIndex) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = ShortcutItemAttr(unItemID);
    CItemAreaMain* pack = KPlayerFace::MainPlayer().GetItemAreaMain();
    if (!attr || !SITEMATTR::HasSystemFunctionFlag(attr, 8) || !pack) return;
    int32_t found = -1;
    // Searches down from the end and steps over oldIndex, which may still hold the item. With the
    // item at 12 and 30 and oldIndex 30, the first hit is 30, the search goes on from 29 and finds
    // 12.
    for (int32_t from = SSkillItemHooks::AreaTotalSize(pack) - 1; from >= 0;) {
        const int32_t hit = SSkillItemHooks::AreaPrevIndexByItemID(pack, from, unItemID);
        if (hit < 0) break;
        if (hit != oldIndex) {
            found = hit;
            break;
        }
        from = hit - 1;
    }
    // 255 is left out as well, because MoveItemLinks would refuse it as the wildcard.
    if (found < 0 || found > 0xFE) return;
    KVector<uint8_t> moved;
    // Asked before the move: afterwards these links no longer match oldIndex and the slots to
    // refresh couldn't be found.
    QueryDragItem(moved, kPlaceBackpack, unItemID, oldIndex);
    UpdateDragItem(unItemID, kPlaceBackpack, oldIndex, kPlaceBackpack, uint8_t(found), 0);
    // The icons refreshed are the slots whose links moved (not the backpack
    // slot taken as an icon position).
    for (uint8_t slot : moved) RefreshShortcutState(slot / kIconCount, slot % kIconCount);
    K_GUARD_END(u"CPlayerShortcut::OutOfDragItemInPack")
}

// ---- requests and replies ----------------------------------------------------------------

int32_t CPlayerShortcut::C2SAddShortCut(int32_t page, int32_t icon, uint8_t byType, uint32_t unID, uint8_t byIndex) {
    K_GUARD_BEGIN
    if (!m_bLoadedShortcut) {
        ShortcutDebugLine(u"Debug：C2SAddShortCut() m_bLoadedShortcut");
        return 0;
    }
    if (!ValidPlace(page, icon)) {
        ShortcutDebugLine(u"Debug：C2SAddShortCut() nPage, nIcon");
        return -1;
    }
    if (CheckAddShortcutData(byType, unID, byIndex) != 0) {
        ShortcutDebugLine(u"Debug：C2SAddShortCut() CheckAddShortcutData");
        return -1;
    }
    // Applied before the request goes out, so the bar shows the link at once; an accepting reply
    // writes the same slot again in S2CAddShortcut.
    AddLinkData(page, icon, byType, unID, byIndex);
    SShortcutLinkRecord request;
    request.byAction = eShortcutAction_Add;
    request.byType = byType;
    request.byIndex = byIndex;
    request.bySlot = uint8_t(page * kIconCount + icon);
    request.unID = unID;
    SendRecord(kRequestRoute, kMainType, 0, request);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::C2SAddShortCut")
}

// Empties a slot and tells the server, under the same loaded and place tests as the add. bCheck 0
// is for links whose item or skill can't be found, which the check would keep from being deleted.
// The type, id and index sent are the caller's values, not read from the slot.
int32_t CPlayerShortcut::C2SDelShortCut(int32_t page, int32_t icon, uint8_t byType, uint32_t unID, uint8_t byIndex,
                                        int32_t bCheck) {
    K_GUARD_BEGIN
    if (!m_bLoadedShortcut) {
        ShortcutDebugLine(u"Debug：C2SDelShortCut() m_bLoadedShortcut");
        return 0;
    }
    if (!ValidPlace(page, icon)) {
        ShortcutDebugLine(u"Debug：C2SDelShortCut() nPage, nIcon");
        return -1;
    }
    if (bCheck && CheckAddShortcutData(byType, unID, byIndex) != 0) {
        ShortcutDebugLine(u"Debug：C2SDelShortCut() CheckAddShortcutData");
        return -1;
    }
    DelLinkData(page, icon);
    SShortcutLinkRecord request;
    request.byAction = eShortcutAction_Delete;
    request.byType = byType;
    request.byIndex = byIndex;
    request.bySlot = uint8_t(page * kIconCount + icon);
    request.unID = unID;
    SendRecord(kRequestRoute, kMainType, 0, request);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::C2SDelShortCut")
}

namespace {
// The smaller slot goes into the high byte, so both orders of a pair give the same key: slots 25
// and 3, or 3 and 25, become 3 * 256 + 25 = 793.
uint16_t ShortcutSwapPair(int32_t slotA, int32_t slotB) {
    const int32_t low = std::min(slotA, slotB), high = std::max(slotA, slotB);
    return uint16_t(low << 8 | high);
}
}  // namespace

int32_t CPlayerShortcut::C2SSwapShortCut(int32_t page1, int32_t icon1, int32_t page2, int32_t icon2) {
    K_GUARD_BEGIN
    if (!m_bLoadedShortcut) {
        ShortcutDebugLine(u"Debug：C2SSwapShortCut() m_bLoadedShortcut");
        return 0;
    }
    if (!ValidPlace(page1, icon1)) {
        ShortcutDebugLine(u"Debug：C2SSwapShortCut() 1 nPage, nIcon");
        return 0;
    }
    if (!ValidPlace(page2, icon2)) {
        ShortcutDebugLine(u"Debug：C2SSwapShortCut() 2 nPage, nIcon");
        return 0;
    }
    // Both links are read before the swap, because the request names what each slot held before
    // it.
    SDragData second, first;
    if (GetShortcutData(page2, icon2, second) != 0) {
        ShortcutDebugLine(u"Debug：C2SSwapShortCut() GetShortcutData 2");
        return -1;
    }
    if (GetShortcutData(page1, icon1, first) != 0) {
        ShortcutDebugLine(u"Debug：C2SSwapShortCut() GetShortcutData 1");
        return -1;
    }
    SwapLinkData(page1, icon1, page2, icon2);
    SShortcutSwapRecord request;
    request.byType2 = uint8_t(second.m_wDragType);
    request.byIndex2 = uint8_t(second.m_wSlotIndex);
    request.bySlot2 = uint8_t(page2 * kIconCount + icon2);
    request.byType1 = uint8_t(first.m_wDragType);
    request.byIndex1 = uint8_t(first.m_wSlotIndex);
    request.bySlot1 = uint8_t(page1 * kIconCount + icon1);
    // The swap is applied here already: its reply must not apply it again.
    m_vecPendingSwap.PushBack(ShortcutSwapPair(request.bySlot1, request.bySlot2));
    SendRecord(kRequestRoute, kMainType, 0, request);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::C2SSwapShortCut")
}

// Replaces the slots with the server's list. If the record can't be read, the old links stay and
// the result is -1.
int32_t CPlayerShortcut::S2CUpdateShortcut(CMessageReader& message) {
    K_GUARD_BEGIN
    SShortcutUpdateRecord update;
    if (!ReadRecord(message, update)) return -1;
    for (int32_t page = 0; page < kPageCount; ++page) {
        for (int32_t n = 0; n < kIconCount; ++n) {
            const int32_t slot = page * kIconCount + n;
            const SShortcutData& entry = update.aEntry[size_t(slot)];
            m_arrShortcut[slot] =
                AcceptServerShortcutEntry(u"CPlayerShortcut::S2CUpdateShortcut", slot, entry) ? entry : SShortcutData{};
        }
        UpdateShortcut(page);
    }
    // Set after the pages are redrawn. During the first list, a link that leads to nothing is
    // therefore just not shown, since C2SDelShortCut still refuses; in later redraws it is
    // deleted.
    m_bLoadedShortcut = 1;
    // The whole list has just been replaced, so the swaps noted against the old one are forgotten.
    m_vecPendingSwap.Resize(0);
    // The shown bars' backpack links need their backpack pages: the bar asks
    // for those not received yet.
    if (KOrvanShortcutDlg* bar = ShortcutBar()) bar->RequestShortcutItemData(0);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::S2CUpdateShortcut")
}

// A reply with result 0 changes no slot and still returns 0; -1 means the record was unreadable or
// its entry was dropped.
int32_t CPlayerShortcut::S2CAddShortcut(CMessageReader& message) {
    K_GUARD_BEGIN
    SShortcutLinkRecord reply;
    if (!ReadRecord(message, reply)) return -1;
    if (!reply.byResult) return 0;
    if (reply.bySlot >= kSlotCount)
        return DropShortcutReplySlot(u"CPlayerShortcut::S2CAddShortcut", reply.bySlot, u"Debug：AddLinkData() ArguErr");
    if (!AcceptServerShortcutEntry(u"CPlayerShortcut::S2CAddShortcut", reply.bySlot,
                                   SShortcutData{reply.byType, reply.byIndex, {}, reply.unID}))
        return -1;
    AddLinkData(reply.bySlot / kIconCount, reply.bySlot % kIconCount, reply.byType, reply.unID, reply.byIndex);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::S2CAddShortcut")
}

int32_t CPlayerShortcut::S2CDelShortcut(CMessageReader& message) {
    K_GUARD_BEGIN
    SShortcutLinkRecord reply;
    if (!ReadRecord(message, reply)) return -1;
    if (!reply.byResult) return 0;
    if (reply.bySlot >= kSlotCount)
        return DropShortcutReplySlot(u"CPlayerShortcut::S2CDelShortcut", reply.bySlot, u"Debug：DelLinkData() ArguErr");
    // Calls the local delete and not C2SDelShortCut, which would answer the reply with another
    // request for the same slot.
    DelLinkData(reply.bySlot / kIconCount, reply.bySlot % kIconCount);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::S2CDelShortcut")
}

int32_t CPlayerShortcut::S2CSwapShortcut(CMessageReader& message) {
    K_GUARD_BEGIN
    SShortcutSwapRecord reply;
    if (!ReadRecord(message, reply)) return -1;
    // A reply to this client's own swap only clears it, whatever its result:
    // the swap is applied already. Another pair is swapped when it says so
    // (a pending pair always names two of the sixty slots).
    const uint16_t pair = ShortcutSwapPair(reply.bySlot1, reply.bySlot2);
    for (int32_t i = 0; i < m_vecPendingSwap.Count(); ++i) {
        if (m_vecPendingSwap[i] != pair) continue;
        // Removes one entry per reply: the same two slots swapped twice in a row are noted twice
        // and wait for two replies.
        m_vecPendingSwap.EraseAt(i);
        return 0;
    }
    if (!reply.byResult) return 0;
    if (reply.bySlot1 >= kSlotCount || reply.bySlot2 >= kSlotCount)
        return DropShortcutReplySlot(u"CPlayerShortcut::S2CSwapShortcut", std::max(reply.bySlot1, reply.bySlot2),
                                     u"Debug：SwapLinkData() ArguErr");
    SwapLinkData(reply.bySlot2 / kIconCount, reply.bySlot2 % kIconCount, reply.bySlot1 / kIconCount,
                 reply.bySlot1 % kIconCount);
    return 0;
    K_GUARD_END(u"CPlayerShortcut::S2CSwapShortcut")
}

// Turns an item transaction into moves of shortcut links. It acts only for the main player and
// while the function dialog exists. The kind of transaction decides what its commands mean and how
// many are needed; a wrong number stops it before a link is touched. The moves it makes are sent
// to the server.
void CPlayerShortcut::RelinkItemShortCut(KPlayerBase* player, const SBackpackTransaction& t) {
    K_GUARD_BEGIN
    if (!player || KPlayerFace(player) != KPlayerFace::MainPlayer() || !KWindowManager::Exists() ||
        !KWindowManager::Instance()->GetDialog(eDialog_FunctionDlg))
        return;
    const int32_t count = SSkillItemHooks::TransactionCount(t);
    const auto item = [&t](int32_t i) { return SSkillItemHooks::TransactionItemId(t, i); };
    // Indices are cut to 8 bits, the width a link stores.
    const auto slot = [&t](int32_t i) { return uint8_t(SSkillItemHooks::TransactionIndex(t, i)); };
    // The equipment position of command 0's item, or -1 without its record.
    const auto position = [&]() -> int32_t {
        const SITEMATTR* attr = count < 1 ? nullptr : SSkillItemHooks::ItemRow(item(0));
        if (!attr) return -1;
        return SSkillItemHooks::EquipSlotOf(attr->wClassify);
    };
    switch (SSkillItemHooks::TransactionProcType(t)) {
        case SSkillItemHooks::kProcUseEquip: {
            if (count != 1 && count != 2) {
                ShortcutDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_UseEquip");
                return;
            }
            const int32_t e = position();
            if (e < 0) {
                ShortcutDebugLine(count == 1 ? u"DEBUG: RelinkItemShortCut() EIPT_UseEquip GetItemData"
                                         : u"DEBUG: RelinkItemShortCut() EIPT_UseEquip GetItemData 2");
                return;
            }
            // Command 0 is the item put on, and command 1, if present, the one it replaces. With
            // item 500 at backpack index 7 going to equipment position 3, its links change from
            // backpack 7 to equipment 3; links to the worn item 410 change from equipment 3 to
            // backpack 7.
            UpdateDragItem(item(0), kPlaceBackpack, slot(0), kPlaceEquipment, uint8_t(e), 1);
            if (count == 2) UpdateDragItem(item(1), kPlaceEquipment, uint8_t(e), kPlaceBackpack, slot(0), 1);
            return;
        }
        case SSkillItemHooks::kProcUnuseEquip: {
            const int32_t e = position();
            if (e < 0) {
                ShortcutDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_UnuseEquip GetItemData");
                return;
            }
            // The reverse of putting on: the position comes from the item's class, and slot(0) is
            // the backpack index it lands in.
            UpdateDragItem(item(0), kPlaceEquipment, uint8_t(e), kPlaceBackpack, slot(0), 1);
            return;
        }
        case SSkillItemHooks::kProcPackMoveEmpty:
        case SSkillItemHooks::kProcPackMoveOther:
            if (count != 2) {
                ShortcutDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_PackMoveEmpty");
                return;
            }
            // Command 0 gives the item and its old index, command 1 the new index. Both move kinds
            // share this branch and its debug text.
            UpdateDragItem(item(0), kPlaceBackpack, slot(0), kPlaceBackpack, slot(1), 1);
            return;
        case SSkillItemHooks::kProcPackMoveSwap: {
            if (count != 4) {
                ShortcutDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_PackMoveSwap");
                return;
            }
            // The slots of the first item are noted before the second item's links move onto its
            // index. If both places hold the same item id, links moved from index 9 to 7 would
            // otherwise match the search for index 7 and be moved back to 9. Of the four commands
            // only the first two are read.
            KVector<uint8_t> backup;
            BackupDragItem(item(0), kPlaceBackpack, slot(0), backup);
            UpdateDragItem(item(1), kPlaceBackpack, slot(1), kPlaceBackpack, slot(0), 1);
            UpdateDragItemByBackup(item(0), backup, kPlaceBackpack, slot(1), 1);
            return;
        }
        case 37:
            // Index 0xFF matches the item at whatever index it was linked, so its links on the
            // shown pages go. At most 140 commands are handled.
            for (int32_t i = 0; i < count && i < 140; ++i) CleanDragItem(kPlaceBackpack, item(i), 0xFF);
            return;
        case 1: case 4: case 5: case 11: case 13: case 14: case 16: case 19: case 22: case 23: case 25: case 26:
        case 27: case 28: case 66: case 67: case 81: case 82: case 83: case 88: case 92:
            // For these kinds no single link is moved; all pages are redrawn, which also lets
            // backpack links follow items that changed place.
            UpdateShortcut(-1);
            return;
        case 15: case 17: case 18: case 34: case 35: case 36: case 38: case 39: case 62: case 63: case 64: case 65:
        case 68: case 91:
            // These kinds leave the links as they are and return without the debug line that
            // unlisted kinds produce.
            return;
        default:
            ShortcutDebugLine(u"DEBUG: RelinkItemShortCut() EIPT");
            return;
    }
    K_GUARD_END(u"CPlayerShortcut::RelinkItemShortCut")
}
