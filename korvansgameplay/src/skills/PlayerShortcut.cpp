#include "skills/PlayerShortcut.h"

#include "base/OrvansDialogKinds_Hud.h"
#include "base/StringInfoManager.h"
#include "items/BackpackTransaction.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

void ShortcutDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

int32_t CPlayerShortcut::GetCoolDownData(int32_t key, SAccelCountDown& out) const {
    for (const SAccelCountDown& timer : m_arrCountDown) {
        if (timer.nKey != key || !timer.nActive) continue;
        out = timer;
        return kTimerFound;
    }
    return kTimerNotFound;
}

int32_t CPlayerShortcut::SetAccelCountDown(int32_t key, float length, int32_t active) {
    // The group's running timer is restarted in place, so that a stale timer
    // of the group further down can never answer for it; else the first free.
    SAccelCountDown* chosen = nullptr;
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
}

void CPlayerShortcut::UpdateCountDown(double dt) {
    const float step = float(dt);
    for (SAccelCountDown& timer : m_arrCountDown) {
        if (!timer.nActive) continue;
        timer.fElapsed += step;
        if (timer.fLength < timer.fElapsed) timer.nActive = 0;
    }
}

void CPlayerShortcut::FinishAllCountDown() {
    for (SAccelCountDown& timer : m_arrCountDown) {
        timer.fElapsed = timer.fLength;
        timer.nActive = 0;
    }
}

void CPlayerShortcut::UpdateDragItem(uint32_t itemId, uint8_t oldKind, uint8_t oldPlace, uint8_t newKind,
                                     uint8_t newPlace, int32_t send) {
    UpdateDragItem2(oldKind, itemId, oldPlace, newKind, itemId, newPlace, send);
}

void CPlayerShortcut::UpdateDragItem2(uint8_t oldKind, uint32_t oldItemId, uint8_t oldPlace, uint8_t newKind,
                                      uint32_t newItemId, uint8_t newPlace, int32_t send) {
    bool changed = false;
    for (SItemLink& link : m_vecItemLink) {
        if (link.dwItemID != oldItemId || link.byPlaceKind != oldKind || link.byPlace != oldPlace) continue;
        link = SItemLink{newItemId, newKind, newPlace};
        changed = true;
    }
    if (changed) {
        UpdateShortcut(-1);
        if (send) ++m_nSentUpdates;
    }
}

void CPlayerShortcut::BackupDragItem(uint32_t itemId, uint8_t kind, uint8_t place, KVector<int32_t>& out) const {
    out.Resize(0);
    for (int32_t i = 0; i < m_vecItemLink.Count(); ++i) {
        const SItemLink& link = m_vecItemLink[i];
        if (link.dwItemID == itemId && link.byPlaceKind == kind && link.byPlace == place) out.PushBack(i);
    }
}

void CPlayerShortcut::UpdateDragItemByBackup(uint32_t itemId, const KVector<int32_t>& backup, uint8_t newKind,
                                             uint8_t newPlace, int32_t send) {
    bool changed = false;
    for (int32_t index : backup) {
        if (index < 0 || index >= m_vecItemLink.Count() || m_vecItemLink[index].dwItemID != itemId) continue;
        m_vecItemLink[index].byPlaceKind = newKind;
        m_vecItemLink[index].byPlace = newPlace;
        changed = true;
    }
    if (changed) {
        UpdateShortcut(-1);
        if (send) ++m_nSentUpdates;
    }
}

void CPlayerShortcut::CleanDragItem(uint8_t kind, uint32_t itemId, uint8_t place) {
    for (int32_t i = m_vecItemLink.Count() - 1; i >= 0; --i) {
        const SItemLink& link = m_vecItemLink[i];
        if (link.dwItemID == itemId && link.byPlaceKind == kind && (place == 0xFF || link.byPlace == place))
            m_vecItemLink.EraseAt(i);
    }
    UpdateShortcut(-1);
}

void CPlayerShortcut::UpdateShortcut(int32_t) { ++m_nRefreshCount; }

void CPlayerShortcut::RelinkItemShortCut(KPlayerBase* player, const SBackpackTransaction& t) {
    if (!player || player != KPlayerBase::s_pMainPlayer || !KWindowManager::Exists() ||
        !KWindowManager::Instance()->GetDialog(eDialog_FunctionDlg))
        return;
    const int32_t count = t.byCmdCount;
    const auto item = [&t](int32_t i) { return t.arrCmd[size_t(i)].sItem.GetItemID(); };
    const auto slot = [&t](int32_t i) { return uint8_t(t.arrCmd[size_t(i)].nIndex); };
    // The equipment position of command 0's item, or -1 without its record.
    const auto position = [&]() -> int32_t {
        const SITEMATTR* attr = nullptr;
        if (count < 1 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(item(0), attr) != 0 || !attr)
            return -1;
        return CItemManager::TransEquipClassify2Index(attr->wClassify);
    };
    switch (t.byProcType) {
        case EIPT_UseEquip: {
            if (count != 1 && count != 2) {
                ItemDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_UseEquip");
                return;
            }
            const int32_t e = position();
            if (e < 0) {
                ItemDebugLine(count == 1 ? u"DEBUG: RelinkItemShortCut() EIPT_UseEquip GetItemData"
                                         : u"DEBUG: RelinkItemShortCut() EIPT_UseEquip GetItemData 2");
                return;
            }
            UpdateDragItem(item(0), kPlaceBackpack, slot(0), kPlaceEquipment, uint8_t(e), 1);
            if (count == 2) UpdateDragItem(item(1), kPlaceEquipment, uint8_t(e), kPlaceBackpack, slot(0), 1);
            return;
        }
        case EIPT_UnuseEquip: {
            const int32_t e = position();
            if (e < 0) {
                ItemDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_UnuseEquip GetItemData");
                return;
            }
            UpdateDragItem(item(0), kPlaceEquipment, uint8_t(e), kPlaceBackpack, slot(0), 1);
            return;
        }
        case EIPT_PackMoveEmpty:
        case EIPT_PackMoveOther:
            if (count != 2) {
                ItemDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_PackMoveEmpty");
                return;
            }
            UpdateDragItem(item(0), kPlaceBackpack, slot(0), kPlaceBackpack, slot(1), 1);
            return;
        case EIPT_PackMoveSwap: {
            if (count != 4) {
                ItemDebugLine(u"DEBUG: RelinkItemShortCut() EIPT_PackMoveSwap");
                return;
            }
            KVector<int32_t> backup;
            BackupDragItem(item(0), kPlaceBackpack, slot(0), backup);
            UpdateDragItem(item(1), kPlaceBackpack, slot(1), kPlaceBackpack, slot(0), 1);
            UpdateDragItemByBackup(item(0), backup, kPlaceBackpack, slot(1), 1);
            return;
        }
        case 37:
            for (int32_t i = 0; i < count && i < 140; ++i) CleanDragItem(kPlaceBackpack, item(i), 0xFF);
            return;
        case 1: case 4: case 5: case 11: case 13: case 14: case 16: case 19: case 22: case 23: case 25: case 26:
        case 27: case 28: case 66: case 67: case 81: case 82: case 83: case 88: case 92:
            UpdateShortcut(-1);
            return;
        case 15: case 17: case 18: case 34: case 35: case 36: case 38: case 39: case 62: case 63: case 64: case 65:
        case 68: case 91:
            return;
        default:
            ItemDebugLine(u"DEBUG: RelinkItemShortCut() EIPT");
            return;
    }
}
