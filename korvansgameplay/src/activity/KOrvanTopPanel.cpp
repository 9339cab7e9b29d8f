/*
 * Runs the strip along the top of the screen: a bulletin ticker, a row of buttons that system
 * switches turn on or off, and the links inside bulletins. Clicks arrive in OnCommand() by the sub
 * command that InitWindow() gave each button, except the reset button, which has its own click
 * handler. Layout follows the screen width through one shared offset, and drawing puts the live
 * children over a cached background. The tick runs two timers, one for the shining activity button
 * and one for the lock after a reset request. InitWindow() registers the panel for ticks and
 * Destroy() takes it out again.
 */
#include "activity/KOrvanTopPanel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ui/DialogCacheDraw.h"
#include "ActivityText.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "base/BulletinRecordLine.h"
#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/MapRecords.h"
#include "base/OrvansDialogKinds_Activity.h"
#include "base/PopupMenuData.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanDressUpDlg.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerWarp.h"
#include "pawn/WarpMessages.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KPopupMenu.h"
#include "ui/KOrvanBulletin.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/TipDialogKind.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTopPanel, KDialogBase, 0)

const uint16_t KOrvanTopPanel::kKind = eDialog_TopPanel;

namespace top_panel {

constexpr int kPanelLogCategory = 13;
constexpr uint8_t kConcourseMainType = 34;
constexpr uint8_t kConcourseSub = 12;
constexpr uint8_t kResetMainType = 36;
constexpr uint8_t kResetSub = 4;
constexpr uint8_t kResetValue = 40;
constexpr uint8_t kActivityMainType = 67;
constexpr uint8_t kActivityListSub = 0;
constexpr uint8_t kConcourseBusyCode = 49;
constexpr int32_t kResetTopLevel = 25;
constexpr int32_t kConcourseMapType = 10;
constexpr uint16_t kPublishCancelKind = 0x0614;
constexpr uint16_t kBulletinWriteKind = 1800;
// Together with the chat dialog, this kind and the one above are the only dialogs
// InsertHyperLink() writes into.
constexpr uint16_t kBulletinReadKind = 1801;
constexpr int32_t kQuestionBox = 24;
// ConfirmResetMessage() treats an answer other than this one as a refusal.
constexpr int32_t kAnswerConfirmed = 8;
constexpr uint32_t kResetQuestion = 14326;
constexpr uint32_t kResetPoor = 14329;
constexpr uint32_t kResetBusy = 14330;
constexpr uint32_t kHistoryTip = 14258;
constexpr uint32_t kActivityTip = 14278;
constexpr uint32_t kConcourseTip = 14289;
constexpr uint32_t kConcourseWaitTip = 14290;
constexpr uint32_t kConcourseMinutesTip = 14291;
constexpr uint32_t kLeaveConcourseTip = 14292;
constexpr uint32_t kSocialNetworkTip = 80012;
constexpr uint32_t kResetTipTitle = 14324;
constexpr uint32_t kResetTipText = 14325;
const KColor kWhite{255, 255, 255, 255};
const KColor kLightBlue{255, 150, 150, 255};  // 0xFF9696FF
const KColor kGrey{0xFF, 0x82, 0x82, 0x8C};   // the word 0x8C8282FF, alpha in its lowest byte

bool On(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }
// Both key tests read one bit of the input state and give false without an input manager, so a
// click then counts as a plain one.
bool ShiftHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x40); }
bool CtrlHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x20); }

using activity_text::ShowText;
// Reaches the player's message area only while debug output is on.
void DebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}
using activity_text::Text;
void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Display : eShow_Hide, 0);
}
// Changes the picture of the normal state alone; those for hover, pressed and disabled stay. A
// null button is ignored, so callers needn't test for one.
void SetNormalPicture(KButtonBase* button, const char16_t* name) {
    if (!button) return;
    button->SetPic(eButtonState_Normal, KBasicString(name));
    button->OnDirtyNotify();
}
// Null while no window manager exists, so callers have to test the result.
KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// The menu item record of a chosen pop-up entry, for the common callback.
bool IsMenuOf(KMenuItemData* menu, const SMenuItem* item) {
    // Accepts only addresses inside the menu's own item array, from the first item up to, but not
    // including, the one past the last. OnCommand() gets the item as a bare integer and relies on
    // this test before it hands the pointer on.
    return menu && menu->m_pItems && item >= menu->m_pItems && item < menu->m_pItems + KMenuItemData::kMaxItems;
}

}  // namespace top_panel
using namespace top_panel;

void KOrvanTopPanel::class_PropertiesSetup() {}

KOrvanTopPanel* KOrvanTopPanel::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = Windows();
    return windows ? windows->FindDialog<KOrvanTopPanel>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanTopPanel::Find")
}

void KOrvanTopPanel::SetBulletinScrollTime(double seconds) {
    // The bulletin line may be another class that shows records; only a KOrvanBulletin has these
    // times, so for others the call does nothing.
    K_GUARD_BEGIN
    if (auto* ticker = dynamic_cast<KOrvanBulletin*>(GetBulletinLine())) ticker->SetScrollTime(seconds);
    K_GUARD_END(u"KOrvanTopPanel::SetBulletinScrollTime")
}

void KOrvanTopPanel::SetBulletinShowTime(double seconds) {
    K_GUARD_BEGIN
    auto* ticker = dynamic_cast<KOrvanBulletin*>(GetBulletinLine());
    if (!ticker) return;
    ticker->UpdateScrollSpeed();
    ticker->SetShowTime(seconds);
    K_GUARD_END(u"KOrvanTopPanel::SetBulletinShowTime")
}

// ---- set-up and removal ---------------------------------------------------------

void KOrvanTopPanel::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    KWindowManager* windows = Windows();
    // The difference between the real and the designed screen width: 0 at the design width, 200 on
    // a screen 200 wider, negative on a narrower one. Without a window manager the design width is
    // assumed.
    m_nLayoutOffset = (windows ? windows->m_nScreenWidth : kLayoutWidth) - kLayoutWidth;
    // The roles by layout place; a child of another class leaves its role
    // unbound.
    auto child = [this](int32_t index) -> KWindowBase* {
        return index < m_vecChild.Count() ? m_vecChild[index] : nullptr;
    };
    // The index is the child's place in the layout, so moving a child there means changing these
    // numbers. An unbound button stays null, which the code below and the other methods test for.
    m_pHistoryBtn = dynamic_cast<KButtonBase*>(child(0));
    m_pActivityBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pConcourseBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pFacebookBtn = dynamic_cast<KButtonBase*>(child(3));
    m_pResetBtn = dynamic_cast<KButtonBase*>(child(4));
    m_pTicker = dynamic_cast<KOrvanBulletin*>(child(5));
    // The ticker is also searched for among all the children, so it is found even outside place 5.
    // If none matches, the last failed cast leaves the pointer null.
    if (!m_pTicker)
        for (KWindowBase* window : m_vecChild)
            if ((m_pTicker = dynamic_cast<KOrvanBulletin*>(window))) break;
    // The sub command comes back in the upper half of the command word in OnCommand(). A button
    // left out here would not be told apart there.
    const struct {
        KButtonBase* button;
        uint16_t sub;
    } commands[] = {{m_pHistoryBtn, eSub_BulletinHistory},
                    {m_pActivityBtn, eSub_Activity},
                    {m_pConcourseBtn, eSub_Concourse},
                    {m_pFacebookBtn, eSub_SocialNetwork},
                    {m_pResetBtn, eSub_Reset}};
    for (const auto& c : commands)
        if (c.button) {
            c.button->m_wCommand = 0;
            c.button->m_wSubCommand = c.sub;
        }

    if (m_pActivityBtn) {
        if (On(FO_ENABLEACTIVITY))
            m_pActivityBtn->ShowWindow(eShow_Show, 0);
        else
            Show(m_pActivityBtn, false);
    }
    Show(m_pConcourseBtn, On(FO_ENABLECONCOURSE));
    // Only ever hides the button; with the switch on, its state from the layout stays.
    if (!On(FO_ENABLEFACEBOOKCONNECT)) Show(m_pFacebookBtn, false);
    if (m_pResetBtn) {
        // The handler captures nothing and finds the panel at click time, so it can't be left with
        // a dead pointer.
        m_pResetBtn->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) {
            if (KOrvanTopPanel* panel = Find()) panel->OnReset();
        };
        // Hidden first, because SetResetBtnHide() returns early without a main player. The button
        // then stays hidden until RefreshResetButton() runs with one.
        Show(m_pResetBtn, false);
        if (On(FO_ENABLERESETATTRANDSKILLBTN)) SetResetBtnHide();
    }
    // The place at 936 belongs to the concourse button when that is enabled, so this button moves
    // one place left.
    if (m_pFacebookBtn) m_pFacebookBtn->MoveToX(On(FO_ENABLECONCOURSE) ? 889 : 936, 0);
    // Set to zero first so that another set-up doesn't count twice. It counts switches and not
    // visible buttons: a reset button hidden by level still keeps its room beside the ticker.
    m_nButtonCount = 0;
    for (int32_t number : {FO_ENABLEACTIVITY, FO_ENABLEFACEBOOKCONNECT, FO_ENABLECONCOURSE, FO_ENABLERESETATTRANDSKILLBTN})
        if (On(number)) ++m_nButtonCount;
    if (windows) windows->RegisterTickDialog(this);
    // Created once and kept for the life of the panel. Each name menu reuses it after a Clear(),
    // and Destroy() releases it.
    if (!m_pMenuData) m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    K_GUARD_END(u"KOrvanTopPanel::InitWindow")
}

void KOrvanTopPanel::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    // Taken off the tick list before the base is torn down, so that no tick reaches a dead panel.
    if (KWindowManager* windows = Windows()) windows->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanTopPanel::Destroy")
}

// ---- layout and drawing ----------------------------------------------------------

void KOrvanTopPanel::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    (void)screenHeight;
    m_nWidth = screenWidth;
    // Has to be set before LayoutChildren(), which places everything by it.
    m_nLayoutOffset = screenWidth - kLayoutWidth;
    LayoutChildren();
    // The cached picture is as wide as the old screen. On a new width it is released and the
    // window marked dirty, so the next draw builds it again; a change of height alone keeps it.
    if (m_pCacheTexture && m_pCacheTexture->m_nWidth != m_nWidth) {
        ReleaseCache();
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanTopPanel::OnAdjustLayout")
}

void KOrvanTopPanel::LayoutChildren() {
    K_GUARD_BEGIN
    const int32_t offset = m_nLayoutOffset;
    if (m_pTicker) {
        // Each enabled button takes 47 from the ticker: with offset 0 and four buttons the width
        // is 927 - 188 = 739. On a narrow screen the sum can fall below zero, so it stops at 0.
        // The speed is updated after the width has changed.
        m_pTicker->m_nWidth = std::max(0, offset + 927 - 47 * m_nButtonCount);
        m_pTicker->UpdateScrollSpeed();
    }
    // The places lie 47 apart, from 983 down to 842, and are filled from the right: activity,
    // concourse, social network, reset. The social network button takes the concourse place when
    // that switch is off.
    if (m_pActivityBtn) m_pActivityBtn->MoveToX(offset + 983, 0);
    if (m_pConcourseBtn) m_pConcourseBtn->MoveToX(offset + 936, 0);
    if (m_pFacebookBtn) m_pFacebookBtn->MoveToX(offset + (On(FO_ENABLECONCOURSE) ? 889 : 936), 0);
    if (m_pResetBtn) {
        int32_t x = offset + 936;
        // With the social network button enabled the reset button goes one place further left, to
        // 842 instead of 889.
        if (On(FO_ENABLERESETATTRANDSKILLBTN)) x = offset + (On(FO_ENABLEFACEBOOKCONNECT) ? 842 : 889);
        m_pResetBtn->MoveToX(x, 0);
    }
    K_GUARD_END(u"KOrvanTopPanel::LayoutChildren")
}

void KOrvanTopPanel::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Inside a parent the panel draws as an ordinary dialog, without the strip and its own cache
    // handling.
    if (m_pParent) return KDialogBase::RenderWindow(origin, mode);
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The background is drawn into the cache only when it has become invalid; other calls reuse
    // the picture.
    if (!m_bCacheValid) {
        StartCache();
        // The back picture runs across the whole screen width, one strip high.
        const SCutPicData* back = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
        if (back && !back->m_strPicName.IsEmpty()) {
            const KColor color{GetAlphaLevel(0), 255, 255, 255};
            // Offset plus design width is the real screen width, so the picture fills the strip on
            // wide screens too. The dialog's alpha goes into the colour.
            m_pSpellTile->DrawSpellTile(0.0f, 0.0f, float(m_nLayoutOffset + kLayoutWidth), float(kStripHeight), 1.0f,
                                        1.0f, 0, color, 1, -1, 1);
        }
        // The window's own position is taken out here, because it is applied when the finished
        // picture is drawn at abs.
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    KRenderInterface* renderer = g_KRenderInterface;
    // Tested again after the block above, since the cache may still have no valid picture. The
    // children are drawn on every call, over the cached picture.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
        m_bNeedCalculateAlpha = 1;
    }
    K_GUARD_END(u"KOrvanTopPanel::RenderWindow")
}

// ---- the tick: shine and the reset lock --------------------------------------------

void KOrvanTopPanel::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (On(FO_ENABLESHRINKACTIVITYBTN) && m_bActivityBtnShining) {
        // Elapsed time is taken off until the timer runs out. It then restarts at the full span,
        // so an overshoot is dropped and a long frame changes the phase once, not several times.
        m_dShineTimer -= elapsed;
        if (m_dShineTimer <= 0.0) {
            m_dShineTimer = kShineSeconds;
            m_nShinePhase = m_nShinePhase ? 0 : 1;
            SetActivityPicture(m_nShinePhase ? kActivityPicture : kActivityShinePicture);
        }
    }
    // The lock taken in AgreeReset() ends by time alone, without waiting for an answer. State and
    // picture are put back together, as they were changed together.
    if (On(FO_ENABLERESETATTRANDSKILLBTN) && m_bResetWait) {
        m_dResetTimer -= elapsed;
        if (m_dResetTimer <= 0.0) {
            m_bResetWait = 0;
            if (m_pResetBtn) m_pResetBtn->SetButtonDefaultState(eButtonState_Normal);
            SetNormalPicture(m_pResetBtn, kResetPicture);
        }
    }
    K_GUARD_END(u"KOrvanTopPanel::TickWindow")
}

void KOrvanTopPanel::SetActivityPicture(const char16_t* name) { K_GUARD_BEGIN SetNormalPicture(m_pActivityBtn, name);  K_GUARD_END(u"KOrvanTopPanel::SetActivityPicture") }

// Restarts the timer on each call with a nonzero value, and puts the plain picture back on zero.
// With the switch off neither the flag nor the picture changes.
void KOrvanTopPanel::KOrvanTopPanelSetActivityBtnIsShining(int32_t on) {
    K_GUARD_BEGIN
    if (!On(FO_ENABLESHRINKACTIVITYBTN)) return;
    m_bActivityBtnShining = on ? 1 : 0;
    if (on) {
        m_dShineTimer = kShineSeconds;
        m_nShinePhase = 1;
        SetActivityPicture(kActivityShinePicture);
    } else {
        m_nShinePhase = 0;
        SetActivityPicture(kActivityPicture);
    }
    K_GUARD_END(u"KOrvanTopPanel::KOrvanTopPanelSetActivityBtnIsShining")
}

// ---- button states --------------------------------------------------------------

void KOrvanTopPanel::SetConcourseBtnState(int32_t state) {
    // A nonzero state disables the button. While the leave switch is on the call is ignored,
    // because the same button then also serves to leave the concourse and must stay usable.
    K_GUARD_BEGIN
    if (On(FO_ENABLELEAVECONCOURSE) || !m_pConcourseBtn) return;
    m_pConcourseBtn->SetButtonDefaultState(state ? eButtonState_Disabled : eButtonState_Normal);
    K_GUARD_END(u"KOrvanTopPanel::SetConcourseBtnState")
}

void KOrvanTopPanel::SetFacebookBtnState(int32_t state) {
    K_GUARD_BEGIN
    const char16_t* family = state == 1 ? u"EVENTS.EVENTS504" : state == 0 ? u"EVENTS.EVENTS505" : nullptr;
    if (family && m_pFacebookBtn) {
        const KBasicString name(family);
        m_pFacebookBtn->SetPic(eButtonState_Normal, name);
        m_pFacebookBtn->SetPic(eButtonState_Disabled, name);
        // The pressed and hover pictures are named after the normal one, with P or L added.
        m_pFacebookBtn->SetPic(eButtonState_Pressed, name + u"P");
        m_pFacebookBtn->SetPic(eButtonState_Hover, name + u"L");
    }
    if (family)
        if (KWindowManager* windows = Windows())
            if (auto* publish = windows->FindDialog<KOrvanFacebookLinkPublishDlg>(KOrvanFacebookLinkPublishDlg::kKind))
                publish->m_bLinked = state == 1 ? 1 : 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTopPanel::SetFacebookBtnState")
}

void KOrvanTopPanel::SetResetBtnHide() {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main) return;
    // One level above the limit is enough to hide the button: 25 and 25 still show it, 26 and 1
    // don't. Without a main player the button is left as it is.
    const bool hide = int32_t(main->GetLev()) > kResetTopLevel || main->GetJobLev() > kResetTopLevel;
    Show(m_pResetBtn, !hide);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTopPanel::SetResetBtnHide")
}

void KOrvanTopPanel::RefreshResetButton() {
    K_GUARD_BEGIN
    if (!On(FO_ENABLERESETATTRANDSKILLBTN)) return;
    // Looks the panel up itself, so callers need no pointer and nothing happens while there is no
    // panel.
    if (KOrvanTopPanel* panel = Find()) panel->SetResetBtnHide();
    K_GUARD_END(u"KOrvanTopPanel::RefreshResetButton")
}

// ---- bulletins --------------------------------------------------------------------

void KOrvanTopPanel::SetCurrBulletinNum(uint32_t value) {
    K_GUARD_BEGIN
    m_dwCurrBulletinNum = value;
    // The count is kept as ready text too: 3 becomes " (3)".
    m_strBulletinCount.sprintf(u" (%u)", value);
    K_GUARD_END(u"KOrvanTopPanel::SetCurrBulletinNum")
}

// Prefers the ticker bound in InitWindow() and otherwise takes the first child that can show a
// record. Null means there is no such child.
IBulletinRecordLine* KOrvanTopPanel::GetBulletinLine() {
    K_GUARD_BEGIN
    if (m_pTicker) return m_pTicker;
    for (KWindowBase* child : m_vecChild)
        if (auto* line = dynamic_cast<IBulletinRecordLine*>(child)) return line;
    return nullptr;
    K_GUARD_END(u"KOrvanTopPanel::GetBulletinLine")
}

// Returns -1 when no child can take the record, and otherwise whatever the line returns.
int KOrvanTopPanel::SetCurrBulletinData(const uint8_t* record, size_t size, int32_t repack) {
    K_GUARD_BEGIN
    IBulletinRecordLine* line = GetBulletinLine();
    if (!line) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kPanelLogCategory, u"KOrvanTopPanel::SetCurrBulletinData() no bulletin line\n");
        return -1;
    }
    return line->ShowBulletinRecord(record, size, repack);
    K_GUARD_END(u"KOrvanTopPanel::SetCurrBulletinData")
}

void KOrvanTopPanel::ToggleBulletinHistory() {
    K_GUARD_BEGIN
    KWindowManager* windows = Windows();
    if (!windows) return;
    KDialogBase* history = windows->FindDialog<KDialogBase>(eDialog_BulletinHistoryDlg);
    if (!history) return;
    if (history->IsHidden()) {
        windows->ShowDialog(eShow_Show, eDialog_BulletinHistoryDlg, 0);
        return;
    }
    // The tip is hidden along with the dialog, so that one opened over it doesn't stay on the
    // screen.
    windows->HideTip();
    windows->ShowDialog(eShow_Hide, eDialog_BulletinHistoryDlg, 0);
    K_GUARD_END(u"KOrvanTopPanel::ToggleBulletinHistory")
}

// ---- the paid reset ---------------------------------------------------------------

int32_t KOrvanTopPanel::ResetCostAtLevel(int32_t level) {
    // Each band of five levels doubles the price. Level 5 gives 4 / 5 = 0 and costs 600, level 6
    // gives 1 and costs 1200, level 25 gives 4 and costs 9600. Level 26 falls to the default; the
    // button is hidden from there on.
    const int32_t q = (level - 1) / 5;  // toward zero: level 0 costs as 1 to 5
    switch (q) {
    case 0: return 600;
    case 1: return 1200;
    case 2: return 2400;
    case 3: return 4800;
    case 4: return 9600;
    default: return 0;
    }
}

int32_t KOrvanTopPanel::GetResetCostMoney() {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    return main ? ResetCostAtLevel(main->GetLev()) : 0;
    K_GUARD_END(u"KOrvanTopPanel::GetResetCostMoney")
}

bool KOrvanTopPanel::IsEnoughMoney() {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    // Compared in 64 bits, so a large amount of gold isn't cut off. Without a main player the
    // answer is false.
    return main && main->m_nGold >= int64_t(GetResetCostMoney());
    K_GUARD_END(u"KOrvanTopPanel::IsEnoughMoney")
}

void KOrvanTopPanel::OnReset() {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    KPlayerController* controller = main ? main->GetPlayerController() : nullptr;
    KWindowManager* windows = Windows();
    // The question is asked only while the player stands and isn't fighting. In other cases, a
    // missing player or window manager among them, the busy text appears.
    if (controller && !controller->m_bFightState && controller->GetCurrentState() == EPS_Stand && windows) {
        KBasicString format = Text(kResetQuestion), question;
        // The text from the string table is itself the format and takes the price as its one
        // argument.
        question.sprintf(format.c_str(), GetResetCostMoney());
        windows->MessageBox(&question, kQuestionBox, this, &KOrvanTopPanel::ConfirmResetMessage, 1, 1, 1, 0, 0, 0,
                            nullptr, 0, 0.0f, 0, 0, 0);
        return;
    }
    ShowText(kResetBusy);
    K_GUARD_END(u"KOrvanTopPanel::OnReset")
}

void KOrvanTopPanel::ConfirmResetMessage(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size) {
    K_GUARD_BEGIN
    (void)owner, (void)tag, (void)data, (void)size;
    if (answer != kAnswerConfirmed) return;
    // The answer comes later than the question, so the panel is looked up again and may be gone by
    // then. The gold is checked here as well, at the time of the answer.
    KOrvanTopPanel* panel = Find();
    if (!panel) return;
    if (panel->IsEnoughMoney())
        panel->AgreeReset();
    else
        ShowText(kResetPoor);
    K_GUARD_END(u"KOrvanTopPanel::ConfirmResetMessage")
}

void KOrvanTopPanel::AgreeReset() {
    K_GUARD_BEGIN
    m_dResetTimer = kResetLockSeconds;
    m_bResetWait = 1;
    if (m_pResetBtn) m_pResetBtn->SetButtonDefaultState(eButtonState_Disabled);
    SetNormalPicture(m_pResetBtn, kResetLockedPicture);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kResetMainType, kResetSub);
    message.WriteU8(kResetValue);
    // Fills the body up to four bytes after the one-byte value; the length is part of the message
    // format.
    message.WriteZeros(3);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTopPanel::AgreeReset")
}

// ---- commands --------------------------------------------------------------------

void KOrvanTopPanel::OnActivityClick() {
    K_GUARD_BEGIN
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    // A click stops the shine only when no prize is waiting, so with prizes left the button goes
    // on shining. This comes before the test of the activity switch and works without it.
    if (On(FO_ENABLESHRINKACTIVITYBTN) && main && main->m_nPrizeSize == 0 && m_bActivityBtnShining)
        KOrvanTopPanelSetActivityBtnIsShining(0);
    if (!On(FO_ENABLEACTIVITY)) return;
    // The activity list request for page 0 of today's activities; its answer
    // shows the activity board.
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, kActivityMainType, kActivityListSub);
    // The body is 12 bytes in a fixed order: 8 zeros, the page, the list kind and 2 zeros.
    message.WriteZeros(8);
    message.WriteU8(0);  // page
    message.WriteU8(0);  // list kind: today's activities
    message.WriteZeros(2);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTopPanel::OnActivityClick")
}

void KOrvanTopPanel::OnConcourseClick() {
    K_GUARD_BEGIN
    if (!On(FO_ENABLECONCOURSE)) return;
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    KPlayerController* controller = main ? main->GetPlayerController() : nullptr;
    if (!controller) return;
    const uint8_t state = controller->GetCurrentState();
    // Standing and sitting are the two states that allow the move, and a fight rules out both. A
    // refused click sends nothing to the server.
    if (controller->m_bFightState || (state != EPS_Stand && state != EPS_SitDown)) {
        // The warp result of a busy player, as if the server had answered it.
        AnswerWarpLocally(*main, kConcourseBusyCode);
        return;
    }
    // The choice is 1 by default. With the branch switch on it follows the player's interface
    // option, and missing settings count as 0.
    uint8_t choice = 1;
    if (On(FO_ENABLEBRANCHBTN)) {
        SGamePlaySettings* game = GamePlaySettings();
        choice = game && game->GetInterfaceOption(SGamePlaySettings::eIO_ChooseSceneBranch) ? 1 : 0;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kConcourseMainType, kConcourseSub);
    message.WriteU8(choice);
    message.WriteZeros(3);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanTopPanel::OnConcourseClick")
}

void KOrvanTopPanel::OnSocialNetworkClick() {
    K_GUARD_BEGIN
    if (!On(FO_ENABLEFACEBOOKCONNECT)) return;
    KWindowManager* windows = Windows();
    if (!windows) return;
    auto* publish = windows->FindDialog<KOrvanFacebookLinkPublishDlg>(KOrvanFacebookLinkPublishDlg::kKind);
    if (!publish) return;
    // Flag 0 leads to the publish dialog and flag 1 to the cancel dialog. Another value gives no
    // target, and the click does nothing.
    KDialogBase* target = publish->m_bLinked == 0 ? publish
                          : publish->m_bLinked == 1 ? windows->GetDialog(kPublishCancelKind)
                                                   : nullptr;
    if (!target) return;
    // A second click closes the dialog that the first one opened. Before opening, a message box
    // still on screen is closed.
    if (!target->IsHidden()) {
        target->ShowWindow(eShow_Hide, 0);
        return;
    }
    windows->CloseMsgBox();
    windows->LockDialog(target->GetDialogKind(), 0, 1, 0);
    K_GUARD_END(u"KOrvanTopPanel::OnSocialNetworkClick")
}

// A right click opens the name menu. A left click with Shift puts the name into the focused input,
// and a plain left click sets up a whisper to that player.
void KOrvanTopPanel::OnNameLink(uint32_t event, const SHyperLinkData* link) {
    K_GUARD_BEGIN
    if (!link) {
        DebugLine(u"Debug：KOrvanTopPanel::OnCommand() eSubCmd_HyperLink_Name NULL");
        return;
    }
    if (event == eCmd_RClick) {
        // The menu data is shared by all name menus, so the entries of the last one are removed
        // first.
        if (m_pMenuData) m_pMenuData->Clear();
        CChatManager::ShowNameLinkMenu(this, m_pMenuData, link->m_strText);
        return;
    }
    KBasicString name = link->m_strText;
    // The link text shows the name in brackets. Input and whisper need the bare name, while the
    // menu above gets the text as it stands.
    CChatManager::RemoveBrackets(name);
    if (ShiftHeld()) {
        KWindowBase* focus = KWindowManager::GetFocus();
        // The window kind is what makes the cast to KEdit valid; a focus of another kind gets
        // nothing.
        if (focus && focus->GetWindowKind() == eWindowKind_Edit)
            static_cast<KEdit*>(focus)->InsertWindowText(name);
        else if (focus && focus->GetWindowKind() == eWindowKind_RichEditorInput)
            focus->OnChar(name.c_str());
        // With Shift held the click ends here even if no input had the focus, so it never turns
        // into a whisper by accident.
        return;
    }
    if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg) {
        chat->SetNowChatType(0x50);
        chat->SetWhisperTarget(name);
        chat->SetFocusMessageInputBar();
    }
    K_GUARD_END(u"KOrvanTopPanel::OnNameLink")
}

void KOrvanTopPanel::OnItemLink(const SHyperLinkData* link) {
    K_GUARD_BEGIN
    if (!link) {
        DebugLine(u"Debug：KOrvanTopPanel::OnCommand() eSubCmd_HyperLink_ItemBulletin NULL");
        return;
    }
    KWindowManager* windows = Windows();
    // Ctrl tries the item on and then goes on, so the tip still appears. With Shift held too, the
    // link is inserted and no tip is shown.
    if (CtrlHeld() && windows)
        if (auto* dressUp = windows->FindDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind))
            dressUp->DressUp(link->m_dwItemId, this, KOrvanTipReferenceData::LinkedItemMergeID(*link), nullptr);
    if (ShiftHeld()) {
        if (InsertHyperLink(link) == 1)
            DebugLine(u"Debug: KOrvanTopPanel::OnCommand() eSubCmd_HyperLink_ItemPack InsertHyperLink OK");
        return;
    }
    // The tip is a member and is used again for each link, so the last item's lines have to go
    // first. ShowTip() gets its address, which a local object could not safely offer.
    m_ItemTip.ClearTipData();
    // Built outside a tip query: the panel names itself as the tip's owner.
    NoteTipDialogKind(this);
    // A result other than 0 means no tip could be built from the link, and nothing is shown.
    if (m_ItemTip.GenerateLinkedItemTipData(*link) != 0 || !windows) return;
    if (IsDebugOutputOn()) m_ItemTip.AddNewLineTipString(KBasicString(u"(ItemPack In TopPanel)"), kGrey, 0, 0);
    windows->ShowTip(GetWindowPos(), &m_ItemTip, 3, 0, m_nWidth, m_nHeight);
    K_GUARD_END(u"KOrvanTopPanel::OnItemLink")
}

int KOrvanTopPanel::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    if (event == eCmd_LClick) {
        switch (sub) {
        case eSub_BulletinHistory: ToggleBulletinHistory(); return 1;
        case eSub_Activity: OnActivityClick(); return 1;
        case eSub_Concourse: OnConcourseClick(); return 1;
        case eSub_SocialNetwork: OnSocialNetworkClick(); return 1;
        case eSub_HyperLinkName: OnNameLink(event, link); return 1;
        case eSub_HyperLinkItemBulletin: OnItemLink(link); return 1;
        // Reset clicks need no case of their own, as that button works through the handler set in
        // InitWindow(). Every path returns 1.
        default: return 1;
        }
    }
    if (event == eCmd_RClick && sub == eSub_HyperLinkName) {
        OnNameLink(event, link);
        return 1;
    }
    if (event == eCmd_MenuItem && param != 0) {
        auto* item = reinterpret_cast<SMenuItem*>(param);
        // The item is passed on only if it lies in this panel's menu data; others are dropped
        // without a message.
        if (KOrvansWindowManager::Exists() && IsMenuOf(m_pMenuData, item)) {
            SPopupMenuChoice choice;
            choice.m_nMenuClass = 0;
            choice.m_dwSource = uint32_t(kNameMenuKind);
            choice.m_pMenuItem = item;
            choice.m_pMenuData = m_pMenuData;
            KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        }
        return 1;
    }
    return 1;
    K_GUARD_END(u"KOrvanTopPanel::OnCommand")
}

// ---- item links into the chat input ---------------------------------------------------

int32_t KOrvanTopPanel::InsertHyperLink(const SHyperLinkData* link) {
    // Returns 1 only after inserting into a plain edit box. The rich input returns 0 after its
    // insert as well, so 0 doesn't tell the caller that nothing was written.
    K_GUARD_BEGIN
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!link || !focus || !focus->m_pParent) return 0;
    auto* dialog = dynamic_cast<KDialogBase*>(focus->GetRootParentDialog());
    const uint16_t kind = dialog ? dialog->GetDialogKind() : 0;
    // The focus must lie in the chat dialog or one of the two bulletin dialogs. A focus without a
    // dialog has kind 0 here.
    if (kind != KOrvanChannelSetDlg::kKind && kind != kBulletinWriteKind && kind != kBulletinReadKind) return 0;
    const int32_t windowKind = focus->GetWindowKind();
    // A plain edit box holds one link at most: a text that already contains the link mark \T takes
    // no second one.
    if (windowKind == eWindowKind_Edit &&
        static_cast<KEdit*>(focus)->GetWindowText().View().find(u"\\T") != std::u16string_view::npos) {
        DebugLine(u"Debug: KOrvanTopPanel::InsertHyperLink() Link>1");
        return 0;
    }
    // The link's item is packed again (CCompItemData::PackInChat_New through
    // the item hooks): the line carries the item's own packing, not the bytes
    // the link arrived with; bytes that hold no item insert nothing.
    const SItemLinkHooks& hooks = SItemLinkHooks::Installed();
    uint8_t packed[SHyperLinkData::kPackedBytes] = {};
    KBasicString text;
    // The tests run from left to right and stop at the first failure. The hook is checked before
    // it is called, and the text is built only from bytes that were packed successfully.
    if (!hooks.RepackItem ||
        hooks.RepackItem(link->m_abyItemPack.data(), packed, SHyperLinkData::kPackedBytes) < 0 ||
        KItemLinkText::BuildLinkText(packed, sizeof(packed), link->m_strForgeName.View(), link->m_nLowerLevel, text) !=
            KItemLinkText::kLinkDone) {
        DebugLine(u"Debug: KOrvanTopPanel::InsertHyperLink() Pack");
        return 0;
    }
    if (windowKind == eWindowKind_RichEditorInput) {
        if (auto* rich = dynamic_cast<KOrvanRichEditorInput*>(focus)) rich->InsertHyperLink(text);
        return 0;
    }
    if (windowKind == eWindowKind_Edit) {
        static_cast<KEdit*>(focus)->InsertWindowText(text);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanTopPanel::InsertHyperLink")
}

// ---- tips --------------------------------------------------------------------------

int KOrvanTopPanel::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                 int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)index;
    if (!hovered) return 1;
    KOrvanTipReferenceData& tip = m_ButtonTip;
    // One tip object serves all the buttons and the caller receives a pointer to it, so each query
    // for a window wipes what the last one showed.
    tip.ClearTipData();
    // Fills only those outputs the caller asked for and returns 0, the sign that there is a tip.
    // The function returns 1 for a window without one, and -1 when the concourse tip lacks a main
    // player.
    auto give = [&]() {
        if (data) *data = &tip;
        if (startMode) *startMode = 0;
        if (direction) *direction = 0;
        return 0;
    };
    if (hovered == m_pHistoryBtn) {
        tip.AddTipString(kHistoryTip, kWhite, 0, 0);
        return give();
    }
    if (hovered == m_pActivityBtn) {
        tip.AddTipString(kActivityTip, kWhite, 0, 0);
        return give();
    }
    if (hovered == m_pConcourseBtn) {
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        if (!main) return -1;
        // Inside the concourse the button offers to leave, so this text goes before the waiting
        // time. It needs the leave switch and a map of the concourse type.
        if (On(FO_ENABLELEAVECONCOURSE) && main->m_pNowMapData &&
            main->m_pNowMapData->m_eInstanceType == kConcourseMapType) {
            tip.AddTipString(kLeaveConcourseTip, kWhite, 0, 0);
        } else if (main->m_pConcourseTimer && main->m_pConcourseTimer->bActive) {
            KBasicString line = Text(kConcourseTip);
            line += Text(kConcourseWaitTip);
            KBasicString minutes;
            // Cuts to whole minutes and adds one, so the wait is never shown as 0: 59 seconds give
            // 1, 60 give 2 and 125 give 3.
            minutes.sprintf(u"%d", int32_t(main->m_pConcourseTimer->dSeconds / 60.0) + 1);
            line += minutes;
            line += Text(kConcourseMinutesTip);
            tip.AddTipString(line, kWhite, 0, 0);
        } else {
            tip.AddTipString(kConcourseTip, kWhite, 0, 0);
        }
        return give();
    }
    // With the switch off this button falls through to the end and has no tip.
    if (hovered == m_pFacebookBtn && m_pFacebookBtn && On(FO_ENABLEFACEBOOKCONNECT)) {
        tip.AddTipString(kSocialNetworkTip, kWhite, 0, 0);
        return give();
    }
    if (hovered == m_pResetBtn && m_pResetBtn) {
        tip.AddTipString(kResetTipTitle, kLightBlue, 0, 0);
        tip.AddNewLineTipString(kResetTipText, KOrvanTipReferenceData::kTipWidth, 0, kWhite, 1, 0);
        return give();
    }
    return 1;
    K_GUARD_END(u"KOrvanTopPanel::QueryTipData")
}
