/*
 * Shows the activity prizes of a player and of the player's guild on two pages of one dialog, and
 * sends the claim for a prize when its button is clicked. The switch and paging buttons only
 * request a list from the activity manager; UpdatePrizeInfo later copies the records the manager
 * holds into the lines of a page. The list kind, 0 for the player and 1 for the guild, is set once
 * in the dialog's InitWindow and then decides which list a page requests, reads and claims from.
 * Clearing a page hides its lines and zeroes their prize and item ids, so an emptied line can
 * neither claim nor show an item tip.
 */
#include "activity/KOrvanActivityPrizeDlg.h"

#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "render/Font.h"
#include <tinyxml.h>
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubActivityLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanActivityPrizePage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanActivityPrizeDlg, KDialogBase, 0)

namespace activity_prize {

const KColor kPrizeWhite{255, 255, 255, 255};
constexpr int32_t kGetPrizeCommand = 20;
constexpr int32_t kLeftClick = 1, kLeftDoubleClick = 3;

// Returns 0 when the text was found and -1 when the string manager does not exist or reports an
// error. Callers that can't do without the text must test the result.
int PrizeText(uint32_t id, KBasicString& out) {
    if (!CStringInfoManager::Exists()) return -1;
    return CStringInfoManager::Instance()->GetStringInfoData(id, out, 1) == 0 ? 0 : -1;
}
// A KLabel takes the text directly. Other windows, buttons included, keep it as static text 0,
// which is replaced when present and added in white when not, so repeated calls don't pile up
// texts.
void PrizeSetLabel(KWindowBase* window, const KBasicString& text) {
    if (!window) return;
    if (auto* label = dynamic_cast<KLabel*>(window)) {
        label->SetText(text);
        return;
    }
    if (window->GetStaticTextCount() > 0)
        window->SetStaticText(text, 0, 0);
    else
        window->AddStaticText(text, 0, 0, kPrizeWhite, kPrizeWhite);
}
void PrizeShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Display : eShow_Hide, 0);
}
void PrizeSetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}
// Gives null while the manager does not exist, so callers test the pointer before they send or
// read anything.
CActivityManager* PrizeActivities() { return CActivityManager::Exists() ? CActivityManager::Instance() : nullptr; }

}  // namespace activity_prize
using namespace activity_prize;

// ---- one prize line ---------------------------------------------------------------

void KSubActivityLine::class_PropertiesSetup() {}

// A missing or non-integer SubID attribute leaves the field as it was. The value is cut to 16
// bits, so 65537 would be stored as 1.
int KSubActivityLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (element) {
        int value = 0;
        if (element->QueryIntAttribute("SubID", &value) == TIXML_SUCCESS) SubID = uint16_t(value);
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubActivityLine::XMLSetProperties")
}

void KSubActivityLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Children are taken strictly by position, so this sequence must match the child order in the
    // window's layout. Adding or moving one child shifts every pointer taken after it.
    SWindowChildCursor children{this};
    m_pCaption1 = children.Next();
    m_pCaption2 = children.Next();
    for (KItemPicture*& item : m_apItem) item = children.Take<KItemPicture>();
    m_pName = children.Next();
    m_pFurther1 = children.Next();
    m_pFurther2 = children.Next();
    m_pValue1 = children.Next();
    m_pValue2 = children.Next();
    m_pDate = children.Next();
    m_pGetPrizeBtn = children.Take<KButtonBase>();
    BindClick(m_pGetPrizeBtn, [this] { OnGetPrize(); });
    // English texts are longer: the labels move right by eight pixels for
    // each display column of the second further child's text.
    if (KSystemConfig::IsEnglishRegionLoaded() && m_pFurther2) {
        // With no static text the width is measured on an empty string, and only the fixed offsets
        // remain to place the labels.
        const KBasicString text = m_pFurther2->GetStaticTextCount() > 0 ? m_pFurther2->GetStaticText(0) : KBasicString();
        // A text 10 columns wide gives w = 10 and puts caption 1 at x 85, value 1 at 105, caption
        // 2 at 210 and value 2 at 230. Each value thus stays 20 pixels right of its caption
        // whatever the width.
        const int32_t w = CD3DCacheFont::CalcTextWidth(text.c_str());
        if (m_pCaption1) m_pCaption1->MoveToX(8 * w + 5, 0);
        if (m_pValue1) m_pValue1->MoveToX(8 * w + 25, 0);
        if (m_pCaption2) m_pCaption2->MoveToX(8 * w + 130, 0);
        if (m_pValue2) m_pValue2->MoveToX(8 * w + 150, 0);
    }
    K_GUARD_END(u"KSubActivityLine::InitWindow")
}

// Shows the labels and the claim button, but neither the line window itself nor the item pictures.
// The page's UpdatePrizeInfo shows the line, and a picture only when its slot holds a known item.
void KSubActivityLine::ActiveData() {
    K_GUARD_BEGIN
    for (KWindowBase* child : {m_pCaption1, m_pCaption2, m_pName, m_pFurther1, m_pFurther2, m_pValue1, m_pValue2,
                               m_pDate, static_cast<KWindowBase*>(m_pGetPrizeBtn)})
        PrizeShow(child, true);
    K_GUARD_END(u"KSubActivityLine::ActiveData")
}

void KSubActivityLine::ClearData() {
    K_GUARD_BEGIN
    PrizeShow(this, false);
    // Zero marks the line as empty; OnGetPrize sends nothing for it.
    m_qwPrizeID = 0;
    for (KWindowBase* child : {m_pCaption1, m_pCaption2, m_pName, m_pFurther1, m_pFurther2, m_pValue1, m_pValue2,
                               m_pDate, static_cast<KWindowBase*>(m_pGetPrizeBtn)})
        PrizeShow(child, false);
    // The picture and its id are reset together, because QueryTipData takes a nonzero id as the
    // sign that the slot has an item to describe.
    for (int32_t i = 0; i < kItems; ++i) {
        PrizeShow(m_apItem[i], false);
        m_adwItemID[i] = 0;
    }
    K_GUARD_END(u"KSubActivityLine::ClearData")
}

// Sends the prize id with the list kind, so the claim names the list the prize was shown in.
// Nothing on the line changes here; it keeps its contents until the page is cleared or filled
// again.
void KSubActivityLine::OnGetPrize() {
    K_GUARD_BEGIN
    if (m_qwPrizeID == 0) return;
    if (CActivityManager* activities = PrizeActivities()) activities->C2SGetPrize(m_qwPrizeID, uint8_t(m_nListKind));
    K_GUARD_END(u"KSubActivityLine::OnGetPrize")
}

// The parent is told before the base class handles the press, with SubID naming the line. A click
// arrives as 1 + 20 * 65536 = 1310721, a double click as 1310723.
int KSubActivityLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    // The event in the low half, the sub-command in the high half.
    if (m_pParent) m_pParent->OnCommand(uint32_t(kLeftClick | (kGetPrizeCommand << 16)), SubID);
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KSubActivityLine::OnLButtonDown")
}

int KSubActivityLine::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand(uint32_t(kLeftDoubleClick | (kGetPrizeCommand << 16)), SubID);
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KSubActivityLine::OnLButtonDBClick")
}

// Returns 0 when a tip was built and 1 when there is none, though the start mode and direction are
// written in both cases. Out pointers may be null. The tip handed out is this line's own
// m_TipData, so it is overwritten by the next successful lookup and must not be freed by the
// caller.
int KSubActivityLine::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!hovered || !KOrvanActivityPrizeDlg::Find()) return 1;
    for (int32_t i = 0; i < kItems; ++i) {
        // Both conditions are needed: the hovered window must be this slot's picture, and the slot
        // must have been filled since the last clear.
        if (hovered != m_apItem[i] || m_adwItemID[i] == 0) continue;
        m_TipData.ClearTipData();
        if (m_TipData.GenerateItemTipData(m_adwItemID[i]) != 0) return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KSubActivityLine::QueryTipData")
}

void KSubActivityLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubActivityLine::RenderWindow")
}

// ---- a prize page -----------------------------------------------------------------

void KOrvanActivityPrizePage::class_PropertiesSetup() {}

void KOrvanActivityPrizePage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SWindowChildCursor children{this};
    for (KSubActivityLine*& line : m_apLine) line = children.Take<KSubActivityLine>();
    m_pPageLabel = children.Next();
    m_pPrevBtn = children.Take<KButtonBase>();
    m_pNextBtn = children.Take<KButtonBase>();
    BindClick(m_pPrevBtn, [this] { OnBtnCallPrivious(); });
    BindClick(m_pNextBtn, [this] { OnBtnCallNext(); });
    // Must come last, since it writes the page label and the button states through the pointers
    // taken above. The page then starts empty and reads 1 / 1.
    ClearData();
    K_GUARD_END(u"KOrvanActivityPrizePage::InitWindow")
}

void KOrvanActivityPrizePage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    // ClearData tests each line for null, so the pointers need a defined value before InitWindow
    // fills them.
    for (KSubActivityLine*& line : m_apLine) line = nullptr;
    K_GUARD_END(u"KOrvanActivityPrizePage::Init")
}

void KOrvanActivityPrizePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The page's own picture at its full size, under the lines: into the
    // dialog's cache, or every frame while the page is not cached.
    if (mode == 1 || !m_bCached) {
        const SCutPicData* back = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
        if (back && !back->m_strPicName.IsEmpty()) {
            // White keeps the picture's own colours; only the alpha varies, following the page's
            // current level.
            const KColor white{GetAlphaLevel(0), 255, 255, 255};
            m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth),
                                        float(m_nHeight), 1.0f, 1.0f, 0, white, 1, -1, 1);
        }
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanActivityPrizePage::RenderWindow")
}

// Resets to page 0 of 1, which disables both paging buttons, and empties each line. Used both on
// its own and as the first step of UpdatePrizeInfo.
void KOrvanActivityPrizePage::ClearData() {
    K_GUARD_BEGIN
    SetNowPage(0, 1);
    for (KSubActivityLine* line : m_apLine)
        if (line) line->ClearData();
    K_GUARD_END(u"KOrvanActivityPrizePage::ClearData")
}

// The page is counted from 0 inside and from 1 on screen: page 2 of 5 is shown as 3 / 5 with both
// buttons enabled. If the label text can't be read, the numbers are still shown.
void KOrvanActivityPrizePage::SetNowPage(int32_t page, int32_t count) {
    K_GUARD_BEGIN
    m_nNowPage = page;
    m_nPageCount = count;
    KBasicString text;
    PrizeText(kPageLabelText, text);
    KBasicString numbers;
    numbers.sprintf(u"%d / %d", page + 1, count);
    text += numbers;
    PrizeSetLabel(m_pPageLabel, text);
    PrizeSetButton(m_pPrevBtn, page <= 0 ? eButtonState_Disabled : eButtonState_Normal);
    // Page 4 of 5 gives 4 + 1 < 5, which is false, so the last page disables the next button. A
    // count of 0 disables it as well.
    PrizeSetButton(m_pNextBtn, page + 1 < count ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanActivityPrizePage::SetNowPage")
}

// Only asks for the previous page; m_nNowPage stays unchanged until UpdatePrizeInfo is called with
// the new page. The page number travels as one byte.
void KOrvanActivityPrizePage::OnBtnCallPrivious() {
    K_GUARD_BEGIN
    if (m_nNowPage - 1 < 0) return;
    if (CActivityManager* activities = PrizeActivities())
        activities->C2SGetPrizeList(uint8_t(m_nListKind), uint8_t(m_nNowPage - 1), 0);
    K_GUARD_END(u"KOrvanActivityPrizePage::OnBtnCallPrivious")
}

// The same request in the other direction, refused on the last page, so with 5 pages the highest
// page asked for is 4.
void KOrvanActivityPrizePage::OnBtnCallNext() {
    K_GUARD_BEGIN
    if (m_nNowPage + 1 >= m_nPageCount) return;
    if (CActivityManager* activities = PrizeActivities())
        activities->C2SGetPrizeList(uint8_t(m_nListKind), uint8_t(m_nNowPage + 1), 0);
    K_GUARD_END(u"KOrvanActivityPrizePage::OnBtnCallNext")
}

// The month is stored from 0 and printed from 1, and the day is the one number without a leading
// zero. Year 108, month 0, day 5, hour 9, minute 3 gives 08, 01, 5 09 and 03, with the date
// separator after the year and the month and the time separator between hour and minute.
KBasicString KOrvanActivityPrizePage::FormatDate(const SActivityPrize& prize, const KBasicString& dateText,
                                                 const KBasicString& dateSeparator,
                                                 const KBasicString& timeSeparator) {
    K_GUARD_BEGIN
    // The year counts from 1900: its last two digits (108 reads "08", 99
    // reads "99").
    KBasicString text = dateText, part;
    part.sprintf(u"%02d", int32_t(prize.byYear) % 100);
    text += part;
    text += dateSeparator;
    part.sprintf(u"%02d", int32_t(prize.byMonth) + 1);
    text += part;
    text += dateSeparator;
    part.sprintf(u"%d %02d", int32_t(prize.byDay), int32_t(prize.byHour));
    text += part;
    text += timeSeparator;
    part.sprintf(u"%02d", int32_t(prize.byMinute));
    text += part;
    return text;
    K_GUARD_END(u"KOrvanActivityPrizePage::FormatDate")
}

// Fills the page from records the manager already holds, so the list must have been stored there
// before this call. Here count is the number of prizes on this page, not the number of pages,
// which comes from the manager.
void KOrvanActivityPrizePage::UpdatePrizeInfo(int32_t page, int32_t count) {
    K_GUARD_BEGIN
    ClearData();
    m_nNowPage = page;
    CActivityManager* activities = PrizeActivities();
    if (!activities) return;
    const int32_t pages = m_nListKind == 1 ? activities->m_nGuildPrizePageCount : activities->m_nPlayerPrizePageCount;
    KBasicString separator, nameText, dateSeparator, dateText, noActivity;
    // All five texts are read before any line is touched, so a missing text leaves the page
    // cleared rather than half filled.
    if (PrizeText(kSeparatorText, separator) != 0 || PrizeText(kNameText, nameText) != 0 ||
        PrizeText(kDateSeparatorText, dateSeparator) != 0 || PrizeText(kDateText, dateText) != 0 ||
        PrizeText(kNoActivityText, noActivity) != 0)
        return;
    const int32_t first = kLines * page;
    for (int32_t position = first; position < first + count; ++position) {
        const SActivityPrize* prize =
            m_nListKind == 1 ? activities->GetGuildPrizeByIndex(position) : activities->GetPlayerPrizeByIndex(position);
        KSubActivityLine* line = m_apLine[position % kLines];
        if (!prize || !line) continue;
        line->ActiveData();
        // ClearData hid the line window itself, and ActiveData shows only its children, so this
        // call is needed for the line to appear.
        line->ShowWindow(eShow_Show, 0);
        line->m_qwPrizeID = prize->qwPrizeID;
        line->m_nListKind = m_nListKind;
        KBasicString name = nameText;
        // Kind 2 has no activity to look up and gets a fixed text in place of the activity's name.
        if (prize->byPrizeKind == 2) {
            name += noActivity;
        } else {
            SActivityData* data = nullptr;
            KBasicString activityName;
            if (activities->GetActivityDataByID(prize->wActivityID, data) != 0 || !data) return;
            PrizeText(data->m_dwNameStringID, activityName);
            name += activityName;
        }
        PrizeSetLabel(line->m_pName, name);
        KBasicString value;
        value.sprintf(u"%d", prize->nShowValue1);
        PrizeSetLabel(line->m_pValue1, separator + value);
        value.sprintf(u"%d", prize->nShowValue2);
        PrizeSetLabel(line->m_pValue2, separator + value);
        // The separator placed before the two values also serves as the separator between hour and
        // minute.
        PrizeSetLabel(line->m_pDate, FormatDate(*prize, dateText, dateSeparator, separator));
        const CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
        for (int32_t i = 0; i < KSubActivityLine::kItems; ++i) {
            const SActivityPrizeItem& slot = prize->aItems[size_t(i)];
            const SITEMATTR* attr = nullptr;
            // A skipped slot keeps the state ClearData gave it: picture hidden and item id 0,
            // hence no tip.
            if (slot.nItemID == 0 || !items || items->GetItemData(uint32_t(slot.nItemID), attr) != 0 || !attr ||
                !line->m_apItem[i])
                continue;
            line->m_apItem[i]->SetItemPic(attr->strIconName, slot.byCount);
            line->m_apItem[i]->SetItemID(uint32_t(slot.nItemID));
            line->m_adwItemID[i] = uint32_t(slot.nItemID);
            line->m_apItem[i]->ShowWindow(eShow_Display, 0);
        }
    }
    // Has to follow the filling, because ClearData at the start put the label and the paging
    // buttons back to page 1 of 1.
    SetNowPage(page, pages);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanActivityPrizePage::UpdatePrizeInfo")
}

// ---- the window -------------------------------------------------------------------

void KOrvanActivityPrizeDlg::class_PropertiesSetup() {}

KOrvanActivityPrizeDlg* KOrvanActivityPrizeDlg::Find() {
    return KWindowManager::Find<KOrvanActivityPrizeDlg>(kKind);
}

// Kind 1 gives the guild page and any other value the player page. The result is null when the
// dialog can't be found or the page was not taken from the layout.
KOrvanActivityPrizePage* KOrvanActivityPrizeDlg::FindPage(int32_t listKind) {
    K_GUARD_BEGIN
    KOrvanActivityPrizeDlg* window = Find();
    if (!window) return nullptr;
    return listKind == 1 ? window->m_pGuildPage : window->m_pPlayerPage;
    K_GUARD_END(u"KOrvanActivityPrizeDlg::FindPage")
}

void KOrvanActivityPrizeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The order is fixed by the layout: player page, guild page, two plain children, then the two
    // switch buttons.
    SWindowChildCursor children{this};
    m_pPlayerPage = children.Take<KOrvanActivityPrizePage>();
    m_pGuildPage = children.Take<KOrvanActivityPrizePage>();
    m_pEscape = children.Next();
    m_pFurther = children.Next();
    m_pPlayerBtn = children.Take<KButtonBase>();
    m_pGuildBtn = children.Take<KButtonBase>();
    if (m_pPlayerPage) {
        m_Pages.AddPage(m_pPlayerPage);
        // The kind must match the page's role. Swapped values would make the player page request,
        // read and claim from the guild list.
        m_pPlayerPage->m_nListKind = 0;
    }
    if (m_pGuildPage) {
        m_Pages.AddPage(m_pGuildPage);
        m_pGuildPage->m_nListKind = 1;
    }
    BindClick(m_pPlayerBtn, [this] { OnSwitchPage1(); });
    BindClick(m_pGuildBtn, [this] { OnSwitchPage2(); });
    if (KSystemConfig::IsEnglishRegionLoaded() && KWindowManager::Exists()) {
        const int32_t ids[2] = {21063, 21064};
        KButtonBase* buttons[2] = {m_pPlayerBtn, m_pGuildBtn};
        for (int32_t i = 0; i < 2; ++i) {
            KBasicString caption;
            KWindowManager::Instance()->GetUIStringbyID(ids[i], &caption);
            // An empty caption leaves the button with the text it already has.
            if (!caption.IsEmpty() && buttons[i]) PrizeSetLabel(buttons[i], caption);
        }
    }
    K_GUARD_END(u"KOrvanActivityPrizeDlg::InitWindow")
}

void KOrvanActivityPrizeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanActivityPrizeDlg::RenderWindow")
}

int KOrvanActivityPrizeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The dialog opens on the player page whichever page was visible when it closed. The
        // buttons are refreshed after this call because their state is derived from the current
        // page.
        if (m_pPlayerPage) m_Pages.ShowPage(m_pPlayerPage->m_wPageIndex, 1);
        RefreshSwitchBtnState();
        // Removes the prizes of the last visit, so the page stays empty until UpdatePrizeInfo
        // fills it. No list is requested here.
        if (m_pPlayerPage) m_pPlayerPage->ClearData();
    } else {
        m_Pages.HideAllPage();
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    }
    return result;
    K_GUARD_END(u"KOrvanActivityPrizeDlg::OnShowWindow")
}

// The result of the base class is dropped and 1 is returned for any position.
int KOrvanActivityPrizeDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
    K_GUARD_END(u"KOrvanActivityPrizeDlg::OnMouseMove")
}

// Does nothing while the escape child is a disabled button; a child that is not a button never
// blocks closing.
void KOrvanActivityPrizeDlg::OnCancel() {
    K_GUARD_BEGIN
    auto* escape = dynamic_cast<KButtonBase*>(m_pEscape);
    if (escape && escape->m_nButtonState == eButtonState_Disabled) return;
    if (m_pEscape) m_pEscape->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // The last argument is 1 here, while the paging and switch requests pass 0.
    if (CActivityManager* activities = PrizeActivities()) activities->C2SGetPrizeList(0, 0, 1);
    K_GUARD_END(u"KOrvanActivityPrizeDlg::OnCancel")
}

// Both buttons go back to normal first, then the one whose page is current is pressed, so at most
// one looks pressed.
void KOrvanActivityPrizeDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    PrizeSetButton(m_pPlayerBtn, eButtonState_Normal);
    PrizeSetButton(m_pGuildBtn, eButtonState_Normal);
    const KPropertyPageBase* shown = m_Pages.GetCurrentPage();
    // Without the null test, no current page and a missing player page would compare equal and
    // press the button.
    if (shown && shown == m_pPlayerPage) PrizeSetButton(m_pPlayerBtn, eButtonState_Pressed);
    if (shown && shown == m_pGuildPage) PrizeSetButton(m_pGuildBtn, eButtonState_Pressed);
    K_GUARD_END(u"KOrvanActivityPrizeDlg::RefreshSwitchBtnState")
}

// Shows the page, updates the buttons, empties the old lines and only then requests page 0 of list
// 0, so prizes from an earlier request are not left on screen while waiting.
void KOrvanActivityPrizeDlg::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (m_pPlayerBtn && m_pPlayerBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pPlayerPage) m_Pages.ShowPage(m_pPlayerPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    if (m_pPlayerPage) m_pPlayerPage->ClearData();
    if (CActivityManager* activities = PrizeActivities()) activities->C2SGetPrizeList(0, 0, 0);
    K_GUARD_END(u"KOrvanActivityPrizeDlg::OnSwitchPage1")
}

// The guild test comes first: without a guild the player gets a result message, the current page
// stays as it is and no list is requested. Otherwise the steps match the player page, with list
// kind 1.
void KOrvanActivityPrizeDlg::OnSwitchPage2() {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists() || !CGuildManager::Instance()->m_bHasGuild) {
        if (CActivityManager* activities = PrizeActivities()) activities->ShowActivityResult(kNoGuildResult);
        return;
    }
    if (m_pGuildBtn && m_pGuildBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pGuildPage) m_Pages.ShowPage(m_pGuildPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    if (m_pGuildPage) m_pGuildPage->ClearData();
    if (CActivityManager* activities = PrizeActivities()) activities->C2SGetPrizeList(1, 0, 0);
    K_GUARD_END(u"KOrvanActivityPrizeDlg::OnSwitchPage2")
}
