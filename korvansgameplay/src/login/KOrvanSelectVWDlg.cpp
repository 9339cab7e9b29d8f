/*
 * Lets the player pick a world and then one of its branches, and passes the pair to CLoginManager.
 * SetVWData fills the world rows and the table from row to world, which later steps use to turn a
 * row back into a world. Choosing a world row loads its branches through SetBranchData, and the
 * branch status decides whether OK is enabled. OnOK stores both choices, saves the world row as
 * the next default and starts the login step. The list callbacks are static and find the dialog
 * again through the window manager.
 */
#include "login/KOrvanSelectVWDlg.h"

#include <algorithm>
#include <vector>

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSelectVWDlg, KDialogBase, 0)

namespace {

const KBasicString kVWLoginSection(u"GAMELOGIN");
// Holds a row of the displayed world list, not an index into the world data. OnOK writes it and
// OnShowWindow reads it back.
const KBasicString kVWDefaultWorld(u"DEFAULTVIEWWORLD");

// Gives null both for an index outside the children and for a child of another type, so callers
// need one null check for either kind of layout mismatch.
template <class T>
T* VWChild(KWindowBase* window, int32_t index) {
    if (index < 0 || index >= window->m_vecChild.Count()) return nullptr;
    return dynamic_cast<T*>(window->m_vecChild[index]);
}

int32_t VWRegion() { return KSystemConfig::Instance()->m_nRegionNo; }

// Tries the string table first and the UI strings second. The result is empty when neither has the
// id or neither manager exists.
KBasicString VWText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    if (text.IsEmpty() && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Decides where the PK label appears: on the branch rows when the switch is on, on the world rows
// when it is off.
bool VWNewBranchPK() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWBRANCHPKTYPE); }

// The static list callbacks receive only a list or a row, so they reach the dialog through this
// lookup and must handle null.
KOrvanSelectVWDlg* VWDialog() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSelectVWDlg>(KOrvanSelectVWDlg::kKind);
}

// The parts run alpha, red, green, blue, so 255, 255, 255, 0 is opaque yellow.
constexpr KColor kVWPKColour{255, 0, 162, 255};
constexpr KColor kVWNoPKColour{255, 0, 255, 0};
constexpr KColor kVWBracketColour{255, 255, 255, 0};

void VWAddPicture(KListCtrl::ListItemPack* row, const char16_t* name, float width, float height) {
    auto* image = static_cast<KListItemImage*>(row->AddContent(eListContent_Image, -1));
    if (image) image->SetPic(KBasicString(name), width, height, 0.0f, 0.0f, 0.0f, 0.0f);
}

// A null colour leaves the cell's own colour untouched.
void VWAddText(KListItem* row, const KBasicString& text, const KColor* colour, int32_t column = -1) {
    KListItemContent* cell = row->AddContent(eListContent_String, column);
    if (!cell) return;
    cell->SetString(text);
    if (colour) cell->SetColor(*colour);
}

// A world name with a bracket: the part before "(" with the bracket, the
// text between the brackets in yellow, then ")"; anything after is dropped.
void VWAddName(KListCtrl::ListItemPack* row, const KBasicString& name) {
    const std::u16string_view view = name.View();
    const size_t open = view.find(u'(');
    // The search starts after the opening bracket, so a ")" earlier in the name cannot be taken as
    // its partner. A name without a complete pair is added whole and uncoloured.
    const size_t close = open == std::u16string_view::npos ? open : view.find(u')', open + 1);
    if (open == std::u16string_view::npos || close == std::u16string_view::npos) {
        VWAddText(row, name, nullptr);
        return;
    }
    // The three pieces share one composite cell, so the name still fills a single column.
    // "Alpha(New)x" has open 5 and close 9, which gives "Alpha(", "New" and ")", and the "x" is
    // lost.
    auto* composite = static_cast<KListItemCompositeContent*>(row->AddContent(eListContent_Composite, -1));
    if (!composite) return;
    const std::u16string head(view.substr(0, open + 1));
    const std::u16string inner(view.substr(open + 1, close - open - 1));
    VWAddText(&composite->m_Item, KBasicString(head.c_str()), nullptr);
    VWAddText(&composite->m_Item, KBasicString(inner.c_str()), &kVWBracketColour);
    VWAddText(&composite->m_Item, KBasicString(u")"), nullptr);
}

}  // namespace

void KOrvanSelectVWDlg::class_PropertiesSetup() {}

void KOrvanSelectVWDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are found by position, so their order in the layout matters: 0 is the previous
    // button and 1 is OK.
    m_pPrevButton = VWChild<KButtonBase>(this, 0);
    m_pOKButton = VWChild<KButtonBase>(this, 1);
    if (m_pPrevButton) m_pPrevButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPrev(); };
    if (m_pOKButton) m_pOKButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { PushOK(); };
    // In region 4 the lists are children 3 and 4, elsewhere 2 and 3.
    int32_t next = VWRegion() == 4 ? 3 : 2;
    m_pWorldList = VWChild<KListCtrl>(this, next);
    m_pBranchList = VWChild<KListCtrl>(this, next + 1);
    if (m_pWorldList) {
        m_pWorldList->SetItemClickCallback(&KOrvanSelectVWDlg::ListCtrl_ItemClickCallback);
        m_pWorldList->ShowWindow(2 | 0x10, 0);
        if (VWRegion() == 6) {
            m_pWorldList->SetColumnWidth(1, 60);
            m_pWorldList->SetColumnWidth(2, 120);
        }
    } else {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanSelectVWDlg::InitWindow the layout has no world list\n");
    }
    if (m_pBranchList) {
        m_pBranchList->SetItemClickCallback(&KOrvanSelectVWDlg::ListCtrl_BranchItemClickCallback);
        m_pBranchList->SetItemDBClickCallback(&KOrvanSelectVWDlg::ListCtrl_BranchItemDBClickCallback);
    }
    K_GUARD_END(u"KOrvanSelectVWDlg::InitWindow")
}

// State 2 disables the button and state 0 enables it; the other methods here use just these two.
void KOrvanSelectVWDlg::SetOKState(int32_t state) {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->SetButtonDefaultState(state);
    K_GUARD_END(u"KOrvanSelectVWDlg::SetOKState")
}

// A missing OK button reads as disabled, so neither PushOK nor OnKey can confirm without one.
int32_t KOrvanSelectVWDlg::OKDisplayState() const { return m_pOKButton ? m_pOKButton->m_nDisplayState : 2; }

// Values 0 to 6 pass unchanged. Anything higher is logged and becomes 4, which RefreshButtonState
// treats as not enterable, so an unknown status cannot enable OK.
uint8_t KOrvanSelectVWDlg::ListedBranchStatus(uint8_t status) {
    K_GUARD_BEGIN
    if (status <= 6) return status;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"KOrvanSelectVWDlg branch status %d is unknown: the branch is listed as "
                                        u"closed\n",
                                        int32_t(status));
    return 4;
    K_GUARD_END(u"KOrvanSelectVWDlg::ListedBranchStatus")
}

// Only 0, 1 and 2 have pictures of their own; 3 and above share the one that SetVWData gives to
// worlds that are not open.
const char16_t* KOrvanSelectVWDlg::BranchStatusPicture(uint8_t status) {
    switch (status) {
    case 0: return u"NCSERVER.SER008";
    case 1: return u"NCSERVER.SER007";
    case 2: return u"NCSERVER.SER006";
    default: return u"NCSERVER.SER009";
    }
}

// The table is indexed by status. Entry 5 is 0 because SetBranchData stops at that status before
// asking for a tip. A status past the table gets the same tip as 4.
int32_t KOrvanSelectVWDlg::BranchStatusTip(uint8_t status) {
    K_GUARD_BEGIN
    static constexpr int32_t kTips[] = {11045, 11044, 11043, 11046, 11050, 0, 11056};
    return status < 7 ? kTips[status] : 11050;
    K_GUARD_END(u"KOrvanSelectVWDlg::BranchStatusTip")
}

// Works in three passes: collect the visible worlds, order them, then add the rows. The vector is
// kept by pointer and read again by RenderWindow, so it must stay alive while the dialog can be
// drawn.
void KOrvanSelectVWDlg::SetVWData(const KVector<SVWorldInfo*>* worlds) {
    K_GUARD_BEGIN
    m_pWorlds = worlds;
    if (!m_pWorldList) return;
    const KBasicString openText = VWText(11045), closedText = VWText(11050), noPKText = VWText(11041),
                       pkText = VWText(11042);
    m_pWorldList->Reset();
    m_vecWorldIndex.Resize(0);
    const int32_t region = VWRegion();
    const int32_t count = worlds ? worlds->Count() : 0;
    std::vector<SWorldIndex> entries;
    // Positions are stored in a byte, and the limit keeps them at 254 or below so that the cast
    // cannot wrap.
    for (int32_t i = 0; i < count && i < 255; ++i) {
        const SVWorldInfo* world = (*worlds)[i];
        // Worlds with status 2 get no row, which is one reason why a row number can differ from
        // the world's position in the data.
        if (!world || world->byStatus == 2) continue;
        // Only region 4 sorts. Keys 3, 1, 1 at positions 0, 1, 3 become positions 1, 3, 0, so row
        // 0 stands for world 1 and row 2 for world 0.
        entries.push_back({uint8_t(region == 4 ? world->bySortKey : 0), uint8_t(i)});
    }
    // Equal keys keep their list order.
    if (region == 4)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SWorldIndex& a, const SWorldIndex& b) { return a.byKey < b.byKey; });
    for (const SWorldIndex& entry : entries) {
        if (entry.byIndex >= count) continue;
        // Entries go in the same order as the rows, because GetWorldRealIndex and OnOK use a row
        // number as the index into this table.
        m_vecWorldIndex.PushBack(entry);
        const SVWorldInfo* world = (*worlds)[entry.byIndex];
        KListCtrl::ListItemPack* row =
            m_pWorldList->AddItem(KBasicString(), KBasicString(), region == 4 ? 8 : 14, 27, 0, 0);
        if (!row) continue;
        row->SetClickCallback([](KListItem*) { return 0; });
        if (region == 4) {
            static constexpr const char16_t* kIcons[] = {u"NCSERVER.SER002", u"NCSERVER.SER003", u"NCSERVER.SER004"};
            // Icon numbers count from 1 while the array counts from 0. Any other number gets an
            // empty text cell, so the row keeps as many cells as its neighbours.
            if (world->byIconNo >= 1 && world->byIconNo <= 3)
                VWAddPicture(row, kIcons[world->byIconNo - 1], 25.0f, 25.0f);
            else
                VWAddText(row, KBasicString(), nullptr);
        }
        const bool open = world->byStatus == 1;
        VWAddPicture(row, open ? u"NCSERVER.SER008" : u"NCSERVER.SER009", 12.0f, 12.0f);
        row->m_strTip = open ? openText : closedText;
        VWAddName(row, world->strName);
        if (!VWNewBranchPK()) VWAddText(row, world->byPKFlag ? pkText : noPKText, world->byPKFlag ? &kVWPKColour : &kVWNoPKColour);
    }
    m_pWorldList->Reposition();
    K_GUARD_END(u"KOrvanSelectVWDlg::SetVWData")
}

// Rebuilds the branch list for one world row, preselects the best branch and sets OK to match it.
// The row is translated to the world's real index before CLoginManager is asked.
void KOrvanSelectVWDlg::SetBranchData(int32_t worldRow) {
    K_GUARD_BEGIN
    if (!m_pBranchList) return;
    const KBasicString noPKText = VWText(11041), pkText = VWText(11042);
    m_pBranchList->Reset();
    KVector<KBasicString> names;
    // Starts as 1, so only a reported 0 leads to the empty list with OK disabled below.
    uint8_t worldStatus = 1;
    m_vecBranchStatus.Resize(0);
    m_vecBranchType.Resize(0);
    CLoginManager::Instance()->GetBranchList(GetWorldRealIndex(worldRow), &worldStatus, &names, &m_vecBranchStatus,
                                             &m_vecBranchType);
    if (worldStatus == 0) {
        m_pBranchList->Reposition();
        SetOKState(2);
        return;
    }
    // Only status 0 or 1 can beat this start value. Statuses 2, 1, 0, 0 choose row 2, since the
    // first of equals wins; with 3, 4, 2 nothing beats it and row 0 stays the default.
    uint8_t best = 2;
    int32_t defaultRow = 0;
    // Names and statuses are parallel vectors, so the shorter one sets the number of rows.
    for (int32_t b = 0; b < names.Count() && b < m_vecBranchStatus.Count(); ++b) {
        // Status 5 ends the list: neither that branch nor any after it is shown.
        if (m_vecBranchStatus[b] == 5) break;
        const uint8_t status = ListedBranchStatus(m_vecBranchStatus[b]);
        // The normalised value is written back because RefreshButtonState reads this vector later.
        // A raw 9 is stored as 4 and so keeps OK disabled.
        m_vecBranchStatus[b] = status;
        KListCtrl::ListItemPack* row = m_pBranchList->AddItem(KBasicString(), KBasicString(), 24, 27, 0, 0);
        if (!row) continue;
        row->SetDBClickCallback(&KOrvanSelectVWDlg::ListItem_BranchDBClickCallback);
        VWAddPicture(row, BranchStatusPicture(status), 12.0f, 12.0f);
        row->m_strTip = VWText(BranchStatusTip(status));
        VWAddText(row, names[b], nullptr);
        if (VWNewBranchPK()) {
            // A branch without a type entry is labelled as no PK.
            const bool pk = b < m_vecBranchType.Count() && m_vecBranchType[b] != 0;
            VWAddText(row, pk ? pkText : noPKText, pk ? &kVWPKColour : &kVWNoPKColour);
        }
        if (status < best) {
            best = status;
            defaultRow = b;
        }
    }
    m_pBranchList->Reposition();
    if (m_pBranchList->GetItemCount() > 0) m_pBranchList->SelectItemIgnoreScrollView(defaultRow, 1, 1);
    // Also for a world whose first branch ends the list: OK follows that branch's status.
    RefreshButtonState(defaultRow);
    K_GUARD_END(u"KOrvanSelectVWDlg::SetBranchData")
}

// Answers for the branch stored by OnOK, not for the row currently highlighted. The result is -1
// when that index has no type entry.
int32_t KOrvanSelectVWDlg::GetBranchType() {
    K_GUARD_BEGIN
    if (m_byBranchIndex >= m_vecBranchType.Count()) return -1;
    return m_vecBranchType[m_byBranchIndex];
    K_GUARD_END(u"KOrvanSelectVWDlg::GetBranchType")
}

// Translates a displayed row into a position in the world data, or -1 for a row outside the table.
int32_t KOrvanSelectVWDlg::GetWorldRealIndex(int32_t worldRow) {
    K_GUARD_BEGIN
    if (worldRow < 0 || worldRow >= m_vecWorldIndex.Count()) return -1;
    return m_vecWorldIndex[worldRow].byIndex;
    K_GUARD_END(u"KOrvanSelectVWDlg::GetWorldRealIndex")
}

// A row without a status leaves the button as it was, so callers that need OK disabled for an
// empty list must do that first.
void KOrvanSelectVWDlg::RefreshButtonState(int32_t branchRow) {
    K_GUARD_BEGIN
    if (branchRow < 0 || branchRow >= m_vecBranchStatus.Count()) return;
    const uint8_t status = m_vecBranchStatus[branchRow];
    SetOKState(status == 4 || status == 5 ? 2 : 0);
    K_GUARD_END(u"KOrvanSelectVWDlg::RefreshButtonState")
}

// Shared by the OK button and a double click on a branch row, so a double click cannot get past a
// disabled OK.
void KOrvanSelectVWDlg::PushOK() {
    K_GUARD_BEGIN
    if (OKDisplayState() != 2) OnOK();
    K_GUARD_END(u"KOrvanSelectVWDlg::PushOK")
}

// Restores the world chosen last time. The world rows must already be filled by SetVWData, because
// the saved number is checked against the current row count.
int KOrvanSelectVWDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    KBasicString saved;
    KOptionConfig::Instance()->GetVarValue(kVWLoginSection, kVWDefaultWorld, saved);
    int32_t row = -1;
    if (!saved.IsEmpty()) {
        int32_t value = 0;
        // Accepts one to three digits and nothing else: "12" gives 1 and then 12, "007" gives 7,
        // while "-1" and "1000" are refused.
        bool digits = saved.Length() <= 3;
        for (char16_t unit : saved.View()) {
            if (unit < u'0' || unit > u'9') digits = false;
            else value = value * 10 + (unit - u'0');
        }
        const int32_t rows = m_pWorldList ? m_pWorldList->GetItemCount() : 0;
        if (digits && value < rows)
            row = value;
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"KOrvanSelectVWDlg DEFAULTVIEWWORLD \"%s\" names no world row of %d: "
                                                u"no world is chosen\n",
                                                saved.c_str(), rows);
    }
    if (row < 0) {
        SetOKState(2);
        // A saved value that names no row shows no branches either.
        if (!saved.IsEmpty() && m_pBranchList) {
            m_pBranchList->Reset();
            m_pBranchList->Reposition();
            m_vecBranchStatus.Resize(0);
            m_vecBranchType.Resize(0);
        }
    } else {
        // The list cannot be null here, since without one the row count is 0 and no saved value is
        // accepted.
        m_pWorldList->SelectItemIgnoreScrollView(row, 1, 1);
        SetBranchData(row);
        m_pWorldList->CheckInScrollShowRange(row);
    }
    if (m_pWorldList && KWindowManager::Exists()) KWindowManager::Instance()->SetFocus(m_pWorldList);
    CLoginManager* login = CLoginManager::Instance();
    // After a launcher login there is no step back to the ID screen. Regions 2 and 4 relabel the
    // button, which OnPrev then uses to shut down; other regions disable it.
    if (login->m_bLauncherLogin && m_pPrevButton) {
        const int32_t region = VWRegion();
        if (region == 2 || region == 4) {
            m_pPrevButton->SetStaticText(VWText(6), 0);
            m_pPrevButton->SetCommonButtonSize(1);
        } else {
            m_pPrevButton->SetButtonDefaultState(2);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanSelectVWDlg::OnShowWindow")
}

// Needs exactly one selected world and one selected branch. No world at all returns silently,
// while any other mismatch shows message 9072.
void KOrvanSelectVWDlg::OnOK() {
    K_GUARD_BEGIN
    if (!m_pWorldList || !m_pBranchList) return;
    KVector<int32_t> worlds, branches;
    m_pWorldList->GetSelectItemIndex(worlds);
    m_pBranchList->GetSelectItemIndex(branches);
    if (worlds.Count() == 0) return;
    if (branches.Count() != 1 || worlds.Count() != 1) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(9072);
        return;
    }
    if (CTransitionManager::Exists()) CTransitionManager::Instance()->PreTransition();
    // Two indexes are kept: the view index is the row and is what gets saved, the real index is
    // the position in the world data and is what the login manager receives.
    const int32_t worldOrdinal = m_pWorldList->GetItemOriginalOrdinal(worlds[0]);
    m_byWorldIndex_View = uint8_t(worldOrdinal);
    m_byWorldIndex_Real = worldOrdinal >= 0 && worldOrdinal < m_vecWorldIndex.Count()
                              ? m_vecWorldIndex[worldOrdinal].byIndex
                              : kNone;
    // Without a matching world nothing is saved and no login step starts.
    if (m_byWorldIndex_Real == kNone) return;
    m_byBranchIndex = uint8_t(m_pBranchList->GetItemOriginalOrdinal(branches[0]));
    KBasicString value;
    value.sprintf(u"%d", int32_t(m_byWorldIndex_View));
    KOptionConfig::Instance()->SetVarValue(kVWLoginSection, kVWDefaultWorld, value);
    KOptionConfig::Instance()->SaveOptionFile();
    CLoginManager::Instance()->SelectVWorldProcess(m_byWorldIndex_Real, m_byBranchIndex);
    K_GUARD_END(u"KOrvanSelectVWDlg::OnOK")
}

// Both keys return 1 even when OK cannot be used. Confirming needs display state 0 exactly, which
// is stricter than PushOK, where any state but 2 will do.
int KOrvanSelectVWDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 28 && key != 156) return 0;
    if (OKDisplayState() == 0) OnOK();
    return 1;
    K_GUARD_END(u"KOrvanSelectVWDlg::OnKey")
}

// Has three outcomes: regions 2 and 4 shut the game down after a launcher login, region 2
// otherwise does nothing, and the remaining cases return to the ID and password step.
void KOrvanSelectVWDlg::OnPrev() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    const int32_t region = VWRegion();
    if ((region == 2 || region == 4) && login->m_bLauncherLogin) {
        if (KGamePlayEngine* engine = GetGamePlayEngine()) engine->ChangeState(GameState_Shutdown::Instance());
        return;
    }
    if (region == 2) return;
    login->BackToIDPwd();
    K_GUARD_END(u"KOrvanSelectVWDlg::OnPrev")
}

void KOrvanSelectVWDlg::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list || list->SelectItem(row, 1, 1) == 0) return;
    if (KOrvanSelectVWDlg* dialog = VWDialog()) {
        // OK is disabled before loading because SetBranchData may not touch the button, for
        // instance when the world has no branches. Without this, OK would keep the state of the
        // previous world.
        dialog->SetOKState(2);
        dialog->SetBranchData(row);
    }
    K_GUARD_END(u"KOrvanSelectVWDlg::ListCtrl_ItemClickCallback")
}

// Selecting a branch only updates OK; the choice is stored later, by OnOK.
void KOrvanSelectVWDlg::ListCtrl_BranchItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list) return;
    list->SelectItem(row, 1, 1);
    if (KOrvanSelectVWDlg* dialog = VWDialog()) dialog->RefreshButtonState(row);
    K_GUARD_END(u"KOrvanSelectVWDlg::ListCtrl_BranchItemClickCallback")
}

// Only selects the row. The confirmation comes from the row's own callback,
// ListItem_BranchDBClickCallback, and OnOK then reads the selection from the list.
int KOrvanSelectVWDlg::ListCtrl_BranchItemDBClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (list) list->SelectItem(row, 1, 1);
    return 0;
    K_GUARD_END(u"KOrvanSelectVWDlg::ListCtrl_BranchItemDBClickCallback")
}

int KOrvanSelectVWDlg::ListItem_BranchDBClickCallback(KListItem*) {
    K_GUARD_BEGIN
    if (KOrvanSelectVWDlg* dialog = VWDialog()) dialog->PushOK();
    return 1;
    K_GUARD_END(u"KOrvanSelectVWDlg::ListItem_BranchDBClickCallback")
}

// Draws the normal dialog and, in mode 0, a debug overlay on top. The overlay needs bit 0x40 of
// the input state and a cursor with both coordinates below 10.
void KOrvanSelectVWDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    if (!g_KRenderInterface || !CInputManager::Exists() || mode != 0) return;
    CInputManager* input = CInputManager::Instance();
    if (!(input->m_byInputState & 0x40) || !KWindowManager::Exists()) return;
    const KPoint mouse = KWindowManager::Instance()->m_ptCursor;
    if (mouse.x >= 10 || mouse.y >= 10) return;
    const KColor grey{255, 130, 130, 140};
    KBasicString line(u"[DEBUG]ServerState:");
    // Covers at most 20 worlds in data order, including those that SetVWData hides, so the numbers
    // are positions plus one and not rows. An open world with branch states 0, 1, 4 followed by a
    // world of status 0 reads " 1.OOX  2._ ".
    for (int32_t w = 0; m_pWorlds && w < 20 && w < m_pWorlds->Count(); ++w) {
        const SVWorldInfo* world = (*m_pWorlds)[w];
        KBasicString part;
        part.sprintf(u" %d.", w + 1);
        line += part;
        if (world->byStatus == 0) {
            line += u"_";
        } else {
            for (int32_t b = 0; b < world->vecBranchState.Count(); ++b) line += world->vecBranchState[b] == 4 ? u"X" : u"O";
        }
        line += u" ";
    }
    g_KRenderInterface->DrawText(0, 0, line.c_str(), &grey, 0, 1, 12);
    KBasicString view;
    // These indexes change only in OnOK, so the overlay shows the last confirmed choice and not
    // the current highlight.
    view.sprintf(u"(DEBUG)m_byWorldIndex_View=%d m_byWorldIndex_Real=%d", int32_t(m_byWorldIndex_View),
                 int32_t(m_byWorldIndex_Real));
    g_KRenderInterface->DrawText(0, 18, view.c_str(), &grey, 0, 1, 14);
    KBasicString branch;
    branch.sprintf(u"(DEBUG)m_byBranchIndex=%d", int32_t(m_byBranchIndex));
    g_KRenderInterface->DrawText(0, 36, branch.c_str(), &grey, 0, 1, 14);
    K_GUARD_END(u"KOrvanSelectVWDlg::RenderWindow")
}
