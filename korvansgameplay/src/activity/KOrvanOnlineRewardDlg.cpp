/*
 * Shows a countdown to an online-time prize and lets the player claim it once the time has run
 * out. SetRewardArgument loads a row, a stage, the seconds left and a state. From then on
 * TickWindow counts down, switches to the ready state at zero and makes the button blink, and a
 * click sends the claim through the activity manager. The flags for counting, ready and active are
 * shared by the tick, the click and the show handling, so they must be set before the refresh
 * methods that read them. A derived dialog reuses this flow with its own prize lookup, claim call
 * and button pictures. A system switch selects a compact layout for both.
 */
#include "activity/KOrvanOnlineRewardDlg.h"

#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "ui/KButtonBase.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanOnlineRewardDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanOnlineReward_SpecialIPDlg, KOrvanOnlineRewardDlg, 0)

namespace online_reward {

// Null while the activity manager does not exist, so callers test the result before use.
CActivityManager* Rewards() { return CActivityManager::Exists() ? CActivityManager::Instance() : nullptr; }
// Without a string manager the result is an empty text, not an error.
KBasicString RewardText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}
const KColor kRewardWhite{0xFF, 0xFF, 0xFF, 0xFF};
const KColor kRewardBlue{0xFF, 0x96, 0x96, 0xFF};  // 0xFF9696FF: alpha, red, green, blue
constexpr int32_t kCompactWidth = 87, kCompactHeight = 94;
constexpr const char16_t* kCompactBack = u"REWARD.REWD01INA";

}  // namespace online_reward
using namespace online_reward;

// ---- the ordinary window ------------------------------------------------------

void KOrvanOnlineRewardDlg::class_PropertiesSetup() {}

KOrvanOnlineRewardDlg* KOrvanOnlineRewardDlg::Find() {
    return KWindowManager::Find<KOrvanOnlineRewardDlg>(kKind);
}

// The switch is read anew on each call, whereas sizes and positions are applied once, in
// InitWindow.
bool KOrvanOnlineRewardDlg::Compact() const { K_GUARD_BEGIN return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWONLINEREWARD);  K_GUARD_END(u"KOrvanOnlineRewardDlg::Compact") }

void KOrvanOnlineRewardDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_dRemainTime = m_dShineTime = 0.0;
    m_bCountDown = m_bRewardReady = m_bShineOn = m_bActive = 0;
    m_nPrizeIndex = m_nStageIndex = 0;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::Init")
}

// Null when there is no manager, and the lookup result is passed on as it is, so SetRewardItemName
// tests for null.
const SOnlineTimePrize* KOrvanOnlineRewardDlg::Prize() const {
    K_GUARD_BEGIN
    const CActivityManager* rewards = Rewards();
    return rewards ? rewards->GetOnlineTimePrizeInfoByIndex(m_nPrizeIndex) : nullptr;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::Prize")
}

// Narrowing to uint8_t loses nothing: both indexes start at 0 in Init and are later set from
// uint8_t arguments.
void KOrvanOnlineRewardDlg::SendClaim() {
    K_GUARD_BEGIN
    if (CActivityManager* rewards = Rewards())
        rewards->C2SGetOnlineTimePrize(uint8_t(m_nPrizeIndex), uint8_t(m_nStageIndex));
    K_GUARD_END(u"KOrvanOnlineRewardDlg::SendClaim")
}

void KOrvanOnlineRewardDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    // Children are taken by position, not by name. The order of these calls must match the order
    // of the child windows: two info areas, the button, the reward label, then the countdown
    // label.
    SWindowChildCursor children{this};
    m_pInfoChild1 = children.Next();
    m_pInfoChild2 = children.Next();
    m_pRewardButton = children.Take<KButtonBase>();
    m_pRewardLabel = children.Take<KSimpleLabel>();
    m_pCountDownLabel = children.Take<KSimpleLabel>();
    BindClick(m_pRewardButton, [this] { OnGetReward(); });
    if (Compact()) {
        OnSize(0, kCompactWidth, kCompactHeight);
        if (m_pSpellTile) {
            // The tile may already hold a picture slot from its own setup. One is created only
            // when there is none, so that index 0 is valid for the calls below.
            if (m_pSpellTile->Count() == 0) m_pSpellTile->CreateCutPicDataSize(1, float(kCompactWidth), float(kCompactHeight));
            m_pSpellTile->CutPicSetName(0, KBasicString(kCompactBack));
            m_pSpellTile->CutPicWidth(0, float(kCompactWidth));
            m_pSpellTile->CutPicHeight(0, float(kCompactHeight));
        }
        if (m_pRewardLabel) m_pRewardLabel->ShowWindow(eShow_Hide, 0);
        if (m_pCountDownLabel) m_pCountDownLabel->MoveTo(43, 67, 0);
        if (m_pRewardButton) m_pRewardButton->MoveTo(22, 20, 0);
    } else {
        if (m_pInfoChild1) m_pInfoChild1->ShowWindow(eShow_Hide, 0);
        if (m_pInfoChild2) m_pInfoChild2->ShowWindow(eShow_Hide, 0);
    }
    // Fills the label before the first SetRewardArgument; with the zero time from Init it reads
    // "0:0" or "0 : 0 : 0".
    RefreshCountDownTime();
    K_GUARD_END(u"KOrvanOnlineRewardDlg::InitWindow")
}

// Order matters here. The indexes come first because SetRewardItemName looks the prize up through
// them, and the picture names come before UpdateGetRewardState, which puts one of them on the
// button.
void KOrvanOnlineRewardDlg::SetRewardArgument(int32_t seconds, uint8_t rowIndex, uint8_t stageIndex, uint8_t state) {
    K_GUARD_BEGIN
    m_nPrizeIndex = rowIndex;
    m_dRemainTime = double(seconds);
    m_nStageIndex = stageIndex;
    UpdateBtnRewardIcon(stageIndex);
    SetRewardItemName();
    UpdateGetRewardState(state);
    // The new time shows at once, not only from the next tick on.
    RefreshCountDownTime();
    K_GUARD_END(u"KOrvanOnlineRewardDlg::SetRewardArgument")
}

// Turns the state into the three flags, then brings visibility, picture and text in line with
// them. Counting and ready are not both set by any case.
void KOrvanOnlineRewardDlg::UpdateGetRewardState(uint8_t state) {
    K_GUARD_BEGIN
    switch (state) {
    case eReward_CountDown:
        m_bCountDown = 1;
        m_bRewardReady = 0;
        m_bActive = 1;
        break;
    case eReward_Ready:
        m_bCountDown = 0;
        m_bRewardReady = 1;
        m_bActive = 1;
        break;
    case eReward_Finished:
        m_bCountDown = 0;
        m_bRewardReady = 0;
        m_bActive = 0;
        break;
    // An unknown state hides the window but leaves the counting and ready flags alone; TickWindow
    // does nothing while m_bActive is 0.
    default: m_bActive = 0; break;
    }
    // m_bActive has to be final by now, since OnShowWindow compares the requested visibility with
    // it and reverses a request that disagrees.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(m_bActive ? eShow_Show : eShow_Hide, GetDialogKind(), 0);
    UpdateGetRewardIconShine();
    RefreshRewardString();
    K_GUARD_END(u"KOrvanOnlineRewardDlg::UpdateGetRewardState")
}

// Stage 0 and any stage outside 1 to 3 share the default picture.
KBasicString KOrvanOnlineRewardDlg::StagePictureBase(int32_t stageIndex) {
    K_GUARD_BEGIN
    switch (stageIndex) {
    case 1: return KBasicString(u"REWARD.REWARD03");
    case 2: return KBasicString(u"REWARD.REWARD04");
    case 3: return KBasicString(u"REWARD.REWARD05");
    default: return KBasicString(u"REWARD.REWARD02");
    }
    K_GUARD_END(u"KOrvanOnlineRewardDlg::StagePictureBase")
}

void KOrvanOnlineRewardDlg::ApplyButtonPictures(const KBasicString& normal, const KBasicString& pressed,
                                                const KBasicString& hover, const KBasicString& disabled) {
    K_GUARD_BEGIN
    if (!m_pRewardButton) return;
    m_pRewardButton->SetPic(eButtonState_Normal, normal);
    m_pRewardButton->SetPic(eButtonState_Pressed, pressed);
    m_pRewardButton->SetPic(eButtonState_Hover, hover);
    m_pRewardButton->SetPic(eButtonState_Disabled, disabled);
    K_GUARD_END(u"KOrvanOnlineRewardDlg::ApplyButtonPictures")
}

// Derives the button's picture names from one base by suffix: stage 1 gives REWARD.REWARD03 for
// normal, REWARD.REWARD03P for pressed and REWARD.REWARD03S for shining. The plain and shining
// names are kept because the blinking swaps the normal picture between them.
void KOrvanOnlineRewardDlg::UpdateBtnRewardIcon(int32_t stageIndex) {
    K_GUARD_BEGIN
    const KBasicString base = StagePictureBase(stageIndex);
    m_strButtonPicture = base;
    ApplyButtonPictures(base, base + u"P", base + u"L", base + u"D");
    m_strShinePicture = base + u"S";
    K_GUARD_END(u"KOrvanOnlineRewardDlg::UpdateBtnRewardIcon")
}

// Needs m_strButtonPicture and m_strShinePicture to be set already. A ready reward starts with the
// shining picture and a full interval before the first swap.
void KOrvanOnlineRewardDlg::UpdateGetRewardIconShine() {
    K_GUARD_BEGIN
    if (m_bRewardReady) m_dShineTime = kShineSeconds;
    if (m_pRewardButton)
        m_pRewardButton->SetPic(eButtonState_Normal, m_bRewardReady ? m_strShinePicture : m_strButtonPicture);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanOnlineRewardDlg::UpdateGetRewardIconShine")
}

// Builds a list such as "A * 2、B * 5", with a space as separator for English. A stage out of range
// gives an empty text.
KBasicString KOrvanOnlineRewardDlg::JoinItemNames(const SOnlineTimePrize& prize, int32_t stageIndex, bool english) {
    K_GUARD_BEGIN
    KBasicString text;
    if (stageIndex < 0 || size_t(stageIndex) >= prize.m_vecStages.size()) return text;
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    const KBasicString separator(english ? u" " : u"、");
    bool first = true;
    for (const SOnlineTimePrizeItem& item : prize.m_vecStages[size_t(stageIndex)].m_vecItems) {
        const SITEMATTR* attr = nullptr;
        // The first item that cannot be looked up ends the list; names joined before it are kept
        // and later items are not tried.
        if (!items || items->GetItemData(uint32_t(item.m_nItemID), attr) != 0 || !attr) break;
        if (!first) text += separator;
        first = false;
        KBasicString one;
        one.sprintf(u"%s * %d", attr->strItemName.c_str(), item.m_nCount);
        text += one;
    }
    return text;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::JoinItemNames")
}

// The range test is repeated here although JoinItemNames has one: that one returns an empty text,
// which would overwrite the names already stored.
void KOrvanOnlineRewardDlg::SetRewardItemName() {
    K_GUARD_BEGIN
    const SOnlineTimePrize* prize = Prize();
    // A row or stage that does not exist leaves the list as it was.
    if (!prize || m_nStageIndex < 0 || size_t(m_nStageIndex) >= prize->m_vecStages.size()) return;
    m_strRewardItemNames = JoinItemNames(*prize, m_nStageIndex, KSystemConfig::IsEnglishRegionLoaded());
    K_GUARD_END(u"KOrvanOnlineRewardDlg::SetRewardItemName")
}

void KOrvanOnlineRewardDlg::RefreshRewardString() {
    K_GUARD_BEGIN
    if (m_pRewardLabel) {
        KBasicString text;
        if (KWindowManager::Exists())
            KWindowManager::Instance()->GetUIStringbyID(m_bCountDown ? kCountingText : kReadyText, &text);
        m_pRewardLabel->SetText(text);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanOnlineRewardDlg::RefreshRewardString")
}

// Fractions of a second are cut off and numbers are not padded. For 3725 seconds the full form is
// "1 : 2 : 5"; the compact form has no hours and lets the minutes run past 59, giving "62:5".
KBasicString KOrvanOnlineRewardDlg::CountDownText(double remain, bool compact) {
    K_GUARD_BEGIN
    KBasicString text;
    if (remain <= 0.0) return KBasicString(compact ? u"0:0" : u"0 : 0 : 0");
    const int64_t s = int64_t(remain);
    if (compact)
        text.sprintf(u"%d:%d", int32_t(s / 60), int32_t(s % 60));
    else
        text.sprintf(u"%d : %d : %d", int32_t(remain / 3600.0), int32_t(s / 60 % 60), int32_t(s % 60));
    return text;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::CountDownText")
}

void KOrvanOnlineRewardDlg::RefreshCountDownTime() {
    K_GUARD_BEGIN
    if (m_pCountDownLabel) m_pCountDownLabel->SetText(CountDownText(m_dRemainTime, Compact()));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanOnlineRewardDlg::RefreshCountDownTime")
}

void KOrvanOnlineRewardDlg::TickWindow(KViewport* viewport, double elapsed) {
    // While inactive the remaining time stands still, and the base class tick is skipped too.
    K_GUARD_BEGIN
    if (!m_bActive) return;
    if (m_bCountDown) {
        // A step that would reach or pass zero ends the countdown: with 0.5 left and 0.6 elapsed
        // the time is set to 0, so it never goes negative.
        if (m_dRemainTime - elapsed > 0.0) {
            m_dRemainTime -= elapsed;
            RefreshCountDownTime();
        } else {
            m_bRewardReady = 1;
            m_dRemainTime = 0.0;
            m_bCountDown = 0;
            // Runs after m_bRewardReady is set and before the shine update, because the special
            // window changes its picture names here and the update then shows the new ones.
            OnCountDownEnd();
            UpdateGetRewardIconShine();
            RefreshCountDownTime();
            RefreshRewardString();
        }
    }
    // Also entered in the very tick that ended the countdown, so that tick's elapsed time already
    // counts towards the first blink.
    if (m_bRewardReady) {
        if (m_dShineTime - elapsed > 0.0) {
            m_dShineTime -= elapsed;
        } else {
            m_dShineTime = kShineSeconds;
            // A value of 1 selects the plain picture and 0 the shining one. Starting from 0 with
            // the shining picture, the first swap shows the plain one.
            m_bShineOn = m_bShineOn ? 0 : 1;
            if (m_pRewardButton)
                m_pRewardButton->SetPic(eButtonState_Normal, m_bShineOn ? m_strButtonPicture : m_strShinePicture);
            OnDirtyNotify();
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanOnlineRewardDlg::TickWindow")
}

void KOrvanOnlineRewardDlg::GetReward() { K_GUARD_BEGIN SendClaim();  K_GUARD_END(u"KOrvanOnlineRewardDlg::GetReward") }

// Sending the claim changes no flag here. The window stays ready until UpdateGetRewardState brings
// another state; a click before that point only shows a message.
void KOrvanOnlineRewardDlg::OnGetReward() {
    K_GUARD_BEGIN
    if (m_bRewardReady) {
        GetReward();
        return;
    }
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kNotReadyMessage);
    K_GUARD_END(u"KOrvanOnlineRewardDlg::OnGetReward")
}

// If the correcting ShowDialog call leads back here, shown then equals m_bActive and the
// correction is not repeated.
int KOrvanOnlineRewardDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // The window shows only while it takes part, whoever asks.
    if (bool(shown) != bool(m_bActive) && KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(m_bActive ? eShow_Show : eShow_Hide, GetDialogKind(), 0);
    return result;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::OnShowWindow")
}

int KOrvanOnlineRewardDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (Compact() && CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    // The base class result is dropped and 1 is returned in every case.
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::OnLButtonDown")
}

int KOrvanOnlineRewardDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (Compact() && CTipManager::Exists()) CTipManager::Instance()->ShowTip(cursor, this, -1, 0, 0);
    KDialogBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::OnLButtonUp")
}

// Returns 0 when a tip was filled in and 1 when there is none. Index -1 is the button's tip, the
// info indexes give a single line each.
int KOrvanOnlineRewardDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == -1) {
        if (!hovered || hovered != m_pRewardButton) return 1;
        m_TipData.AddNewLineTipString(RewardText(kTipTitleText), kTipWidth, 0, kRewardBlue, 1, 0);
        // The items as an argument of the text, never as a format.
        KBasicString items;
        // The looked-up text is the format and receives the item names as its one string argument.
        items.sprintf(RewardText(kTipItemsText).c_str(), m_strRewardItemNames.c_str());
        m_TipData.AddNewLineTipString(items, kTipWidth, 0, kRewardWhite, 1, 0);
    } else if (index == kInfoTip1) {
        m_TipData.AddNewLineTipString(RewardText(InfoText1()), kRewardWhite, 1, 0);
    } else if (index == kInfoTip2) {
        m_TipData.AddNewLineTipString(RewardText(kInfoText2), kRewardWhite, 1, 0);
    } else {
        return 1;
    }
    // The caller gets a pointer to a member, not a copy; the next query clears and refills it.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanOnlineRewardDlg::QueryTipData")
}

void KOrvanOnlineRewardDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanOnlineRewardDlg::RenderWindow")
}

// ---- the special window -------------------------------------------------------

void KOrvanOnlineReward_SpecialIPDlg::class_PropertiesSetup() {}

KOrvanOnlineReward_SpecialIPDlg* KOrvanOnlineReward_SpecialIPDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanOnlineReward_SpecialIPDlg>(kKind)
                                    : nullptr;
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::Find")
}

const SOnlineTimePrize* KOrvanOnlineReward_SpecialIPDlg::Prize() const {
    K_GUARD_BEGIN
    const CActivityManager* rewards = Rewards();
    return rewards ? rewards->GetOnlineTimePrizeInfoByIndex_SpecialIP(m_nPrizeIndex) : nullptr;
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::Prize")
}

void KOrvanOnlineReward_SpecialIPDlg::SendClaim() {
    K_GUARD_BEGIN
    if (CActivityManager* rewards = Rewards())
        rewards->C2SGetOnlineTimePrize_SpecialIP(uint8_t(m_nPrizeIndex), uint8_t(m_nStageIndex));
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::SendClaim")
}

void KOrvanOnlineReward_SpecialIPDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanOnlineRewardDlg::InitWindow();
    if (Compact()) MoveTo(680, 100, 0);
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::InitWindow")
}

// Same order as in the base class, except for the compact pictures: they depend on the state and
// on m_bRewardReady, so they are set after UpdateGetRewardState.
void KOrvanOnlineReward_SpecialIPDlg::SetRewardArgument(int32_t seconds, uint8_t rowIndex, uint8_t stageIndex,
                                                        uint8_t state) {
    K_GUARD_BEGIN
    m_nPrizeIndex = rowIndex;
    m_dRemainTime = double(seconds);
    m_nStageIndex = stageIndex;
    if (!Compact()) SetBtnRewardIcon(stageIndex);
    SetRewardItemName();
    UpdateGetRewardState(state);
    if (Compact()) SetBtnRewardIconState(state);
    RefreshCountDownTime();
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::SetRewardArgument")
}

// Compact pictures follow the state, not the stage: ready uses REWARD.REWD06, other states up to 4
// use REWARD.REWD07, and a higher value leaves the pictures as they are. The kind letter goes
// before INA, as in REWARD.REWD06PINA for pressed.
void KOrvanOnlineReward_SpecialIPDlg::SetBtnRewardIconState(uint8_t state) {
    K_GUARD_BEGIN
    if (state > 4) return;
    const KBasicString base(state == eReward_Ready ? u"REWARD.REWD06" : u"REWARD.REWD07");
    m_strButtonPicture = base + u"INA";
    ApplyButtonPictures(base + u"INA", base + u"PINA", base + u"LINA", base + u"DINA");
    m_strShinePicture = base + u"SINA";
    // The pictures as the state is now: shining once ready.
    if (m_pRewardButton && m_bRewardReady) m_pRewardButton->SetPic(eButtonState_Normal, m_strShinePicture);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::SetBtnRewardIconState")
}

// The local countdown reaches zero without a new SetRewardArgument call, so the ready pictures are
// selected here.
void KOrvanOnlineReward_SpecialIPDlg::OnCountDownEnd() {
    K_GUARD_BEGIN
    if (Compact()) SetBtnRewardIconState(eReward_Ready);
    K_GUARD_END(u"KOrvanOnlineReward_SpecialIPDlg::OnCountDownEnd")
}
