#include "character/KOrvanDressUpDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDressUpDlg, KDialogBase, 0)

namespace {

// Game messages of the try-on refusals.
constexpr uint32_t kMsgNoModelChange = 19151;
constexpr uint32_t kMsgClassNotAllowed = 19152;
constexpr uint32_t kMsgOtherRace = 19153;
constexpr uint32_t kMsgKindNeedsRide = 19154;

// System-function flags of head gear over the hair.
constexpr uint32_t kHairHiddenFlag = 0x800;
constexpr uint32_t kHairPressedFlag = 0x1000;

constexpr uint16_t kCareerBothHands = 20;  // may hold a class-1 or class-2 item beside a two-handed one

void DressUpLog(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 1, format, value);
}

// The item's row, or null with a log line for item 0 and unknown ids:
// item links from other players reach the fitting room, so a bad id is
// outside input, not a broken table.
const SITEMATTR* TriedItemRow(uint32_t itemId) {
    if (!itemId) {
        DressUpLog(u"KOrvanDressUpDlg: item id %d refused\n", 0);
        return nullptr;
    }
    const SITEMATTR* row = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0 || !row) {
        DressUpLog(u"ItemID Error =%d\n", int32_t(itemId));
        return nullptr;
    }
    return row;
}

void TryOnMessage(int32_t show, uint32_t id, uint32_t& refusal) {
    refusal = id;
    if (show && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool IsWeaponTryClass(int32_t c) { return c == 0 || (c >= 2 && c <= 14); }

}  // namespace

void KOrvanDressUpDlg::class_PropertiesSetup() {}

uint32_t KOrvanDressUpDlg::HeadGearMask(int32_t itemClass) {
    switch (itemClass) {
        case 100: return 1;
        case 101: return 2;
        case 102: return 4;
        case 103: return 3;
        case 104: return 6;
        case 105: return 7;
        default: return 0;
    }
}

bool KOrvanDressUpDlg::IsTwoHandedClass(int32_t c) {
    return c == 3 || c == 4 || c == 5 || c == 7 || c == 9 || c == 12 || c == 13;
}

void KOrvanDressUpDlg::ClearTried() {
    m_adwTried.fill(0);
    m_wUpperMergeID = 0;
}

int32_t KOrvanDressUpDlg::CheckDressUp(uint32_t itemId, int32_t showMessages, KWindowBase*) {
    m_unRefusalMessage = 0;
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t itemClass = row->wClassify;
    const bool turnException = CSysFunctionManager::IsSwitchOn(FO_ENABLETURNEQUIPDRESSUP) && CItemManager::Exists() &&
                               CItemManager::Instance()->IsTurnEquipItem(itemId);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLERIDEDRESSUP)) {
        if (itemClass > 116 && itemClass != 501 && !turnException) {
            TryOnMessage(showMessages, kMsgClassNotAllowed, m_unRefusalMessage);
            return 0;
        }
    } else if (itemClass <= 116) {
        if (row->byFunction == 2 && !turnException) {
            TryOnMessage(showMessages, kMsgKindNeedsRide, m_unRefusalMessage);
            return 0;
        }
    } else if (!turnException) {
        TryOnMessage(showMessages, kMsgClassNotAllowed, m_unRefusalMessage);
        return 0;
    }
    if (row->dwItemUseFlag & EIUF_Race) {
        const KPlayerBase* player = GameClientBridge::MainPlayer();
        // Without a main player the race cannot be compared: refused.
        if (!player || row->byRace != player->GetRace()) {
            TryOnMessage(showMessages, kMsgOtherRace, m_unRefusalMessage);
            return 0;
        }
    }
    if (!CItemManager::IsModelEquipPos(CItemManager::TransEquipClassify2Index(itemClass))) {
        TryOnMessage(showMessages, kMsgNoModelChange, m_unRefusalMessage);
        return 0;
    }
    return 1;
}

void KOrvanDressUpDlg::ShowFittingRoom() {
    if (IsHidden()) ShowWindow(eShow_Show, 0);
}

int32_t KOrvanDressUpDlg::DressUp(uint32_t itemId, KWindowBase* source, uint16_t mergeId, const void*) {
    m_vecTries.push_back(STry{itemId, source, mergeId});
    m_vecChangedAttach.clear();
    m_nZoomTarget = -1;
    if (!m_pParent && KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (!CheckDressUp(itemId, 1, source)) return 0;
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t c = row->wClassify;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLERIDEDRESSUP)) {
        if (c == 501) m_adwTried[eTried_Riding] = 1;
        else if (c <= 116) m_adwTried[eTried_Riding] = 0;
    }
    auto takeOffAgain = [&]() {
        const int32_t result = UnDressUp(itemId);
        ShowFittingRoom();
        return result;
    };
    if (IsWeaponTryClass(c)) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_MainHand] == itemId && m_adwTried[eTried_MainMerge] == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_MainHand] = itemId;
        m_adwTried[eTried_MainMerge] = mergeId;
        m_vecChangedAttach.push_back(7);
        if (c == 9) m_vecChangedAttach.push_back(6);
    } else if (c == 1 || c == 113) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_OffHand] == itemId && m_adwTried[eTried_OffMerge] == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_OffHand] = itemId;
        m_adwTried[eTried_OffMerge] = mergeId;
        m_vecChangedAttach.push_back(6);
    } else if (c == 100 || c == 103 || c == 105) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head0] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head0] = itemId;
        m_vecChangedAttach.push_back(0);
    } else if (c == 101 || c == 104) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head0] == itemId || m_adwTried[eTried_Head1] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head1] = itemId;
        m_vecChangedAttach.push_back(1);
    } else if (c == 102) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head2] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head2] = itemId;
        m_vecChangedAttach.push_back(2);
    } else if (c == 109) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Upper] == itemId && m_wUpperMergeID == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Upper] = itemId;
        m_wUpperMergeID = mergeId;
    } else if (c == 110) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Lower] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Lower] = itemId;
    } else if (c == 114) {
        if (m_adwTried[eTried_Cape] == itemId) return takeOffAgain();
        m_adwTried[eTried_Cape] = itemId;
        m_vecChangedAttach.push_back(3);
    } else if (c == 209 || c == 210) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Turn] == itemId) return takeOffAgain();
        m_adwTried[eTried_Turn] = itemId;
    } else if (c == 501) {
        // The mount itself rides on the riding flag set above.
    } else {
        return 0;
    }
    ShowFittingRoom();
    return 1;
}

int32_t KOrvanDressUpDlg::UnDressUp(uint32_t itemId) {
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t c = row->wClassify;
    if (IsWeaponTryClass(c)) {
        if (c == 9) {
            m_adwTried[eTried_OffHand] = 0;
            m_adwTried[eTried_OffMerge] = 0;
        }
        m_adwTried[eTried_MainHand] = 0;
        m_adwTried[eTried_MainMerge] = 0;
    } else if (c == 1 || c == 113) {
        m_adwTried[eTried_OffMerge] = 0;
        m_adwTried[eTried_OffHand] = 0;
    } else if (c == 100 || c == 103 || c == 105) {
        m_adwTried[eTried_Head0] = 0;
    } else if (c == 101 || c == 104) {
        m_adwTried[eTried_Head1] = 0;
    } else if (c == 102) {
        m_adwTried[eTried_Head2] = 0;
    } else if (c == 109) {
        m_adwTried[eTried_Upper] = 0;
        m_wUpperMergeID = 0;
    } else if (c == 110) {
        m_adwTried[eTried_Lower] = 0;
    } else if (c == 114) {
        m_adwTried[eTried_Cape] = 0;
    } else if (c == 209 || c == 210) {
        m_adwTried[eTried_Turn] = 0;
    } else if (c == 106 || c == 107 || c == 108 || c == 116) {
    } else {
        DressUpLog(u"DeteachEquip4Type() wClassify(=%d) out of range\n", c);
        return 0;
    }
    return 1;
}

void KOrvanDressUpDlg::CheckDeteachEquip(const SITEMATTR& row) {
    const int32_t c = row.wClassify;
    if (CItemManager::TransEquipClassify2Index(c) == CItemManager::kNoEquipPosition) return;
    if (IsTwoHandedClass(c)) {
        CheckDeteachTwoHead();
    } else if (c == 1 || c == 2) {
        const KPlayerBase* player = GameClientBridge::MainPlayer();
        if (!player || player->GetCareer() != kCareerBothHands) CheckDeteachTwoHead();
    } else if (c == 113) {
        CheckDeteachShield();
    } else if (HeadGearMask(c)) {
        CheckDeteachHeadEquip(row);
    }
}

void KOrvanDressUpDlg::CheckDeteachTwoHead() {
    if (m_adwTried[eTried_OffHand]) UnDressUp(m_adwTried[eTried_OffHand]);
    if (m_adwTried[eTried_MainHand]) UnDressUp(m_adwTried[eTried_MainHand]);
}

void KOrvanDressUpDlg::CheckDeteachShield() {
    const uint32_t weapon = m_adwTried[eTried_MainHand];
    if (!weapon) return;
    const SITEMATTR* row = TriedItemRow(weapon);
    if (row && IsTwoHandedClass(row->wClassify)) UnDressUp(weapon);
}

void KOrvanDressUpDlg::CheckDeteachHeadEquip(const SITEMATTR& row) {
    const uint32_t mask = HeadGearMask(row.wClassify);
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const uint32_t tried = m_adwTried[size_t(slot)];
        if (!tried) continue;
        const SITEMATTR* triedRow = TriedItemRow(tried);
        if (triedRow && (HeadGearMask(triedRow->wClassify) & mask)) UnDressUp(tried);
    }
}

char16_t KOrvanDressUpDlg::TriedHairForm(uint32_t itemId) const {
    if (!itemId) return u'A';
    bool pressed = false;
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const uint32_t tried = m_adwTried[size_t(slot)];
        if (!tried) continue;
        const SITEMATTR* row = TriedItemRow(tried);
        if (!row) continue;
        if (row->dwSystemFunctionFlag & kHairHiddenFlag) return 0;
        if (row->dwSystemFunctionFlag & kHairPressedFlag) pressed = true;
    }
    return pressed ? u'B' : u'A';
}

KBasicString KOrvanDressUpDlg::HairObjectNameInForm(const KBasicString& objName, char16_t form) {
    const std::u16string_view name = objName.View();
    if (!form || name.empty() || name.back() == form) return objName;
    KBasicString out(name.data(), int32_t(name.size() - 1));
    out += form;
    return out;
}
