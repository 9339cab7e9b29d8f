#include "activity/KOrvanEveryDayActivityDlg.h"

#include <algorithm>

#include "activity/EveryDayActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOneEveryDayActivityInfo, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEveryDayActivityDlg, KDialogBase, 0)

namespace every_day_window {

bool EveryDayOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEGAMEACTIVESYSTEM); }
CEveryDayActivityManager* EveryDay() {
    return CEveryDayActivityManager::Exists() ? CEveryDayActivityManager::Instance() : nullptr;
}
KBasicString EveryDayText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}
constexpr int32_t kEveryDayCentred = 4;

}  // namespace every_day_window
using namespace every_day_window;

// ---- one activity line ----------------------------------------------------------

void KOneEveryDayActivityInfo::class_PropertiesSetup() {}
void KOneEveryDayActivityInfo::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KOneEveryDayActivityInfo::Destroy") }

void KOneEveryDayActivityInfo::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    m_nCountLimit = 0;
    m_nShowCount = 0;
    K_GUARD_END(u"KOneEveryDayActivityInfo::Init")
}

void KOneEveryDayActivityInfo::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pNameLabel = dynamic_cast<KLabel*>(AddClientWindow(u"KLabel", 0, 0, 1, 17, 0, 1));
    m_pCountLabel = dynamic_cast<KLabel*>(AddClientWindow(u"KLabel", 0, 0, 1, 17, 0, 1));
    m_pAddLabel = dynamic_cast<KLabel*>(AddClientWindow(u"KLabel", 323, 0, 1, 17, 0, 1));
    if (m_pAddLabel) {
        m_pAddLabel->m_nHAlign = kEveryDayCentred;
        m_pAddLabel->m_nVAlign = kEveryDayCentred;
    }
    K_GUARD_END(u"KOneEveryDayActivityInfo::InitWindow")
}

void KOneEveryDayActivityInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOneEveryDayActivityInfo::RenderWindow")
}

int KOneEveryDayActivityInfo::SetShowText(int32_t nameStringId, int32_t countLimit, int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index > 9) return -1;
    KBasicString text = EveryDayText(nameStringId);
    text += u" : ";
    const int32_t width = g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kFontSize, 0)) : 0;
    if (m_pNameLabel) {
        m_pNameLabel->SetLabelWidth(width);
        m_pNameLabel->SetText(text);
    }
    if (m_pCountLabel) m_pCountLabel->MoveToX(width, 0);
    m_nCountLimit = countLimit;
    m_nIndex = index;
    SetNowShowCount(0);
    SetNowAddActivityCount(0);
    return 0;
    K_GUARD_END(u"KOneEveryDayActivityInfo::SetShowText")
}

KBasicString KOneEveryDayActivityInfo::CountText(int32_t index, int32_t count, int32_t limit) {
    K_GUARD_BEGIN
    KBasicString text;
    if (index == 0) {
        const int32_t minutes = count / 60, seconds = count % 60;
        text.sprintf(u"%d%d : %d%d", minutes / 10, minutes % 10, seconds / 10, seconds % 10);
    } else {
        text.sprintf(u"%d/%d", count, limit);
    }
    return text;
    K_GUARD_END(u"KOneEveryDayActivityInfo::CountText")
}

int KOneEveryDayActivityInfo::SetNowShowCount(int32_t count) {
    K_GUARD_BEGIN
    if (count < 0) return -1;
    m_nShowCount = std::min(count, m_nCountLimit);
    if (m_pCountLabel) m_pCountLabel->SetText(CountText(m_nIndex, m_nShowCount, m_nCountLimit));
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOneEveryDayActivityInfo::SetNowShowCount")
}

int KOneEveryDayActivityInfo::SetNowAddActivityCount(int32_t points) {
    K_GUARD_BEGIN
    if (points < 0 || !m_pAddLabel) return -1;
    KBasicString text;
    text.sprintf(u"+%d", points);
    m_pAddLabel->SetText(text);
    m_pAddLabel->AdjustAlign();
    m_nAddPoints = points;
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOneEveryDayActivityInfo::SetNowAddActivityCount")
}

void KOneEveryDayActivityInfo::ClearData() {
    K_GUARD_BEGIN
    SetNowShowCount(0);
    SetNowAddActivityCount(0);
    K_GUARD_END(u"KOneEveryDayActivityInfo::ClearData")
}

// ---- the window -------------------------------------------------------------------

void KOrvanEveryDayActivityDlg::class_PropertiesSetup() {}
void KOrvanEveryDayActivityDlg::Destroy() { K_GUARD_BEGIN KDialogBase::Destroy();  K_GUARD_END(u"KOrvanEveryDayActivityDlg::Destroy") }

KOrvanEveryDayActivityDlg* KOrvanEveryDayActivityDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanEveryDayActivityDlg>(kKind)
                                    : nullptr;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::Find")
}

void KOrvanEveryDayActivityDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_vecLines.clear();
    m_nTotal = 0;
    m_strTotalCaption = EveryDayText(kTotalCaptionText);
    m_dDelayTime = 0.0;
    m_bDelay = 0;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::Init")
}

void KOrvanEveryDayActivityDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (!EveryDayOn()) return;
    if (m_strTotalCaption.IsEmpty()) m_strTotalCaption = EveryDayText(kTotalCaptionText);
    SWindowChildCursor children{this};
    children.Next();
    m_pTotalLabel = children.Take<KLabel>();
    for (KItemPicture*& picture : m_apChestPic) picture = children.Take<KItemPicture>();
    for (KButtonBase*& button : m_apChestBtn) button = children.Take<KButtonBase>();
    BindClick(m_apChestBtn[0], [this] { OnBtnBronzeCallBack(); });
    BindClick(m_apChestBtn[1], [this] { OnBtnSilverCallBack(); });
    BindClick(m_apChestBtn[2], [this] { OnBtnThirdChestCallBack(); });
    const CEveryDayActivityManager* everyDay = EveryDay();
    m_vecLines.clear();
    for (int32_t i = 0; everyDay && i < CEveryDayActivityManager::kGroups; ++i) {
        const SEveryDayActivityData* group = everyDay->GetEveryDayActivityData(uint16_t(i));
        if (!group || group->m_nMaxCountLimit <= 0) continue;
        auto* line =
            dynamic_cast<KOneEveryDayActivityInfo*>(AddClientWindow(u"KOneEveryDayActivityInfo", 30, 0, 350, 17, 0, 1));
        if (!line) continue;
        line->SetShowText(group->m_nNameStringID, group->m_nMaxCountLimit, i);
        m_vecLines.push_back(line);
    }
    if (!m_vecLines.empty()) {
        const int32_t step = kLineSpan / int32_t(m_vecLines.size());
        for (size_t j = 0; j < m_vecLines.size(); ++j) m_vecLines[j]->MoveToY(step * int32_t(j) + kLineTop, 0);
    }
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    for (int32_t k = 0; everyDay && k < kChests; ++k) {
        const SEveryDayActivityItem* chest = everyDay->GetEveryDayActivityItem(uint8_t(k));
        if (!chest) continue;
        const SITEMATTR* attr = nullptr;
        // An unknown chest item ends the chest pictures and leaves the total
        // label for the first total that arrives.
        if (!items || items->GetItemData(uint32_t(chest->m_nItemID), attr) != 0 || !attr) return;
        if (m_apChestPic[k]) {
            m_apChestPic[k]->SetItemPic(attr->strIconName, 1);
            m_apChestPic[k]->SetItemID(uint32_t(chest->m_nItemID));
        }
    }
    SetNowTotalActivityCount(0);
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::InitWindow")
}

void KOrvanEveryDayActivityDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::RenderWindow")
}

void KOrvanEveryDayActivityDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bDelay) {
        m_dDelayTime += elapsed;
        if (m_dDelayTime > kDelaySeconds) StopDelayTime();
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::TickWindow")
}

int KOrvanEveryDayActivityDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (EveryDayOn() && shown) {
        if (KWindowManager::Exists()) KWindowManager::Instance()->AdjustLayout(this);
        // The last reply, however long ago it came.
        FillFromState();
        UpdateData();
    }
    return result;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::OnShowWindow")
}

int KOrvanEveryDayActivityDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == -1 || !hovered) return 1;
    for (KItemPicture* picture : m_apChestPic) {
        if (!picture || hovered != picture) continue;
        if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::QueryTipData")
}

void KOrvanEveryDayActivityDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::OnCancel")
}

int KOrvanEveryDayActivityDlg::SetNowTotalActivityCount(int32_t total) {
    K_GUARD_BEGIN
    if (total < 0) return -1;
    m_nTotal = total;
    if (m_pTotalLabel) {
        KBasicString text;
        text.sprintf(u"%s : %d", m_strTotalCaption.c_str(), total);
        m_pTotalLabel->SetText(text);
    }
    UpdateTotalButtonState();
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::SetNowTotalActivityCount")
}

int KOrvanEveryDayActivityDlg::SetNowOneActivityInfo(int32_t index, int32_t count) {
    K_GUARD_BEGIN
    if (KOneEveryDayActivityInfo* line = GetActivityInfobyOption(index)) line->SetNowShowCount(count);
    return 0;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::SetNowOneActivityInfo")
}

int KOrvanEveryDayActivityDlg::SetNowOneAddActivityNumber(int32_t index, int32_t points) {
    K_GUARD_BEGIN
    if (KOneEveryDayActivityInfo* line = GetActivityInfobyOption(index)) line->SetNowAddActivityCount(points);
    return 0;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::SetNowOneAddActivityNumber")
}

KOneEveryDayActivityInfo* KOrvanEveryDayActivityDlg::GetActivityInfobyOption(int32_t index) {
    K_GUARD_BEGIN
    for (KOneEveryDayActivityInfo* line : m_vecLines)
        if (uint16_t(line->m_nIndex) == uint16_t(index)) return line;
    return nullptr;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::GetActivityInfobyOption")
}

void KOrvanEveryDayActivityDlg::UpdataOneButtonState(KButtonBase* button, uint8_t kind) {
    K_GUARD_BEGIN
    if (!button) return;
    int32_t state = eButtonState_Disabled;
    if (!m_bDelay) {
        const CEveryDayActivityManager* everyDay = EveryDay();
        const SEveryDayActivityItem* chest = everyDay ? everyDay->GetEveryDayActivityItem(kind) : nullptr;
        // Enabled from the chest's points on, the test ExchangeChest makes.
        if (chest && m_nTotal >= int32_t(chest->m_wPointsNeeded)) state = eButtonState_Normal;
    }
    button->ForceButtonState(state);
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::UpdataOneButtonState")
}

void KOrvanEveryDayActivityDlg::UpdateTotalButtonState() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kChests; ++k) UpdataOneButtonState(m_apChestBtn[k], uint8_t(k));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::UpdateTotalButtonState")
}

int KOrvanEveryDayActivityDlg::UpdateData() {
    K_GUARD_BEGIN
    UpdateTotalButtonState();
    m_dDelayTime = 0.0;
    return 0;
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::UpdateData")
}

void KOrvanEveryDayActivityDlg::ExchangeChest(uint8_t kind) {
    K_GUARD_BEGIN
    CEveryDayActivityManager* everyDay = EveryDay();
    const SEveryDayActivityItem* chest = everyDay ? everyDay->GetEveryDayActivityItem(kind) : nullptr;
    // Held back while the last request's hold runs, and below the points.
    if (!chest || m_bDelay || int32_t(chest->m_wPointsNeeded) > m_nTotal) return;
    StartDelayTime();
    everyDay->C2GSExchangeItem(chest->m_byKind);
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::ExchangeChest")
}

void KOrvanEveryDayActivityDlg::StartDelayTime() {
    K_GUARD_BEGIN
    m_dDelayTime = 0.0;
    m_bDelay = 1;
    UpdateTotalButtonState();
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::StartDelayTime")
}

void KOrvanEveryDayActivityDlg::StopDelayTime() {
    K_GUARD_BEGIN
    m_dDelayTime = 0.0;
    m_bDelay = 0;
    UpdateTotalButtonState();
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::StopDelayTime")
}

void KOrvanEveryDayActivityDlg::ResetData() {
    K_GUARD_BEGIN
    SetNowTotalActivityCount(0);
    for (KOneEveryDayActivityInfo* line : m_vecLines) line->ClearData();
    UpdateData();
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::ResetData")
}

void KOrvanEveryDayActivityDlg::FillFromState() {
    K_GUARD_BEGIN
    const CEveryDayActivityManager* everyDay = EveryDay();
    if (!everyDay) return;
    const SEveryDayActivityState& state = everyDay->State();
    SetNowTotalActivityCount(state.m_wTotal);
    for (int32_t i = 0; i < CEveryDayActivityManager::kGroups; ++i) {
        SetNowOneActivityInfo(i, state.m_awCount[size_t(i)]);
        SetNowOneAddActivityNumber(i, state.m_awAdded[size_t(i)]);
    }
    K_GUARD_END(u"KOrvanEveryDayActivityDlg::FillFromState")
}
