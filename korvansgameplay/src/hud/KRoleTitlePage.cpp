/*
 * Lets the player compose a title from an adjective part and a noun part, each picked through a
 * type combo and a scrolling list, then sends or clears the choice. A combo change sets that
 * part's type and requests its flags; a flag update rebuilds the matching list through
 * RefreshPart. A click goes up from the line to its list, which marks the entry and notifies the
 * page, and the page then reads both lists again in OnPickTitle. Each list keeps its entries, flag
 * ids and types in parallel vectors, so one entry index addresses all three. One function switch,
 * called the rule here, changes ordering, preselection and type handling throughout.
 */
#include "hud/KRoleTitlePage.h"
#include "character/PlayerEntitleState.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/EntitleData.h"
#include "character/EntitleManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// The runtime classes back the IsKindOf tests below, which guard the downcasts of child windows
// and of pages handed to the hooks.
IMPLEMENT_KRUNTIME_CLASS(KRoleTitleSubLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KRoleTitleSubWindow, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KRoleTitlePage, KPropertyPageBase, 0)

void KRoleTitleSubLine::class_PropertiesSetup() {}
void KRoleTitleSubWindow::class_PropertiesSetup() {}
void KRoleTitlePage::class_PropertiesSetup() {}

namespace {

// The two hooks are installed during static initialisation, as side effects of computing this
// constant. The dialog can then reach the page through function pointers with just a base page
// pointer, and a page of another kind is ignored.
const bool g_bTitlePageHookSet = (KOrvanCharStateDlg::s_pfnTitlePageUpdate =
                                      [](KPropertyPageBase* page, int32_t fileIndex) {
                                          if (page->IsKindOf(KRUNTIME_CLASS(KRoleTitlePage)))
                                              static_cast<KRoleTitlePage*>(page)->OnUpdataPageData(fileIndex);
                                      },
                                  KOrvanCharStateDlg::s_pfnTitlePageShownTitle =
                                      [](KPropertyPageBase* page) {
                                          if (page->IsKindOf(KRUNTIME_CLASS(KRoleTitlePage)))
                                              static_cast<KRoleTitlePage*>(page)->UpdateShownTitle();
                                      },
                                  true);

// The switch is read again on each call, so one method takes it once into a local where several
// steps must agree on it.
bool TitleRuleOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLESELRULE); }

// Null while no manager exists; callers test it and then show empty lists and texts instead of
// titles.
CEntitleManager* TitleManager() { return CEntitleManager::Exists() ? CEntitleManager::Instance() : nullptr; }

// Gives an empty text when the string manager does not exist, which the lines and labels show as
// blank.
KBasicString TitleText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

KBasicString TitleUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Accepts null, so callers can pass optional children without testing them first.
void TitleShow(KWindowBase* w, bool shown) {
    if (w) w->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

}  // namespace

// ---------------------------------------------------------------- a line

void KRoleTitleSubLine::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    // The children are bound by position, so their order in the layout is part of the contract:
    // label, ability picture, hover frame, select frame. A layout with fewer children leaves the
    // rest null, and the other methods check for that.
    m_pLabel = count > 0 ? m_vecChild[0] : nullptr;
    m_pAbilityPic = count > 1 ? m_vecChild[1] : nullptr;
    m_pHoverFrame = count > 2 ? m_vecChild[2] : nullptr;
    m_pSelectFrame = count > 3 ? m_vecChild[3] : nullptr;
    K_GUARD_END(u"KRoleTitleSubLine::InitWindow")
}

// The line does not select itself. It reports its own number to the parent list, whose OnCommand
// turns it into SetCurSel, because the list alone knows which entry the line is showing.
int KRoleTitleSubLine::OnLButtonClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand(eCmd_LClick, intptr_t(m_wLine));
    return KWindowBase::OnLButtonClick(origin, cursor);
    K_GUARD_END(u"KRoleTitleSubLine::OnLButtonClick")
}

// Going by the code, a nonzero second argument shows the picture and zero hides it; UpdateData
// passes the entry's bAbility here.
void KRoleTitleSubLine::ChangeAbilityPic(const KBasicString& picture, int32_t hidden) {
    K_GUARD_BEGIN
    if (!m_pAbilityPic) return;
    if (KSpellTileFun* tile = m_pAbilityPic->m_pSpellTile) {
        tile->CheckSize(0);
        tile->CutPicSetName(0, picture);
        tile->CutPicWidth(0, 30.0f);
        tile->CutPicHeight(0, 30.0f);
        tile->CutPicJambWidth(0, 0.0f);
        tile->CutPicJambHeight(0, 0.0f);
    }
    // Place and size are set again on each call, so the picture window stays 30 by 30 to match the
    // tile piece whatever picture was shown before.
    m_pAbilityPic->SetRelativePos(158, 0);
    m_pAbilityPic->m_nWidth = 30;
    m_pAbilityPic->m_nHeight = 30;
    TitleShow(m_pAbilityPic, hidden != 0);
    K_GUARD_END(u"KRoleTitleSubLine::ChangeAbilityPic")
}

void KRoleTitleSubLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pParent) return;
    DialogCache::DrawOwnPicture(*this, origin.x + m_nX, origin.y + m_nY, m_nWidth, m_nHeight, mode);
    // The colour is applied at draw time from m_bUsable, so UpdateData has to set just the flag
    // and the next draw picks it up.
    if (m_pLabel) m_pLabel->SetStaticText(TipColor(m_bUsable ? 0xFFFFFFFFu : 0x8C8282FFu), 0);
    // The frames are plain windows that draw no picture of their own: the
    // line draws each shown one from its picture at the frame's place, in
    // the live pass (the hover frame comes and goes without a dirty notice,
    // so a cached frame would stay behind after the cursor left).
    if (mode != 1) {
        const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
        for (KWindowBase* frame : {m_pHoverFrame, m_pSelectFrame}) {
            if (!frame || frame->IsHidden()) continue;
            KColor white{255, 255, 255, 255};
            frame->DrawCacheBackPic(0, x, y, 1.0f, 1.0f, 0, &white, 0, -1, 1);
        }
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KRoleTitleSubLine::RenderWindow")
}

int KRoleTitleSubLine::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (m_pHoverFrame) {
        const int32_t inX = cursor.x - (origin.x + m_nX), inY = cursor.y - (origin.y + m_nY);
        // The hover area takes its width from the hover frame and its height from the line, and
        // both edges are exclusive. With the line's left edge at 100 and a frame 150 wide, cursor
        // columns 101 to 249 count as inside.
        const bool inside = inX > 0 && inX < m_pHoverFrame->m_nWidth && inY > 0 && inY < m_nHeight;
        // The text test keeps the hover off blank lines: UpdateData empties their label but leaves
        // m_bUsable as it was for the last entry shown there.
        const bool text = m_pLabel && m_pLabel->GetStaticTextCount() > 0 && !m_pLabel->GetStaticText(0).IsEmpty();
        TitleShow(m_pHoverFrame, inside && text && m_bUsable);
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KRoleTitleSubLine::OnMouseMove")
}

void KRoleTitleSubLine::OnLeaveWindow() {
    K_GUARD_BEGIN
    TitleShow(m_pHoverFrame, false);
    KWindowBase::OnLeaveWindow();
    K_GUARD_END(u"KRoleTitleSubLine::OnLeaveWindow")
}

// ---------------------------------------------------------------- a list

int KRoleTitleSubWindow::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int rc = KWindowBase::XMLSetProperties(element);
    // A layout without the attribute leaves m_nShowItemNum at the value it already had.
    int32_t value = 0;
    if (element && LayoutReadInt(element, "ShowItemNum", value)) m_nShowItemNum = value;
    return rc;
    K_GUARD_END(u"KRoleTitleSubWindow::XMLSetProperties")
}

void KRoleTitleSubWindow::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    // Child 0 is taken as the scroll bar and is not checked here; the places that use it as a bar
    // test its kind first.
    m_pScrollBar = count > 0 ? m_vecChild[0] : nullptr;
    for (int32_t i = 1; i < count; ++i) {
        KWindowBase* w = m_vecChild[i];
        if (!w || !w->IsKindOf(KRUNTIME_CLASS(KRoleTitleSubLine))) continue;
        auto* line = static_cast<KRoleTitleSubLine*>(w);
        // A line's number is its index among the lines, not among the children, so skipped
        // children leave no gaps. SetCurSel depends on this when it adds the number to the scroll
        // position.
        line->m_wLine = uint16_t(m_vecLines.size());
        m_vecLines.push_back(line);
    }
    // The scroll range is computed from ShowItemNum, not from the real lines. With 20 entries,
    // ShowItemNum 10 and 8 lines, the last position is 10 and shows entries 10 to 17, so 18 and 19
    // could not be reached.
    if (int32_t(m_vecLines.size()) < m_nShowItemNum)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KRoleTitleSubWindow::InitWindow() %d lines for ShowItemNum %d\n",
                                            int32_t(m_vecLines.size()), m_nShowItemNum);
    K_GUARD_END(u"KRoleTitleSubWindow::InitWindow")
}

void KRoleTitleSubWindow::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!m_pParent) return;
    DialogCache::RenderWithOwnPicture<KWindowBase>(*this, origin, mode);
    K_GUARD_END(u"KRoleTitleSubWindow::RenderWindow")
}

void KRoleTitleSubWindow::AddRoleTitleData(int32_t part, int32_t type) {
    K_GUARD_BEGIN
    CEntitleManager* titles = TitleManager();
    const bool rule = TitleRuleOn();
    // Types outside 0 to 16 have no record list of their own. The one such type accepted below is
    // the adjective side's kNoType under the rule, which gathers titles from several types.
    KVector<SEntitleData*>* records = titles && type >= 0 && type <= 16 ? titles->GetEntitleTypeData(type) : nullptr;
    // Returns before anything is cleared, so a request that cannot be answered leaves the old list
    // standing.
    if (!records && !(part == 0 && type == KRoleTitlePage::kNoType && rule)) return;
    m_vecEntries.clear();
    // Flag ids and types go into the vectors of the requested part, while m_vecEntries is shared
    // by both. The three must grow together, one push each per entry, because the page looks up
    // flag and type by entry index.
    std::vector<int32_t>& flags = part == 0 ? m_vecAdiFlagIDs : m_vecNounFlagIDs;
    std::vector<int32_t>& types = part == 0 ? m_vecAdiTypes : m_vecNounTypes;
    flags.clear();
    types.clear();
    auto entryOf = [&](const SEntitleData& r, int32_t recordType, int32_t usable) {
        SEntry e;
        e.nStringId = r.nListTextID;
        // The ability picture is used when the record's first add-value state is nonzero.
        // Otherwise the entry gets the picture name NONE and bAbility 0, which makes
        // ChangeAbilityPic hide the picture.
        if (r.vecAddValueState.Count() > 0 && r.vecAddValueState[0] != 0) e.strPicture = r.strAbilityPicture;
        else {
            e.strPicture = KBasicString(u"NONE");
            e.bAbility = 0;
        }
        e.bUsable = usable;
        m_vecEntries.push_back(e);
        flags.push_back(r.nFlagID);
        types.push_back(recordType);
    };
    // Adds the entry for having no adjective. It has no record behind it, and RefreshPart
    // recognises it by its flag id 0xFFFF.
    auto noTitle = [&]() {
        SEntry e;
        e.nStringId = 18240;
        e.strPicture = KBasicString(u"NONE");
        e.bAbility = 0;
        m_vecEntries.push_back(e);
        flags.push_back(0xFFFF);
        types.push_back(0);
    };
    if (part == 1) {
        // The records cannot be null here, since the guard at the top lets a null list through for
        // part 0 alone. Unusable nouns are listed too, with bUsable 0, so they appear in the other
        // colour and cannot be applied.
        for (SEntitleData* r : *records)
            if (r && r->bEnabled && r->bAdjective == 0) entryOf(*r, type, titles->CheckEntitleUseAble(r, type) == 0);
    } else {
        // The no-title entry comes first under the rule and last without it, so its index differs
        // between the two modes.
        if (rule) noTitle();
        if (rule && type == KRoleTitlePage::kNoType) {
            // The mixed list takes just the adjectives the player can use now, and stores each
            // one's own type beside it. Without that stored type the page could not look the
            // record up again, because the combo's type here is kNoType.
            for (int32_t t = 0; t <= 17 && titles; ++t)
                if (KVector<SEntitleData*>* list = titles->GetEntitleTypeData(t))
                    for (SEntitleData* r : *list)
                        if (r && r->bEnabled && r->bAdjective == 1 && titles->CheckEntitleUseAble(r, t) == 0)
                            entryOf(*r, t, 1);
        } else if (records) {
            for (SEntitleData* r : *records)
                if (r && r->bEnabled && r->bAdjective == 1) entryOf(*r, type, titles->CheckEntitleUseAble(r, type) == 0);
        }
        if (!rule) noTitle();
    }
    // The range is the highest entry that may stand on the first line. With 25 entries and 10
    // shown it is 15, so the last position shows entries 15 to 24; a short list gives 0.
    if (m_pScrollBar && m_pScrollBar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)))
        static_cast<KScrollBarBase*>(m_pScrollBar)->SetRange(std::max(0, int32_t(m_vecEntries.size()) - m_nShowItemNum));
    // The range is set before the position, and the lines are filled last because they read the
    // position.
    ScrollTo(0);
    UpdateData();
    K_GUARD_END(u"KRoleTitleSubWindow::AddRoleTitleData")
}

// Line i shows entry m_nScrollPos + i. Scrolling therefore moves no windows; the same lines are
// given new contents, and the selection stays with its entry rather than with a row.
void KRoleTitleSubWindow::UpdateData() {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecLines.size(); ++i) {
        KRoleTitleSubLine* line = m_vecLines[i];
        const size_t n = size_t(m_nScrollPos) + i;
        if (n < m_vecEntries.size()) {
            const SEntry& e = m_vecEntries[n];
            if (line->m_pLabel) line->m_pLabel->SetStaticText(TitleText(e.nStringId), 0);
            line->ChangeAbilityPic(e.strPicture, e.bAbility);
            line->m_bUsable = e.bUsable;
            TitleShow(line->m_pSelectFrame, e.bSelected != 0);
        } else {
            // Lines past the end are blanked piece by piece, since they may still carry an entry
            // from an earlier position or a longer list.
            TitleShow(line->m_pAbilityPic, false);
            if (line->m_pLabel) line->m_pLabel->SetStaticText(KBasicString(), 0);
            TitleShow(line->m_pSelectFrame, false);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KRoleTitleSubWindow::UpdateData")
}

// Selects by line number relative to the current scroll position, not by entry index. A caller
// holding an entry index must have the list at position 0, as it is straight after
// AddRoleTitleData.
void KRoleTitleSubWindow::SetCurSel(int32_t line, int32_t scroll) {
    K_GUARD_BEGIN
    const bool rule = TitleRuleOn();
    for (SEntry& e : m_vecEntries) e.bSelected = 0;
    if (rule)
        for (KRoleTitleSubLine* l : m_vecLines) TitleShow(l->m_pSelectFrame, false);
    // A negative line just drops the selection. The page gets no notice, so a caller that needs
    // its texts or indexes cleared does that itself.
    if (line < 0) return;
    const int32_t n = m_nScrollPos + line;
    if (n < int32_t(m_vecEntries.size())) {
        // The entry is marked before the notice goes out, because the page ignores the passed
        // index and asks GetSelectedEntry instead.
        m_vecEntries[size_t(n)].bSelected = 1;
        if (m_pParent) m_pParent->OnCommand(eCmd_LClick, intptr_t(n));
        if (rule && scroll) ScrollTo(std::min(n, std::max(0, int32_t(m_vecEntries.size()) - m_nShowItemNum)));
    } else {
        // A click on a blank line ends here with nothing marked, so the page's pick empties its
        // texts and disables the use button.
        if (m_pParent) m_pParent->OnCommand(eCmd_LClick, intptr_t(-1));
        if (rule && scroll) ScrollTo(0);
    }
    UpdateData();
    K_GUARD_END(u"KRoleTitleSubWindow::SetCurSel")
}

// Moves the position without refilling the lines; callers follow it with UpdateData. Negative
// positions become 0, but the upper limit is left to the caller.
void KRoleTitleSubWindow::ScrollTo(int32_t position) {
    K_GUARD_BEGIN
    // The bar's notice may round the position to its track: the list keeps
    // the one asked for.
    if (m_pScrollBar && m_pScrollBar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)))
        static_cast<KScrollBarBase*>(m_pScrollBar)->SetPosition(position);
    m_nScrollPos = std::max(0, position);
    K_GUARD_END(u"KRoleTitleSubWindow::ScrollTo")
}

// Returns the first marked entry's index, or -1 with usable set to 0. SetCurSel clears all marks
// before setting one, so at most one entry is marked.
int32_t KRoleTitleSubWindow::GetSelectedEntry(int32_t& usable) const {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecEntries.size(); ++i)
        if (m_vecEntries[i].bSelected) {
            usable = m_vecEntries[i].bUsable;
            return int32_t(i);
        }
    usable = 0;
    return -1;
    K_GUARD_END(u"KRoleTitleSubWindow::GetSelectedEntry")
}

int KRoleTitleSubWindow::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == eCmd_LClick) SetCurSel(int32_t(param), 0);
    return 0;
    K_GUARD_END(u"KRoleTitleSubWindow::OnCommand")
}

void KRoleTitleSubWindow::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = std::max(0, position);
    UpdateData();
    K_GUARD_END(u"KRoleTitleSubWindow::OnScrollBarNotify")
}

int KRoleTitleSubWindow::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                      int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    // For index -1 the answer is 1 and the caller's data pointer is left alone; other indexes get
    // the cleared tip and 0.
    if (index == -1) return 1;
    // An empty tip: the lines have no tip of their own.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KRoleTitleSubWindow::QueryTipData")
}

// ---------------------------------------------------------------- the page

void KRoleTitlePage::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < count ? m_vecChild[i] : nullptr; };
    // A child of the wrong kind is logged and treated as absent, which is what makes the static
    // casts below valid. An index past the last child gives null without a log entry.
    auto as = [&](int32_t i, const KRuntimeClass* cls) -> KWindowBase* {
        KWindowBase* w = child(i);
        if (w && !w->IsKindOf(cls)) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KRoleTitlePage::InitWindow() child %d is not a %s\n", i,
                                                cls->m_pszClassName);
            return nullptr;
        }
        return w;
    };
    // The child order in the layout is fixed by these indexes. Both lists are bound before the
    // combos are filled, because filling them can lead to a selection change that uses the lists.
    m_pAdiLabel = child(0);
    m_pNounLabel = child(1);
    m_pAdiEditor = as(2, KRUNTIME_CLASS(KRichEditorBase));
    m_pNounEditor = as(3, KRUNTIME_CLASS(KRichEditorBase));
    m_pUseBtn = static_cast<KButtonBase*>(as(4, KRUNTIME_CLASS(KButtonBase)));
    m_pClearBtn = static_cast<KButtonBase*>(as(5, KRUNTIME_CLASS(KButtonBase)));
    m_pAdiCombo = static_cast<KComboBox*>(as(6, KRUNTIME_CLASS(KComboBox)));
    m_pNounCombo = static_cast<KComboBox*>(as(7, KRUNTIME_CLASS(KComboBox)));
    m_pAdiList = static_cast<KRoleTitleSubWindow*>(as(8, KRUNTIME_CLASS(KRoleTitleSubWindow)));
    m_pNounList = static_cast<KRoleTitleSubWindow*>(as(9, KRUNTIME_CLASS(KRoleTitleSubWindow)));
    m_pInfoWindow = child(10);
    if (m_pUseBtn) m_pUseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnUseTitle(); };
    if (m_pClearBtn) m_pClearBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnUnuseTitle(); };
    // The combos are emptied here because the two update methods append their rows without
    // clearing.
    if (m_pAdiCombo) m_pAdiCombo->ClearAllString();
    if (m_pNounCombo) m_pNounCombo->ClearAllString();
    UpdateEntitleAdiCombo();
    UpdateEntitleNounCombo();
    if (CEntitleManager* titles = TitleManager()) titles->C2GSGetEntitleFlag(0);
    K_GUARD_END(u"KRoleTitlePage::InitWindow")
}

void KRoleTitlePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!m_pParent) return;
    DialogCache::RenderWithOwnPictureOverParent<KPropertyPageBase>(*this, origin, mode);
    K_GUARD_END(u"KRoleTitlePage::RenderWindow")
}

void KRoleTitlePage::UpdateEntitleAdiCombo() {
    K_GUARD_BEGIN
    m_vecAdiTypes.clear();
    CEntitleManager* titles = TitleManager();
    const bool rule = TitleRuleOn();
    for (int32_t t = 0; t <= 16 && titles; ++t) {
        KVector<SEntitleData*>* list = titles->GetEntitleTypeData(t);
        if (!list) continue;
        bool any = false;
        for (SEntitleData* r : *list) any = any || (r && r->bEnabled && r->bAdjective == 1);
        if (!any) continue;
        m_vecAdiTypes.push_back(t);
        if (m_pAdiCombo) m_pAdiCombo->AddString(TitleUIText(kTypeTexts[t]));
        // The rule's extra row lists adjectives across types, so flags are requested for each
        // listed type and not just for the selected one.
        if (rule) titles->C2GSGetEntitleFlag(t);
    }
    // With no adjective types at all the extra row is left out too, and the combo stays empty.
    if (m_vecAdiTypes.empty()) return;
    if (rule) {
        m_vecAdiTypes.push_back(kNoType);
        if (m_pAdiCombo) m_pAdiCombo->AddString(TitleUIText(15208));
    }
    // Row 0 is the starting choice. A page without this combo runs the selection handler itself,
    // with 0 standing for combo 0, row 0.
    if (m_pAdiCombo) m_pAdiCombo->SetCurSel(0, 1);
    else OnCommand(eCmd_SelChange, 0);
    if (titles && m_vecAdiTypes[0] <= 16) titles->C2GSGetEntitleFlag(m_vecAdiTypes[0]);
    K_GUARD_END(u"KRoleTitlePage::UpdateEntitleAdiCombo")
}

// The noun counterpart of UpdateEntitleAdiCombo: it collects types with an enabled non-adjective
// record, and has no kNoType row under either mode, since a noun type is required to apply a
// title.
void KRoleTitlePage::UpdateEntitleNounCombo() {
    K_GUARD_BEGIN
    m_vecNounTypes.clear();
    CEntitleManager* titles = TitleManager();
    for (int32_t t = 0; t <= 16 && titles; ++t) {
        KVector<SEntitleData*>* list = titles->GetEntitleTypeData(t);
        if (!list) continue;
        bool any = false;
        for (SEntitleData* r : *list) any = any || (r && r->bEnabled && r->bAdjective == 0);
        if (!any) continue;
        m_vecNounTypes.push_back(t);
        if (m_pNounCombo) m_pNounCombo->AddString(TitleUIText(kTypeTexts[t]));
    }
    if (m_vecNounTypes.empty()) return;
    // Without a combo the handler is called with 1 in the upper half, which OnCommand reads as
    // combo 1, row 0.
    if (m_pNounCombo) m_pNounCombo->SetCurSel(0, 1);
    else OnCommand(eCmd_SelChange, intptr_t(1) << 16);
    if (titles) titles->C2GSGetEntitleFlag(m_vecNounTypes[0]);
    K_GUARD_END(u"KRoleTitlePage::UpdateEntitleNounCombo")
}

void KRoleTitlePage::SetRoleTitleLabel(const KBasicString& text, int32_t part) {
    K_GUARD_BEGIN
    KWindowBase* label = part == 0 ? m_pAdiLabel : part == 1 ? m_pNounLabel : nullptr;
    if (label) label->SetStaticText(text, 0);
    K_GUARD_END(u"KRoleTitlePage::SetRoleTitleLabel")
}

void KRoleTitlePage::SetRoleTitleDesEditorText(const KBasicString& text, int32_t part) {
    K_GUARD_BEGIN
    KWindowBase* w = part == 0 ? m_pAdiEditor : part == 1 ? m_pNounEditor : nullptr;
    if (!w) return;
    // The cast relies on InitWindow, which stores an editor here after checking its kind.
    auto* editor = static_cast<KRichEditorBase*>(w);
    editor->ClearData(1);
    if (!text.IsEmpty()) editor->AddParagraph(text, TipColor(0xFFFFFFFF), 0, 1);
    K_GUARD_END(u"KRoleTitlePage::SetRoleTitleDesEditorText")
}

// Returns the picked entry's flag id, or -1 when nothing is picked, and gives the type that id
// belongs to. A flag id is looked up together with its type, so callers must use the two as a
// pair.
int32_t KRoleTitlePage::SelectedFlagId(int32_t part, int32_t& type) const {
    K_GUARD_BEGIN
    const KRoleTitleSubWindow* list = part == 0 ? m_pAdiList : m_pNounList;
    type = part == 0 ? m_nAdiType : m_nNounType;
    if (!list) return -1;
    int32_t usable = 0;
    const int32_t entry = list->GetSelectedEntry(usable);
    if (entry < 0) {
        if (TitleRuleOn()) type = kNoType;
        return -1;
    }
    const std::vector<int32_t> flags = part == 0 ? list->GetAdiFlagIDs() : list->GetNounFlagIDs();
    const std::vector<int32_t> types = part == 0 ? list->GetAdiTypes() : list->GetNounTypes();
    // Under the rule the type comes from the entry itself, because one list can mix types: a pick
    // of type 5 from the kNoType row yields 5, not kNoType. Without the rule the combo's type
    // stands.
    if (TitleRuleOn()) type = size_t(entry) < types.size() ? types[size_t(entry)] : kNoType;
    return size_t(entry) < flags.size() ? flags[size_t(entry)] : -1;
    K_GUARD_END(u"KRoleTitlePage::SelectedFlagId")
}

// Recomputes both sides from the lists whichever one changed, so the stored entry indexes, the
// texts and the button state agree afterwards.
void KRoleTitlePage::OnPickTitle() {
    K_GUARD_BEGIN
    CEntitleManager* titles = TitleManager();
    int32_t usable[2] = {0, 0};
    for (int32_t part = 0; part < 2; ++part) {
        KRoleTitleSubWindow* list = part == 0 ? m_pAdiList : m_pNounList;
        if (!list) continue;
        const int32_t entry = list->GetSelectedEntry(usable[part]);
        (part == 0 ? m_nAdiEntry : m_nNounEntry) = entry;
        int32_t type = 0;
        const int32_t flag = SelectedFlagId(part, type);
        SEntitleData* record = titles && flag >= 0 ? titles->GetEntitleInfoByFlagID(type, flag) : nullptr;
        // Covers both no pick and an entry without a record; either way that side's texts are
        // emptied.
        if (!record) {
            SetRoleTitleLabel(KBasicString(), part);
            SetRoleTitleDesEditorText(KBasicString(), part);
            continue;
        }
        if (part == 1 && m_nNounType >= 0 && m_nNounType <= 2) {
            SetRoleTitleLabel(record->strDescription, part);
            // The text is data: the checked formatter takes the kill count by type.
            KBasicString text;
            // The text id follows the record's type, capped at 2: type 0 uses 17448, type 1 uses
            // 17449, and 2 or more uses 17450.
            text.sprintf(TitleText(17448 + std::min<int32_t>(2, record->wType)).c_str(), record->nKillCount);
            SetRoleTitleDesEditorText(text, part);
        } else {
            SetRoleTitleLabel(record->strTitle, part);
            SetRoleTitleDesEditorText(record->strDescription, part);
        }
    }
    // Both sides need a usable pick. A missing list leaves its usable value at 0, so the button
    // stays disabled.
    const bool ready = m_nAdiEntry >= 0 && m_nNounEntry >= 0 && usable[0] && usable[1];
    if (m_pUseBtn) m_pUseBtn->SetButtonDefaultState(ready ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KRoleTitlePage::OnPickTitle")
}

int KRoleTitlePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    CEntitleManager* titles = TitleManager();
    const bool rule = TitleRuleOn();
    if (event == eCmd_SelChange) {
        // The parameter packs the combo number in the upper 16 bits and the row in the lower 16:
        // 0x10002 is combo 1, row 2. A row of -1 packed this way reads as 65535 and fails the size
        // test below.
        const int32_t combo = int32_t((uint32_t(param) >> 16) & 0xFFFF);
        const int32_t row = int32_t(param & 0xFFFF);
        if (combo == 0) {
            m_nAdiType = kNoType;
            // Under the rule a type change forgets the pick, which lets RefreshPart preselect the
            // shown title. Without it the index is kept and tried again on the new list.
            if (rule) m_nAdiEntry = -1;
            if (row >= 0 && row < int32_t(m_vecAdiTypes.size())) {
                m_nAdiType = m_vecAdiTypes[size_t(row)];
                if (!(rule && m_nAdiType == kNoType) && titles) titles->C2GSGetEntitleFlag(m_nAdiType);
                // The mixed list is built at once from the flags already held. A real type instead
                // requests its flags, and its list is rebuilt when the page is updated.
                if (rule && m_nAdiType == kNoType && m_pAdiList) m_pAdiList->AddRoleTitleData(0, kNoType);
            }
            SetRoleTitleLabel(KBasicString(), 0);
            SetRoleTitleDesEditorText(KBasicString(), 0);
            if (m_pUseBtn) m_pUseBtn->SetButtonDefaultState(eButtonState_Disabled);
        } else if (combo == 1) {
            // A selection change of another sub id (no combo of this page)
            // changes neither side.
            m_nNounType = kNoType;
            if (rule) m_nNounEntry = -1;
            if (row >= 0 && row < int32_t(m_vecNounTypes.size())) m_nNounType = m_vecNounTypes[size_t(row)];
            if (titles && m_nNounType <= 16) titles->C2GSGetEntitleFlag(m_nNounType);
            SetRoleTitleLabel(KBasicString(), 1);
            SetRoleTitleDesEditorText(KBasicString(), 1);
        }
        return 0;
    }
    if (event == eCmd_LClick) {
        OnPickTitle();
        return 0;
    }
    return 0;
    K_GUARD_END(u"KRoleTitlePage::OnCommand")
}

void KRoleTitlePage::OnUseTitle() {
    K_GUARD_BEGIN
    if (m_nNounType == kNoType || (m_nAdiEntry < 0 && m_nNounEntry < 0)) return;
    int32_t adiType = 0, nounType = 0;
    const int32_t adiFlag = SelectedFlagId(0, adiType);
    const int32_t nounFlag = SelectedFlagId(1, nounType);
    CEntitleManager* titles = TitleManager();
    const SEntitleData* adi = titles && adiFlag >= 0 ? titles->GetEntitleInfoByFlagID(adiType, adiFlag) : nullptr;
    const SEntitleData* noun = titles && nounFlag >= 0 ? titles->GetEntitleInfoByFlagID(nounType, nounFlag) : nullptr;
    // A title that may not be applied stops the whole request with a message. The no-title entry
    // has no record and so does not block here.
    if ((adi && !adi->bUseAllowed) || (noun && !noun->bUseAllowed)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(17460);
        return;
    }
    // The ids are narrowed to 16 bits, so a side without a pick turns from -1 into 0xFFFF, the
    // same value the no-title entry carries.
    CEntitleManger_TheBase::C2GSSettingEntitle(uint16_t(adiType), uint16_t(nounType), uint16_t(adiFlag),
                                               uint16_t(nounFlag));
    K_GUARD_END(u"KRoleTitlePage::OnUseTitle")
}

void KRoleTitlePage::OnUnuseTitle() {
    K_GUARD_BEGIN
    CEntitleManger_TheBase::C2GSSettingEntitle(255, 255, 0, 0);
    K_GUARD_END(u"KRoleTitlePage::OnUnuseTitle")
}

void KRoleTitlePage::UpdateShownTitle() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const SPlayerEntitleState& titles = *player.EntitleState();
    // Copies the ids of the title the player wears now; RefreshPart and OnShowWindow compare
    // against these copies, not the live state. Without a main player the previous copies stay.
    m_wShownAdiType = titles.m_ShownEntitle.wAdjType;
    m_wShownNounType = titles.m_ShownEntitle.wNounType;
    m_wShownAdiFlag = titles.m_ShownEntitle.wAdjFlagID;
    m_wShownNounFlag = titles.m_ShownEntitle.wNounFlagID;
    K_GUARD_END(u"KRoleTitlePage::UpdateShownTitle")
}

void KRoleTitlePage::RefreshPart(int32_t part, int32_t fileIndex) {
    K_GUARD_BEGIN
    KRoleTitleSubWindow* list = part == 0 ? m_pAdiList : m_pNounList;
    const int32_t type = part == 0 ? m_nAdiType : m_nNounType;
    const bool rule = TitleRuleOn();
    const bool listable = (type >= 0 && type <= 16) || (part == 0 && rule && type == kNoType);
    // An update concerns one file index, so a part whose current type belongs to another file
    // keeps its list and pick.
    if (!list || !listable || CEntitleManager::GetEntitleFileIndex(type) != fileIndex) return;
    // The old index is read before any SetCurSel, since a selection makes the page's pick
    // overwrite it.
    const int32_t kept = part == 0 ? m_nAdiEntry : m_nNounEntry;
    list->AddRoleTitleData(part, type);
    const std::vector<int32_t> flags = part == 0 ? list->GetAdiFlagIDs() : list->GetNounFlagIDs();
    const std::vector<int32_t> types = part == 0 ? list->GetAdiTypes() : list->GetNounTypes();
    CEntitleManager* titles = TitleManager();
    auto recordAt = [&](int32_t entry) -> SEntitleData* {
        if (!titles || entry < 0 || size_t(entry) >= flags.size()) return nullptr;
        // Under the rule each entry is looked up by its stored type, as SelectedFlagId does,
        // because the list may span several types.
        const int32_t entryType = rule && size_t(entry) < types.size() ? types[size_t(entry)] : type;
        return titles->GetEntitleInfoByFlagID(entryType, flags[size_t(entry)]);
    };
    // The kept selection names a title still, or is the no-title entry: picked
    // again (its texts follow through the page's pick). Dropping the no-title
    // pick would undo the player's choice on every flag answer.
    const bool noTitle = kept >= 0 && size_t(kept) < flags.size() && flags[size_t(kept)] == 0xFFFF;
    if (recordAt(kept) || noTitle) {
        // The rebuild left the list at position 0, so the entry index can serve as the line
        // number; the 1 lets the list scroll to the entry under the rule.
        list->SetCurSel(kept, 1);
        return;
    }
    // Clearing the selection sends no notice to the page, so its index and texts are reset by hand
    // right after.
    list->SetCurSel(-1, 0);
    (part == 0 ? m_nAdiEntry : m_nNounEntry) = -1;
    SetRoleTitleLabel(KBasicString(), part);
    SetRoleTitleDesEditorText(KBasicString(), part);
    // Under the rule the shown title is preselected on its own type: the
    // entry of its flag id, the no-title entry (0xFFFF) for a shown title
    // without an adjective.
    const int32_t shownType = part == 0 ? m_wShownAdiType : m_wShownNounType;
    const int32_t shownFlag = part == 0 ? m_wShownAdiFlag : m_wShownNounFlag;
    if (!rule || type != shownType) return;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] == shownFlag) {
            // This selection does notify the page, and OnPickTitle then stores the index and fills
            // the texts that were just emptied.
            list->SetCurSel(int32_t(i), 1);
            return;
        }
    K_GUARD_END(u"KRoleTitlePage::RefreshPart")
}

void KRoleTitlePage::OnUpdataPageData(int32_t fileIndex) {
    K_GUARD_BEGIN
    RefreshPart(0, fileIndex);
    RefreshPart(1, fileIndex);
    // The final pick covers the paths that sent no notice. After a dropped selection it is what
    // disables the use button.
    OnPickTitle();
    K_GUARD_END(u"KRoleTitlePage::OnUpdataPageData")
}

int KRoleTitlePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KPropertyPageBase::OnShowWindow(shown);
    if (!TitleRuleOn()) return rc;
    if (!shown) {
        // Hiding the page under the rule discards the picks, so the next showing starts from the
        // title worn then rather than from an abandoned choice.
        m_nAdiEntry = m_nNounEntry = -1;
        if (m_pAdiList) m_pAdiList->SetCurSel(-1, 0);
        if (m_pNounList) m_pNounList->SetCurSel(-1, 0);
        return rc;
    }
    // The shown ids must be fresh before the loops, which use them to find the combo rows and,
    // through RefreshPart, the entries.
    UpdateShownTitle();
    for (size_t i = 0; i < m_vecAdiTypes.size(); ++i)
        if (m_vecAdiTypes[i] == m_wShownAdiType && m_pAdiCombo) {
            // The combo moves first because RefreshPart works on the page's current type, which a
            // selection change sets. A shown type that has no row leaves the combo as it is.
            m_pAdiCombo->SetCurSel(int32_t(i), 1);
            OnUpdataPageData(CEntitleManager::GetEntitleFileIndex(m_wShownAdiType));
        }
    for (size_t i = 0; i < m_vecNounTypes.size(); ++i)
        if (m_vecNounTypes[i] == m_wShownNounType && m_pNounCombo) {
            m_pNounCombo->SetCurSel(int32_t(i), 1);
            OnUpdataPageData(CEntitleManager::GetEntitleFileIndex(m_wShownNounType));
        }
    return rc;
    K_GUARD_END(u"KRoleTitlePage::OnShowWindow")
}

int KRoleTitlePage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                 int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index == -1) return 1;
    // The info window is the one child with a tip text; for another hovered window the tip handed
    // back is empty.
    if (hovered && hovered == m_pInfoWindow) m_TipData.AddTipString(TitleText(6610), TipColor(0xFFFFFFFF), 0, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KRoleTitlePage::QueryTipData")
}
