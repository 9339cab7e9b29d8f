#include "activity/KOrvanEventTipButtonDlg.h"

#include "core/KException.h"

#include <algorithm>

#include "base/SysFunctionManager.h"
#include "core/LogManager.h"
#include "npc/KOrvanEventTipWindowDlg.h"
#include "base/KPlayerFace.h"
#include "npc/EventTipManager.h"
#include "ui/TipDialogKind.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubButtonEventTip, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEventTipButtonDlg, KDialogBase, 0)

float KOrvanEventTipButtonDlg::s_fBlinkTimer = KOrvanEventTipButtonDlg::kBlinkTime;
int32_t KOrvanEventTipButtonDlg::s_bBlink = 1;

namespace {

// The pop-up menu's dialog kind: a button that goes away takes the menu
// that may have been opened over it.
constexpr uint16_t kPopupMenuKind = 3;

void ShowPlace(KSubButtonEventTip* place, const SEventTipData* tip) {
    if (!place) return;
    place->m_pNotify = tip;
    place->ShowWindow(tip ? eShow_Show : eShow_Hide, 0);
}

}  // namespace

// ---- one place ----

void KSubButtonEventTip::class_PropertiesSetup() {}

uint16_t KSubButtonEventTip::GetKey() const { return m_pNotify ? m_pNotify->m_wID : 0; }

void KSubButtonEventTip::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pButton = m_vecChild.Count() > 0 ? dynamic_cast<KButtonBase*>(m_vecChild[0]) : nullptr;
    if (!m_pButton) return;
    m_pButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnReceive(); };
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIPBTNBIGPIC)) return;
    OnSize(0, kBigPicSize, kBigPicSize);
    m_pButton->OnSize(0, kBigPicSize, kBigPicSize);
    static const char16_t* const kPictures[4] = {u"KPOINT.POINT1CN", u"KPOINT.POINT1PCN", u"KPOINT.POINT1DCN",
                                                 u"KPOINT.POINT1LCN"};
    for (int32_t i = 0; i < 4; ++i) {
        m_pButton->SetPic(i, KBasicString(kPictures[i]));
        if (m_pButton->m_pSpellTile) {
            m_pButton->m_pSpellTile->CutPicWidth(i, float(kBigPicSize));
            m_pButton->m_pSpellTile->CutPicHeight(i, float(kBigPicSize));
        }
    }
    K_GUARD_END(u"KSubButtonEventTip::InitWindow")
}

void KSubButtonEventTip::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || mode == 1 || !m_bCached) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubButtonEventTip::RenderWindow")
}

int KSubButtonEventTip::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    BeginTipQuery(m_TipData, hovered, startMode, direction);
    if (index != -1 || !hovered || hovered != m_pButton) return 1;
    if (m_pNotify) m_TipData.AddNewLineTipString(m_pNotify->m_strSubject, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubButtonEventTip::QueryTipData")
}

void KSubButtonEventTip::OnBtnReceive() {
    K_GUARD_BEGIN
    if (!m_pButton || m_pButton->m_nButtonState == eButtonState_Disabled || !m_pNotify) return;
    m_pButton->OnLeaveWindow();
    const SEventTipData* tip = m_pNotify;
    KOrvanEventTipWindowDlg* window = KOrvanEventTipWindowDlg::Find();
    if (!window) return;
    window->SetEventTipData(tip);
    window->ShowWindow(eShow_Show, 0);
    KOrvanEventTipButtonDlg* bar = KOrvanEventTipButtonDlg::Find();
    if (window->IsHidden() || !bar) return;
    KPlayerFace::C2SSetGuideTip(2, tip->m_byFlag, 1);
    bar->UpdateItem(tip, 1);  // empties this place
    K_GUARD_END(u"KSubButtonEventTip::OnBtnReceive")
}

// ---- the bar ----

void KOrvanEventTipButtonDlg::class_PropertiesSetup() {}

KOrvanEventTipButtonDlg* KOrvanEventTipButtonDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanEventTipButtonDlg>(kKind);
    K_GUARD_END(u"KOrvanEventTipButtonDlg::Find")
}

void KOrvanEventTipButtonDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (KSubButtonEventTip*& place : m_pPlaces) place = nullptr;
    m_nShowCount = 0;
    m_vecItems.clear();
    K_GUARD_END(u"KOrvanEventTipButtonDlg::Init")
}

void KOrvanEventTipButtonDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    for (int32_t i = 0; i < kPlaces; ++i) {
        m_pPlaces[i] = i < m_vecChild.Count() ? dynamic_cast<KSubButtonEventTip*>(m_vecChild[i]) : nullptr;
        if (m_pPlaces[i]) m_pPlaces[i]->ShowWindow(eShow_Hide, 0);
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIPBTNBIGPIC) && m_pPlaces[0]) {
        const int32_t w = m_pPlaces[0]->m_nWidth;
        OnSize(0, int32_t(float(w) + float(w) * kSpacing * 3.0f + 6.0f), m_pPlaces[0]->m_nHeight + 4);
    }
    int32_t screenWidth = 0, screenHeight = 0;
    GetScreenSize(screenWidth, screenHeight);
    MoveTo((screenWidth - m_nWidth) / 2, screenHeight - 200, 0);
    K_GUARD_END(u"KOrvanEventTipButtonDlg::InitWindow")
}

uint8_t KOrvanEventTipButtonDlg::GetIndexByKey(uint16_t id) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nShowCount && i < kPlaces; ++i)
        if (m_pPlaces[i] && m_pPlaces[i]->GetKey() == id) return uint8_t(i);
    return kNotFound;
    K_GUARD_END(u"KOrvanEventTipButtonDlg::GetIndexByKey")
}

void KOrvanEventTipButtonDlg::AlignmentSubWindow() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nShowCount && i < kPlaces; ++i) {
        KSubButtonEventTip* place = m_pPlaces[i];
        if (!place || place->IsHidden()) return;
        place->MoveTo(int32_t(float(place->m_nWidth) * kSpacing * float(i)) + 3, 2, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEventTipButtonDlg::AlignmentSubWindow")
}

int32_t KOrvanEventTipButtonDlg::UpdateItem(const SEventTipData* tip, int32_t mode) {
    K_GUARD_BEGIN
    if (!tip) return 0;
    CLogManager* log = CLogManager::Instance();
    if (mode == 0) {
        if (GetIndexByKey(tip->m_wID) != kNotFound) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"KOrvanEventTipButtonDlg::UpdateItem() ERROR pNotify->wID repeated\n");
            return 0;
        }
        for (const SEventTipData* waiting : m_vecItems)
            if (waiting->m_wID == tip->m_wID) return 0;
        if (m_nShowCount > 0) {
            // The oldest shown place makes room: its notice stays in the list.
            KSubButtonEventTip* last = m_pPlaces[kPlaces - 1];
            ShowPlace(last, nullptr);
            for (int32_t i = kPlaces - 1; i > 0; --i) m_pPlaces[i] = m_pPlaces[i - 1];
            m_pPlaces[0] = last;
        }
        ShowPlace(m_pPlaces[0], tip);
        m_nShowCount = std::min(m_nShowCount + 1, kPlaces);
        m_vecItems.push_back(tip);
        if (IsHidden()) ShowWindow(eShow_Show, 0);
        AlignmentSubWindow();
        return 1;
    }
    if (mode != 1) return 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kPopupMenuKind, 0);
    const uint8_t index = GetIndexByKey(tip->m_wID);
    if (index == kNotFound) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"KOrvanEventTipButtonDlg::UpdateItem() ERROR pNotify->wID not found\n");
        return 0;
    }
    KSubButtonEventTip* emptied = m_pPlaces[index];
    ShowPlace(emptied, nullptr);
    for (int32_t i = index; i < m_nShowCount - 1; ++i) m_pPlaces[i] = m_pPlaces[i + 1];
    m_pPlaces[m_nShowCount - 1] = emptied;
    for (auto it = m_vecItems.rbegin(); it != m_vecItems.rend(); ++it)
        if (*it == tip || (*it)->m_wID == tip->m_wID) {
            m_vecItems.erase(std::next(it).base());
            break;
        }
    if (m_vecItems.size() < size_t(kPlaces)) {
        if (--m_nShowCount <= 0) {
            m_nShowCount = 0;
            ShowWindow(eShow_Hide, 0);
        } else {
            AlignmentSubWindow();
        }
        return 1;
    }
    // One was waiting without a place: the newest of those takes the last place.
    ShowPlace(m_pPlaces[kPlaces - 1], m_vecItems[m_vecItems.size() - kPlaces]);
    AlignmentSubWindow();
    return 1;
    K_GUARD_END(u"KOrvanEventTipButtonDlg::UpdateItem")
}

void KOrvanEventTipButtonDlg::ForgetEventTips() {
    K_GUARD_BEGIN
    for (KSubButtonEventTip* place : m_pPlaces) ShowPlace(place, nullptr);
    m_vecItems.clear();
    m_nShowCount = 0;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanEventTipButtonDlg::ForgetEventTips")
}

int KOrvanEventTipButtonDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (!KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 0;
    for (KSubButtonEventTip* place : m_pPlaces)
        if (place && !place->IsHidden() && place->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanEventTipButtonDlg::MouseCursorInWindow")
}

void KOrvanEventTipButtonDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!IsHidden()) {
        s_fBlinkTimer -= float(elapsed);
        if (s_fBlinkTimer < 0.0f) {
            s_fBlinkTimer = kBlinkTime;
            s_bBlink = s_bBlink ? 0 : 1;
            for (KSubButtonEventTip* place : m_pPlaces)
                if (place && place->m_pButton)
                    place->m_pButton->SetButtonDefaultState(s_bBlink ? eButtonState_Normal : eButtonState_Hover);
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanEventTipButtonDlg::TickWindow")
}
