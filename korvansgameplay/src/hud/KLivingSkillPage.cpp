/*
 * Fills the life-skill page: data boxes turn the main player's learned skills into list rows, and
 * the page updates its boxes and, where it has them, three detail labels. An update goes from the
 * page's OnUpdate to each box's OnUpdate and on to UpdateListCtralData, which clears the old rows
 * and adds new ones through AddRow and its helpers. Updates, clicks and tips share m_vecRows,
 * which runs parallel to the list control's items, so both are emptied together.
 */
#include "hud/KLivingSkillPage.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanCharStateDlg.h"
#include "items/ItemManufactureManager.h"
#include "items/KOrvanManufactHelpDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/KOrvanTipReferenceData.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "team/BattleGroundManager.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

// The second name is the base class that the IsKindOf tests go by. The three boxes must name
// KLivingSkillDataBox here, or the page's InitWindow would turn them away.
IMPLEMENT_KRUNTIME_CLASS(KLivingSkillDataBox, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGatherSkillDataBox, KLivingSkillDataBox, 0)
IMPLEMENT_KRUNTIME_CLASS(KManufactSkillDataBox, KLivingSkillDataBox, 0)
IMPLEMENT_KRUNTIME_CLASS(KProduceSkillDataBox, KLivingSkillDataBox, 0)
IMPLEMENT_KRUNTIME_CLASS(KLivingSkillPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KLivingSkilleExtendPage, KLivingSkillPage, 0)

void KLivingSkillDataBox::class_PropertiesSetup() {}
void KGatherSkillDataBox::class_PropertiesSetup() {}
void KManufactSkillDataBox::class_PropertiesSetup() {}
void KProduceSkillDataBox::class_PropertiesSetup() {}
void KLivingSkillPage::class_PropertiesSetup() {}
void KLivingSkilleExtendPage::class_PropertiesSetup() {}

namespace {

// The constant exists for its initialiser, which sets the character window's update handler; the
// handler ignores pages that are not of the life-skill class.
const bool g_bLifeSkillPageHookSet = (KOrvanCharStateDlg::s_pfnLifeSkillPageUpdate =
                                          [](KPropertyPageBase* page) {
                                              if (page->IsKindOf(KRUNTIME_CLASS(KLivingSkillPage)))
                                                  static_cast<KLivingSkillPage*>(page)->OnUpdate();
                                          },
                                      true);

KBasicString LifeText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

// A kind outside 0 to count - 1 gives the name NONE, so count must match the length of the table
// passed in.
KBasicString LifeIconName(const char16_t* const* names, int32_t count, int32_t kind) {
    return kind >= 0 && kind < count ? KBasicString(names[kind]) : KBasicString(u"NONE");
}

struct STipPair {
    int32_t title, text;
};
// Indexed by the row's kind, which for gathering is the flag bit itself: bit 0 gives title 14116
// and text 14117.
constexpr STipPair kGatherTips[3] = {{14116, 14117}, {14114, 14115}, {14118, 14119}};
// Indexed by the manufacturing kind, which is the flag bit less 8: bit 9 is kind 1 and gives title
// 14122.
constexpr STipPair kManufactTips[3] = {{14120, 14121}, {14122, 14123}, {14124, 14125}};
// Indexed by product type, not by row. There are entries for types 0 to 4 only; 5 is the value
// that the code below takes as no product.
constexpr STipPair kProduceTips[5] = {{14126, 14127}, {14128, 14129}, {14130, 14131}, {14132, 14133}, {14134, 14135}};

}  // namespace

// ---------------------------------------------------------------- data boxes

void KLivingSkillDataBox::InitWindow() {
    K_GUARD_BEGIN
    m_pListCtrl = nullptr;
    // A box without children keeps a null list and logs nothing. The other methods test for that
    // null, so such a box simply has no rows.
    if (m_vecChild.Count() == 0) return;
    KWindowBase* first = m_vecChild[0];
    if (first && first->IsKindOf(KRUNTIME_CLASS(KListCtrl)))
        m_pListCtrl = static_cast<KListCtrl*>(first);
    else
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KLivingSkillDataBox::InitWindow() child 0 is no list control: the box "
                                            u"shows no rows\n");
    K_GUARD_END(u"KLivingSkillDataBox::InitWindow")
}

int32_t KLivingSkillDataBox::BarWidth(uint32_t exp, uint32_t maximum) {
    K_GUARD_BEGIN
    // The maximum is -1 at the level cap: not above any experience, the bar is full.
    const int64_t m = int32_t(maximum);
    // This test also guards the division: past it the maximum is above the experience and so at
    // least 1. A maximum of 0 counts as full.
    if (m <= int64_t(exp)) return kBarWidth;
    // The fraction is cut off, not rounded: 50 of 200 gives a quarter of kBarWidth, less any part
    // of a pixel.
    return int32_t(double(exp) * kBarWidth / double(maximum));
    K_GUARD_END(u"KLivingSkillDataBox::BarWidth")
}

// Gives the set bits of flag group 4 in rising order, from the box's begin up to but not including
// its end. That order decides the order of the rows.
std::vector<int32_t> KLivingSkillDataBox::GetLearnedLivingSkills() {
    K_GUARD_BEGIN
    std::vector<int32_t> out;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return out;
    for (int32_t b = GetLifeSkillFlagBegin(); b < GetLifeSkillFlagEnd(); ++b)
        if (player.GetGameFunctionFlag(4, b)) out.push_back(b);
    return out;
    K_GUARD_END(u"KLivingSkillDataBox::GetLearnedLivingSkills")
}

// The rows hold plain pointers to the list's items and windows, so they are dropped before Reset()
// takes those away. The list's height goes back to 0 because the updates add kRowHeight to it row
// by row.
void KLivingSkillDataBox::ClearData() {
    K_GUARD_BEGIN
    // The icons and bar tips are windows of the list's rows: the reset
    // removes them with the rows.
    m_vecRows.clear();
    if (m_pListCtrl) {
        m_pListCtrl->Reset();
        m_pListCtrl->Reposition();
        m_pListCtrl->m_nHeight = 0;
    }
    AdjustHeight();
    OnDirtyNotify();
    K_GUARD_END(u"KLivingSkillDataBox::ClearData")
}

// The box ends where its list ends: a list at y 20 that is 90 high makes it 110 high, and a box
// without a list gets height 0. The notice goes out only on a change.
void KLivingSkillDataBox::AdjustHeight() {
    K_GUARD_BEGIN
    const int32_t height = m_pListCtrl ? m_pListCtrl->m_nY + m_pListCtrl->m_nHeight : 0;
    if (height != m_nHeight) {
        m_nHeight = height;
        OnDirtyNotify();
    }
    K_GUARD_END(u"KLivingSkillDataBox::AdjustHeight")
}

// The rows must be built first, as AdjustHeight reads the list height that building them adds up.
void KLivingSkillDataBox::OnUpdate() {
    K_GUARD_BEGIN
    UpdateListCtralData();
    AdjustHeight();
    OnDirtyNotify();
    K_GUARD_END(u"KLivingSkillDataBox::OnUpdate")
}

// Adds an item and its icon cell to the list and records both as a new row. Null means that no row
// was added; a row whose icon window could not be made is still added, with a null pIcon.
KLivingSkillDataBox::SRow* KLivingSkillDataBox::AddRow(int32_t kind, const KBasicString& icon, bool hover) {
    K_GUARD_BEGIN
    if (!m_pListCtrl) return nullptr;
    SRow row;
    row.nKind = kind;
    row.strIcon = icon;
    // Taken before the row is added, so it is the row's own place in m_vecRows; the icon carries
    // it as its item index.
    const int32_t index = int32_t(m_vecRows.size());
    row.pItem = m_pListCtrl->AddItem(KBasicString(), KBasicString(), 0, 0, kRowHeight, 0);
    if (!row.pItem) return nullptr;
    auto* cell = static_cast<KListItemWinObject*>(row.pItem->AddContent(eListContent_WinObject, -1));
    KWindowBase* w = cell ? cell->SetWinObject(u"KItemPicture", 32, 32) : nullptr;
    if (w && w->IsKindOf(KRUNTIME_CLASS(KItemPicture))) {
        row.pIcon = static_cast<KItemPicture*>(w);
        // The kind is stored as the item id, and ClickLivingSkillIcon later gets the flag bit back
        // from it.
        row.pIcon->SetItemID(uint32_t(kind));
        row.pIcon->SetItemIndex(index);
        row.pIcon->SetItemPic(icon, 1);
        if (hover) {
            row.pIcon->SetShowMouseHover(1);
            row.pIcon->InitSelectPic();
        }
    }
    m_vecRows.push_back(row);
    // The pointer leads into the vector, so it holds only until the next AddRow or ClearData; the
    // update loops finish with one row before they ask for another.
    return &m_vecRows.back();
    K_GUARD_END(u"KLivingSkillDataBox::AddRow")
}

void KLivingSkillDataBox::AddCaption(SRow& row, const KBasicString& text) {
    K_GUARD_BEGIN
    KListItemContent* caption = row.pItem->AddContent(eListContent_String, -1);
    if (!caption) return;
    caption->m_nPaddingX = 3;
    caption->m_nPaddingY = 8;
    caption->m_nAlign = 0;
    caption->SetString(text);
    K_GUARD_END(u"KLivingSkillDataBox::AddCaption")
}

// The level and bar width must already be in the row, since both are read here. The row must also
// be an element of m_vecRows and not a copy, because its index is worked out from its address.
void KLivingSkillDataBox::AddLevelAndBar(SRow& row) {
    K_GUARD_BEGIN
    KListItem& item = *row.pItem;
    if (auto* level = static_cast<KListItemInteger*>(item.AddContent(eListContent_Integer, -1))) {
        level->m_nPaddingY = 8;
        level->m_nAlign = 0;
        level->SetValue(row.nLevel);
    }
    if (KListItemContent* word = item.AddContent(eListContent_String, -1)) {
        word->m_nPaddingY = 8;
        word->SetString(LifeText(6563));
    }
    // The bar: the 24 x 8 cut of the button picture at (71, 52), its 8-pixel
    // ends kept, across the row's bar width, 8 high, 5 pixels down.
    const int32_t barColumn = item.GetContentCount();
    if (auto* bar = static_cast<KListItemImage*>(item.AddContent(eListContent_Image, -1))) {
        bar->m_nPaddingY = 5;
        bar->m_nAlign = 0;
        bar->SetPic(KBasicString(u"NCOMPO.UIBUT"), 24.0f, 8.0f, 71.0f, 52.0f, float(kBarEdge), float(kBarEdge));
        bar->m_nWidth = row.nBarWidth;
        bar->m_nHeight = 8;
        bar->SetColor(TipColor(kBarTint));
        row.pBar = bar;
    }
    // The bar-tip cell follows the bar's column; it is drawn back by that
    // column's advance (the bar's width, or the layout's width for the
    // column, and the column spacing), so that it lies over the bar.
    auto* tipCell = static_cast<KListItemWinObject*>(item.AddContent(eListContent_WinObject, -1));
    if (KWindowBase* w = tipCell ? tipCell->SetWinObject(u"KTriggerTipWindow", kBarWidth, 8) : nullptr) {
        // A layout width of 1 or more replaces the bar's width. With a bar of 60, a column of 100
        // and a spacing of 4 the padding is -104; with no width for the column it is -64. A
        // negative spacing counts as 0.
        int32_t advance = row.nBarWidth;
        if (barColumn < m_pListCtrl->m_vecColumnWidth.Count() && m_pListCtrl->m_vecColumnWidth[barColumn] >= 1)
            advance = m_pListCtrl->m_vecColumnWidth[barColumn];
        tipCell->m_nPaddingX = -(advance + std::max(m_pListCtrl->m_nColumnSpace, 0));
        tipCell->m_nPaddingY = 8;
        tipCell->m_nAlign = 0;
        if (w->IsKindOf(KRUNTIME_CLASS(KTriggerTipWindow)))
            static_cast<KTriggerTipWindow*>(w)->m_nShowIndex = int32_t(&row - m_vecRows.data());
        row.pBarTip = w;
    }
    // Only here, and in the gathering box's own loop, does the list grow by a row; AddRow leaves
    // the height alone.
    m_pListCtrl->m_nHeight += kRowHeight;
    K_GUARD_END(u"KLivingSkillDataBox::AddLevelAndBar")
}

// Rows whose icon could not be made have no state to clear and are passed over.
void KLivingSkillDataBox::ClearMouseDown() {
    K_GUARD_BEGIN
    for (auto it = m_vecRows.rbegin(); it != m_vecRows.rend(); ++it)
        if (it->pIcon) it->pIcon->SetMouseDownState(0);
    K_GUARD_END(u"KLivingSkillDataBox::ClearMouseDown")
}

// The result is the mouse-down state for the clicked icon: 1 only if the help dialog exists and is
// on show after taking the flag bit, otherwise 0.
int32_t KLivingSkillDataBox::OpenLivingSkillHelpDlg(int32_t flagBit) {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* help = windows ? windows->FindDialog<KOrvanManufactHelpDlg>(KOrvanManufactHelpDlg::kKind) : nullptr;
    if (!help) return 0;
    help->UpdateLifeSkillFlag(flagBit);
    return help->IsHidden() ? 0 : 1;
    K_GUARD_END(u"KLivingSkillDataBox::OpenLivingSkillHelpDlg")
}

// Marks one icon as pressed for as long as the help dialog shows its skill. The range test comes
// first because row is a command's parameter and may match no row.
void KLivingSkillDataBox::ClickLivingSkillIcon(int32_t row, int32_t firstBit) {
    K_GUARD_BEGIN
    if (row < 0 || row >= int32_t(m_vecRows.size()) || !m_vecRows[size_t(row)].pIcon) return;
    ClearMouseDown();
    // The page clears the icons of all its boxes, so that a pressed icon in another box is
    // released too. This has to happen before the new state is set below, which it would otherwise
    // wipe out.
    if (KOrvanCharStateDlg* dialog = KOrvanCharStateDlg::Find())
        if (KPropertyPageBase* page = dialog->GetPage(KOrvanCharStateDlg::ePage_LifeSkill))
            if (page->IsKindOf(KRUNTIME_CLASS(KLivingSkillPage))) static_cast<KLivingSkillPage*>(page)->ClearMouseDown();
    KItemPicture* icon = m_vecRows[size_t(row)].pIcon;
    // The item id is the row's kind, and adding firstBit turns it into a flag number: kind 1 with
    // a firstBit of 8 gives 9.
    icon->SetMouseDownState(OpenLivingSkillHelpDlg(int32_t(icon->m_dwItemId) + firstBit));
    OnDirtyNotify();
    K_GUARD_END(u"KLivingSkillDataBox::ClickLivingSkillIcon")
}

int KLivingSkillDataBox::OnCommand(uint32_t command, intptr_t param) {
    // Only the low 16 bits are compared with the click code, and the parameter is taken as the row
    // index. The base class gets the command in either case.
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == eCmd_LClick) ClickLivingSkillIcon(int32_t(param), GetLifeSkillFlagBegin());
    return KWindowBase::OnCommand(command, param);
    K_GUARD_END(u"KLivingSkillDataBox::OnCommand")
}

// Returns 0 with the tip in data, or 1 when there is nothing to show; data may be null. The tip
// lives in m_TipData, which the next query clears, so the pointer is good only until then. The
// other output parameters are left as they came.
int KLivingSkillDataBox::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                      int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (!hovered) return 1;
    const KColor lightBlue = TipColor(0xFF9696FF), white = TipColor(0xFFFFFFFF), green = TipColor(0x00DC00FF);
    const bool gather = IsKindOf(KRUNTIME_CLASS(KGatherSkillDataBox));
    const STipPair* tips = gather ? kGatherTips : IsKindOf(KRUNTIME_CLASS(KProduceSkillDataBox)) ? kProduceTips
                                                                                               : kManufactTips;
    const int32_t tipCount = gather ? 3 : IsKindOf(KRUNTIME_CLASS(KProduceSkillDataBox)) ? 5 : 3;
    const bool produce = IsKindOf(KRUNTIME_CLASS(KProduceSkillDataBox));
    // Gathering rows never get a bar, so this search is skipped for them.
    for (auto it = m_vecRows.rbegin(); !gather && it != m_vecRows.rend(); ++it) {
        if (!it->pBarTip || it->pBarTip != hovered) continue;
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (!player) return 1;
        m_TipData.AddNewLineTipString(uint32_t(14111), 290, 0, lightBlue, 1, 0);
        // Turns the reverse iterator into a forward index: with three rows the first step has
        // rend() - it = 3 and so gives row 2, the last one.
        const int32_t row = int32_t(m_vecRows.rend() - it) - 1;
        // Production rows are found by their place in the list, manufacturing rows by their kind,
        // just as the two updates looked them up.
        const int32_t type =
            produce ? player.TransLearnedIndex2ProductType(row) : player.GetLearnedProductType(it->nKind);
        if (type == 5) return 1;
        // Called before GetLifeSkillData is read, in the same order as in the row updates.
        player.CalcLifeSkillMaxExp(type);
        KBasicString amounts;
        // The maximum is printed as signed, so the -1 of the level cap shows as -1 and not as a
        // ten-digit number.
        amounts.sprintf(u"%u / %d", player.GetLifeSkillExp(type), int32_t(player.GetLifeSkillData(type)));
        m_TipData.AddTipString(amounts, 290, 0, TipColor(0x00FFFFFF), 1, 0);
        m_TipData.AddNewLineTipString(uint32_t(14113), 290, 0, white, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    for (auto it = m_vecRows.rbegin(); it != m_vecRows.rend(); ++it) {
        if (it->pIcon != hovered) continue;
        // The key must fit the table chosen above. A manufacturing row keeps its product type as
        // well, but its tips go by kind.
        const int32_t key = IsKindOf(KRUNTIME_CLASS(KProduceSkillDataBox)) ? it->nProductType : it->nKind;
        if (key < 0 || key >= tipCount) return 1;
        m_TipData.AddNewLineTipString(uint32_t(tips[key].title), 290, 0, lightBlue, 1, 0);
        m_TipData.AddNewLineTipString(uint32_t(tips[key].text), 290, 0, white, 1, 0);
        if (!gather) m_TipData.AddNewLineTipString(uint32_t(14112), 290, 0, green, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    // Reached when the hovered window is neither a bar tip nor an icon of this box. Boxes other
    // than gathering then show the general line alone; a gathering box hands back an empty tip,
    // still with result 0.
    if (!gather) m_TipData.AddNewLineTipString(uint32_t(14112), 290, 0, green, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KLivingSkillDataBox::QueryTipData")
}

// Gathering: kind = the flag bit.
KBasicString KGatherSkillDataBox::GetLivingSkillIconName(int32_t kind) {
    K_GUARD_BEGIN
    static const char16_t* const kNames[] = {u"LSICON.002", u"LSICON.001", u"LSICON.003"};
    return LifeIconName(kNames, 3, kind);
    K_GUARD_END(u"KGatherSkillDataBox::GetLivingSkillIconName")
}

void KGatherSkillDataBox::UpdateListCtralData() {
    K_GUARD_BEGIN
    ClearData();
    const std::vector<int32_t> bits = GetLearnedLivingSkills();
    // Learned skills beyond GetMaxShowCount() get no row; those with the highest bits are the ones
    // left out.
    const int32_t n = std::min<int32_t>(int32_t(bits.size()), GetMaxShowCount());
    for (int32_t i = 0; i < n; ++i) {
        SRow* row = AddRow(bits[size_t(i)], GetLivingSkillIconName(bits[size_t(i)]), false);
        if (!row) return;
        AddCaption(*row, LifeText(6554));
        // A gathering row ends after its caption, yet takes its height.
        m_pListCtrl->m_nHeight += kRowHeight;
    }
    if (m_pListCtrl) m_pListCtrl->Reposition();
    OnDirtyNotify();
    K_GUARD_END(u"KGatherSkillDataBox::UpdateListCtralData")
}

KBasicString KManufactSkillDataBox::GetLivingSkillIconName(int32_t kind) {
    K_GUARD_BEGIN
    static const char16_t* const kNames[] = {u"LSICON.004", u"LSICON.005", u"LSICON.006"};
    return LifeIconName(kNames, 3, kind);
    K_GUARD_END(u"KManufactSkillDataBox::GetLivingSkillIconName")
}

void KManufactSkillDataBox::UpdateListCtralData() {
    K_GUARD_BEGIN
    ClearData();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const std::vector<int32_t> bits = GetLearnedLivingSkills();
    const int32_t n = std::min<int32_t>(int32_t(bits.size()), GetMaxShowCount());
    for (int32_t i = 0; i < n; ++i) {
        // The flag bits of this box start at 8 while the icon and tip tables start at 0: bits 8, 9
        // and 10 become kinds 0, 1 and 2.
        const int32_t kind = bits[size_t(i)] - 8;
        SRow* row = AddRow(kind, GetLivingSkillIconName(kind), true);
        if (!row) return;
        AddCaption(*row, LifeText(6402) + u" ");
        const int32_t type = player.GetLearnedProductType(kind);
        // No record for the kind: the update stops at this row, and the
        // list is not laid out again.
        if (type == 5) return;
        row->nProductType = type;
        row->nLevel = player.GetLifeSkillLev(type);
        // Must come before the two reads on the next line, which take the experience and its
        // maximum for the bar.
        player.CalcLifeSkillMaxExp(type);
        row->nBarWidth = BarWidth(player.GetLifeSkillExp(type), player.GetLifeSkillData(type));
        AddLevelAndBar(*row);
    }
    if (m_pListCtrl) m_pListCtrl->Reposition();
    OnDirtyNotify();
    K_GUARD_END(u"KManufactSkillDataBox::UpdateListCtralData")
}

KBasicString KProduceSkillDataBox::GetLivingSkillIconName(int32_t kind) {
    K_GUARD_BEGIN
    static const char16_t* const kNames[] = {u"LSICON.007", u"LSICON.008", u"LSICON.009", u"LSICON.010",
                                             u"LSICON.011"};
    return LifeIconName(kNames, 5, kind);
    K_GUARD_END(u"KProduceSkillDataBox::GetLivingSkillIconName")
}

// On success it returns 0 and writes out; on -1, out keeps what it had, as the tests all come
// before the write. The job name goes by record, while the level goes by the product type found
// for that record.
int32_t KProduceSkillDataBox::GetLivingSkillTitle(int32_t record, KBasicString& out) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.GetGameFunctionFlag(4, 16)) return -1;
    const int32_t type = player.TransLearnedIndex2ProductType(record);
    if (type == 5) return -1;
    if (!CItemManufactureManager::Exists()) return -1;
    KBasicString job;
    if (CItemManufactureManager::Instance()->GetManufactLifeJobString(job, record) != 0) return -1;
    // The level's name: strings 2380-2388 for levels 1-9; before the job
    // name up to level 4, after it from level 5 on.
    const int32_t level = player.GetLifeSkillLev(type);
    if (level < 1 || level > 9) return -1;
    const KBasicString levelName = LifeText(2379 + level);
    // Level 4 gives string 2383 followed by the job name, level 5 the job name followed by string
    // 2384.
    out = level <= 4 ? levelName + job : job + levelName;
    return 0;
    K_GUARD_END(u"KProduceSkillDataBox::GetLivingSkillTitle")
}

void KProduceSkillDataBox::UpdateListCtralData() {
    K_GUARD_BEGIN
    ClearData();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without flag 16 of group 4 the box stays empty, as ClearData has already run by then.
    if (!player || !player.GetGameFunctionFlag(4, 16)) return;
    const std::vector<int32_t> bits = GetLearnedLivingSkills();
    // Only the number of learned bits matters here: the loop runs over the records 0 to n - 1 and
    // does not look at the bits themselves.
    const int32_t n = std::min<int32_t>(int32_t(bits.size()), GetMaxShowCount());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t type = player.TransLearnedIndex2ProductType(i);
        // No product for the record: the update ends before its icon, and
        // the list is not laid out again (as a manufacturing row's).
        if (type == 5) return;
        // The product type serves as the row's kind, so it picks the icon and is also the item id
        // that a click reads back.
        SRow* row = AddRow(type, GetLivingSkillIconName(type), true);
        if (!row) return;
        row->nProductType = type;
        KBasicString title;
        // A record without a title still gets its row, with level and bar but without the text
        // beside the icon.
        if (GetLivingSkillTitle(i, title) == 0) {
            row->strTitle = title;
            // The title stands right of the picture, as the icon's own text.
            if (row->pIcon) {
                const KColor white = TipColor(0xFFFFFFFF);
                row->pIcon->AddStaticText(title, kTitleX, 0, white, white);
            }
        }
        AddCaption(*row, LifeText(6402) + u" ");
        row->nLevel = player.GetLifeSkillLev(type);
        player.CalcLifeSkillMaxExp(type);
        row->nBarWidth = BarWidth(player.GetLifeSkillExp(type), player.GetLifeSkillData(type));
        AddLevelAndBar(*row);
    }
    if (m_pListCtrl) m_pListCtrl->Reposition();
    OnDirtyNotify();
    K_GUARD_END(u"KProduceSkillDataBox::UpdateListCtralData")
}

// ---------------------------------------------------------------- the pages

void KLivingSkillPage::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    // The children are told apart by position, so their order must stay: 0 to 2 are the data
    // boxes, 3 is the help button, and 8, 10 and 12 are the detail labels. A child of another
    // class is logged and left out of m_vecBoxes.
    for (int32_t i = 0; i < 3 && i < count; ++i) {
        KWindowBase* w = m_vecChild[i];
        if (w && w->IsKindOf(KRUNTIME_CLASS(KLivingSkillDataBox))) m_vecBoxes.push_back(static_cast<KLivingSkillDataBox*>(w));
        else CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KLivingSkillPage::InitWindow() child %d is not a data box\n", i);
    }
    if (count > 3 && m_vecChild[3] && m_vecChild[3]->IsKindOf(KRUNTIME_CLASS(KButtonBase))) {
        m_pHelpBtn = static_cast<KButtonBase*>(m_vecChild[3]);
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        const int32_t open = KSystemConfig::Instance()->m_nOpenVersion;
        // The button is on show only for open versions 1 and 2 and is hidden for other values.
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
    }
    if (HasDetailLines()) {
        // The labels stay null when the page has too few children, and UpdateSubDetailData tests
        // each of them before writing.
        m_pExploitLabel = count > 8 ? m_vecChild[8] : nullptr;
        m_pScoreLabel = count > 10 ? m_vecChild[10] : nullptr;
        m_pBonusLabel = count > 12 ? m_vecChild[12] : nullptr;
    }
    K_GUARD_END(u"KLivingSkillPage::InitWindow")
}

// The base class handles the change first; the data is then brought up to date only on showing,
// and the base class's result is returned.
int KLivingSkillPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KPropertyPageBase::OnShowWindow(shown);
    if (shown) OnUpdate();
    return rc;
    K_GUARD_END(u"KLivingSkillPage::OnShowWindow")
}

void KLivingSkillPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    DialogCache::RenderWithOwnPictureOverParent<KPropertyPageBase>(*this, origin, mode);
    K_GUARD_END(u"KLivingSkillPage::RenderWindow")
}

// The boxes rebuild their rows from the last to the first, and the detail labels follow only on
// pages that have them.
void KLivingSkillPage::OnUpdate() {
    K_GUARD_BEGIN
    for (auto it = m_vecBoxes.rbegin(); it != m_vecBoxes.rend(); ++it) (*it)->OnUpdate();
    if (HasDetailLines()) UpdateSubDetailData();
    K_GUARD_END(u"KLivingSkillPage::OnUpdate")
}

void KLivingSkillPage::UpdateSubDetailData() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const uint32_t score = player.GetBattleScore();
    const uint32_t bonus = player.GetBonusPoint();
    KBasicString rank, scoreText, bonusText;
    // With a score of 0 the rank stays empty along with the score. The empty strings are still
    // written below, so that old values disappear from the labels.
    if (score != 0) {
        // An exploit rank without a record leaves the label empty.
        SExploitRankData* record = nullptr;
        if (CBattleGroundManager::Exists())
            CBattleGroundManager::Instance()->GetExploitRank(player.GetExploitRank(), record);
        if (record) rank = record->strName;
        scoreText.sprintf(u"%u", score);
    }
    if (bonus != 0) bonusText.sprintf(u"%u", bonus);
    if (m_pExploitLabel) m_pExploitLabel->SetStaticText(rank, 0);
    if (m_pScoreLabel) m_pScoreLabel->SetStaticText(scoreText, 0);
    if (m_pBonusLabel) m_pBonusLabel->SetStaticText(bonusText, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KLivingSkillPage::UpdateSubDetailData")
}

// Reaches the icons of all boxes, which lets a click in one box release an icon pressed in
// another.
void KLivingSkillPage::ClearMouseDown() {
    K_GUARD_BEGIN
    for (KLivingSkillDataBox* box : m_vecBoxes) box->ClearMouseDown();
    K_GUARD_END(u"KLivingSkillPage::ClearMouseDown")
}

void KLivingSkillPage::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    KOrvanHelpVirClass::OpenRegionExposition(14001);
    K_GUARD_END(u"KLivingSkillPage::OnOpenHelpDlg")
}

// Opens the same topic, 14001, as the base page, but in the extended help dialog found by its
// kind. Without that dialog nothing happens; otherwise it is shown first and then given the topic.
void KLivingSkilleExtendPage::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* help = windows ? windows->FindDialog<KOrvanHelpExtendDlg>(KOrvanHelpExtendDlg::kKind) : nullptr;
    if (!help) return;
    windows->ShowDialog(eShow_Show, KOrvanHelpExtendDlg::kKind, 0);
    help->ShowExposition(14001);
    K_GUARD_END(u"KLivingSkilleExtendPage::OnOpenHelpDlg")
}
