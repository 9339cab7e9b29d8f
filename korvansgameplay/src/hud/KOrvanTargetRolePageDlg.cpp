// The observed player's role page (hud/KOrvanTargetRolePageDlg.h).
#include "hud/KOrvanTargetRolePageDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/EquipMessages.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/ConstSet.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTargetRolePageDlg, KDialogBase, 0)

void KOrvanTargetRolePageDlg::class_PropertiesSetup() {}

namespace {

bool TargetSwitch(int32_t number) {
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    return options && options->GetValue(number) != 0;
}

// A player record that stands for the observed player (never in a level).
class KObservedDoll : public KPlayerBase {
public:
    KObservedDoll() {
        m_bDestroyed = 0;
        CreateUnfixDBData_NonLogin();
    }
    ~KObservedDoll() noexcept(false) override { m_bDestroyed = 1; }
};

}  // namespace

void KOrvanTargetRolePageDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (!TargetSwitch(FO_ENABLESHOWOTHERINFO)) return;
    int32_t next = 0;
    auto take = [this, &next]() -> KWindowBase* { return next < m_vecChild.Count() ? m_vecChild[next++] : nullptr; };
    for (KItemPicture*& slot : m_apSlot) {
        KWindowBase* child = take();
        slot = child && child->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<KItemPicture*>(child) : nullptr;
    }
    for (KWindowBase*& button : m_apTurnButton) button = take();
    for (KWindowBase*& range : m_apStatRange) range = take();
    m_pTurnBarButton = take();
    if (m_pTurnBarButton && !TargetSwitch(FO_ENABLETURNEQUIPBAR)) m_pTurnBarButton->ShowWindow(eShow_Hide, 0);
    m_pRingBarButton = take();
    take();
    for (KWindowBase*& tip : m_apOwnTip) tip = take();
    if (!TargetSwitch(FO_ENABLENEWRINGUI)) {
        if (m_pRingBarButton) m_pRingBarButton->ShowWindow(eShow_Hide, 0);
        static constexpr int32_t kOldY[KRolePage::kSlots] = {-1, 153, 192, 231, 270, 309, -1, -1, -1, -1, -1, -1, 348, -1};
        for (int32_t i = 0; i < KRolePage::kSlots; ++i)
            if (kOldY[i] >= 0 && m_apSlot[size_t(i)]) m_apSlot[size_t(i)]->MoveTo(m_apSlot[size_t(i)]->m_nX, kOldY[i], 0);
    }
    if (!m_pDoll) m_pDoll = new KObservedDoll;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::InitWindow")
}

void KOrvanTargetRolePageDlg::Destroy() {
    delete m_pDoll;
    m_pDoll = nullptr;
    KDialogBase::Destroy();
}

int KOrvanTargetRolePageDlg::UpdateDataFromServer(const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    using L = SObserveRoleLayout;
    if (!m_pDoll || !payload || size < L::kPayloadBytes) return -1;
    uint64_t id = 0;
    for (int i = 7; i >= 0; --i) id = (id << 8) | payload[i];
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (main && id == main->GetObjectID()) return -1;
    KActor* actor = nullptr;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) return -1;
    if ((actor->GetActorKind() & KPlayerBase::kPlayerActorKind) != KPlayerBase::kPlayerActorKind) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"ERROR: KPlayerBase::S2CProcessRoleOfObservationCmd FindKActor");
        return -1;
    }
    auto* observed = dynamic_cast<KPlayerBase*>(actor);
    // A new answer first clears the previous player's data.
    ShowWindow(eShow_Hide, 0);
    ClearAllData();
    m_qwObservedID = id;
    for (int32_t p = 0; p < KPlayerBase::kDollPositions; ++p) {
        const uint8_t* entry = payload + L::kEntryOffset + L::kEntryBytes * p;
        const int32_t length = int32_t(entry[0] | entry[1] << 8);
        CCompItemData item;
        if (length > 0 && length <= L::kItemBytes) item.Unpack_New3(1, entry + L::kItemOffset, length);
        m_pDoll->SetDollEquip(p, &item, 1);
    }
    if (observed) {
        m_pDoll->m_byCharType = observed->m_byCharType;
        m_pDoll->SetPlayerLev(observed->GetLev());
        m_pDoll->m_strName = observed->m_strName;
    }
    for (int32_t t = L::kFirstStat; t <= L::kLastStat; ++t) {
        const uint8_t* value = payload + L::kStatOffset + 2 * (t - L::kFirstStat);
        const int16_t total = int16_t(value[0] | value[1] << 8);
        m_pDoll->m_BaseConst.m_sValue[t - SConstSet::kFirstNarrowType] = 0;
        m_pDoll->m_TotalConst.m_sValue[t - SConstSet::kFirstNarrowType] = total;
    }
    ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"KOrvanTargetRolePageDlg::UpdateDataFromServer")
}

void KOrvanTargetRolePageDlg::UpdataData() {
    UpdateActiveEquipment();
    UpdateRenderString();
}

void KOrvanTargetRolePageDlg::UpdateActiveEquipment() {
    if (!m_pDoll) return;
    for (int32_t shown = 0; shown < KRolePage::kSlots; ++shown) {
        KItemPicture* picture = m_apSlot[size_t(shown)];
        if (!picture) continue;
        CCompItemData* worn = nullptr;
        const SITEMATTR* attr = nullptr;
        if (m_pDoll->GetDollEquip(KRolePage::TransRegionView2Real(shown), worn) != 100) {
            picture->ShowWindow(eShow_Hide, 0);
            picture->SetItemID(0);
            continue;
        }
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0) return;
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(worn->GetItemID());
        picture->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
}

void KOrvanTargetRolePageDlg::UpdateRenderString() {
    if (!m_pDoll) return;
    SetStaticText(m_pDoll->m_strName, 0);
    for (int32_t r = 0; r < KRolePage::kStatRanges; ++r) {
        const int32_t type = KRolePage::StatRecordType(r);
        m_aStat[size_t(r)] =
            KRolePage::MakeStatText(m_pDoll->m_TotalConst.GetValue(type), m_pDoll->m_BaseConst.GetValue(type));
    }
    OnDirtyNotify();
}

void KOrvanTargetRolePageDlg::ClearAllData() {
    if (!m_pDoll) return;
    const CCompItemData empty;
    for (int32_t p = 0; p < KPlayerBase::kDollPositions; ++p) m_pDoll->SetDollEquip(p, &empty, 0);
    m_qwObservedID = 0;
}

int KOrvanTargetRolePageDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (!m_pDoll) {
            ShowWindow(eShow_Hide, 0);
            return result;
        }
        UpdataData();
    } else {
        if (KWindowManager::Exists()) {
            KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_TargetTurnEquipBarDlg, 0);
            KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_TargetRingBarDlg, 0);
        }
        ClearAllData();
    }
    return result;
}

void KOrvanTargetRolePageDlg::OnCancel() { ShowWindow(eShow_Hide, 0); }

void KOrvanTargetRolePageDlg::TickWindow(KViewport* viewport, double elapsed) {
    KDialogBase::TickWindow(viewport, elapsed);
}
