// KGuildMemberPage, KSubGuildMemberLine and their _CN forms: the guild setup
// window's member page.
#include "guild/KGuildMemberPage.h"

#include <string>

#include "guild/GuildManager.h"
#include "guild/GuildSetupSupport.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KPopupMenu.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowPictureAt.h"

// Shows guild members as a table of single-row lines in the guild setup window, reusing the social
// guild page's member handling where it does not override it. A filled line takes its texts from
// the base class, then caches shortened columns and offering amounts, which painting and the tip
// read later. Turning a page or choosing a sort order only sends a request; the page number
// changes when SetNowPage is called with the page and page count. The page's InitWindow has to run
// first, since it gathers the lines, buttons and labels by child position.
IMPLEMENT_KRUNTIME_CLASS(KSubGuildMemberLine, KSubGuildLine, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubGuildMemberLine_CN, KSubGuildMemberLine, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildMemberPage, KGuildPage, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildMemberPage_CN, KGuildMemberPage, 0)

using namespace social_wire;
using namespace guild_setup;

void KSubGuildMemberLine::class_PropertiesSetup() {}
void KSubGuildMemberLine_CN::class_PropertiesSetup() {}
void KGuildMemberPage::class_PropertiesSetup() {}
void KGuildMemberPage_CN::class_PropertiesSetup() {}

// After the text source come the centre x, the width, and the first and last x of the hover span,
// both ends included: Rank spans 160 to 314, which is 155 wide. The order of the rows matters for
// hovering, because BuildTip takes the first match: Level ends at 373 and the next span starts at
// 372, so x 372 belongs to Level by these numbers.
const KSubGuildMemberLine::SColumn KSubGuildMemberLine::kColumnTable[kColumns] = {
    {eName, 82, 157, 0, 156},     {eRank, 238, 155, 160, 314},  {eLevel, 342, 58, 316, 373},
    {eFigureB, 400, 58, 372, 429}, {eCareer, 506, 145, 433, 577}, {eMap, 661, 140, 586, 725},
    {eFigureA, 764, 44, 741, 784}, {eState, 828, 83, 791, 873},  {eChannel, 899, 54, 874, 927},
};

namespace {

// "Class::operation" for the exception history: the _CN forms share this
// code and name their own class.
std::u16string GuardName(const KObject& object, const char16_t* operation) {
    return std::u16string(object.GetRuntimeClass()->m_pszClassName) + u"::" + operation;
}

// Gives null both when the item manager does not exist and when the lookup returns non-zero, so
// callers need a single test for a missing item.
const SITEMATTR* OfferingItemRow(uint32_t itemId) {
    const SITEMATTR* row = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0) return nullptr;
    return row;
}

}  // namespace

// ---- the line -----------------------------------------------------------------------------

void KSubGuildMemberLine::UpdateMemberData(const SGuildMemberInfo& member) {
    // The base fill has to come first, because UpdateDrawTitle at the end builds the columns from
    // the texts it stores. Lines are refilled for other members, so the child pictures are created
    // once and kept, while the counts are rebuilt on each fill.
    K_GUARD_BEGIN
    KSubGuildLine::UpdateMemberData(member);
    m_vecOfferingCounts.clear();
    m_adwOffering[0] = member.m_dwMoneyDonated;
    m_adwOffering[1] = member.m_dwBonusDonated;
    m_adwOffering[2] = member.m_dwThirdKindTotal;
    if (!m_pHonourIcon) {
        m_pHonourIcon = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", 950, 8, 16, 16, 0, 1));
        if (m_pHonourIcon) {
            m_pHonourIcon->InitHoverPic();
            m_pHonourIcon->InitSelectPic();
            m_pHonourIcon->SetItemPic(KBasicString(u"GUIMBER.HONOR"), 0);
            m_pHonourIcon->SetItemIndex(1);
        }
    }
    if (m_pHonourIcon) m_pHonourIcon->ShowWindow(eShow_Display | eShow_Focus, 0);
    // Pictures stand 24 apart, at x 950, 974 and 998. A failed creation leaves the loop, which
    // would otherwise not end because the vector stops growing; the code below accepts fewer than
    // three pictures.
    while (m_vecOfferingPics.size() < 3) {
        const int32_t x = 950 + 24 * int32_t(m_vecOfferingPics.size());
        auto* picture = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", x, 8, 16, 16, 0, 1));
        if (!picture) break;
        // Its painter cuts an item icon's full 32 x 32.
        if (picture->m_pSpellTile)
            if (SCutPicData* cut = picture->m_pSpellTile->AccessCutPic()) {
                cut->m_fSrcWidth = 32.0f;
                cut->m_fSrcHeight = 32.0f;
            }
        // An empty white static text of its own (a new picture holds none,
        // so setting one would change nothing).
        picture->AddStaticText(KBasicString(), 0, 0, White(), White());
        m_vecOfferingPics.push_back(picture);
    }
    // A skipped slot adds no count, so counts and pictures share an index only up to the first
    // skipped slot. BuildTip depends on this by giving up at the first picture whose item has no
    // table row.
    for (size_t i = 0; i < 3 && i < m_vecOfferingPics.size(); ++i) {
        const uint32_t itemId = member.m_aDonate[i].dwItemID;
        if (!OfferingItemRow(itemId)) {
            // The picture must not keep an earlier fill's item: the honour
            // tip would list that item with another slot's count.
            m_vecOfferingPics[i]->SetItemID(0);
            continue;
        }
        m_vecOfferingPics[i]->SetItemID(itemId);
        m_vecOfferingPics[i]->SetItemIndex(0);
        // The picture stays hidden and serves as the store of the item id, which BuildTip reads
        // back when the cursor is over the honour icon.
        m_vecOfferingPics[i]->ShowWindow(eShow_Hide, 0);
        m_vecOfferingCounts.push_back(member.m_aDonate[i].dwCount);
    }
    UpdateDrawTitle();
    K_GUARD_END(GuardName(*this, u"UpdateMemberData").c_str())
}

// Prepares what RenderWindow draws, so that measuring and shortening happen once per fill and not
// on each paint. The full text is kept beside the shortened one because BuildTip shows it for a
// cut column.
void KSubGuildMemberLine::UpdateDrawTitle() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kColumns; ++k) {
        m_astrFullColumn[k] = m_astrText[kColumnTable[k].source];
        const int32_t cut = ColumnCutWidth(k);
        // The test is strict: with a cut width of 157, a text 157 wide stays whole and one 158
        // wide ends in "...". The size 14 used for shortening is also the size RenderWindow draws
        // with, so the fit holds on screen.
        if (TextWidth14(m_astrFullColumn[k]) > float(cut)) {
            int32_t shortened = 0;
            StringTooLongProcess1(m_astrColumn[k], cut, 14, shortened, KBasicString(u"..."), m_astrFullColumn[k]);
            m_abCut[k] = 1;
        } else {
            m_astrColumn[k] = m_astrFullColumn[k];
            m_abCut[k] = 0;
        }
    }
    K_GUARD_END(GuardName(*this, u"UpdateDrawTitle").c_str())
}

// Replaces the base line's three-row drawing with one row of centred columns, and paints the
// highlights itself on top of them.
void KSubGuildMemberLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KColor grey{255, 130, 130, 140};
        const KColor& colour = m_byOnline ? White() : grey;
        for (int32_t k = 0; k < kColumns; ++k) {
            // Half the text width is taken off the column centre: a name 60 wide starts at x + 82
            // - 30, so at x + 52.
            const int32_t half = int32_t(TextWidth14(m_astrColumn[k]) / 2.0f);
            renderer->DrawText(x + kColumnTable[k].centre - half, y + 8, m_astrColumn[k].c_str(), &colour, int32_t(0),
                               1, 14);
        }
    }
    // Over the columns, the hover and the selection highlight at the line's
    // own corner, whatever place the layout gives them (they stay hidden as
    // children); then the children: the honour icon.
    if (m_pHoverPic) m_pHoverPic->m_bHidden = 1;
    if (m_pSelectPic) m_pSelectPic->m_bHidden = 1;
    if (m_pHoverPic && m_bHover) DrawWindowPictureAt(*m_pHoverPic, float(x), float(y), White());
    if (m_pSelectPic && m_bSelected) DrawWindowPictureAt(*m_pSelectPic, float(x), float(y), White());
    // This goes straight to KWindowBase, since KSubGuildLine's version would also draw its three
    // text rows and the state icon over the columns.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(GuardName(*this, u"RenderWindow").c_str())
}

int KSubGuildMemberLine::QueryTipData(KWindowBase*, KFormattedTextData**, int32_t* startMode, int32_t* direction,
                                      int32_t) {
    // These are the same 3 and 0 that OnMouseMove passes to ShowTip, so a tip asked for here and
    // one shown there use the same settings.
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    return 1;
}

// Rebuilds m_Tip for a point measured from the line's corner and returns whether there is
// something to show. A false result has two meanings, which the caller tells apart by
// m_bTipItemMissing: nothing to show at this point, or an offering without a table row.
bool KSubGuildMemberLine::BuildTip(const KPoint& local) {
    K_GUARD_BEGIN
    m_Tip.ClearTipData();
    m_bTipActive = 0;
    m_bTipItemMissing = 0;
    if (local.y < 0 || local.y >= m_nHeight) return false;
    // The first column whose span holds the x decides the result, even when its text was not cut
    // and there is no tip. A point in a gap, such as x 158 between the table's Name and Rank
    // spans, falls through to the icon test.
    for (int32_t k = 0; k < kColumns; ++k) {
        if (local.x < kColumnTable[k].hoverFrom || local.x > ColumnHoverTo(k)) continue;
        if (m_abCut[k]) {
            m_Tip.AddNewLineTipString(m_astrFullColumn[k], 290, 290, White(), 1, 0);
            m_bTipActive = 1;
        }
        return m_bTipActive != 0;
    }
    // Past the columns, only the honour icon's area has a tip: x 950 to 969, and y from 3 down to
    // 3 above the line's height, ends included.
    if (local.x < 950 || local.x > 969 || local.y < 3 || local.y > m_nHeight - 3) return false;
    auto amount = [&](uint32_t value) {
        KBasicString text;
        text.sprintf(u"%d", int32_t(value));
        m_Tip.AddTipString(text, 290, 290, GetMoneyAmountDifferColor(int32_t(value)), 0, 1);
    };
    m_Tip.AddNewLineTipString(3112u, 290, 290, White(), 0, 0);
    amount(m_adwOffering[0]);
    m_Tip.AddNewLineTipString(KBasicString(), 290, 290, White(), 0, 0);
    KBasicString ui;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6306, &ui);
    m_Tip.AddNewLineTipString(ui, 290, 290, White(), 0, 0);
    amount(m_adwOffering[1]);
    m_Tip.AddNewLineTipString(KBasicString(), 290, 290, White(), 0, 0);
    // Emptied before each lookup, so that without a window manager the row stays blank and does
    // not repeat the previous caption.
    ui.Empty();
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6186, &ui);
    m_Tip.AddNewLineTipString(ui, 290, 290, White(), 0, 0);
    amount(m_adwOffering[2]);
    m_Tip.AddNewLineTipString(KBasicString(), 290, 290, White(), 1, 0);
    ui.Empty();
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6187, &ui);
    m_Tip.AddNewLineTipString(ui, 290, 290, White(), 1, 0);
    // The three offerings succeed or fail together. One missing row discards the amounts already
    // added above, so the reader does not get a partial list.
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t itemId = i < m_vecOfferingPics.size() ? m_vecOfferingPics[i]->m_dwItemId : 0;
        const SITEMATTR* row = OfferingItemRow(itemId);
        // An offering item the table does not hold: no tip at all.
        if (!row || i >= m_vecOfferingCounts.size()) {
            m_Tip.ClearTipData();
            m_bTipItemMissing = 1;
            return false;
        }
        m_Tip.AddNewLineImage(row->strIconName, 32, 32, 0, 32, 32);
        KBasicString text(u" X ");
        text += Decimal(m_vecOfferingCounts[i]);
        m_Tip.AddTipString(text, 0, 0, GetMoneyAmountDifferColor(int32_t(m_vecOfferingCounts[i])), 0, 0);
    }
    m_bTipActive = 1;
    return true;
    K_GUARD_END(GuardName(*this, u"BuildTip").c_str())
}

// The tip is rebuilt on each move inside the line, because neighbouring columns have different
// texts and the cut state differs between them.
int KSubGuildMemberLine::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // Turns the cursor into a point inside the line: with origin 100, a line at x 20 and the
    // cursor at 202, the local x is 82.
    const KPoint local{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
    const bool over = local.x >= 0 && local.x < m_nWidth && local.y >= 0 && local.y < m_nHeight;
    // Outside the line the move is not taken, and returning 0 says so; the tip is still hidden
    // here so that it does not stay up after the cursor has left.
    if (!over) {
        if (windows) windows->HideTip();
        return 0;
    }
    const bool tip = BuildTip(local);
    // An offering item the table does not hold ends the handling at once:
    // no tip, and the move is taken without the window base's handling.
    if (m_bTipItemMissing) {
        if (windows) windows->HideTip();
        return 1;
    }
    if (windows) {
        if (tip)
            windows->ShowTip(cursor, &m_Tip, 3, 0, 0, 0);
        else
            windows->HideTip();
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(GuardName(*this, u"OnMouseMove").c_str())
}

// ---- the page -----------------------------------------------------------------------------

void KGuildMemberPage::InitWindow() {
    // Calls KPropertyPageBase and not KGuildPage::InitWindow, because this layout has its own
    // child order: the buttons start at 15 here and at 5 there. Children the layout lacks become
    // null pointers, which the binding below skips.
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    if (!m_pMenuData) m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    m_vecLines.clear();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    for (int32_t i = 0; i < kLines && i < count; ++i)
        if (auto* line = As<KSubGuildMemberLine>(child(i))) {
            // The id is the line's place in m_vecLines, not its place in the layout, so a child of
            // another type leaves no gap. Clicks report this id and the page uses it as an index.
            line->m_wSubID = uint16_t(m_vecLines.size());
            m_vecLines.push_back(line);
        }
    m_pPrevBtn = AsButton(child(15));
    m_pNextBtn = AsButton(child(16));
    m_pAddBtn = AsButton(child(17));
    m_pDelBtn = AsButton(child(18));
    m_pWhisperBtn = AsButton(child(19));
    m_pCloseBtn = AsButton(child(20));
    m_pSortBox = As<KComboBox>(child(21));
    m_pPageLabel = As<KLabel>(child(22));
    m_pOnlineLabel = As<KLabel>(child(23));
    m_pCountLabel = As<KLabel>(child(24));
    if (count < 25) Log(LOG_WARNING, u"KGuildMemberPage::InitWindow() the layout gives %d of 25 children\n", count);
    auto bind = [](KButtonBase* button, auto handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    bind(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    bind(m_pNextBtn, [this] { OnBtnNextPage(); });
    bind(m_pAddBtn, [this] { OnAddMember(); });
    bind(m_pDelBtn, [this] { OnDelMember(); });
    bind(m_pWhisperBtn, [this] { OnSecretTalk(); });
    bind(m_pCloseBtn, [this] { OnClose(); });
    if (m_pSortBox) {
        // The tag comes back in the combo box's change command, where OnCommand uses it to
        // recognise this box.
        m_pSortBox->m_nIndicator = kSortBoxIndicator;
        // In the English region the box is moved to follow its caption, whose width depends on the
        // text: a caption at x 400 and 50 wide puts the box at 458.
        KWindowBase* caption = child(36);
        if (caption && KSystemConfig::Exists() && KSystemConfig::Instance()->IsEnglishRegion())
            m_pSortBox->MoveToX(caption->m_nX + int32_t(TextWidth14(caption->GetStaticText(0))) + 8, 0);
    }
    m_nSortType = 0;
    // Needs m_pSortBox, so it runs after the children are gathered. It resets the list to its
    // first entry, which matches the sort type 0 set above.
    UpdateSortData();
    K_GUARD_END(GuardName(*this, u"InitWindow").c_str())
}

// Takes both numbers as given and does no clamping, unlike the one-argument form in KGuildPage,
// which works out the page count from the record. Button state 2 is disabled: page 2 of 3 pages
// turns Next off, and page 0 of 0 turns both off.
void KGuildMemberPage::SetNowPage(int32_t page, int32_t pageCount) {
    K_GUARD_BEGIN
    m_nPage = page;
    m_nPageCount = pageCount;
    SetButtonState(m_pPrevBtn, page == 0 ? 2 : 0);
    SetButtonState(m_pNextBtn, page + 1 < pageCount ? 0 : 2);
    K_GUARD_END(GuardName(*this, u"SetNowPage").c_str())
}

// Skips KGuildPage::OnShowWindow, so neither its local refill nor its notify message happens. The
// list request carries 1 on show and 0 on hide, and showing asks for page 0 whatever page was seen
// before.
int KGuildMemberPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (CGuildManager::Exists()) CGuildManager::Instance()->C2SGuildMemberListReq(shown ? 1 : 0, 0);
    return result;
    K_GUARD_END(GuardName(*this, u"OnShowWindow").c_str())
}

void KGuildMemberPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    UpdateGuildNameData();
    K_GUARD_END(GuardName(*this, u"BeginPage").c_str())
}

void KGuildMemberPage::UpdateGuildNameData() {
    K_GUARD_BEGIN
    // Reachable only from the setup window, which exists for members; a
    // guild record that is not there yet leaves the caption as it is.
    const CGuildInfo* record = Record();
    if (!record) {
        Log(LOG_ERROR, u"KGuildMemberPage::UpdateGuildNameData() no guild record\n");
        return;
    }
    // The caption is the bare guild name here; KGuildPage::UpdateGuildName puts a UI text in front
    // of it.
    m_strCaption = record->m_strGuildName;
    OnDirtyNotify();
    K_GUARD_END(GuardName(*this, u"UpdateGuildNameData").c_str())
}

// Leaves m_nPage alone and only asks for the page before it, so the buttons and lines keep
// matching the list on screen until new data is set.
void KGuildMemberPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (m_nPage - 1 < 0 || !CGuildManager::Exists()) return;
    CGuildManager::Instance()->C2SGuildMemberListReq(1, uint8_t(m_nPage - 1));
    K_GUARD_END(GuardName(*this, u"OnBtnPrevPage").c_str())
}

// On the last page nothing is sent: with 3 pages and m_nPage 2, 2 + 1 reaches the count.
void KGuildMemberPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount || !CGuildManager::Exists()) return;
    CGuildManager::Instance()->C2SGuildMemberListReq(1, uint8_t(m_nPage + 1));
    K_GUARD_END(GuardName(*this, u"OnBtnNextPage").c_str())
}

// Handles the sort box here, because this page asks for its list with a different message from the
// base page; line clicks and menu choices go on to KGuildPage::OnCommand.
int KGuildMemberPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == 0x10005u && int32_t(uint32_t(param) >> 16) == kSortBoxIndicator) {
        // The parameter packs the box's tag in its high half and the chosen entry in its low half.
        // Without a sort box the entry count is 0, so any index is refused.
        const int32_t low = int32_t(uint32_t(param) & 0xFFFFu);
        const int32_t entries = m_pSortBox ? m_pSortBox->GetCount() : 0;
        if (low >= entries) {
            // The member pages log the social guild page's text.
            Log(LOG_ERROR, u"KFriendPage::OnCommand() eCmd_SelChange ComboSetSort wSubID (=%d) OUT OF RANGE \n", low);
            return 0;
        }
        m_nSortType = low;
        // The server answers with a new member list; the page waits for it.
        if (Record()) CGuildManager::Instance()->C2SChangeMemberListSortType(uint8_t(m_nSortType));
        return 1;
    }
    return KGuildPage::OnCommand(command, param);
    K_GUARD_END(GuardName(*this, u"OnCommand").c_str())
}

void KGuildMemberPage::OnClose() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // The two forms of the setup window have separate dialog kinds, so the same switch that picks
    // the form has to pick the one to hide.
    const bool renewed = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI);
    KWindowManager::Instance()->ShowDialog(eShow_Hide, renewed ? KOrvanGuildSetupDlg_CN::kKind : KOrvanGuildSetupDlg::kKind,
                                           0);
    K_GUARD_END(GuardName(*this, u"OnClose").c_str())
}

// Paints from back to front: the page back, the caption, then the children. It bypasses
// KGuildPage::RenderWindow, which would draw its own back and caption over this one.
void KGuildMemberPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    DialogCache::DrawPageBackShort(*this, origin, mode);
    if (KRenderInterface* renderer = g_KRenderInterface)
        renderer->DrawText(origin.x + m_nX + 94, origin.y + m_nY + 10, m_strCaption.c_str(), &White(), int32_t(0), 1, 14);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(GuardName(*this, u"RenderWindow").c_str())
}
