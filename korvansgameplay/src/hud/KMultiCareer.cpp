/*
 * Runs a page of up to three career keys and a time bar that must fill before another key can be
 * clicked. The page holds the bar's state (0 running, 1 stopped, 2 running at a given rate, 3
 * full) and the count of open keys; a key looks up its record in the main player. On show the page
 * counts the open keys, sets the bar from the player's job state, then refreshes the keys, in that
 * order, since each step reads what an earlier one set. Ticks advance the bar, and a click on a
 * key opens the gift dialog or sends a request.
 */
#include "hud/KMultiCareer.h"

#include <algorithm>
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanLnitialGiftDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerProgress.h"
#include "pawn/PlayerStateIds.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KPictureBase.h"
#include "ui/KProgressBar.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "pawn/PlayerJobState.h"

IMPLEMENT_KRUNTIME_CLASS(KKeyOfSoulWindow, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMultiCareer, KPropertyPageBase, 0)

void KKeyOfSoulWindow::class_PropertiesSetup() {}
void KMultiCareer::class_PropertiesSetup() {}

namespace {

// The row is the key's index and the column the picture index given to SetStatePicName.
// UpdateNowState takes column 0 for shown state 0, column 1 for states 1 and 2, and column 2 for
// state 3.
constexpr const char16_t* kKeyPics[3][3] = {
    {u"NSTATE.CREA36L", u"NSTATE.CREA36", u"NSTATE.CREA36D"},
    {u"NSTATE.CREA37L", u"NSTATE.CREA37", u"NSTATE.CREA37D"},
    {u"NSTATE.CREA38L", u"NSTATE.CREA38", u"NSTATE.CREA38D"},
};

// Without the string manager the text is empty, so callers can format or show the result with no
// check of their own.
KBasicString CareerUIText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

// The player's record of a key, or null (keys read only what the player holds).
SMultiJobInfo* CareerKeyRecord(int32_t key) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The index is checked against the count the player holds, not against 3, so a key on the page
    // may have no record. Callers must test for null.
    if (!player || key < 0 || key >= player.GetMultiJobCount()) return nullptr;
    return player.GetMultiJobInfo(key);
}

void CareerShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

}  // namespace

// ---------------------------------------------------------------- a key

void KKeyOfSoulWindow::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    // Children are taken by position: 0 the button, 1 the state picture, 2 the third window, 3 the
    // label. A layout with fewer leaves the rest null, and the button and picture are tested for
    // kind before they are cast.
    KWindowBase* w0 = count > 0 ? m_vecChild[0] : nullptr;
    m_pSwitchBtn = w0 && w0->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(w0) : nullptr;
    if (w0 && !m_pSwitchBtn)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KKeyOfSoulWindow::InitWindow() child 0 is not a button\n");
    // The handler captures this window by pointer, so the button must not call it once the window
    // is gone.
    if (m_pSwitchBtn)
        m_pSwitchBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnSwitchDlg(); };
    m_pStatePic = count > 1 ? m_vecChild[1] : nullptr;
    m_pThird = count > 2 ? m_vecChild[2] : nullptr;
    m_pCareerLabel = count > 3 ? m_vecChild[3] : nullptr;
    // 4 stands for a key that has not been given a shown state yet. It differs from 3, which
    // SetKeyInfoJob would answer with its own text.
    m_nShownState = 4;
    // The key stays hidden until UpdateNowState(3) shows it, which the page calls for each key it
    // binds.
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KKeyOfSoulWindow::InitWindow")
}

// Only stores the name. The picture on screen changes at the next UpdateNowState that selects this
// index. An index outside 0 to 2 is refused with -1.
int32_t KKeyOfSoulWindow::SetStatePicName(int32_t index, const KBasicString& name) {
    K_GUARD_BEGIN
    if (index < 0 || index > 2) return -1;
    m_astrPic[index] = name;
    return 0;
    K_GUARD_END(u"KKeyOfSoulWindow::SetStatePicName")
}

void KKeyOfSoulWindow::SetKeyInfoJob(int32_t level) {
    K_GUARD_BEGIN
    if (!m_pCareerLabel) return;
    KBasicString text;
    // Shown state 3 wins over the record's state, and only then does the level count. A key shown
    // as 3 therefore never prints a level, even when its record has one. Both states must be set
    // before this runs.
    if (m_nShownState == 3) text = CareerUIText(82607);
    else if (m_nRecordState == 1) text = CareerUIText(82606);
    else text.sprintf(u"%s %d", CareerUIText(82604).c_str(), level);
    m_pCareerLabel->SetStaticText(text, 0);
    K_GUARD_END(u"KKeyOfSoulWindow::SetKeyInfoJob")
}

// Works in two parts. The button, picture and visibility follow the wanted state at once; the
// stored shown state and the label follow only when the player holds a record for this key. During
// the page's InitWindow with no player, UpdateNowState(3) shows the key with picture 2 but returns
// -1 and leaves m_nShownState as it was.
int32_t KKeyOfSoulWindow::UpdateNowState(int32_t shown) {
    K_GUARD_BEGIN
    if (shown < 0 || shown > 4) return -1;
    // State 1 is the only one with a usable button. UpdateData gives it to an open key when the
    // bar is full, so this line is what holds clicks back while the time runs.
    const int32_t button = shown == 1 ? eButtonState_Normal : eButtonState_Disabled;
    if (m_pSwitchBtn) m_pSwitchBtn->ForceButtonState(button);
    if (shown == 0) m_strShownPic = m_astrPic[0];
    else if (shown == 1 || shown == 2) m_strShownPic = m_astrPic[1];
    else if (shown == 3) {
        m_strShownPic = m_astrPic[2];
        ShowWindow(eShow_Show, 0);
    }
    // The state picture shows the state's picture (the initial state keeps
    // what it shows).
    if (shown < 4 && m_pStatePic && m_pStatePic->IsKindOf(KRUNTIME_CLASS(KPictureBase)))
        static_cast<KPictureBase*>(m_pStatePic)->SetPic(m_strShownPic);
    SMultiJobInfo* record = CareerKeyRecord(m_nKeyIndex);
    if (!record) return -1;
    // The record's state and the shown state are both set before SetKeyInfoJob, which chooses its
    // text by them. In another order the label would show the previous state's text.
    SetNowMultiJobBtype(record->nState);
    m_nShownState = shown;
    SetKeyInfoJob(record->byJobLev);
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KKeyOfSoulWindow::UpdateNowState")
}

// The checks run from the player to the map to the record, and each one ends the click. Two of
// them tell the player why: 82621 for fighting or not standing, 82622 for the kind of map. Record
// state 1 then opens the gift dialog, 0 asks the server, and any other state does nothing.
void KKeyOfSoulWindow::OnBtnSwitchDlg() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || m_nKeyIndex < 0 || m_nKeyIndex > 2) return;
    SMapData* map = nullptr;
    if (!CMapManager::Exists() ||
        CMapManager::Instance()->GetMapDataByIDNum(CMapManager::Instance()->GetCurrentMapID(), map) != 0 || !map)
        return;
    KPlayerController* controller = player.GetPlayerController();
    // Fighting (the flag that also stops going to battle) or not standing.
    if (!controller || controller->m_bFightState || controller->GetCurrentState() != EPS_Stand) {
        CareerShowMessage(82621);
        return;
    }
    const int32_t type = map->m_eInstanceType;
    if (type == 1 || type == 7 || type == 8 || type == 12) {
        CareerShowMessage(82622);
        return;
    }
    SMultiJobInfo* record = CareerKeyRecord(m_nKeyIndex);
    // Without a record the state last stored in the key decides.
    const int32_t state = record ? record->nState : m_nRecordState;
    if (state == 1) {
        KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
        auto* gift = windows ? windows->FindDialog<KOrvanLnitialGiftDlg>(KOrvanLnitialGiftDlg::kKind) : nullptr;
        if (!gift) return;
        // The key index is handed over before the dialog is shown, so the dialog already has it
        // when it opens.
        gift->SetKeyIndex(m_nKeyIndex);
        windows->ShowDialog(eShow_ShowLock, KOrvanLnitialGiftDlg::kKind, 0);
    } else if (state == 0) {
        // The writes fix the message layout: the header, the byte 43, the key index as a byte and
        // a 16-bit zero. The index was checked to be 0 to 2 above, so the cast loses nothing. The
        // page itself is not changed here.
        CMessageWriter message;
        WriteProtoHeader(message, eDestServerType_Game, 36, 4);
        message.WriteU8(43);
        message.WriteU8(uint8_t(m_nKeyIndex));
        message.WriteU16(0);
        SendGameMessage(message, false);
    }
    K_GUARD_END(u"KKeyOfSoulWindow::OnBtnSwitchDlg")
}

// Returns 0 with the tip in data, or 1 when the mouse is not over the state picture or index is
// -1. The pointer given out is to this window's own m_TipData, which the next query clears.
int KKeyOfSoulWindow::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == -1 || hovered != m_pStatePic || !hovered) return 1;
    const KColor white = TipColor(0xFFFFFFFF);
    SMultiJobInfo* record = CareerKeyRecord(m_nKeyIndex);
    if (m_nRecordState == 0 && record) {
        KBasicString line;
        if (CCareerManager::Exists()) m_TipData.AddNewLineTipString(CCareerManager::Instance()->GetCareerName(record->byCareer), white, 0, 0);
        line.sprintf(u"%s : %d", CareerUIText(82604).c_str(), int32_t(record->byJobLev));
        m_TipData.AddNewLineTipString(line, white, 0, 0);
        // The need of a later key is raised by a share of the table's need:
        // worked out in 64 bits, as the table's value may be near the top of
        // 32 bits and its sum with the share would overflow there.
        int64_t m = CPlayerAttrManager::Exists() ? CPlayerAttrManager::Instance()->GetJobLevExp(record->byJobLev) : 0;
        // A need of 1000 in the table becomes 1500 for key 1 and 1750 for key 2, while key 0 keeps
        // 1000. Fractions are dropped: 101 gives 101 + 50 = 151 for key 1.
        if (m_nKeyIndex == 1) m += int64_t(double(m) * 0.5);
        if (m_nKeyIndex == 2) m += int64_t(double(m) * 0.75);
        KBasicString percent;
        // A need of 0 must not reach the division, so it takes the fixed text. Otherwise 300 of
        // 1500 prints as (20.00%).
        if (record->dwJobExp == 0 || m <= 0) percent = KBasicString(u"(0.00%)");
        else percent.sprintf(u"(%3.2f%%)", double(record->dwJobExp) / double(m) * 100.0);
        // The format expects a long long for %lld, hence the cast of the 64-bit need; the argument
        // types must stay in step with the format.
        line.sprintf(u"%s : %u/%lld%s", CareerUIText(82605).c_str(), record->dwJobExp,
                     static_cast<long long>(m), percent.c_str());
        m_TipData.AddNewLineTipString(line, white, 0, 0);
        // The career's points left to spend and its skill points.
        line.sprintf(u"%s : %d", CareerUIText(82609).c_str(), int32_t(int16_t(record->wRemainConstPoint)));
        m_TipData.AddNewLineTipString(line, white, 0, 0);
        line.sprintf(u"%s : %d", CareerUIText(82610).c_str(), int32_t(record->LearnSkillInfo.wValue));
        m_TipData.AddNewLineTipString(line, white, 0, 0);
    } else if (m_nRecordState == 1) {
        m_TipData.AddNewLineTipString(CareerUIText(82606), white, 0, 0);
    } else if (m_nRecordState == 2 && (m_nKeyIndex == 1 || m_nKeyIndex == 2)) {
        m_TipData.AddNewLineTipString(CareerUIText(m_nKeyIndex == 1 ? 82611 : 82612), white, 0, 0);
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KKeyOfSoulWindow::QueryTipData")
}

// ---------------------------------------------------------------- the page

void KMultiCareer::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    for (KKeyOfSoulWindow*& key : m_apKey) key = nullptr;
    m_fAccumulator = 0.0f;
    m_fRate = 1.0f;
    // 3 lies outside the key range 0 to 2, so the first UpdateData finds no previous key to set
    // back.
    m_nCurrentKey = 3;
    m_nBarState = 1;
    // The texts are read once here and kept. By their use below: 0 nothing left, 1 stopped, 2 the
    // prefix of the time left, 3 the prefix of the percentage, 4 and 5 the tip lines for bar
    // states 0 and 2, 6 and 7 the two paragraphs of the editor.
    for (int32_t i = 0; i < 8; ++i) m_astrText[i] = CareerUIText(kTextIds[i]);
    K_GUARD_END(u"KMultiCareer::Init")
}

void KMultiCareer::InitWindow() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB)) return;
    const int32_t count = m_vecChild.Count();
    // A short layout is logged but not refused. The child lambda then gives null for the missing
    // windows, so each use further on has to allow for null.
    if (count < 10)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KMultiCareer::InitWindow() the layout gives %d of 10 children\n",
                                            count);
    auto child = [&](int32_t i) { return i < count ? m_vecChild[i] : nullptr; };
    if (KWindowBase* w = child(0); w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase))) {
        m_pCloseBtn = static_cast<KButtonBase*>(w);
        m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnCloseDlg(); };
    }
    m_apKept[0] = child(1);
    m_pTimeBar = child(2);
    m_pStateLabel = child(3);
    m_apKept[1] = child(4);
    m_pEditor = child(5);
    KWindowBase* bar = child(6);
    m_pScrollBar = bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)) ? static_cast<KScrollBarBase*>(bar) : nullptr;
    // The loop stops at the first missing or wrong child, so the keys after it stay null as Init
    // left them.
    for (int32_t k = 0; k < 3; ++k) {
        KWindowBase* w = child(7 + k);
        if (!w) break;
        if (!w->IsKindOf(KRUNTIME_CLASS(KKeyOfSoulWindow))) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KMultiCareer::InitWindow() child %d is not a key\n", 7 + k);
            break;
        }
        m_apKey[k] = static_cast<KKeyOfSoulWindow*>(w);
        m_apKey[k]->m_nKeyIndex = k;
        // The pictures must be in place before UpdateNowState(3) below, which copies the chosen
        // name into the key's shown picture.
        for (int32_t p = 0; p < 3; ++p) m_apKey[k]->SetStatePicName(p, KBasicString(kKeyPics[k][p]));
    }
    for (KKeyOfSoulWindow* key : m_apKey)
        if (key) key->UpdateNowState(3);
    // The maximum comes before SetStateAndTimeBarCount, because that call hands it to the bar and
    // works out the time left from it.
    m_fBarMax = kBarMaximum;
    m_fBarValue = 0.0f;
    SetStateAndTimeBarCount(0, 1.0f);
    UpdateRenderString();
    K_GUARD_END(u"KMultiCareer::InitWindow")
}

// Counts the records whose state is not 2, and gives 0 without a player. SetBarTime and UpdateData
// both read m_nOpenKeys, so this has to run before them.
void KMultiCareer::UpDataOpenKeyOfSoulCount() {
    K_GUARD_BEGIN
    m_nOpenKeys = 0;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    for (int32_t i = 0; i < player.GetMultiJobCount(); ++i)
        if (SMultiJobInfo* r = player.GetMultiJobInfo(i); r && r->nState != 2) ++m_nOpenKeys;
    K_GUARD_END(u"KMultiCareer::UpDataOpenKeyOfSoulCount")
}

KBasicString KMultiCareer::GetCalculateTime() const {
    K_GUARD_BEGIN
    if (m_nBarState == 1) return m_astrText[1];
    // Both values are cut to whole seconds before the subtraction. With a maximum of 7200 and a
    // value of 3725.9 the rest is 7200 - 3725 = 3475, printed as 0:57:55. The parts are not
    // padded, so 3605 prints as 1:0:5.
    const int32_t r = int32_t(m_fBarMax) - int32_t(m_fBarValue);
    if (r <= 0) return m_astrText[0];
    KBasicString text;
    text.sprintf(u"%s%d:%d:%d", m_astrText[2].c_str(), r / 3600, (r / 60) % 60, r % 60);
    return text;
    K_GUARD_END(u"KMultiCareer::GetCalculateTime")
}

// Copies the page's own bar fields into the control. The fields are what the page counts with; the
// control is only written to, and a missing or different control is passed over.
void KMultiCareer::ShowTimeBar() {
    K_GUARD_BEGIN
    auto* bar = m_pTimeBar && m_pTimeBar->IsKindOf(KRUNTIME_CLASS(KProgressBar)) ? static_cast<KProgressBar*>(m_pTimeBar)
                                                                                  : nullptr;
    if (!bar) return;
    bar->m_dwColor = m_dwBarColour;
    bar->m_bShowFill = m_bBarFill;
    bar->SetProgressMax(m_fBarMax);
    bar->SetProgressCount(m_fBarValue);
    K_GUARD_END(u"KMultiCareer::ShowTimeBar")
}

void KMultiCareer::RefreshStateLabel() {
    K_GUARD_BEGIN
    ShowTimeBar();
    if (m_pStateLabel) m_pStateLabel->SetStaticText(GetCalculateTime(), 0);
    OnDirtyNotify();
    K_GUARD_END(u"KMultiCareer::RefreshStateLabel")
}

// Each state sets the fields it needs: 0 runs at rate 1, 1 stops and empties the bar, 2 runs at
// the rate given, 3 fills it. The rate argument matters only for state 2. A state outside 0 to 3
// changes nothing.
void KMultiCareer::SetStateAndTimeBarCount(int32_t state, float rate) {
    K_GUARD_BEGIN
    if (state < 0 || state > 3) return;
    // A part of a second gathered in the old state is dropped, so it cannot count at the new rate.
    m_fAccumulator = 0.0f;
    m_bBarFill = 1;
    switch (state) {
        case 0:
            m_fRate = 1.0f;
            m_dwBarColour = kRunningColour;
            break;
        case 1:
            m_fRate = 0.0f;
            m_fBarValue = 0.0f;
            m_bBarFill = 0;
            break;
        case 2:
            m_fRate = rate;
            m_dwBarColour = kFasterColour;
            break;
        case 3:
            m_dwBarColour = kFullColour;
            m_fBarValue = m_fBarMax;
            break;
    }
    m_nBarState = state;
    RefreshStateLabel();
    K_GUARD_END(u"KMultiCareer::SetStateAndTimeBarCount")
}

// Answers 0 when the time was set, 200 when it filled the bar and -1 without a time bar.
// SetBarTime goes on to the rate only after 0. With a maximum of 7200, 7199.4 is kept and answers
// 0, while 7200 turns the bar to state 3.
int32_t KMultiCareer::SetNowTimerBarCount(double seconds) {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return -1;
    // The seconds come from the server: a count that is not a number or
    // lies below 0 is no time run (0), and one at or past the bar's whole
    // seconds fills it, however large (cut to an integer, a count beyond
    // the integers would have no value).
    if (!(seconds > 0.0)) seconds = 0.0;
    if (seconds >= double(int32_t(m_fBarMax))) {
        m_fBarValue = m_fBarMax;
        SetStateAndTimeBarCount(3, 1.0f);
        return 200;
    }
    m_fBarValue = float(seconds);
    RefreshStateLabel();
    return 0;
    K_GUARD_END(u"KMultiCareer::SetNowTimerBarCount")
}

void KMultiCareer::SetBarTime() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    // The stopped state is set first, and a rate of 1 or more below replaces it. With one open
    // key, time 0 and rate 0 the bar stays stopped.
    if (m_nOpenKeys == 1) SetStateAndTimeBarCount(1, 1.0f);
    // A full bar answers 200 and skips the rate; otherwise state 0 or 2 would overwrite state 3
    // and start the bar again.
    if (SetNowTimerBarCount(player.JobState()->m_dMultiJobTime) == 0) {
        const int32_t rate = player.JobState()->m_byMultiJobRate;
        if (rate > 1) SetStateAndTimeBarCount(2, float(rate));
        else if (rate == 1) SetStateAndTimeBarCount(0, 1.0f);
    }
    K_GUARD_END(u"KMultiCareer::SetBarTime")
}

// Sets the open keys by the bar first, then marks the player's current key with 0, then sets the
// previous key to 2. With the bar running and the current key moving from 0 to 1, both get 2 in
// the loop and key 1 ends at 0. Returns -1 without a player, when the current index has no key, or
// when a key has no record.
int32_t KMultiCareer::UpdateData() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return -1;
    // Only the records the player holds.
    const int32_t held = player.GetMultiJobCount();
    // Takes the first m_nOpenKeys records, so it relies on open records standing before closed
    // ones.
    for (int32_t i = 0; i < m_nOpenKeys && i < 3 && i < held; ++i) {
        SMultiJobInfo* r = player.GetMultiJobInfo(i);
        if (!r || !m_apKey[i]) continue;
        m_apKey[i]->SetNowMultiJobBtype(r->nState);
        if (r->nState != 2) m_apKey[i]->UpdateNowState(m_nBarState == 3 ? 1 : 2);
        m_apKey[i]->SetKeyInfoJob(r->byJobLev);
    }
    const int32_t c = player.JobState()->m_nMultiJobIndex;
    if (c < 0 || c > 2 || !m_apKey[c]) return -1;
    if (m_apKey[c]->UpdateNowState(0) != 0) return -1;
    const int32_t p = m_nCurrentKey;
    if (p >= 0 && p <= 2 && p != c && m_apKey[p]) {
        // If the previous key cannot be changed, the new one goes back to 1 and m_nCurrentKey
        // keeps its old value, so a later call tries the change again.
        if (m_apKey[p]->UpdateNowState(2) != 0) {
            m_apKey[c]->UpdateNowState(1);
            return -1;
        }
    }
    m_nCurrentKey = c;
    return 0;
    K_GUARD_END(u"KMultiCareer::UpdateData")
}

int32_t KMultiCareer::SetOpenKeyOfSoul(int32_t) {
    K_GUARD_BEGIN
    UpDataOpenKeyOfSoulCount();
    // Two open keys start the bar, which SetBarTime may have stopped while there was one. Other
    // counts leave the bar as it is.
    if (m_nOpenKeys == 2) SetStateAndTimeBarCount(0, 1.0f);
    // A hidden page leaves its keys alone, since OnShowWindow refreshes them.
    if (IsHidden()) return 201;
    UpdateData();
    return 0;
    K_GUARD_END(u"KMultiCareer::SetOpenKeyOfSoul")
}

int32_t KMultiCareer::SetNowKeyOfSoul(int32_t) {
    K_GUARD_BEGIN
    UpDataOpenKeyOfSoulCount();
    // The state leaves 3 before UpdateData runs. With a bar still full, UpdateData would give the
    // other keys state 1 and leave them clickable. The new key is read from the player's job
    // state, so that must be up to date before this call.
    SetStateAndTimeBarCount(0, 1.0f);
    SetNowTimerBarCount(0.0);
    UpdateData();
    return 0;
    K_GUARD_END(u"KMultiCareer::SetNowKeyOfSoul")
}

int KMultiCareer::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KPropertyPageBase::OnShowWindow(shown);
    // With the feature off InitWindow has bound no windows, so only the base class acts.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB)) return rc;
    if (!shown) {
        m_nOpenKeys = 0;
        return rc;
    }
    if (m_pEditor && m_pEditor->IsKindOf(KRUNTIME_CLASS(KRichEditorBase)))
        static_cast<KRichEditorBase*>(m_pEditor)->SetCurrentPos(0);
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    UpDataOpenKeyOfSoulCount();
    SetBarTime();
    UpdateData();
    return rc;
    K_GUARD_END(u"KMultiCareer::OnShowWindow")
}

void KKeyOfSoulWindow::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    DialogCache::RenderWithOwnPicture<KWindowBase>(*this, origin, mode);
    K_GUARD_END(u"KKeyOfSoulWindow::RenderWindow")
}

void KMultiCareer::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    DialogCache::RenderWithOwnPictureOverParent<KPropertyPageBase>(*this, origin, mode);
    K_GUARD_END(u"KMultiCareer::RenderWindow")
}

void KMultiCareer::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden() || (m_nBarState != 0 && m_nBarState != 2)) return;
    m_fAccumulator += float(elapsed);
    if (m_fAccumulator >= 1.0f) {
        // Only whole seconds move the bar, and the fraction is carried over. At rate 3 with 2.4
        // gathered, the bar gains 6 and 0.4 stays. A long frame is thus counted in full.
        const int32_t whole = int32_t(m_fAccumulator);
        m_fBarValue = std::min(m_fBarMax, m_fBarValue + m_fRate * float(whole));
        m_fAccumulator -= float(whole);
        RefreshStateLabel();
        // Whole seconds are compared, as in SetNowTimerBarCount, so the bar turns full when
        // GetCalculateTime has nothing left to show. UpdateData follows the change to state 3 to
        // make the waiting keys clickable.
        if (int32_t(m_fBarValue) == int32_t(m_fBarMax)) {
            SetStateAndTimeBarCount(3, 1.0f);
            UpdateData();
        }
    }
    KPropertyPageBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KMultiCareer::TickWindow")
}

void KMultiCareer::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pEditor || !m_pEditor->IsKindOf(KRUNTIME_CLASS(KRichEditorBase))) return;
    auto* editor = static_cast<KRichEditorBase*>(m_pEditor);
    // Cleared first, or a second call would add the same paragraphs again.
    editor->ClearData(1);
    const KColor white = TipColor(0xFFFFFFFF);
    editor->AddParagraph(m_astrText[6], white, 0, 1);
    editor->AddParagraph(m_astrText[7], white, 0, 1);
    if (!m_pScrollBar) return;
    // The range is the number of lines that do not fit: 12 lines with 8 rows shown give 4, and 5
    // lines give 0.
    m_pScrollBar->SetRange(std::max(0, editor->GetLineCount() - int32_t(editor->m_byShowRows)));
    m_pScrollBar->m_bReachEnd = 1;
    K_GUARD_END(u"KMultiCareer::UpdateRenderString")
}

void KMultiCareer::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pEditor && m_pEditor->IsKindOf(KRUNTIME_CLASS(KRichEditorBase)))
        static_cast<KRichEditorBase*>(m_pEditor)->SetCurrentPos(position);
    K_GUARD_END(u"KMultiCareer::OnScrollBarNotify")
}

int KMultiCareer::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar || m_pScrollBar->IsHidden()) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // A negative delta goes one line down and a positive one goes one line up, whatever its size.
    // The position stays between 0 and the range, and a negative range counts as 0.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, std::max(0, m_pScrollBar->m_nRange))
                                        : std::max(position - 1, 0));
    return 1;
    K_GUARD_END(u"KMultiCareer::OnMouseWheel")
}

void KMultiCareer::OnBtnCloseDlg() {
    // The close button acts on the whole character dialog through its OnCancel and does not hide
    // this page by itself.
    K_GUARD_BEGIN
    if (KOrvanCharStateDlg* dialog = KOrvanCharStateDlg::Find()) dialog->OnCancel();
    K_GUARD_END(u"KMultiCareer::OnBtnCloseDlg")
}

int KMultiCareer::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (!hovered || hovered != m_pTimeBar || index != -1) return 1;
    const KColor white = TipColor(0xFFFFFFFF);
    if (m_nBarState == 1) {
        m_TipData.AddNewLineTipString(m_astrText[1], white, 0, 0);
    } else {
        // State 3 is given as 100 without a division, and a maximum of 0 gives 0. Otherwise 1800
        // of 7200 shows as 25.00%.
        const double percent = m_nBarState == 3 ? 100.0 : m_fBarMax > 0 ? m_fBarValue / m_fBarMax * 100.0 : 0.0;
        KBasicString line;
        line.sprintf(u"%s%2.2f%%", m_astrText[3].c_str(), percent);
        m_TipData.AddNewLineTipString(line, white, 0, 0);
        m_TipData.AddNewLineTipString(GetCalculateTime(), white, 0, 0);
        if (m_nBarState == 0) m_TipData.AddNewLineTipString(m_astrText[4], white, 0, 0);
        if (m_nBarState == 2) m_TipData.AddNewLineTipString(m_astrText[5], white, 0, 0);
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KMultiCareer::QueryTipData")
}
