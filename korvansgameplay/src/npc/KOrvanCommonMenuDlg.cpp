/*
 * Runs the window that lists an NPC's sub-functions as rows of buttons, together with the base
 * class of the contents that fill it. SetNPCFunc picks a content by function id, the content loads
 * its entries from the NPC's description, the window provides enough rows, and the content fills
 * them. A click comes back through the window's OnCommand to the current content, and cancelling
 * lets that content go back to its parent function or end the talk function. The window owns the
 * contents, and m_pCurrent merely points at one of them. InitWindow has to run before SetNPCFunc
 * can find a content, and SetNPCFunc before SetNPCDescription, which looks up its text by the
 * current function.
 */
#include "npc/KOrvanCommonMenuDlg.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCommonMenuDlg, KDialogBase, 0)

const uint16_t KOrvanCommonMenuDlg::kKind = eDialog_CommonMenuDlg;

namespace {

constexpr const char16_t* kMenuSource = u"KOrvanCommonMenuDlg.cpp";
constexpr KColor kMenuWhite{255, 255, 255, 255};

// True only when the lookup succeeds and the text is not empty, so callers can treat a blank
// string like a missing one.
bool MenuText(uint32_t id, KBasicString& out) {
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfoData(id, out) == 0 &&
           !out.IsEmpty();
}

KBasicString Keyword(int32_t function) {
    KBasicString out;
    // Function 112 (none) has no keyword, nor has any id outside the table.
    if (CNPCManager::Exists() && function >= 0 && function < MenuContent::kNoFunction)
        CNPCManager::Instance()->GetNpcFuncString(function, out);
    return out;
}

}  // namespace

// Made by MenuContents.cpp: the ten contents by function id, in filing order.
std::vector<std::pair<int32_t, std::unique_ptr<MenuContent>>> MakeMenuContents();

KOrvanCommonMenuDlg::~KOrvanCommonMenuDlg() noexcept(false) = default;

void KOrvanCommonMenuDlg::class_PropertiesSetup() {}

KOrvanCommonMenuDlg* KOrvanCommonMenuDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCommonMenuDlg>(kKind);
    K_GUARD_END(u"KOrvanCommonMenuDlg::Find")
}

void KOrvanCommonMenuDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(17035, m_strTitle);
    const int32_t n = m_vecChild.Count();
    // Gives null past the last child. dynamic_cast passes null through, so an absent child and one
    // of the wrong type both end as a null member.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pCloseStrip = child(0);
    m_pChild1 = child(1);
    m_pDescription = dynamic_cast<KRichEditorBase*>(child(2));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(3));
    InitMenuContentData();
    K_GUARD_END(u"KOrvanCommonMenuDlg::InitWindow")
}

void KOrvanCommonMenuDlg::InitMenuContentData() {
    K_GUARD_BEGIN
    m_mapContent.clear();
    // m_pCurrent points into the map just cleared, so it must not keep its old value.
    m_pCurrent = nullptr;
    // Ownership moves into the map. If an id came twice, the later content would replace the
    // earlier one.
    for (auto& [function, content] : MakeMenuContents()) m_mapContent[function] = std::move(content);
    K_GUARD_END(u"KOrvanCommonMenuDlg::InitMenuContentData")
}

// The map keeps ownership: the pointer holds until InitMenuContentData or Destroy clears the map.
// An id without content gives null.
MenuContent* KOrvanCommonMenuDlg::GetContent(int32_t function) const {
    K_GUARD_BEGIN
    auto it = m_mapContent.find(function);
    return it == m_mapContent.end() ? nullptr : it->second.get();
    K_GUARD_END(u"KOrvanCommonMenuDlg::GetContent")
}

// The row pointers, the contents and the pointers to children are dropped before the base class
// tears the window down, so none of them is used afterwards.
void KOrvanCommonMenuDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecButton.clear();
    m_mapContent.clear();
    m_pCurrent = nullptr;
    m_pScrollBar = nullptr;
    m_pDescription = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanCommonMenuDlg::Destroy")
}

// The id is stored before the content is started, because MenuContent::InitMenuContentData reads
// it back through GetNPCFunc to learn which function owns the entries.
void KOrvanCommonMenuDlg::SetNPCFunc(int32_t function) {
    K_GUARD_BEGIN
    m_nNPCFunc = function;
    MenuContent* content = GetContent(function);
    if (!content) return;
    m_pCurrent = content;
    AddCommonMenu();
    K_GUARD_END(u"KOrvanCommonMenuDlg::SetNPCFunc")
}

// The order matters: the content loads its entries, then reports its row count, then the rows are
// made, and only then filled.
void KOrvanCommonMenuDlg::AddCommonMenu() {
    K_GUARD_BEGIN
    if (!m_pCurrent) return;
    m_pCurrent->InitMenuContentData();
    KBasicString caption;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(8901, caption);
    // This caption holds until OnShowWindow puts the NPC's name in the same slot.
    SetStaticText(caption, 0);
    SStaticText format;
    format.m_nX = 19;
    format.m_nY = 4;
    format.m_Color = kMenuWhite;
    format.m_Color2 = kMenuWhite;
    SetButtonNum(m_pCurrent->GetButtonNum());
    // The content fills the rows of this menu only: the rows a longer menu
    // made before stay hidden (the guide fills as many rows as it is given).
    const size_t rows = std::min(m_vecButton.size(), size_t(m_nShownButtons));
    m_pCurrent->AddCommonMenu(std::vector<KTextButton*>(m_vecButton.begin(), m_vecButton.begin() + ptrdiff_t(rows)),
                              &format);
    // FillButton shows every row it fills, including those below the visible part, so a scrolling
    // list is laid out again to hide them. Without a scroll bar this is skipped, because
    // RefreshButtonLayout would also show rows the content has hidden.
    if (m_pScrollBar && !m_pScrollBar->IsHidden()) RefreshButtonLayout(0);
    UpdateShowUI();
    K_GUARD_END(u"KOrvanCommonMenuDlg::AddCommonMenu")
}

void KOrvanCommonMenuDlg::SetNPCDescription(KPawnBase* npc) {
    K_GUARD_BEGIN
    m_qwNPCID = npc ? npc->GetObjectID() : 0;
    // The old text goes first, so any early return below leaves an empty description rather than
    // that of the previous NPC. A null npc takes this path too, since DescribeOf gives null for
    // it.
    ClearMessage();
    KNPCDescribe* describe = MenuContent::DescribeOf(npc);
    if (!describe) return;
    KBasicString value;
    // The value is a string id written as text: "1234" becomes the number 1234, which MenuText
    // then looks up.
    if (describe->GetVarValue(Keyword(m_nNPCFunc), KBasicString(u"SUBDESCRIBETEXTID"), value) != KCONFIG_FOUND) return;
    KBasicString text;
    if (!MenuText(uint32_t(value.ToInt()), text) || !m_pDescription) return;
    m_pDescription->ClearData(1);
    m_pDescription->AddParagraph(text, kMenuWhite, 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCommonMenuDlg::SetNPCDescription")
}

void KOrvanCommonMenuDlg::ClearMessage() {
    K_GUARD_BEGIN
    if (m_pDescription) m_pDescription->ClearData(1);
    UpdateShowUI();
    K_GUARD_END(u"KOrvanCommonMenuDlg::ClearMessage")
}

// Must follow any change to what the window draws: it marks the cached picture as out of date and
// asks for a redraw.
void KOrvanCommonMenuDlg::UpdateShowUI() {
    K_GUARD_BEGIN
    m_bCacheValid = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCommonMenuDlg::UpdateShowUI")
}

namespace {

// A 26 x 26 cut of "NCOMPO.UIBUT" at (x, 61) with jambs 9 wide and
// jambHeight high.
void SetMenuRowFrame(KSpellTileFun& tile, int32_t index, float x, float jambHeight) {
    K_GUARD_BEGIN
    SCutPicData* cut = tile.AccessCutPic(index);
    if (!cut) return;
    cut->m_strPicName = KBasicString(u"NCOMPO.UIBUT");
    // The two cuts used for rows lie side by side on the sheet: the one at x 40 is 26 wide and
    // ends where the one at x 66 begins.
    cut->m_fSrcX = x;
    cut->m_fSrcY = 61.0f;
    cut->m_fSrcWidth = 26.0f;
    cut->m_fSrcHeight = 26.0f;
    cut->m_fBorderX = 9.0f;
    cut->m_fBorderY = jambHeight;
    K_GUARD_END(u"SetMenuRowFrame")
}

}  // namespace

// Sets how many rows the menu shows and chooses between a plain and a scrolling list. A negative
// count is taken as 0.
void KOrvanCommonMenuDlg::SetButtonNum(int32_t count) {
    K_GUARD_BEGIN
    m_nShownButtons = std::max(0, count);
    // Buttons are kept and reused from one menu to the next, so the vector only grows here. After
    // a menu of 8 rows, one of 3 makes no new buttons.
    while (int32_t(m_vecButton.size()) < m_nShownButtons) {
        auto* button = dynamic_cast<KTextButton*>(AddClientWindow(u"KTextButton", kButtonX, 0, 1, kRowStep, 0, 1));
        // Without this break, a failed creation would repeat the loop for ever, as the vector
        // would not grow.
        if (!button) break;
        if (KSpellTileFun* tile = button->m_pSpellTile) {
            tile->CutPicWidth(16);
            tile->CutPicHeight(16);
        }
        for (int32_t state = 0; state < 4; ++state) button->SetPic(state, KBasicString(u"MISSION.MIS009"));
        button->SetIconSize(16, 16);
        // The row's frames on the common button sheet: cut 6 and cut 5.
        if (KSpellTileFun* tile = button->m_pSpellTile) {
            SetMenuRowFrame(*tile, 6, 40.0f, 4.0f);
            SetMenuRowFrame(*tile, 5, 66.0f, 9.0f);
        }
        button->SetTextOffsetSize(1, 1);
        m_vecButton.push_back(button);
    }
    if (!m_pScrollBar) return;
    // One step of the bar's height is left out because the first row starts one step below its
    // top. With a step of 20 and a bar 200 high, (200 - 20) / 20 gives 9 rows.
    const int32_t rows = (m_pScrollBar->m_nHeight - kRowStep) / kRowStep;
    // An exact fit takes the scrolling branch, with a range of 0.
    if (rows > m_nShownButtons) {
        RefreshButtonLayout(0);
        m_pScrollBar->ShowWindow(eShow_Hide, 0);
        for (int32_t i = 0; i < m_nShownButtons; ++i) m_vecButton[size_t(i)]->m_nWidth = m_nWidth - 57;
    } else {
        m_pScrollBar->ShowWindow(eShow_Show, 0);
        m_pScrollBar->SetViewRange(rows);
        // The range is the highest first entry. With 12 entries and 9 visible rows it is 3, and at
        // that position entries 3 to 11 are shown.
        m_pScrollBar->SetRange(m_nShownButtons - rows);
        m_pScrollBar->m_nPage = m_pScrollBar->m_nHeight / kRowStep - 1;
        // These rows are narrower by the bar's width, to leave room for it.
        for (int32_t i = 0; i < m_nShownButtons; ++i)
            m_vecButton[size_t(i)]->m_nWidth = m_nWidth - m_pScrollBar->m_nWidth - 57;
    }
    // RefreshButtonLayout touches only the first m_nShownButtons rows, so those left from a longer
    // menu have to be hidden here.
    for (size_t i = size_t(m_nShownButtons); i < m_vecButton.size(); ++i) m_vecButton[i]->ShowWindow(eShow_Hide, 0);
    m_pScrollBar->SetPosition(0);
    // Lays the rows out from the top once more, now that the bar's visibility and view range are
    // settled. RefreshButtonLayout takes its row count from both.
    OnScrollBarNotify(0);
    K_GUARD_END(u"KOrvanCommonMenuDlg::SetButtonNum")
}

// first is the index of the entry at the top. Entries from first to first + rows - 1 are placed
// and shown, and the others of this menu are hidden.
void KOrvanCommonMenuDlg::RefreshButtonLayout(int32_t first) {
    K_GUARD_BEGIN
    if (!m_pScrollBar) return;
    const bool shown = !m_pScrollBar->IsHidden();
    // A visible bar supplies the row count set by SetButtonNum. A hidden bar's view range may date
    // from an earlier menu, so the fixed count is used instead.
    const int32_t rows = shown ? m_pScrollBar->m_nViewRange : kUnscrolledRows;
    for (int32_t i = 0; i < m_nShownButtons && i < int32_t(m_vecButton.size()); ++i) {
        KTextButton* button = m_vecButton[size_t(i)];
        if (i >= first && i < first + rows) {
            // The y counts from the bar's top plus one step. With first 2, entry 2 sits one step
            // below the top and entry 3 two steps.
            button->MoveToY(m_pScrollBar->m_nY + kRowStep + kRowStep * (i - first), 0);
            // Shows the row whatever its state was, so a content that hides rows must do so after
            // the last layout.
            button->m_bHidden = 0;
        } else {
            button->m_bHidden = 1;
        }
    }
    UpdateShowUI();
    K_GUARD_END(u"KOrvanCommonMenuDlg::RefreshButtonLayout")
}

int KOrvanCommonMenuDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) {
        KBasicString name;
        // The name replaces the caption only when the lookup returns 0. Otherwise the general
        // caption from AddCommonMenu stays.
        if (menu->GetTalkNpcName(name) == 0) SetStaticText(name, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanCommonMenuDlg::OnShowWindow")
}

// The low 16 bits of param are the row index and the low 16 bits of command the owning function,
// as FillButton stamped them. A param of 0x10003 therefore means row 3.
int KOrvanCommonMenuDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int32_t index = int32_t(param & 0xFFFF);
    // Only this menu's rows count: a row a longer menu left disabled past
    // them must not drop a guide click, whose parameter is a help entry.
    if (index >= 0 && index < std::min(m_nShownButtons, int32_t(m_vecButton.size())) &&
        m_vecButton[size_t(index)]->m_nButtonState == eButtonState_Disabled) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KOrvanCommonMenuDlg::OnCommand() EBS_Disabled");
        return 0;
    }
    // A command stamped for another function than the current one is ignored, so it can't reach
    // the wrong content.
    if (int32_t(command & 0xFFFF) == m_nNPCFunc && m_pCurrent) return m_pCurrent->OnCommand(index);
    return 0;
    K_GUARD_END(u"KOrvanCommonMenuDlg::OnCommand")
}

void KOrvanCommonMenuDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    RefreshButtonLayout(position);
    K_GUARD_END(u"KOrvanCommonMenuDlg::OnScrollBarNotify")
}

int KOrvanCommonMenuDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    // Without its scroll bar the list shows every entry there is to show:
    // nothing to scroll, and laying the rows out again would show the
    // entries the content hid (the dismount, floors past the guild's).
    if (delta == 0 || !m_pScrollBar || m_pScrollBar->IsHidden()) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // One entry per call, kept within 0 and m_nRange: with a range of 3, position 3 stays at 3 on
    // a step down, and 0 stays at 0 on a step up.
    const int32_t next = delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    RefreshButtonLayout(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanCommonMenuDlg::OnMouseWheel")
}

void KOrvanCommonMenuDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseStrip) m_pCloseStrip->OnLeaveWindow();
    // The window is hidden before the content is told, because the content's OnCancel may show it
    // again with the parent menu. The other way round, that menu would vanish at once.
    ShowWindow(eShow_Hide, 0);
    if (m_pCurrent) m_pCurrent->OnCancel();
    K_GUARD_END(u"KOrvanCommonMenuDlg::OnCancel")
}

void KOrvanCommonMenuDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The title belongs to the cached picture, over the back picture and
    // under the children (the buttons' rows may cross it).
    DialogCache::FillCache(
        *this, origin,
        [this](KRenderInterface* renderer) {
            // The first component is the alpha, taken from the window's own level so that the
            // title fades with it.
            const KColor colour{GetAlphaLevel(0), 255, 202, 140};
            renderer->DrawText(30, 160, m_strTitle.c_str(), &colour, int32_t(0), 0, 18);
        },
        [](KRenderInterface*) {});
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCommonMenuDlg::RenderWindow")
}

// ---- the base content ---------------------------------------------------------------------------

MenuContent::~MenuContent() { ClearMessage(); }

// Takes the NPC from the NPC menu dialog, and treats a missing dialog as fatal. The pawn itself
// may be null, which callers have to check.
KPawnBase* MenuContent::GetTalkNPC() {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) K_FATAL_ASSERT(kMenuSource, 300, u"ToggleNpcFuncView ERROR, pNPC=NULL");
    return menu->GetTalkNpcPawn();
    K_GUARD_END(u"MenuContent::GetTalkNPC")
}

// Null for a null pawn, for a pawn that is not a KNPCBase, and when the manager is absent or its
// lookup does not return 0.
KNPCDescribe* MenuContent::DescribeOf(KPawnBase* npc) {
    K_GUARD_BEGIN
    auto* pawn = dynamic_cast<KNPCBase*>(npc);
    KNPCDescribe* describe = nullptr;
    if (!pawn || !CNPCManager::Exists() || CNPCManager::Instance()->GetNPCDescribe(pawn->m_nNPCID, describe) != 0)
        return nullptr;
    return describe;
    K_GUARD_END(u"MenuContent::DescribeOf")
}

// Turns a row index into the function behind that row, or -1 when no entry has that index.
int32_t MenuContent::EntryFunction(int32_t index) const {
    K_GUARD_BEGIN
    return index >= 0 && index < int32_t(m_vecEntryFunc.size()) ? m_vecEntryFunc[size_t(index)] : -1;
    K_GUARD_END(u"MenuContent::EntryFunction")
}

// The two lists run in parallel, with one index for text and function, so they must be emptied
// together.
void MenuContent::ClearMessage() {
    K_GUARD_BEGIN
    m_vecEntryText.clear();
    m_vecEntryFunc.clear();
    K_GUARD_END(u"MenuContent::ClearMessage")
}

void MenuContent::LoadEntries(int32_t ownerFunction) {
    K_GUARD_BEGIN
    KPawnBase* npc = GetTalkNPC();
    KNPCDescribe* describe = DescribeOf(npc);
    // Returning before anything is changed keeps the owner, the NPC id and the entries of the last
    // successful load. A description also proves npc is not null, so it can be used below.
    if (!describe) return;
    m_nOwnerFunc = ownerFunction;
    m_qwLoadedNpc = npc->GetObjectID();
    ClearMessage();
    // An entry needs three things: the NPC offers it under ownerFunction, it has a text id, and
    // that id gives a text. Skipped functions leave no gap: if only 100 and 105 pass, row 0 is 100
    // and row 1 is 105.
    for (int32_t f = kFirstFunction; f < kNoFunction; ++f) {
        if (describe->CheckNpcMenuItemExist(f, ownerFunction) != 1) continue;
        KBasicString value;
        if (describe->GetVarValue(Keyword(f), KBasicString(u"DESCRIBETEXTID"), value) != KCONFIG_FOUND) continue;
        KBasicString text;
        if (!MenuText(uint32_t(value.ToInt()), text)) continue;
        m_vecEntryText.push_back(text);
        m_vecEntryFunc.push_back(f);
    }
    // Runs after both lists are complete, and also when no entry passed.
    AfterInitMenuContentData();
    K_GUARD_END(u"MenuContent::LoadEntries")
}

void MenuContent::InitMenuContentData() {
    K_GUARD_BEGIN
    KOrvanCommonMenuDlg* window = KOrvanCommonMenuDlg::Find();
    if (!window) K_FATAL_ASSERT(kMenuSource, 335, u"ToggleNpcFuncView ERROR, pNPC=NULL");
    KPawnBase* npc = GetTalkNPC();
    if (!npc) return;
    // Another NPC may offer other sub-functions: its own entries then.
    if (m_nOwnerFunc >= 0 && m_qwLoadedNpc == npc->GetObjectID()) return;
    LoadEntries(window->GetNPCFunc());
    K_GUARD_END(u"MenuContent::InitMenuContentData")
}

void MenuContent::FillButton(KTextButton* button, int32_t index, SStaticText* format) {
    K_GUARD_BEGIN
    if (!button) return;
    // Works on a copy, so the format shared by all rows never picks up one row's text.
    SStaticText caption = format ? *format : SStaticText();
    // A row past the last entry gets an empty caption.
    caption.m_strText = index < int32_t(m_vecEntryText.size()) ? m_vecEntryText[size_t(index)] : KBasicString();
    caption.m_strOriginal = caption.m_strText;
    button->SetTxt(caption, 6, 6);
    // The command and parameter are what KOrvanCommonMenuDlg::OnCommand later checks to match a
    // click with its function and row.
    button->m_wCommand = uint16_t(m_nOwnerFunc);
    button->m_nParam = index;
    // Rows are reused between menus, so state and visibility are set again rather than carried
    // over.
    button->SetButtonDefaultState(0);
    button->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"MenuContent::FillButton")
}

void MenuContent::OnCancel() {
    K_GUARD_BEGIN
    KPawnBase* npc = GetTalkNPC();
    KNPCDescribe* describe = DescribeOf(npc);
    if (!describe) return;
    KOrvanCommonMenuDlg* window = KOrvanCommonMenuDlg::Find();
    if (!window) K_FATAL_ASSERT(kMenuSource, 366, u"ToggleNpcFuncView ERROR, pNPC=NULL");
    KBasicString parent;
    // A missing LINKEDPARENT value means there is no parent, which leads to the same exit as a
    // parent without content.
    const int32_t parentFunction =
        describe->GetVarValue(Keyword(m_nOwnerFunc), KBasicString(u"LINKEDPARENT"), parent) == KCONFIG_FOUND
            ? describe->String2MenuItem(parent)
            : kNoFunction;
    // A parent that names no enabled function counts as none: the
    // function ends, rather than leaving a menu without content.
    if (parentFunction == kNoFunction || !window->GetContent(parentFunction)) {
        KPlayerFace::MainPlayer().ToggleNpcFuncView(2, window->GetNPCFunc(), 0);
        return;
    }
    // The function must be set first, since SetNPCDescription looks up its text by it. The window
    // comes last, as its own OnCancel has just hidden it.
    window->SetNPCFunc(parentFunction);
    window->SetNPCDescription(npc);
    window->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"MenuContent::OnCancel")
}
