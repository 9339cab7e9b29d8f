// KOrvanTutorialFunctionDlg: the lessons' function bar.
#include "tutorial/KOrvanTutorialFunctionDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "hud/KBattleGroundStatus.h"
#include "hud/KSubExpBar.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialFunctionDlg, KOrvanFunctionDlg, 0)

namespace TutorialFunctionDetail {

// The width the bar's child positions are based on; InitWindow shifts or stretches by the
// difference from the real screen.
constexpr int32_t kFnBaseScreenWidth = 1024;
constexpr int32_t kFnBattleGroundFromRight = 200;
constexpr float kFnLightFirstFrameX = 128.0f;
const KColor kFnWhite{255, 255, 255, 255};
const KColor kFnTitleBlue{255, 150, 150, 255};
const KColor kFnKeyYellow{255, 255, 255, 0};

// The first call adds the text entry and later ones replace entry 0, so repeated updates do not
// pile up texts. A null label is ignored, which lets callers pass children that were never bound.
void FnSetLabel(KWindowBase* label, const KBasicString& text) {
    if (!label) return;
    if (label->GetStaticTextCount() == 0)
        label->AddStaticText(text, 0, 0, kFnWhite, kFnWhite);
    else
        label->SetStaticText(text, 0);
}

// Null windows and windows that are no buttons are skipped, since the members are plain window
// pointers.
void FnSetState(KWindowBase* window, int32_t state) {
    if (window && window->IsKindOf(KRUNTIME_CLASS(KButtonBase))) static_cast<KButtonBase*>(window)->SetButtonDefaultState(state);
}

}  // namespace TutorialFunctionDetail

using namespace TutorialFunctionDetail;

void KOrvanTutorialFunctionDlg::class_PropertiesSetup() {}

// Binds members to children purely by order: each take() consumes the next child, so adding,
// removing or swapping one call shifts everything after it.
void KOrvanTutorialFunctionDlg::BindTutorialChildren() {
    K_GUARD_BEGIN
    int32_t next = 0;
    // Past the last child it keeps returning null, so a short layout leaves the remaining members
    // null.
    auto take = [this, &next]() -> KWindowBase* { return next < m_vecChild.Count() ? m_vecChild[next++] : nullptr; };
    // A null handler installs an empty click function, which makes the button do nothing when
    // pressed.
    auto bind = [this](KWindowBase* button, void (KOrvanFunctionDlg::*handler)()) {
        if (!button) return;
        if (handler)
            button->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
        else
            button->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) {};
    };
    // These parent members have no child in this bar and are nulled so that shared code cannot use
    // a leftover pointer.
    m_pHidePlayerBtn = nullptr;
    m_pStorageWebBtn = nullptr;
    m_pBRXMoneyLabel = nullptr;
    m_pRandomMissionBtn = take();
    m_pCharacterBtn = take();
    m_pItemBtn = take();
    m_pSkillBtn = take();
    // With the switch off no child is consumed for these two, so the layout must leave them out as
    // well: the social button is child 6 with the switch on and child 4 with it off.
    const bool petGuild = CSysFunctionManager::IsSwitchOn(FO_ENABLEPETGUILDFUNCBTN);
    m_pPetBtn = petGuild ? take() : nullptr;
    m_pGuildBtn = petGuild ? take() : nullptr;
    m_pSocialBtn = take();
    m_pRecordBtn = take();
    m_pEmotionBtn = take();
    m_pHelpBtn = take();
    m_pSystemBtn = take();
    m_pZuStoreBtn = take();
    KWindowBase* expBar = take();
    // The child is consumed even when its type does not fit, so one mismatch costs this member
    // only and the later positions still hold.
    m_pExpBar = expBar && expBar->IsKindOf(KRUNTIME_CLASS(KSubExpBar)) ? static_cast<KSubExpBar*>(expBar) : nullptr;
    KWindowBase* panel = take();
    m_pMissionTipPanel = panel && panel->IsKindOf(KRUNTIME_CLASS(KTotalMissionTipControlPanel))
                             ? static_cast<KTotalMissionTipControlPanel*>(panel)
                             : nullptr;
    KWindowBase* status = take();
    m_pBattleGroundStatus =
        status && status->IsKindOf(KRUNTIME_CLASS(KBattleGroundStatus)) ? static_cast<KBattleGroundStatus*>(status) : nullptr;
    m_pBackpackLabel = take();
    m_pMissionLabel = take();
    m_pGoldLabel = take();
    m_pSilverLabel = take();
    m_pLatencyIcon = take();
    // Only these three buttons open their dialogs through the parent's handlers; the buttons in
    // the loop below get the empty one.
    bind(m_pRandomMissionBtn, &KOrvanFunctionDlg::OnOpenRandomMissionDlg);
    bind(m_pPetBtn, &KOrvanFunctionDlg::OnOpenPetDlg);
    bind(m_pGuildBtn, &KOrvanFunctionDlg::OnOpenGuildDlg);
    for (KWindowBase* button : {m_pCharacterBtn, m_pItemBtn, m_pSkillBtn, m_pSocialBtn, m_pRecordBtn, m_pEmotionBtn,
                                m_pHelpBtn, m_pSystemBtn, m_pZuStoreBtn})
        bind(button, nullptr);
    K_GUARD_END(u"KOrvanTutorialFunctionDlg::BindTutorialChildren")
}

// Binding has to come before the layout steps, which work on the members it fills.
void KOrvanTutorialFunctionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindTutorialChildren();
    int32_t screenWidth = kFnBaseScreenWidth, screenHeight = 768;
    GetScreenSize(screenWidth, screenHeight);
    // Difference from the base width: a 1280 screen gives 256, moving the buttons right, while an
    // 800 screen gives -224 and moves them left.
    m_nWidthOffset = screenWidth - kFnBaseScreenWidth;
    for (KWindowBase* button : {m_pRandomMissionBtn, m_pCharacterBtn, m_pItemBtn, m_pSkillBtn, m_pPetBtn, m_pGuildBtn,
                                m_pSocialBtn, m_pRecordBtn, m_pEmotionBtn, m_pHelpBtn, m_pSystemBtn, m_pZuStoreBtn})
        if (button) button->MoveToDelta(m_nWidthOffset, 0);
    // The button is hidden and not left out, so its child position stays taken and the binding
    // order does not change.
    if (m_pRandomMissionBtn && !CSysFunctionManager::IsSwitchOn(FO_ENABLENONPCMISSIONACCEPT))
        m_pRandomMissionBtn->ShowWindow(eShow_Hide, 0);
    if (m_pExpBar) {
        // The experience bar is stretched by the offset, not moved like the buttons, so it goes on
        // spanning the screen.
        m_pExpBar->m_nWidth += m_nWidthOffset;
        m_pExpBar->m_nShift = m_nWidthOffset;
    }
    // Placed from the right edge: x = 1280 - 200 = 1080 on a 1280 screen.
    if (m_pBattleGroundStatus) m_pBattleGroundStatus->MoveToX(screenWidth - kFnBattleGroundFromRight, 0);
    // The light's first frame, as the drawing picks it for a quick
    // connection: its cut moves along the strip, its width stays the frame's.
    if (m_pLatencyIcon && m_pLatencyIcon->m_pSpellTile) m_pLatencyIcon->m_pSpellTile->CutPicX(kFnLightFirstFrameX);
    FnSetLabel(m_pGoldLabel, KBasicString(u"10000"));
    FnSetLabel(m_pSilverLabel, KBasicString(u"0"));
    // A negative count keeps m_nItemNum as it is and only writes the label.
    UpdateItemNum(-1);
    KBasicString missions;
    missions.sprintf(u"%d/%d", kMissionCount, kMissionMax);
    FnSetLabel(m_pMissionLabel, missions);
    K_GUARD_END(u"KOrvanTutorialFunctionDlg::InitWindow")
}

// Switches the bar's buttons between state 0 (usable) and state 2 (disabled). The random mission
// button is not among them and keeps its state.
void KOrvanTutorialFunctionDlg::EnalbedDialogFunction(int32_t enable) {
    K_GUARD_BEGIN
    const int32_t state = enable ? 0 : 2;
    const bool petGuild = CSysFunctionManager::IsSwitchOn(FO_ENABLEPETGUILDFUNCBTN);
    FnSetState(m_pCharacterBtn, state);
    FnSetState(m_pItemBtn, state);
    FnSetState(m_pSkillBtn, state);
    if (petGuild) {
        FnSetState(m_pPetBtn, state);
        FnSetState(m_pGuildBtn, state);
    }
    FnSetState(m_pSocialBtn, state);
    FnSetState(m_pRecordBtn, state);
    FnSetState(m_pEmotionBtn, state);
    FnSetState(m_pZuStoreBtn, state);
    FnSetState(m_pHelpBtn, state);
    FnSetState(m_pSystemBtn, state);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialFunctionDlg::EnalbedDialogFunction")
}

// Stores a count of 0 or more and rewrites the label as count/kBackpackCapacity; a negative count
// rewrites it from the last stored value.
void KOrvanTutorialFunctionDlg::UpdateItemNum(int32_t count) {
    K_GUARD_BEGIN
    if (count >= 0) m_nItemNum = count;
    KBasicString text;
    text.sprintf(u"%d/%d", m_nItemNum, kBackpackCapacity);
    FnSetLabel(m_pBackpackLabel, text);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialFunctionDlg::UpdateItemNum")
}

// Returns 0 once a tip is filled in and 1 if there is none. A part of the bar is identified by
// index, a button by the hovered pointer, and the buttons are looked at only when index is -1.
int KOrvanTutorialFunctionDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                            int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The same tip object is reused for every query and lines are appended to it, so it has to
    // start empty.
    m_TipData.ClearTipData();
    constexpr int32_t kWidth = KOrvanTipReferenceData::kTipWidth;
    auto handOut = [this, data]() {
        if (data) *data = &m_TipData;
        return 0;
    };
    // The experience bar gets no tip from here, whatever the index. Without the null test, an
    // unbound bar and a null hovered would count as equal.
    if (hovered && hovered == m_pExpBar) return 1;
    auto titled = [this, kWidth](uint32_t title, uint32_t line) {
        m_TipData.AddNewLineTipString(title, kWidth, kWidth, kFnTitleBlue, 1, 0);
        m_TipData.AddNewLineTipString(line, kWidth, kWidth, kFnWhite, 1, 0);
    };
    switch (index) {
        // -1 means no indexed part, so the search goes on to the buttons; an unlisted index ends
        // with no tip.
        case -1: break;
        case 21: titled(14103, 14104); return handOut();
        case 22: titled(14105, 14106); return handOut();
        case 23: titled(14107, 14108); return handOut();
        case 29: {
            m_TipData.AddNewLineTipString(14230u, kWidth, kWidth, kFnTitleBlue, 1, 0);
            KBasicString text;
            KBasicString format;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(14231, format);
            // The latency is scaled by 1000 and cut to a whole number, so 0.0854 is shown as 85.
            // The looked-up format receives one integer argument and must be written for it.
            text.sprintf(format.c_str(), int32_t(g_dNowNetworkLatency * 1000.0));
            m_TipData.AddNewLineTipString(text, kWidth, kWidth, kFnWhite, 1, 0);
            return handOut();
        }
        default: return 1;
    }
    if (!hovered) return 1;
    struct SRow {
        KWindowBase* button;
        const char16_t* command;
        uint32_t title, line;
    };
    const bool petGuild = CSysFunctionManager::IsSwitchOn(FO_ENABLEPETGUILDFUNCBTN);
    // Ties each button to its shortcut command and its two string IDs. A line of 0 means the tip
    // has a title but no description, and a null command means the key is fixed. Pet and guild get
    // a null button when their switch is off, so their rows can never match.
    const SRow rows[] = {
        {m_pCharacterBtn, u"TOGGLE_CHARACTER", 14045, 14046}, {m_pItemBtn, u"TOGGLE_INVENTORY", 14047, 14048},
        {m_pSkillBtn, u"TOGGLE_SKILL", 14049, 14050},         {petGuild ? m_pPetBtn : nullptr, u"TOGGLE_PETDLG", 22001, 0},
        {petGuild ? m_pGuildBtn : nullptr, u"TOGGLE_GUILDDLG", 22002, 0},
        {m_pSocialBtn, u"TOGGLE_SOCIAL", 14053, 14054},       {m_pRecordBtn, u"TOGGLE_MISSION", 14055, 14056},
        {m_pEmotionBtn, u"TOGGLE_EMOTION", 14057, 14058},     {m_pZuStoreBtn, u"TOGGLE_ZuSTORE", 14156, 14157},
        {m_pHelpBtn, u"TOGGLE_HELP", 14235, 14259},           {m_pSystemBtn, nullptr, 14059, 14060},
    };
    for (const SRow& row : rows) {
        if (!row.button || row.button != hovered) continue;
        m_TipData.AddNewLineTipString(row.title, kWidth, kWidth, kFnTitleBlue, 1, 0);
        KBasicString key;
        // The system button has no command to look up, so its key is written directly as ESC.
        if (row.command)
            GetShortCutKey(KBasicString(row.command), key);
        else
            key = u"ESC";
        KBasicString shown(u"( ");
        shown += key;
        shown += u" )";
        // Added without starting a new line, so the key follows the title, as in "( ESC )".
        m_TipData.AddTipString(shown, kWidth, kWidth, kFnKeyYellow, 1, 0);
        if (row.line > 0) m_TipData.AddNewLineTipString(row.line, kWidth, kWidth, kFnWhite, 1, 0);
        return handOut();
    }
    // Reached for any hovered window without a row, the random mission button included.
    return 1;
    K_GUARD_END(u"KOrvanTutorialFunctionDlg::QueryTipData")
}
