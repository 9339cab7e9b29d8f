#include "items/KOrvanItemMountDlg.h"

#include "base/OrvansDialogKinds_Crafting.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanItemSocketDlgBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemMountDlg, KOrvanItemSocketDlgBase, 0)

const uint16_t KOrvanItemMountDlg::kKind = eDialog_ItemMountDlg;

void KOrvanItemSocketDlgBase::class_PropertiesSetup() {}
void KOrvanItemMountDlg::class_PropertiesSetup() {}

void KOrvanItemSocketDlgBase::ClearData4Response(int32_t keep, const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (keep != 1) {
        ClearData();
        RefreshAll();
        return;
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        CMessageReader copy(payload);
        SItemMountResult result;
        if (result.Read(copy)) {
            m_byEquipIndex = result.byEquipIndex;
            m_unEquipID = result.unEquipID;
            m_oOriginEquip = SItemOpSlot{result.byEquipIndex, result.unEquipID};
        }
    }
    ClearStepData();
    RefreshAll();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ClearData4Response")
}

void KOrvanItemSocketDlgBase::ClearData() {
    K_GUARD_BEGIN
    m_oOriginEquip = SItemOpSlot{};
    m_oLuckyStone = SItemOpSlot{};
    m_Cycle.ClearBoxes();
    m_Cycle.StopTimeBar();
    m_nPressedSocket = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ClearData")
}

void KOrvanItemMountDlg::ClearData() {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::ClearData();
    m_oAntiDestroyStone = m_oMountStone = SItemOpSlot{};
    m_nListChoice = kNoChoice;
    K_GUARD_END(u"KOrvanItemMountDlg::ClearData")
}

namespace {
// Tenths of a percent; levels 8 to 12 share the last row.
constexpr int16_t kMountChance[9][KOrvanItemMountDlg::kSockets] = {
    {0, 0, 0, 10, 10, 10},      {600, 500, 200, 10, 10, 10}, {500, 400, 100, 10, 10, 10},
    {400, 300, 50, 10, 10, 10}, {300, 200, 10, 10, 10, 10},  {200, 100, 10, 10, 10, 10},
    {100, 50, 10, 10, 10, 10},  {50, 10, 10, 10, 10, 10},    {10, 10, 10, 10, 10, 10},
};
}  // namespace

int32_t KOrvanItemMountDlg::ChanceEntry(int32_t stoneLevel, int32_t socket) {
    K_GUARD_BEGIN
    if (stoneLevel < 0 || stoneLevel >= kStoneLevels || socket < 0 || socket >= kSockets) return -1;
    return kMountChance[stoneLevel < 8 ? stoneLevel : 8][socket];
    K_GUARD_END(u"KOrvanItemMountDlg::ChanceEntry")
}

bool KOrvanItemMountDlg::MountRate(int32_t stoneLevel, int32_t socket, int32_t luckyRaise, int32_t prob,
                                   int32_t* rate) {
    K_GUARD_BEGIN
    const int32_t entry = ChanceEntry(stoneLevel, socket);
    if (entry < 0 || !rate) return false;
    // The mount window truncates its sum (the punch window rounds).
    const float sum = float(luckyRaise) / 10.0f + float(entry) / 10.0f + float(prob);
    int32_t value = int32_t(sum);
    if (value > 100) value = 100;
    if (value < 1) value = 1;
    *rate = value;
    return true;
    K_GUARD_END(u"KOrvanItemMountDlg::MountRate")
}

uint32_t KOrvanItemMountDlg::ResponseMessageId(int32_t code) {
    K_GUARD_BEGIN
    switch (code) {
        case 0: return 19351;
        case 6: return 19340;
        case 8: return 19349;
        case 9: return 19352;
        case 12: return 19347;
        case 13: return 19350;
        case 14: return 19354;
        case 15: return 19355;
        case 17: return 51812;
        default: return 0;
    }
    K_GUARD_END(u"KOrvanItemMountDlg::ResponseMessageId")
}
