/*
 * Shows one page of country wars as a list, with the periods and names of the selected war in
 * labels below the caption texts. UpdatePageData turns a received page into lines in m_vecLines
 * and list rows with a link button each. A click selects a row, fills the labels and enables that
 * row's button, and OnLink then requests the castle-attack data for the line. The paging buttons
 * only send a request; the page shown changes when UpdatePageData runs again. Buttons carry the
 * index of their line, so lines, rows and buttons have to be built and cleared together.
 */
#include "pvp/KOrvanCountryWarPage.h"

#include <algorithm>
#include <string>

#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCountryWarPage, KPropertyPageBase, 0)

namespace country_war_page {

constexpr int kPageLogCategory = 13;
constexpr uint32_t kPageLabelText = 16081;
constexpr uint32_t kTitleText = 84030;
constexpr uint32_t kNoGuildText = 84098;
constexpr int32_t kLinkCaption = 181;
constexpr int32_t kCaptionFontSize = 14;
constexpr int32_t kWarPageCaptionY = 6;
constexpr int32_t kLevelPictureHeight = 20;
// The label captions in label order: periods 1 to 4, names 1 and 2.
constexpr int32_t kLabelCaptions[KOrvanCountryWarPage::kLabelCount] = {6723, 6736, 6724, 6725, 6726, 6727};
const KColor kWarPageWhite{255, 255, 255, 255};

// Looks up a game string. The text stays empty when the string manager does not exist, so callers
// can use the result without a check.
KBasicString WarPageText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}
// Reads from the window manager's UI strings, a different table from the one WarPageText uses, so
// ids of the two must not be mixed.
KBasicString CountryWarPageUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}
KBasicString Decimal(int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    return text;
}
// A label's text: a label widget's own, else the window's first static text.
void SetShownText(KWindowBase* window, const KBasicString& text) {
    if (!window) return;
    if (auto* label = dynamic_cast<KLabel*>(window)) {
        label->SetText(text);
        return;
    }
    // A static text that already exists is replaced, because adding one on each call would pile up
    // texts on top of each other.
    if (window->GetStaticTextCount() > 0)
        window->SetStaticText(text, 0, 0);
    else
        window->AddStaticText(text, 0, 0, kWarPageWhite, kWarPageWhite);
}
void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}
// The join button's four pictures: normal, pressed, disabled, hover.
void LinkButtonPictures(KButtonBase& button) {
    // Left and top corner of each state's cut within the same picture. All cuts are 24 by 19, so
    // normal at 166,0 covers x 166 to 189, pressed lies right below it at y 19, and disabled
    // starts beside it at x 190.
    static constexpr float kCut[4][2] = {{166, 0}, {166, 19}, {190, 0}, {214, 0}};
    for (int32_t state = 0; state < 4; ++state) {
        button.SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
        KSpellTileFun* tile = button.m_pSpellTile;
        // The pictures can only be cut through the tile object, so without one the button keeps
        // what SetPic gave it.
        if (!tile) return;
        tile->CutPicX(state, kCut[state][0]);
        tile->CutPicY(state, kCut[state][1]);
        tile->CutPicWidth(state, 24);
        tile->CutPicHeight(state, 19);
        tile->CutPicJambWidth(state, 8);
        tile->CutPicJambHeight(state, 8);
    }
}

}  // namespace country_war_page
using namespace country_war_page;

void KOrvanCountryWarPage::class_PropertiesSetup() {}

// Finds the page through the board dialog, for callers that have no page pointer. Returns null
// when the board is absent or none of its direct children is such a page; with several, the first
// one wins.
KOrvanCountryWarPage* KOrvanCountryWarPage::FindOnBoard() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    KDialogBase* board = KWindowManager::Instance()->GetDialog(kBoardKind);
    if (!board) return nullptr;
    for (KWindowBase* child : board->m_vecChild)
        if (auto* page = dynamic_cast<KOrvanCountryWarPage*>(child)) return page;
    return nullptr;
    K_GUARD_END(u"KOrvanCountryWarPage::FindOnBoard")
}

void KOrvanCountryWarPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // The cursor hands out the children in layout order, so the order of these calls is what ties
    // each member to its widget.
    SWindowChildCursor children{this};
    m_pList = children.Take<KListCtrl>();
    m_pPrevBtn = children.Take<KButtonBase>();
    m_pNextBtn = children.Take<KButtonBase>();
    m_pPageLabel = children.Next();
    children.Next();  // not used
    // The labels are taken in the order of kLabelCaptions, which ResetLabels and
    // SetCountryWarDescript rely on when they use one index for both.
    for (KWindowBase*& label : m_apLabel) label = children.Next();
    if (m_pList) m_pList->SetItemClickCallback([](KListCtrl* list, int32_t row) { ListCtrl_ClickCallback(list, row); });
    BindClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    BindClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    // Has to come after the children are taken, because it writes the page label and sets the
    // state of the paging buttons.
    ClearData();
    K_GUARD_END(u"KOrvanCountryWarPage::InitWindow")
}

void KOrvanCountryWarPage::Destroy() {
    K_GUARD_BEGIN
    m_vecLinkButtons.clear();
    ClearCountryWarData();
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KOrvanCountryWarPage::Destroy")
}

// ---- clearing and paging ----------------------------------------------------------

void KOrvanCountryWarPage::ClearData() {
    K_GUARD_BEGIN
    m_vecLinkButtons.clear();
    if (m_pList) {
        m_pList->Reset();
        m_pList->Reposition();
    }
    m_nCurrentPage = 0;
    m_nPageCount = 1;
    // An empty page reads as 1 / 1, which disables both paging buttons. The detail labels are not
    // touched here; UpdatePageData resets them itself.
    SetNowPage(0, 1);
    ClearCountryWarData();
    K_GUARD_END(u"KOrvanCountryWarPage::ClearData")
}

void KOrvanCountryWarPage::ClearCountryWarData() {
    K_GUARD_BEGIN
    m_vecLines.clear();
    m_nColumnCount = 0;
    K_GUARD_END(u"KOrvanCountryWarPage::ClearCountryWarData")
}

// Takes the page counted from 0 and shows it counted from 1: current 1 of 3 reads 2 / 3 with both
// buttons enabled, while current 2 of 3 reads 3 / 3 and disables the next button.
void KOrvanCountryWarPage::SetNowPage(int32_t current, int32_t count) {
    K_GUARD_BEGIN
    m_nCurrentPage = current;
    m_nPageCount = count;
    KBasicString text = WarPageText(kPageLabelText);
    text += Decimal(current + 1);
    text += u" / ";
    text += Decimal(count);
    SetShownText(m_pPageLabel, text);
    SetState(m_pPrevBtn, current <= 0 ? eButtonState_Disabled : eButtonState_Normal);
    SetState(m_pNextBtn, current + 1 < count ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanCountryWarPage::SetNowPage")
}

void KOrvanCountryWarPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (m_nCurrentPage - 1 < 0 || !CCountryWarManager::Exists()) return;
    // The previous page counted from 1 is the current one counted from 0.
    CCountryWarManager::Instance()->C2CSRequestUpdateActivityBoardDlg(uint8_t(m_nCurrentPage));
    K_GUARD_END(u"KOrvanCountryWarPage::OnBtnPrevPage")
}

void KOrvanCountryWarPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (m_nCurrentPage + 1 >= m_nPageCount || !CCountryWarManager::Exists()) return;
    // The request counts pages from 1, so the page after the current one is the stored number plus
    // 2: on the first page, stored as 0, page 2 is requested. The stored number itself waits for
    // the new data.
    CCountryWarManager::Instance()->C2CSRequestUpdateActivityBoardDlg(uint8_t(m_nCurrentPage + 2));
    K_GUARD_END(u"KOrvanCountryWarPage::OnBtnNextPage")
}

// ---- filling ---------------------------------------------------------------------

KBasicString KOrvanCountryWarPage::FormatPeriod(const SCountryWarTime& start, const SCountryWarTime& end, bool english) {
    K_GUARD_BEGIN
    KBasicString text;
    // The two formats differ only in the sign between start and end, an ASCII tilde for the
    // English region and a full-width one otherwise.
    const char16_t* format = english ? u"%d/%02d/%02d  %02d:%02d ~ %d/%02d/%02d  %02d:%02d"
                                     : u"%d/%02d/%02d  %02d:%02d ～ %d/%02d/%02d  %02d:%02d";
    // Years are stored from 1900 and months from 0: year 124, month 0, day 5 is written as
    // 2024/01/05. Days, hours and minutes are used as they are.
    text.sprintf(format, int32_t(start.byYear) + 1900, int32_t(start.byMonth) + 1, int32_t(start.byDay),
                 int32_t(start.byHour), int32_t(start.byMinute), int32_t(end.byYear) + 1900, int32_t(end.byMonth) + 1,
                 int32_t(end.byDay), int32_t(end.byHour), int32_t(end.byMinute));
    return text;
    K_GUARD_END(u"KOrvanCountryWarPage::FormatPeriod")
}

const char16_t* KOrvanCountryWarPage::LevelPicture(int32_t level, int32_t* width) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kPictures[5] = {u"SIGE01.SIE031", u"SIGE01.SIE032", u"SIGE01.SIE033",
                                                     u"SIGE01.SIE034", u"SIGE01.SIE035"};
    if (level < 1 || level > 5) return nullptr;
    // Each level adds 20 to the width: level 1 is 18 wide, level 3 is 58 and level 5 is 98. For a
    // level outside 1 to 5 the width is left as the caller set it.
    if (width) *width = 18 + 20 * (level - 1);
    return kPictures[level - 1];
    K_GUARD_END(u"KOrvanCountryWarPage::LevelPicture")
}

uint32_t KOrvanCountryWarPage::StateTextID(int32_t state) {
    K_GUARD_BEGIN
    return state >= 0 && state <= 4 ? 84031u + uint32_t(state) : 0u;
    K_GUARD_END(u"KOrvanCountryWarPage::StateTextID")
}

// Appends one line to m_vecLines and does not touch the list control. Each line is allocated on
// its own, so a pointer to it stays valid while the vector grows and ends when the lines are
// cleared.
void KOrvanCountryWarPage::SetCountryWarInfo(int32_t serialId, const KBasicString& name, const KBasicString& title,
                                             int32_t state, int32_t level, const KBasicString& period1,
                                             const KBasicString& period2, const KBasicString& period3,
                                             const KBasicString& period4, const KBasicString& name1,
                                             const KBasicString& name2, uint32_t uidLow, uint32_t uidHigh) {
    K_GUARD_BEGIN
    auto line = std::make_unique<SCountryWarLine>();
    line->SerialID = serialId;
    line->Name = name;
    line->Title = title;
    const uint32_t stateText = StateTextID(state);
    if (stateText) line->StateText = WarPageText(stateText);
    line->Level = level;
    line->Period1 = period1;
    line->Period2 = period2;
    line->Period3 = period3;
    line->Period4 = period4;
    line->Name1 = name1;
    line->Name2 = name2;
    line->GuildUID[0] = uidLow;
    line->GuildUID[1] = uidHigh;
    m_vecLines.push_back(std::move(line));
    K_GUARD_END(u"KOrvanCountryWarPage::SetCountryWarInfo")
}

// Puts back the bare captions, which removes the values of a war selected earlier.
void KOrvanCountryWarPage::ResetLabels() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kLabelCount; ++i) SetShownText(m_apLabel[i], CountryWarPageUIText(kLabelCaptions[i]));
    K_GUARD_END(u"KOrvanCountryWarPage::ResetLabels")
}

// Rebuilds the whole page from the received data: everything old is cleared first, then each entry
// becomes a line and a row, and the page numbers are set last. No row is selected by this code, so
// the labels show only captions until a click.
void KOrvanCountryWarPage::UpdatePageData(const CCountryWarManager::SActivityBoardPage& page) {
    K_GUARD_BEGIN
    ClearData();
    ResetLabels();
    // The data counts pages from 1 and the members count from 0. A page number of 0 would give -1,
    // so it is logged and treated as the first page.
    int32_t current = int32_t(page.head.byPage) - 1;
    if (current < 0) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kPageLogCategory,
                                            u"KOrvanCountryWarPage::UpdatePageData() page 0 (pages count from 1)\n");
        current = 0;
    }
    const int32_t count = page.head.byPageCount;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    CCountryWarManager* wars = CCountryWarManager::Exists() ? CCountryWarManager::Instance() : nullptr;
    const KBasicString title = WarPageText(kTitleText);
    const KBasicString caption = CountryWarPageUIText(kLinkCaption);
    // The caption is the same in every row, so its width is measured once before the loop.
    const int32_t captionWidth =
        g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(caption.c_str(), kCaptionFontSize, 0)) : 0;
    // Entries beyond kLinesPerPage are ignored.
    const size_t shown = std::min<size_t>(page.entries.size(), size_t(kLinesPerPage));
    for (size_t i = 0; i < shown; ++i) {
        const SCountryWarActivityEntry& e = page.entries[i];
        KBasicString name;
        // The name comes from the manager's war list by serial id. A war that is not listed still
        // gets its row, with an empty name.
        if (SCountryWarListData* war = wars ? wars->GetCountryWarListDataBySerialID(e.bySerialID) : nullptr)
            name = WarPageText(war->m_dwNameID);
        SetCountryWarInfo(e.bySerialID, name, title, e.byState, e.byPicture, FormatPeriod(e.aStart[0], e.aEnd[0], english),
                          FormatPeriod(e.aStart[1], e.aEnd[1], english), FormatPeriod(e.aStart[2], e.aEnd[2], english),
                          FormatPeriod(e.aStart[3], e.aEnd[3], english), KBasicString(std::u16string_view(e.strFirstGuild)),
                          KBasicString(std::u16string_view(e.strSecondGuild)), uint32_t(e.qwCastleGuildUID),
                          uint32_t(e.qwCastleGuildUID >> 32));
        const SCountryWarLine& line = *m_vecLines.back();
        // The line has already been stored at this point, so without a list control the lines are
        // still there.
        if (!m_pList) continue;
        KListItem* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
        if (!row) continue;
        // The order of the texts is the order of the columns: name, title, state. The level
        // picture and the link button follow them.
        for (const KBasicString* text : {&line.Name, &line.Title, &line.StateText})
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) {
                cell->SetString(*text);
                cell->SetColor(kWarPageWhite);
            }
        auto* levelCell = new KListItemWinObject;
        row->AddContent(levelCell, -1);
        int32_t width = 0;
        // A level without a picture is logged and leaves its cell empty, which keeps the link
        // button in the same column in every row.
        if (const char16_t* picture = LevelPicture(line.Level, &width)) {
            if (auto* image = dynamic_cast<KSimplePicture*>(levelCell->SetWinObject(u"KSimplePicture", width,
                                                                                     kLevelPictureHeight)))
                image->SetPic(KBasicString(picture), 0.0f, 0.0f, float(width), float(kLevelPictureHeight), 0.0f, 0.0f);
        } else {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kPageLogCategory,
                                                u"KOrvanCountryWarPage::UpdatePageData() war %d: level %d has no picture\n",
                                                line.SerialID, line.Level);
        }
        auto* linkCell = new KListItemWinObject;
        row->AddContent(linkCell, -1);
        if (auto* button = dynamic_cast<KButtonBase*>(linkCell->SetWinObject(u"KButton", kLinkWidth, kLinkHeight))) {
            LinkButtonPictures(*button);
            // Centers the caption: a button 60 wide with a caption of 40 starts it at 10. A
            // caption wider than the button starts at 0 instead of at a negative position.
            const int32_t x = std::max(0, (kLinkWidth - captionWidth) / 2);
            if (button->GetStaticTextCount() > 0)
                button->SetStaticText(caption, x, kWarPageCaptionY, 0);
            else
                button->AddStaticText(caption, x, kWarPageCaptionY, kWarPageWhite, kWarPageWhite);
            // Links start disabled; SetButtonState enables the one in the row that gets selected.
            button->SetButtonDefaultState(eButtonState_Disabled);
            // The button remembers the index of its line in m_vecLines, not the serial id.
            // GetSelectedCountryWarID returns this number.
            button->m_nParam = int32_t(i);
            BindClick(button, [this] { OnLink(); });
            // The selection methods use the row number as index into this vector, so buttons have
            // to be added in row order.
            m_vecLinkButtons.push_back(button);
        }
        m_nColumnCount = row->GetContentCount();
    }
    if (m_pList) m_pList->Reposition();
    // Must come after ClearData, which sets the page display to 1 / 1.
    SetNowPage(current, count);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCountryWarPage::UpdatePageData")
}

// ---- selection -------------------------------------------------------------------

void KOrvanCountryWarPage::ListCtrl_ClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list) return;
    // The row is selected before the page is told, because the page methods read the selection
    // back from the list instead of relying on the row passed to them.
    list->SelectItem(row, 1, 1);
    auto* page = dynamic_cast<KOrvanCountryWarPage*>(list->m_pParent);
    // The callback gets only the list. If its parent is not the page itself, the page is searched
    // on the board.
    if (!page) page = FindOnBoard();
    if (!page) return;
    page->SetSelectedIndex(row);
    page->SetButtonState(list, row);
    K_GUARD_END(u"KOrvanCountryWarPage::ListCtrl_ClickCallback")
}

// Returns the index of the selected line in m_vecLines, or -1 without a list, a valid selection or
// a button for the row. Despite the name it is not the war's serial id.
int32_t KOrvanCountryWarPage::GetSelectedCountryWarID() {
    K_GUARD_BEGIN
    if (!m_pList) return -1;
    const int32_t row = m_pList->GetSelectItemIndex();
    if (row < 0 || row >= int32_t(m_vecLinkButtons.size()) || !m_vecLinkButtons[size_t(row)]) return -1;
    return m_vecLinkButtons[size_t(row)]->m_nParam;
    K_GUARD_END(u"KOrvanCountryWarPage::GetSelectedCountryWarID")
}

// The pointer belongs to m_vecLines and ends with the next ClearData, so it must not be kept. Null
// means that nothing usable is selected.
SCountryWarLine* KOrvanCountryWarPage::GetSelectCountryWarInfo() {
    K_GUARD_BEGIN
    const int32_t id = GetSelectedCountryWarID();
    if (id < 0 || id >= GetLineCount()) return nullptr;
    return m_vecLines[size_t(id)].get();
    K_GUARD_END(u"KOrvanCountryWarPage::GetSelectCountryWarInfo")
}

void KOrvanCountryWarPage::SetSelectedIndex(int32_t row) {
    K_GUARD_BEGIN
    (void)row;
    // The line comes from the list's own selection, so the list must have selected the row before
    // this call. Without a selection the labels keep their text.
    if (const SCountryWarLine* line = GetSelectCountryWarInfo()) SetCountryWarDescript(*line);
    K_GUARD_END(u"KOrvanCountryWarPage::SetSelectedIndex")
}

void KOrvanCountryWarPage::SetCountryWarDescript(const SCountryWarLine& line) {
    // The values must stand in the order of kLabelCaptions, since one index picks both the caption
    // and the value.
    K_GUARD_BEGIN
    const KBasicString* values[kLabelCount] = {&line.Period1, &line.Period2, &line.Period3,
                                               &line.Period4, &line.Name1,   &line.Name2};
    for (int32_t i = 0; i < kLabelCount; ++i) {
        KBasicString text = CountryWarPageUIText(kLabelCaptions[i]);
        text += *values[i];
        SetShownText(m_apLabel[i], text);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCountryWarPage::SetCountryWarDescript")
}

void KOrvanCountryWarPage::SetButtonState(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    (void)list;
    // All links are disabled first, so at most the clicked row's link is enabled afterwards. With
    // an invalid row or no selected line they all stay disabled.
    for (KButtonBase* button : m_vecLinkButtons) SetState(button, eButtonState_Disabled);
    if (row >= 0 && row < int32_t(m_vecLinkButtons.size()) && GetSelectCountryWarInfo())
        SetState(m_vecLinkButtons[size_t(row)], eButtonState_Normal);
    K_GUARD_END(u"KOrvanCountryWarPage::SetButtonState")
}

// ---- the castle-attack link --------------------------------------------------------

void KOrvanCountryWarPage::OnLink() {
    K_GUARD_BEGIN
    if (!FindOnBoard()) return;
    if (const SCountryWarLine* line = GetSelectCountryWarInfo()) {
        const uint64_t uid = line->GuildUid();
        // A war without a castle guild has nothing to request. The return comes before ClearData,
        // so the list and its selection stay on screen after the message.
        if (uid == 0) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kNoGuildText);
            return;
        }
        const SGuildIcon* badge = CGuildManager::Exists() ? CGuildManager::Instance()->GetGuildIcon(uid) : nullptr;
        // Tells the server which guild badge is already here: with one, 0 and its version are
        // sent, without one, 1 and version 0.
        if (CCountryWarManager::Exists())
            CCountryWarManager::Instance()->C2CSRequestUpdateAttackCastleDlg(uint8_t(line->SerialID), badge ? 0 : 1,
                                                                             badge ? badge->wVersion : 0);
    }
    // Runs last because line points into m_vecLines, which this empties. It is also reached when
    // no line was selected.
    ClearData();
    K_GUARD_END(u"KOrvanCountryWarPage::OnLink")
}
