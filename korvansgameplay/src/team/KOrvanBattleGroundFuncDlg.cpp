// KOrvanBattleGroundFuncDlg (1546) and the parts its two pages share.
#include "team/KOrvanBattleGroundFuncDlg.h"

#include "base/ChatLineHooks.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Team.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TeamMapHooks.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "resources/ResourceManager.h"
#include "team/BattleGroundManager.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"
#include "world/MapManager.h"

// Decodes a battle team record from raw bytes and runs the two-page battleground window, with the
// lobby as page 0 and the team as page 1. The page base holds what both pages share: the chat view
// with its blinking new-line notice, the description text and a map picture that the page draws
// itself. The window takes its children in layout order and registers the pages, and only then can
// it switch between them. The team page's m_dwTeamUID decides whether the second tab is usable, so
// a change of team has to reach that page before the tabs are refreshed.
IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundPageBase, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundFuncDlg, KDialogBase, 0)

const uint16_t KOrvanBattleGroundFuncDlg::kKind = eDialog_BattleGroundFuncDlg;

void KOrvanBattleGroundPageBase::class_PropertiesSetup() {}
void KOrvanBattleGroundFuncDlg::class_PropertiesSetup() {}

// ---- the team record ----------------------------------------------------------------------------

bool SBattleTeamInfo::FromBytes(const uint8_t* data, size_t size, SBattleTeamInfo& out, const char16_t* who) {
    // The output is reset first and filled last, so a caller that gets false is left with a
    // default record, not a half-read one. The name passed in who serves only the log lines.
    K_GUARD_BEGIN
    out = SBattleTeamInfo{};
    if (!data || size < kHeadBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: team record of %d bytes, %d wanted\n", who,
                                            int32_t(size), int32_t(kHeadBytes));
        return false;
    }
    // This reader is bounded to the fixed head, so reading the head cannot run on into the member
    // records behind it.
    CMessageReader head(data, kHeadBytes);
    uint8_t count = 0;
    std::vector<SBattleTeamMember> none;
    SBattleTeamInfo read;
    read.byMemberCount = 0;
    // The head alone (a zero count reads no members).
    {
        KFieldReader reader(head);
        // The sender's count goes into a local, not into the record, because it is only a claim
        // until the member records have been read.
        reader(read.byReserved0, count, read.abyReserved2, read.byLevel, read.byReserved7, read.dwBattleGroundID,
               read.dwTeamUID, KWideField{18, read.strTeamName});
        if (!reader.Ok()) return false;
    }
    size_t n = count;
    if (n > kMaxMembers) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: %d members, at most %d read\n", who, int32_t(n),
                                            int32_t(kMaxMembers));
        n = kMaxMembers;
    }
    // The division drops a trailing partial record. If the head announces 5 members but the bytes
    // after it hold 3 whole records and a fragment, n becomes 3 and the rest is logged and left
    // out.
    const size_t whole = (size - kHeadBytes) / SBattleTeamMember::kBytes;
    if (n > whole) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s: %d members, %d whole records received\n", who,
                                            int32_t(n), int32_t(whole));
        n = whole;
    }
    for (size_t i = 0; i < n; ++i) {
        // Each member gets its own reader at a computed offset, so one record cannot shift the
        // start of the next.
        CMessageReader record(data + kHeadBytes + SBattleTeamMember::kBytes * i, SBattleTeamMember::kBytes);
        SBattleTeamMember member;
        // A member that fails to read ends the loop, but those before it are kept and the call
        // still succeeds.
        if (!member.Read(record)) break;
        read.vecMember.push_back(member);
    }
    // Taken from the vector, so that byMemberCount and vecMember.size() agree after any clamping
    // or early stop.
    read.byMemberCount = uint8_t(read.vecMember.size());
    out = read;
    return true;
    K_GUARD_END(u"SBattleTeamInfo::FromBytes")
}

// ---- the pages' shared parts ---------------------------------------------------------------------

namespace {

const KColor kBattleWhite(255, 255, 255, 255);

// Strips blanks from both ends only: space, tab and the full-width space U+3000 that East Asian
// input methods produce. For "  hi " from stops at 2 and to at 4, which gives "hi". Text made up
// of blanks ends with from equal to to and yields an empty string.
std::u16string TrimmedText(const KBasicString& text) {
    std::u16string s(text.View());
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; };
    size_t from = 0, to = s.size();
    while (from < to && space(s[from])) ++from;
    while (to > from && space(s[to - 1])) --to;
    return s.substr(from, to - from);
}

}  // namespace

void KOrvanBattleGroundPageBase::DebugLine(const char16_t* text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    K_GUARD_END(u"KOrvanBattleGroundPageBase::DebugLine")
}

// Both pages send through here and differ only in the channel. Blank text is refused before the
// frequency check, so it is not put to that check at all. A line refused by the check stays in the
// input for another try, since the input is emptied only once the line is going out.
void KOrvanBattleGroundPageBase::SendChatLine(uint8_t channel) {
    K_GUARD_BEGIN
    if (!m_pChatInput || !SChatLineHooks::HasChat()) return;
    const std::u16string text = TrimmedText(m_pChatInput->GetWindowText());
    if (text.empty()) return;
    if (SChatLineHooks::CheckOverFrequency() != 0) return;
    m_pChatInput->SetWindowText(KBasicString(), 0);
    SChatLineHooks::SendLine(KBasicString(text.c_str()), channel);
    K_GUARD_END(u"KOrvanBattleGroundPageBase::SendChatLine")
}

void KOrvanBattleGroundPageBase::AddChatLine(const KBasicString& paragraph, int32_t rangeLessVisible) {
    K_GUARD_BEGIN
    if (!m_pChatView) return;
    // Line count and position must be read before the paragraph is added, because they tell
    // whether the reader was at the end until now. With 20 lines and 8 rows the end is position
    // 12: at 12 the flag becomes 1, at 5 it becomes 0. Fewer lines than rows also counts as the
    // end.
    const int32_t lines = m_pChatView->GetLineCount();
    const int32_t rows = m_pChatView->m_byShowRows;
    m_pChatView->m_bShowLastLine = (lines < rows || int32_t(m_pChatView->m_wCurrentPos) == lines - rows) ? 1 : 0;
    // Set even when the view is at the end; in that case TickNotice clears it again on its next
    // run.
    m_bNewChatLine = 1;
    m_pChatView->AddParagraph(paragraph, kBattleWhite, 0, 1);
    if (m_pChatBar) {
        // The line count is asked for again here, since the value taken above does not include the
        // new paragraph.
        m_pChatBar->SetRange(m_pChatView->GetLineCount() - rangeLessVisible);
        m_pChatBar->SetPosition(m_pChatView->m_wCurrentPos);
    }
    K_GUARD_END(u"KOrvanBattleGroundPageBase::AddChatLine")
}

// The target goes to the bar first and is read back for the view, so both use the position the bar
// has actually kept.
void KOrvanBattleGroundPageBase::OnScrollBottomCallBack() {
    K_GUARD_BEGIN
    if (!m_pChatView || !m_pChatBar) return;
    const int32_t position = m_pChatView->GetLineCount() - m_pChatBar->m_nViewRange;
    m_pChatBar->SetPosition(position);
    m_pChatView->SetCurrentPos(m_pChatBar->GetPosition());
    K_GUARD_END(u"KOrvanBattleGroundPageBase::OnScrollBottomCallBack")
}

// Blinks the notice while there is a new line the reader has not scrolled down to. Reaching the
// end by any means clears the flag, and blinking starts again only with the next AddChatLine.
void KOrvanBattleGroundPageBase::TickNotice(double elapsed) {
    K_GUARD_BEGIN
    if (!m_pNewLineNotice) return;
    // A page without a chat view counts as being at the end, so its notice stays hidden.
    const bool atEnd = !m_pChatView || m_pChatView->GetLineCount() < m_pChatView->m_byShowRows ||
                       int32_t(m_pChatView->m_wCurrentPos) >= m_pChatView->GetLineCount() - m_pChatView->m_byShowRows;
    if (m_bNewChatLine && !atEnd) {
        // The time left is counted down by the frame time, and each time it falls below zero the
        // notice changes between shown and hidden and a full interval is loaded again.
        m_fBlinkTime -= float(elapsed);
        if (m_fBlinkTime < 0.0f) {
            m_fBlinkTime = kBlinkSeconds;
            m_pNewLineNotice->ShowWindow(m_pNewLineNotice->IsHidden() ? eShow_Display : eShow_Hide, 0);
        }
        return;
    }
    m_bNewChatLine = 0;
    if (!m_pNewLineNotice->IsHidden()) m_pNewLineNotice->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBattleGroundPageBase::TickNotice")
}

// The old text is cleared before the lookup, so an unknown battleground leaves an empty view. The
// bar is left untouched in that case. The lines are reached through a pointer filled in by the
// manager and are not freed here.
void KOrvanBattleGroundPageBase::FillDescription(uint32_t battleGroundId, KRichEditorBase* view, KScrollBarBase* bar,
                                                 int32_t visible) {
    K_GUARD_BEGIN
    if (view) view->ClearData(1);
    KVector<KBasicString>* lines = nullptr;
    if (!CBattleGroundManager::Exists() ||
        CBattleGroundManager::Instance()->GetBattleGroundComment(battleGroundId, lines) != 0 || !lines)
        return;
    if (view)
        for (int32_t i = 0; i < lines->Count(); ++i) view->AddParagraph((*lines)[i], kBattleWhite, 0, 1);
    if (bar) {
        // The range is the number of comment entries beyond those visible: 12 entries with 8
        // visible give 4.
        bar->SetRange(lines->Count() - visible);
        bar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanBattleGroundPageBase::FillDescription")
}

// Chooses the picture, then asks the map manager for scale and size. A false result does not undo
// the first step: the picture name is already stored by then, and only the redraw request is
// skipped.
bool KOrvanBattleGroundPageBase::ShowMapPicture(const SBattleGroundData& record, const char16_t* who) {
    K_GUARD_BEGIN
    const std::u16string name(record.strMapName.View());
    KBasicString shown = record.strMapName;
    // Map names have the form package.object, and a variant whose object name ends in "A" is
    // preferred if it loads. "MAPS.Field" is looked up as package "MAPS" and object "FieldA", and
    // "MAPS.FieldA" is then shown. A name without a dot, or a failed lookup, keeps the plain name.
    const size_t dot = name.find(u'.');
    if (dot != std::u16string::npos && CResourceManager::Exists()) {
        uint32_t id = 0;
        KResource* resource = nullptr;
        const KBasicString package(name.substr(0, dot).c_str());
        const KBasicString object((name.substr(dot + 1) + u"A").c_str());
        if (CResourceManager::Instance()->DirectGetResource(package, object, eResKind_Material, id, resource) == 0 &&
            resource) {
            shown = record.strMapName;
            shown += u"A";
        }
    }
    m_strMapPicture = shown;
    if (m_pMapPicture && m_pMapPicture->m_pSpellTile) m_pMapPicture->m_pSpellTile->CutPicSetName(shown.c_str());
    KBasicString line;
    // The scale is looked up under the plain map name, not under the "A" variant that may be on
    // display.
    if (!CMapManager::Exists() ||
        CMapManager::Instance()->GetBattleGroundMapScale(record.strMapName, 256, 256, m_fMapScaleX, m_fMapScaleY) != 0) {
        line.sprintf(u"Debug：%s Scale NotFound", who);
        DebugLine(line.c_str());
        return false;
    }
    if (CMapManager::Instance()->GetBattleGroundMapSize(m_pMapPicture) != 0) {
        line.sprintf(u"Debug：%s Size NotFound", who);
        DebugLine(line.c_str());
        return false;
    }
    OnDirtyNotify();
    return true;
    K_GUARD_END(u"KOrvanBattleGroundPageBase::ShowMapPicture")
}

// Pass 1 draws the map picture and the page's extras before the base class draws, so that the
// ordinary children come out on top of them.
void KOrvanBattleGroundPageBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KColor white{255, 255, 255, 255};
    if (mode == 1) {
        if (m_pMapPicture && !m_strMapPicture.IsEmpty()) {
            // At the page's fixed place whatever the map window's own place
            // in the layout.
            DrawWindowPictureAt(*m_pMapPicture, 0, float(origin.x + m_nX + kMapPictureX),
                                float(origin.y + m_nY + kMapPictureY), m_fMapScaleX, m_fMapScaleY, 0, &white, 0, -1, 1);
        }
        DrawFirstPassExtras(origin);
    }
    // The notice is marked hidden while the base class draws and is then painted by hand, which
    // puts it above everything else on the page. The earlier flag has to be put back, because
    // TickNotice reads it to decide the next blink. A missing notice is treated as hidden.
    const int32_t noticeHidden = m_pNewLineNotice ? m_pNewLineNotice->m_bHidden : 1;
    if (m_pNewLineNotice) m_pNewLineNotice->m_bHidden = 1;
    KPropertyPageBase::RenderWindow(origin, mode);
    if (m_pNewLineNotice) {
        m_pNewLineNotice->m_bHidden = noticeHidden;
        if (!noticeHidden)
            m_pNewLineNotice->DrawCacheBackPic(float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &white, 0, -1,
                                               1);
    }
    K_GUARD_END(u"KOrvanBattleGroundPageBase::RenderWindow")
}

// The emptied name is what makes RenderWindow skip the picture. The scales return to 1 so that no
// factor from the previous map remains.
void KOrvanBattleGroundPageBase::ClearMapPicture() {
    K_GUARD_BEGIN
    m_strMapPicture.Empty();
    if (m_pMapPicture) {
        if (m_pMapPicture->m_pSpellTile) m_pMapPicture->m_pSpellTile->ClearCutPicSetName();
        m_pMapPicture->m_nWidth = 0;
        m_pMapPicture->m_nHeight = 0;
    }
    m_fMapScaleX = 1.0f;
    m_fMapScaleY = 1.0f;
    K_GUARD_END(u"KOrvanBattleGroundPageBase::ClearMapPicture")
}

// Only the sign of param counts, not its size: a negative value moves one step down, zero or a
// positive one moves one step up. The result stays between 0 and m_nRange, so at position 4 of
// range 4 a negative param changes nothing.
void KOrvanBattleGroundPageBase::ScrollBy(KScrollBarBase* bar, intptr_t param) {
    K_GUARD_BEGIN
    if (!bar) return;
    const int32_t position = bar->GetPosition();
    if (param < 0)
        bar->SetPosition(position + 1 > bar->m_nRange ? bar->m_nRange : position + 1);
    else
        bar->SetPosition(position - 1 < 0 ? 0 : position - 1);
    K_GUARD_END(u"KOrvanBattleGroundPageBase::ScrollBy")
}

// ---- the window ----------------------------------------------------------------------------------

KOrvanBattleGroundFuncDlg* KOrvanBattleGroundFuncDlg::Find() {
    // Returns null when there is no window manager, so callers have to test the result.
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBattleGroundFuncDlg>(kKind);
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::Find")
}

void KOrvanBattleGroundFuncDlg::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    m_pBtnClose = children.Take<KButtonBase>();
    m_pBtnHelp = children.Take<KButtonBase>();
    for (int32_t i = 0; i < 2; ++i) {
        m_pBtnTab[i] = children.Take<KButtonBase>();
        m_pPage[i] = children.Take<KPropertyPageBase>();
    }
    // The casts give null if a page is of another class, which is why later uses test m_pLobby and
    // m_pTeam.
    m_pLobby = dynamic_cast<KOrvanBattleGroundLobbyPage*>(m_pPage[0]);
    m_pTeam = dynamic_cast<KOrvanBattleGroundTeamPage*>(m_pPage[1]);
    BindClick(m_pBtnClose, [this] { OnCancel(); });
    BindClick(m_pBtnHelp, [this] { OnOpenHelpDlg(); });
    // Without a configuration the version counts as 0, and the help button is hidden as for any
    // value other than 1 or 2.
    const int32_t version = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
    if (m_pBtnHelp) m_pBtnHelp->ShowWindow(version == 1 || version == 2 ? eShow_Show : eShow_Hide, 0);
    // Only a click on a tab also tells the server. Code that calls SwitchToLobbyPage or
    // SwitchToTeamPage directly changes the display and sends nothing.
    BindClick(m_pBtnTab[0], [this] {
        SwitchToLobbyPage();
        C2CSSwitchToLobbyPage();
    });
    BindClick(m_pBtnTab[1], [this] {
        SwitchToTeamPage();
        C2CSSwitchToTeamPage();
    });
    for (int32_t i = 0; i < 2; ++i)
        if (m_pPage[i]) {
            m_awPageSlot[i] = m_PageManager.AddPage(m_pPage[i]);
            m_pPage[i]->m_bHidden = 1;
        }
    // Must follow the loop above, because SwitchToPage works with the slots that AddPage returned.
    SwitchToLobbyPage();
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::InitWindow")
}

int KOrvanBattleGroundFuncDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const bool inTeam = m_pTeam && m_pTeam->m_dwTeamUID != 0;
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // A player with a team lands on the team page. Without one, the page chosen last stays.
        if (inTeam) SwitchToTeamPage();
        RefreshSwitchBtnState();
        if (windows) windows->RegisterTickDialog(this);
        if (!inTeam && windows) STeamMapHooks::SetMinimapBeacon(2, 0);
        SGuardKeyWindowHooks::Hide();
    } else {
        SGuardKeyWindowHooks::UpdateUI();
        // Leaving the lobby (29/75 with 0).
        KPlayerFace::MainPlayer().C2SLobbyLoginOut(0);
    }
    if (windows) windows->CalculateLayoutBlock(this, 0);
    const int result = KDialogBase::OnShowWindow(shown);
    // Runs after the base class has handled the showing, and acts as if the player had pressed the
    // go-to-battle button. It needs both a started battle and the switch.
    if (shown && m_pTeam && m_pTeam->m_bBattleStart && CSysFunctionManager::IsSwitchOn(FO_ENABLEBATTLEAUTOWARP))
        m_pTeam->OnBtnGoToBattle();
    return result;
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::OnShowWindow")
}

void KOrvanBattleGroundFuncDlg::OnCancel() {
    // A disabled close button also blocks this path, whereas a missing button does not.
    K_GUARD_BEGIN
    if (m_pBtnClose && m_pBtnClose->m_nButtonState == eButtonState_Disabled) return;
    if (m_pBtnClose) m_pBtnClose->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::OnCancel")
}

void KOrvanBattleGroundFuncDlg::AddBattleTeam(const SBattleTeamInfo& team, int32_t isLeader) {
    K_GUARD_BEGIN
    if (m_pLobby) m_pLobby->SetHaveBattleTeam(1, team.dwTeamUID);
    // The team page must have its data before the next two calls: the refresh enables the second
    // tab only for a nonzero team UID, and SwitchToPage refuses a disabled tab.
    if (m_pTeam) m_pTeam->UpdateAllUIData(team, isLeader);
    RefreshSwitchBtnState();
    SwitchToTeamPage();
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::AddBattleTeam")
}

void KOrvanBattleGroundFuncDlg::LeaveBattleTeam() {
    K_GUARD_BEGIN
    m_wBattleKey = 0;
    m_qwBattleKey = 0;
    if (m_pLobby) m_pLobby->SetHaveBattleTeam(0, 0);
    // Comes before the switch, whose refresh looks at the team page's UID to decide whether the
    // second tab stays usable.
    if (m_pTeam) m_pTeam->LeaveBattleTeam();
    SwitchToLobbyPage();
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::LeaveBattleTeam")
}

// The argument is used as an array index without a check, so it must be 0 or 1. A disabled tab or
// an unregistered page leaves the current page as it is.
void KOrvanBattleGroundFuncDlg::SwitchToPage(int32_t which) {
    K_GUARD_BEGIN
    KButtonBase* tab = m_pBtnTab[which];
    if (tab && tab->m_nButtonState == eButtonState_Disabled) return;
    if (m_awPageSlot[which] == KPropertyPageManager::kNoPage) return;
    m_PageManager.ShowPage(m_awPageSlot[which], 1);
    // The window's own background takes over the picture name of the page's tile, so the frame
    // changes along with the page.
    if (m_pSpellTile && m_pPage[which] && m_pPage[which]->m_pSpellTile)
        if (const SCutPicData* own = m_pPage[which]->m_pSpellTile->CutPicSetName(u""))
            m_pSpellTile->CutPicSetName(own->m_strPicName.c_str());
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::SwitchToPage")
}

void KOrvanBattleGroundFuncDlg::SwitchToLobbyPage() { K_GUARD_BEGIN SwitchToPage(0);  K_GUARD_END(u"KOrvanBattleGroundFuncDlg::SwitchToLobbyPage") }
void KOrvanBattleGroundFuncDlg::SwitchToTeamPage() { K_GUARD_BEGIN SwitchToPage(1);  K_GUARD_END(u"KOrvanBattleGroundFuncDlg::SwitchToTeamPage") }

// The last argument names the view being opened: 1 for the lobby, 0 for the team page. The page
// index is 0 in both requests.
int KOrvanBattleGroundFuncDlg::C2CSSwitchToLobbyPage() { K_GUARD_BEGIN return KOrvanBattleGroundLobbyPage::C2CSLobbyPage(0, 1);  K_GUARD_END(u"KOrvanBattleGroundFuncDlg::C2CSSwitchToLobbyPage") }
int KOrvanBattleGroundFuncDlg::C2CSSwitchToTeamPage() { K_GUARD_BEGIN return KOrvanBattleGroundLobbyPage::C2CSLobbyPage(0, 0);  K_GUARD_END(u"KOrvanBattleGroundFuncDlg::C2CSSwitchToTeamPage") }

// The team tab is set first because the loop skips disabled tabs. With a team and page 1 current,
// tab 1 goes to normal and then to pressed, while tab 0 becomes normal. Without a team it stays
// disabled.
void KOrvanBattleGroundFuncDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    if (m_pBtnTab[1])
        m_pBtnTab[1]->SetButtonDefaultState(m_pTeam && m_pTeam->m_dwTeamUID ? eButtonState_Normal
                                                                              : eButtonState_Disabled);
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    for (int32_t i = 0; i < 2; ++i) {
        if (!m_pBtnTab[i] || m_pBtnTab[i]->m_nButtonState == eButtonState_Disabled) continue;
        m_pBtnTab[i]->SetButtonDefaultState(current && current == m_pPage[i] ? eButtonState_Pressed
                                                                               : eButtonState_Normal);
    }
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::RefreshSwitchBtnState")
}

void KOrvanBattleGroundFuncDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // The help dialog is looked up before this window hides, so if there is none the player keeps
    // the window that is open.
    KDialogBase* help = KWindowManager::Instance()->GetDialog(english ? uint16_t(2085) : uint16_t(2055));
    if (!help) return;
    if (m_pBtnHelp) m_pBtnHelp->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    help->ShowWindow(eShow_Show, 0);
    // The class check protects the static_cast; a dialog of another kind is shown without a topic.
    if (help->IsKindOf(KRUNTIME_CLASS(KOrvanHelpVirClass)))
        static_cast<KOrvanHelpVirClass*>(help)->ShowExposition(kHelpTopic);
    K_GUARD_END(u"KOrvanBattleGroundFuncDlg::OnOpenHelpDlg")
}
