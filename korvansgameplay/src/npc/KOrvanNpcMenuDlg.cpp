/*
 * Builds an NPC's function menu, draws it and acts on the chosen line. The lines are gathered from
 * the NPC's describe record into m_vecMenuItem, and a fixed row of line buttons shows a stretch of
 * them starting at m_byTopLine. ShowNpcMenu either starts an NPC's only function, asks for the
 * mission lines, or fills the list through AddFunctionLine. A click returns the line's index to
 * OnCommand, which checks the function and runs it. FO_ENABLENEWNPCMENU chooses between two
 * layouts with different button counts, grouping and click handling.
 */
#include "npc/KOrvanNpcMenuDlg.h"

#include <algorithm>

#include "base/BillboardHooks.h"
#include "base/GuildHooks.h"
#include "base/GuildStandingHooks.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "base/PvpHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "pawn/KNPCBase.h"
#include "render/KRenderInterface.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNpcMenuDlg, KDialogBase, 0)

const uint16_t KOrvanNpcMenuDlg::kKind = eDialog_NpcMenuDlg;

namespace {

constexpr KColor kWhite{255, 255, 255, 255};
// Serves both as the font size of a header and as the height RenderOverCache tests against the
// bottom of the line area.
constexpr int32_t kHeaderFontSize = 18;

void MenuDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Turns the string manager's result of 0 for success into true. Use the text in out only when this
// returns true.
bool UIString(uint32_t id, KBasicString& out) {
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfoData(id, out) == 0;
}

// The switch is read anew on each call, so nothing here remembers which layout was in force
// earlier.
bool NewMenu() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU); }

// Gives null when the pawn is null or no NPC, when there is no NPC manager, or when the lookup
// fails, so callers need only one test.
KNPCDescribe* DescribeOf(KPawnBase* pawn) {
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    KNPCDescribe* describe = nullptr;
    if (!npc || !CNPCManager::Exists() || CNPCManager::Instance()->GetNPCDescribe(npc->m_nNPCID, describe) != 0)
        return nullptr;
    return describe;
}

bool PvpFlag() { return SPvpHooks::PvpSwitchOn(); }

// "r,g,b" as an opaque colour; any other form leaves the colour.
void ReadMsgColour(KNPCDescribe& describe, const KBasicString& section, KColor& colour) {
    KBasicString value;
    if (describe.GetVarValue(section, KBasicString(u"MSGCOLOR"), value) != KCONFIG_FOUND) return;
    KBasicString parts[4];
    if (KParseWideStringToToken(value.c_str(), parts, u',', 4) != 3) return;
    // KColor takes alpha first, so "255,128,0" becomes {255, 255, 128, 0}. Each part is narrowed
    // to a byte: 300 would end up as 44.
    colour = KColor{255, uint8_t(parts[0].ToInt()), uint8_t(parts[1].ToInt()), uint8_t(parts[2].ToInt())};
}

}  // namespace

KOrvanNpcMenuDlg::~KOrvanNpcMenuDlg() noexcept(false) = default;

void KOrvanNpcMenuDlg::class_PropertiesSetup() {}

// Returns null while there is no window manager, so the result has to be tested before use.
KOrvanNpcMenuDlg* KOrvanNpcMenuDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNpcMenuDlg>(kKind);
    K_GUARD_END(u"KOrvanNpcMenuDlg::Find")
}

// InitWindow also uses this number to find the scroll bar among the children, so it must match the
// window's layout in each menu mode.
int32_t KOrvanNpcMenuDlg::LineButtonCount() const {
    K_GUARD_BEGIN
    return NewMenu() ? kNewMenuLineButtons : kMaxLineButtons;
    K_GUARD_END(u"KOrvanNpcMenuDlg::LineButtonCount")
}

// The highest value m_byTopLine may take. The size is made signed before the subtraction, so a
// short list gives a negative number that max turns into 0. A list two lines longer than
// kViewRange gives 2 + 1 = 3, and one of exactly kViewRange lines still gives 1.
int32_t KOrvanNpcMenuDlg::ScrollRange() const {
    K_GUARD_BEGIN
    return std::max<int32_t>(0, int32_t(m_vecMenuItem.size()) - kViewRange + 1);
    K_GUARD_END(u"KOrvanNpcMenuDlg::ScrollRange")
}

void KOrvanNpcMenuDlg::Destroy() {
    K_GUARD_BEGIN
    ClearData();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanNpcMenuDlg::Destroy")
}

// Clears the button pointers before the base class starts up. InitWindow binds them later, and the
// methods that use a button skip a null one.
void KOrvanNpcMenuDlg::Init() {
    K_GUARD_BEGIN
    std::fill(std::begin(m_pLineButton), std::end(m_pLineButton), nullptr);
    KDialogBase::Init();
    K_GUARD_END(u"KOrvanNpcMenuDlg::Init")
}

// Binds the controls by their place among the children: 2 is the description, the line buttons
// start at 3, and the scroll bar follows the last of them. A change to the order of the children
// must be matched here.
void KOrvanNpcMenuDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // An index past the end gives null, and so does a child of another type after the
    // dynamic_cast. A missing control therefore leaves a null pointer that the other methods test
    // for.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pDescript = dynamic_cast<KRichEditorBase*>(child(2));
    const int32_t buttons = LineButtonCount();
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (int32_t j = 0; j < kMaxLineButtons; ++j) {
        // Slots beyond the current layout's button count are set to null, so the whole array has a
        // defined value in both menu modes.
        m_pLineButton[j] = j < buttons ? dynamic_cast<KTextButton*>(child(3 + j)) : nullptr;
        if (m_pLineButton[j] && !english) m_pLineButton[j]->m_nWidth = 265;
    }
    // The scroll bar comes right after the last line button, so its index moves with the layout:
    // with 10 buttons it would be child 13.
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(3 + buttons));
    if (m_pScrollBar) {
        m_pScrollBar->SetPosition(0);
        if (NewMenu()) m_pScrollBar->ShowWindow(eShow_Show, 0);
    }
    K_GUARD_END(u"KOrvanNpcMenuDlg::InitWindow")
}

// The sound is played on showing only, and the base class's result is passed on unchanged.
int KOrvanNpcMenuDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanNpcMenuDlg::OnShowWindow")
}

// The name comes from static text 0, where SetNpcName put it, and not from the pawn. The pawn only
// decides whether there is a talk at all; without one the result is -1 and out is left as it was.
int32_t KOrvanNpcMenuDlg::GetTalkNpcName(KBasicString& out) {
    K_GUARD_BEGIN
    if (!GetTalkNpcPawn()) return -1;
    out = GetStaticText(0);
    return 0;
    K_GUARD_END(u"KOrvanNpcMenuDlg::GetTalkNpcName")
}

void KOrvanNpcMenuDlg::SetNpcName(const KBasicString& name) {
    K_GUARD_BEGIN
    SetStaticText(name, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNpcMenuDlg::SetNpcName")
}

void KOrvanNpcMenuDlg::SetDescript(const KBasicString& text) {
    K_GUARD_BEGIN
    if (!m_pDescript) return;
    // The old paragraphs go first, because AddParagraph adds to what the editor already holds.
    m_pDescript->ClearData(1);
    m_pDescript->AddParagraph(text, kWhite, 0, 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNpcMenuDlg::SetDescript")
}

// The mission marks are reset together with the lines, so nothing about the previous menu's
// missions carries over into the next one.
void KOrvanNpcMenuDlg::ClearData() {
    K_GUARD_BEGIN
    m_vecMenuItem.clear();
    m_bHasCanAccept = 0;
    m_pFirstCanAccept = nullptr;
    K_GUARD_END(u"KOrvanNpcMenuDlg::ClearData")
}

// Lays the visible part of the list onto the buttons. It must run after each change of the lines
// or of m_byTopLine, since captions, places and click parameters are all set here. Line positions
// are summed from the top, because a header and a function line take different heights.
void KOrvanNpcMenuDlg::RefreshTxtBtnState() {
    K_GUARD_BEGIN
    const int32_t buttons = LineButtonCount();
    // Hiding all the buttons first means those past the end of the list need no further care: the
    // loop below skips them and they stay hidden.
    for (int32_t j = 0; j < buttons; ++j)
        if (m_pLineButton[j]) m_pLineButton[j]->ShowWindow(eShow_Hide, 0);
    const bool marks = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMISSIONMARK);
    int32_t y = kLinesTop;
    for (int32_t j = 0; j < buttons; ++j) {
        KTextButton* button = m_pLineButton[j];
        const int32_t k = j + m_byTopLine;
        if (!button || k >= int32_t(m_vecMenuItem.size())) continue;
        const SNpcMenuItem& line = *m_vecMenuItem[size_t(k)];
        // The parameter is the index in the whole list, not the button's own number, and OnCommand
        // receives it back. With m_byTopLine at 3, button 2 carries 5.
        button->m_nParam = k;
        // A header's button gets its caption and place but is not shown. RenderOverCache reads
        // both from the hidden button to draw the header.
        if (line.IsHeader()) {
            button->SetTxt(line.stCaption, 6, 6);
            button->ClearStaticText();
            button->MoveTo(32, y, 0);
            y += kHeaderStep;
        } else {
            // Lines that are not in one of the three mission states below keep this picture,
            // whatever the mission mark switch says.
            const char16_t* picture = u"MISSION.MIS009";
            if (line.nNpcFunc == eFunc_Complete) picture = marks ? u"MINIMAP.MIS01CN" : u"MISSION.MIS006";
            if (line.nNpcFunc == eFunc_InProcess) picture = marks ? u"MISSION.MIS010CN" : u"MISSION.MIS007";
            if (line.nNpcFunc == eFunc_CanAccept) picture = marks ? u"MINIMAP.MIS02CN" : u"MISSION.MIS008";
            // The four button states share one picture, so the mark doesn't change with the state
            // of the button.
            for (int32_t state = 0; state < 4; ++state) button->SetPic(state, KBasicString(picture));
            button->ShowWindow(eShow_Show, 0);
            button->SetTxt(line.stCaption, 6, 6);
            // The line's colour in every region: in the English regions
            // SetTxt takes only the text and its place from the record.
            button->m_Caption.m_Color = line.stCaption.m_Color;
            button->ClearStaticText();
            button->MoveTo(32, y, 0);
            y += kLineStep;
        }
        // A line that doesn't fit wholly between kLinesTop and kLinesBottom is hidden again, after
        // its height has been added to y. This is needed because headers and lines differ in
        // height, so the number that fits depends on the mix.
        if (button->m_nY < kLinesTop || button->m_nY + button->m_nHeight > kLinesBottom)
            button->ShowWindow(eShow_Hide, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNpcMenuDlg::RefreshTxtBtnState")
}

void KOrvanNpcMenuDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The cached picture, then the header captions (RenderOverCache), then
    // the children live over them.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanNpcMenuDlg::RenderWindow")
}

void KOrvanNpcMenuDlg::RenderOverCache(const KPoint& abs, int32_t mode) {
    K_GUARD_BEGIN
    (void)mode;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // A header's button stays hidden: the dialog draws its caption itself,
    // live, at the button's place.
    const KColor colour{GetAlphaLevel(0), 255, 202, 140};
    const int32_t buttons = LineButtonCount();
    // Uses the same mapping of button to line as RefreshTxtBtnState, so each header is drawn at
    // the place worked out there.
    for (int32_t j = 0; j < buttons; ++j) {
        const KTextButton* button = m_pLineButton[j];
        const int32_t k = j + m_byTopLine;
        if (!button || k >= int32_t(m_vecMenuItem.size()) || !m_vecMenuItem[size_t(k)]->IsHeader()) continue;
        // A header needs its full 18 units above the bottom edge: one starting at kLinesBottom -
        // 18 is drawn, one starting a unit lower is not.
        if (!button->IsHidden() || button->m_nY + kHeaderFontSize > kLinesBottom) continue;
        // The button's caption as SetTxt left it (cut to the button in the
        // English regions), not the line's own text; blended over the
        // screen (flag 0), so it fades with the window's alpha.
        renderer->DrawText(abs.x + button->m_nX, abs.y + button->m_nY, button->m_Caption.m_strText.c_str(), &colour,
                           int32_t(0), 0, kHeaderFontSize);
    }
    K_GUARD_END(u"KOrvanNpcMenuDlg::RenderOverCache")
}

// Moves by one line for each wheel event; only the sign of delta counts, not its size. Without a
// scroll bar there is no position to move and nothing changes.
int KOrvanNpcMenuDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // A negative delta goes down the list. Both ends hold: at position 0 a positive delta stays at
    // 0, and at ScrollRange() a negative one stays there.
    const int32_t next = delta < 0 ? std::min(position + 1, ScrollRange()) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    // Called directly with the new position, so the lines follow the bar at once.
    OnScrollBarNotify(next);
    return 1;
    K_GUARD_END(u"KOrvanNpcMenuDlg::OnMouseWheel")
}

// The position is clamped again here because the list may be shorter than the bar's position
// suggests; the buttons are then laid out afresh from the new top line.
void KOrvanNpcMenuDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_byTopLine = std::clamp(position, 0, ScrollRange());
    RefreshTxtBtnState();
    K_GUARD_END(u"KOrvanNpcMenuDlg::OnScrollBarNotify")
}

// Answers 0 for an enabled function and -1 for a disabled one, so the result must be compared with
// 0 and not read as a bool. AddFunctionLine asks only for functions whose section sets
// CHECKFUNCOPTION to TRUE.
int32_t KOrvanNpcMenuDlg::IsEnableNpcFunc(int32_t function) {
    K_GUARD_BEGIN
    auto on = [](int32_t key) { return CSysFunctionManager::IsSwitchOn(key) ? 0 : -1; };
    auto ranked = [](int32_t kind) { return SBillboardHooks::RankIsEnable(kind, 0) ? 0 : -1; };
    switch (function) {
    case 19: return on(FO_ENABLEJEWELARTISAN);
    case 22: return on(FO_ENABLEDNAKEY);
    case 28: return on(FO_ENABLEDNAINSTANCE);
    case 34: return on(FO_ALLMOUNTSTONENPC);
    case 35: return on(FO_GUILDSTORAGENPC);
    case 38:
    case 39:
    case 40:
    // The ranking kind is the function number less 37, so 38 to 41 ask for kinds 1 to 4. The rank
    // list switch isn't tested here because AddFunctionLine has already done so for these four.
    case 41: return ranked(function - 37);
    case 42:
    // These give kinds 5 and 6 and test the rank list switch themselves, as AddFunctionLine has no
    // test for them.
    case 43: return on(FO_ENABLERANKLIST) == 0 ? ranked(function - 37) : -1;
    // Breaks the pattern of subtracting 37 and asks for kind 7 directly.
    case 69: return on(FO_ENABLERANKLIST) == 0 ? ranked(7) : -1;
    case 45: return on(FO_ENABLEPKGROUND);
    case 46: return on(FO_ENABLEACTIVITYPKGROUND);
    case 48:
        return SGuildStandingHooks::HasGuild() ? on(FO_ENABLEGUILDCHANGENAME) : -1;
    case 52: return on(FO_EQUIPIDENTIFYNPC);
    case 53:
    case 64: return on(FO_ENABLECOUNTRYWAR);
    case 55:
    case 56: return on(FO_ENABLEGROWWEAPON);
    case 57: return on(FO_ENABLETRADEKEYELF);
    case 58: return on(FO_ENABLEEQUIPLOWERLEV);
    case 59: return on(FO_ENABLEGUIDE);
    case 60: return on(FO_ENABLEEXCHANGEITEM);
    case 61:
    case 62: return on(FO_ENABLEDOMESTICAFFAIRS);
    case 63: return on(FO_ENABLEPETTRAINING);
    // A function without a case counts as disabled. Setting CHECKFUNCOPTION to TRUE for a new
    // function therefore needs a case here too, or its line will not appear.
    default: MenuDebug(u"Debug: KOrvanNpcMenuDlg::IsEnableNpcFunc()eNpcFunc"); return -1;
    }
    K_GUARD_END(u"KOrvanNpcMenuDlg::IsEnableNpcFunc")
}

// Returns 1 for open and 0 for closed, the reverse sense of IsEnableNpcFunc. With the switch off,
// or without limits for this NPC, the function is open. Otherwise each record for the function
// must be met, so one failing record is enough to close it.
int32_t KOrvanNpcMenuDlg::IsLimitNPCFunctionPermitOpen(int32_t function, KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLELIMITNPCFUNCTION)) return 1;
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    if (!npc || !CNPCManager::Exists()) return 1;
    const KVector<SLimitNPCFunctionData*>* limits = CNPCManager::Instance()->GetLimitNPCFunction(npc->m_nNPCID);
    if (!limits) return 1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    for (const SLimitNPCFunctionData* record : *limits) {
        if (!record || record->m_eNPCFunc != function) continue;
        // The level must be above the limit, not equal to it: a limit of 30 refuses level 30 and
        // admits 31. A missing player is refused as well.
        if (!player || player.GetLev() <= record->m_byLevelLimit) return 0;
        // Each listed mission flag must be set; the first one missing closes the function.
        for (uint16_t flag : record->m_vecMission)
            if (!player.IsMissionFlagSet(flag)) return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanNpcMenuDlg::IsLimitNPCFunctionPermitOpen")
}

// A last test at the click, for guild storage only. It returns 0 to go on, or -1 after telling the
// player why not.
int32_t KOrvanNpcMenuDlg::PreCheckNPCFunc(int32_t function) {
    K_GUARD_BEGIN
    if (function != eFunc_GuildStorage) return 0;
    const uint64_t guildId = KPlayerFace::MainPlayer().GetGuildID();
    uint32_t refusal = 0;
    // Membership is tested before the level, so a player without a guild gets message 3037 and not
    // the one about the level. A member of a level 1 guild gets 3288, and level 2 passes.
    if (guildId == 0 || !SGuildStandingHooks::HasGuild())
        refusal = 3037;
    else if (SGuildHooks::GuildLevel() < 2)
        refusal = 3288;
    if (refusal == 0) return 0;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(refusal);
    return -1;
    K_GUARD_END(u"KOrvanNpcMenuDlg::PreCheckNPCFunc")
}

// Adds the line of function i if the NPC offers it and no switch, text or limit stands against it.
// The caller keeps headerAdded and added across its calls, so a group gets its header just before
// its first accepted line, and a group with no lines shows no header.
void KOrvanNpcMenuDlg::AddFunctionLine(int32_t i, KPawnBase* pawn, const KBasicString& header, bool& headerAdded,
                                       int32_t& added) {
    K_GUARD_BEGIN
    if (i == eFunc_Mission) return;
    if (i == eFunc_PvpBillboard && !PvpFlag()) return;
    // These switches apply whether or not the NPC's section asks for a check through
    // CHECKFUNCOPTION.
    if (i >= 38 && i <= 41 && !CSysFunctionManager::IsSwitchOn(FO_ENABLERANKLIST)) return;
    if (i == 45 && !CSysFunctionManager::IsSwitchOn(FO_ENABLEPKGROUND)) return;
    if (i == 46 && !CSysFunctionManager::IsSwitchOn(FO_ENABLEACTIVITYPKGROUND)) return;
    KNPCDescribe* describe = DescribeOf(pawn);
    if (!describe || !describe->CheckNpcMenuItemExist(i, -1) || !CNPCManager::Exists()) return;
    KBasicString section;
    // The function number is turned into the name of its section in the describe record; the text,
    // check and colour keys are all read from that section.
    CNPCManager::Instance()->GetNpcFuncString(i, section);
    KBasicString value, text;
    if (describe->GetVarValue(section, KBasicString(u"DESCRIBETEXTID"), value) != KCONFIG_FOUND) return;
    if (!UIString(uint32_t(value.ToInt()), text)) return;
    KColor colour = kWhite;
    KBasicString check;
    // Without the key, or with a value other than TRUE, the function is listed without asking
    // IsEnableNpcFunc.
    if (describe->GetVarValue(section, KBasicString(u"CHECKFUNCOPTION"), check) == KCONFIG_FOUND && check == KBasicString(u"TRUE") &&
        IsEnableNpcFunc(i) != 0)
        return;
    ReadMsgColour(*describe, section, colour);
    if (IsLimitNPCFunctionPermitOpen(i, pawn) != 1) return;
    if (!headerAdded) {
        AddData(-1, header, 0, nullptr, 0, kWhite);
        headerAdded = true;
    }
    AddData(i, text, 0, nullptr, 0, colour);
    ++added;
    K_GUARD_END(u"KOrvanNpcMenuDlg::AddFunctionLine")
}

// Returns 1 when the talk has been taken care of: lines were added, a single function was started,
// or the mission lines were requested. 0 means there is nothing to show. A nonzero
// fromMissionLines stops the request from being made a second time, and clear = 0 keeps the lines
// already in the list.
int32_t KOrvanNpcMenuDlg::ShowNpcMenu(int32_t fromMissionLines, int32_t clear) {
    K_GUARD_BEGIN
    if (clear) ClearData();
    KPawnBase* pawn = GetTalkNpcPawn();
    KNPCDescribe* describe = DescribeOf(pawn);
    if (!pawn || !describe) return 0;
    const bool newMenu = NewMenu();
    const uint64_t npcId = uint64_t(pawn->m_nObjectID);
    // Ends this call without building a menu. The lines are filled in by a later call with
    // fromMissionLines set.
    auto askMissionLines = [&] {
        KPlayerFace::C2SNPCFuncBegin(npcId, eFunc_Mission, 1, 0, 1);
        return 1;
    };
    // An NPC with one function needs no menu, so the function is started at once and no line is
    // added. The exception is the new layout with missions, where the mission lines have to be
    // fetched first and then listed.
    if (describe->QueryNpcMenuCount_L1() == 1) {
        const int32_t f = describe->GetNpcMenuSingleItem_L1();
        if (IsLimitNPCFunctionPermitOpen(f, pawn) == 0) return 0;
        if (newMenu && describe->CheckNpcMenuItemExist(eFunc_Mission, -1)) {
            if (fromMissionLines == 0) return askMissionLines();
        } else {
            KPlayerFace::MainPlayer().SelectNpcFuncByTarget(f, 1);
            SetNpcName(KBasicString(pawn->m_strNickName));
            return 1;
        }
    }
    int32_t added = 0;
    KBasicString header;
    if (newMenu) {
        if (describe->CheckNpcMenuItemExist(eFunc_Mission, -1) && fromMissionLines == 0 &&
            IsLimitNPCFunctionPermitOpen(eFunc_Mission, pawn) == 1)
            return askMissionLines();
        bool headerAdded = false;
        UIString(16550, header);
        // The new layout makes two groups. Trade functions are passed over here and listed
        // afterwards under header 16552, so they don't appear twice.
        for (int32_t i = 0; i < kFuncMax; ++i)
            if (!IsTradeNpcFunc(i)) AddFunctionLine(i, pawn, header, headerAdded, added);
        headerAdded = false;
        // Emptied first, so a failed lookup of the second header can't leave the first group's
        // text in place.
        header = KBasicString();
        UIString(16552, header);
        for (int32_t i : {1, 4, 57, 70}) AddFunctionLine(i, pawn, header, headerAdded, added);
    } else {
        bool headerAdded = false;
        UIString(16550, header);
        for (int32_t i = 0; i < kFuncMax; ++i) AddFunctionLine(i, pawn, header, headerAdded, added);
        // AddFunctionLine skips missions, so the old layout adds them here as the last group,
        // under a header of their own.
        if (describe->CheckNpcMenuItemExist(eFunc_Mission, -1)) {
            const KBasicString section(u"MISSION");
            KBasicString value, text, pvpOnly;
            KColor colour = kWhite;
            bool listed = describe->GetVarValue(section, KBasicString(u"DESCRIBETEXTID"), value) == KCONFIG_FOUND;
            if (listed && describe->GetVarValue(section, KBasicString(u"PVPSERVERONLY"), pvpOnly) == KCONFIG_FOUND)
                listed = ParseBoolString(pvpOnly) && PvpFlag();
            if (listed) ReadMsgColour(*describe, section, colour);
            listed = listed && IsLimitNPCFunctionPermitOpen(eFunc_Mission, pawn) == 1 &&
                     UIString(uint32_t(value.ToInt()), text);
            if (listed) {
                KBasicString missionHeader;
                UIString(16551, missionHeader);
                AddData(-1, missionHeader, 0, nullptr, 0, kWhite);
                AddData(eFunc_Mission, text, 0, nullptr, 0, colour);
                ++added;
            }
        }
    }
    if (added == 0) return 0;
    RefreshUI();
    // The new layout shows the window here, since a call that follows the mission lines doesn't
    // pass through the overload taking a pawn. The old layout leaves showing to that overload.
    if (newMenu && IsHidden()) ShowWindow(eShow_Show, 0);
    return 1;
    K_GUARD_END(u"KOrvanNpcMenuDlg::ShowNpcMenu")
}

// Entry point for a talk. The lines are built from GetTalkNpcPawn(), while the name and
// description come from the argument, so pawn should be the NPC currently talked to.
int32_t KOrvanNpcMenuDlg::ShowNpcMenu(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return 0;
    SetNpcName(KBasicString(pawn->m_strNickName));
    const int32_t result = ShowNpcMenu(0, 1);
    if (result == 0) return 0;
    if (KNPCDescribe* describe = DescribeOf(pawn)) {
        KBasicString value, text;
        if (describe->GetVarValue(KBasicString(u"MAIN"), KBasicString(u"DESCRIBETEXTID"), value) == KCONFIG_FOUND &&
            UIString(uint32_t(value.ToInt()), text))
            SetDescript(text);
    }
    // Only a menu with lines is shown: an NPC of one function has had that
    // function started and keeps the menu hidden.
    if (!NewMenu() && IsHidden() && !m_vecMenuItem.empty()) ShowWindow(eShow_Show, 0);
    return result;
    K_GUARD_END(u"KOrvanNpcMenuDlg::ShowNpcMenu")
}

int KOrvanNpcMenuDlg::OnCommand(uint32_t command, intptr_t param) {
    // The low word holds the command and the high word a notification code. Only a plain left
    // click goes on; otherwise the high word is returned, so 0x00020001 gives 2.
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick || (command >> 16) != 0) return int(command >> 16);
    // The clicked button's parameter is its line.
    const int32_t k = int32_t(param);
    if (k < 0 || k >= int32_t(m_vecMenuItem.size())) {
        MenuDebug(u"Debug: KOrvanNpcMenuDlg::OnCommand() nSize");
        return 0;
    }
    const SNpcMenuItem& line = *m_vecMenuItem[size_t(k)];
    if (PreCheckNPCFunc(line.nNpcFunc) != 0) return 0;
    if (!NewMenu()) {
        // The old layout starts the function straight from the line and closes the menu. In the
        // new layout OnNewMenuLineCommand decides what follows.
        KPlayerFace::MainPlayer().SelectNpcFuncByTarget(line.nNpcFunc, 1);
        ShowWindow(eShow_Hide, 0);
        return 0;
    }
    OnNewMenuLineCommand(line);
    return 0;
    K_GUARD_END(u"KOrvanNpcMenuDlg::OnCommand")
}

void KOrvanNpcMenuDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    m_nTalkAction = 0;
    // kFuncMax lies just past the function numbers the menu loops over, so it stands for no
    // particular function here.
    KPlayerFace::MainPlayer().ToggleNpcFuncView(3, kFuncMax, 0);
    K_GUARD_END(u"KOrvanNpcMenuDlg::OnCancel")
}
