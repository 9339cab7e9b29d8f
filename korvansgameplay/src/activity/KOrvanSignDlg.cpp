/*
 * Runs the sign-in window, its list lines and the button that asks for sign data. InitWindow sorts
 * the sign rows by type into a daily, a first and a second list, and UpdateUI hands each visible
 * line the flag id of the row at its scroll position. The line then looks the row up and fills its
 * texts, prize icons and button. Wheel turns go from the window to the area under the cursor, come
 * back as a command and move that list's scroll bar. Button presses send requests to the sign
 * manager, and a waiting flag holds back further presses until the next timed refresh.
 */
#include "activity/KOrvanSignDlg.h"

#include <tinyxml.h>

#include <algorithm>
#include <string_view>

#include "activity/PlayerActivityState.h"
#include "activity/SignManager.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "character/EntitleData.h"
#include "character/EntitleManager.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "items/RentManager.h"
#include "skills/StateManager.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSignArea, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSignSubLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSignDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSignButtonDlg, KDialogBase, 0)

namespace sign_windows {

bool SignOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLESIGN); }
// Gives null while no manager exists, so each caller tests the result before using it.
CSignManager* Signs() { return CSignManager::Exists() ? CSignManager::Instance() : nullptr; }
// The text stays empty when there is no window manager, so callers can pass the result on
// unchecked.
KBasicString SignUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}
KBasicString SignGameText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}
void SignWaitMessage() {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(KOrvanSignDlg::kWaitMessage);
}
// Accepts null, so a line whose layout lacks a child can still be cleared and filled without a
// test at each call.
void SignShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}
const KColor kSignTitleColour{0xFF, 0x00, 0xFF, 0xFF};  // 0xFF00FFFF as the engine's ARGB
const KColor kSignWhite{0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace sign_windows
using namespace sign_windows;

// ---- the wheel area -------------------------------------------------------------

void KSignArea::class_PropertiesSetup() {}

// SubID is optional: when it is absent or not an integer, m_wSubID keeps its value. The number
// picks the scroll bar in KOrvanSignDlg::OnCommand, where 1 is the first list and 2 the second;
// another value scrolls nothing.
int KSignArea::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KWindowBase::XMLSetProperties(element);
    int value = 0;
    if (element && element->QueryIntAttribute("SubID", &value) == TIXML_SUCCESS) m_wSubID = uint16_t(value);
    return result;
    K_GUARD_END(u"KSignArea::XMLSetProperties")
}

void KSignArea::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSignArea::RenderWindow")
}

// Packs the area's number into the high 16 bits and the wheel command into the low 16. SubID 2
// gives 0x20000 + kWheelCommand, which OnCommand of the window takes apart again. The command
// constant has to fit in 16 bits, or it would carry into the area number. The signed delta travels
// in the second argument.
int KSignArea::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand((uint32_t(m_wSubID) << 16) + KOrvanSignDlg::kWheelCommand, intptr_t(delta));
    return 1;
    K_GUARD_END(u"KSignArea::OnMouseWheel")
}

// ---- one line -------------------------------------------------------------------

void KSignSubLine::class_PropertiesSetup() {}

void KSignSubLine::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    m_vecPrizeIcon.clear();
    m_vecPrizeKind.clear();
    m_vecPrizeSecond.clear();
    m_pSignData = nullptr;
    K_GUARD_END(u"KSignSubLine::Init")
}

// Takes the children in sequence: two labels, the icons, the button, then two tip areas. The
// layout's child order and this sequence have to change together, or members end up on the wrong
// windows.
void KSignSubLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor children{this};
    m_pTitleLabel = children.Take<KSimpleLabel>();
    m_pDescLabel = children.Take<KSimpleLabel>();
    m_vecPrizeIcon.clear();
    for (int32_t i = 0; i < kIcons; ++i) {
        KItemPicture* icon = children.Take<KItemPicture>();
        if (!icon) break;
        m_vecPrizeIcon.push_back(icon);
    }
    // Kind and second id are kept parallel to the icons and sized by the icons really found, so
    // one index is valid in all three vectors.
    m_vecPrizeKind.assign(m_vecPrizeIcon.size(), ePrize_None);
    m_vecPrizeSecond.assign(m_vecPrizeIcon.size(), 0);
    m_pLineButton = children.Take<KButtonBase>();
    m_pTitleTipArea = children.Next();
    m_pDescTipArea = children.Next();
    BindClick(m_pLineButton, [this] { OnPressButton(); });
    // Start blank: kEmpty clears every part and returns before any row is looked up.
    UpdateByFlagID(kEmpty);
    K_GUARD_END(u"KSignSubLine::InitWindow")
}

void KSignSubLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The line's own picture at its place, stretched to its parent's width
    // and height, with the window's alpha; drawn in the pass that fills the
    // window's cache (or each frame while the line is not cached).
    if (m_pParent && m_pSpellTile && m_pSpellTile->Count() > 0 && (mode == 1 || !m_bCached))
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_pParent->m_nWidth),
                                    float(m_pParent->m_nHeight), 1.0f, 1.0f, 0, KColor{GetAlphaLevel(0), 255, 255, 255},
                                    1, -1, 1);
    // The base call comes after the picture, so whatever it draws lies on top.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSignSubLine::RenderWindow")
}

// Chooses caption and state from the row's type and the player's counters. For an unknown type it
// returns false and leaves both outputs untouched, and the caller then leaves the button as it is.
// Without a player the counters are 0. signedToday matters only for type 0.
bool KSignSubLine::ButtonFor(const SSignData& row, int32_t signedToday, int32_t& caption, int32_t& state) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const uint16_t countA = player ? player.ActivityState()->m_wSignCountA : 0,
                   countB = player ? player.ActivityState()->m_wSignCountB : 0,
                   countC = player ? player.ActivityState()->m_wSignCountC : 0;
    switch (row.nType) {
    case 0:
        caption = kSignCaption;
        state = signedToday ? eButtonState_Disabled : eButtonState_Normal;
        return true;
    case 1:
    case 2: {
        // Type 1 is measured against counter B and type 2 against counter A. With wSPValue 7 and a
        // count of 5 the button reads kNotYetCaption and is disabled; at 7 it reads kTakeCaption
        // and can be pressed.
        const uint16_t count = row.nType == 1 ? countB : countA;
        // The taken flag is tested before the count, because a row already taken normally still
        // meets its count and would otherwise be offered again.
        if (player && player.GetSignFlagUnfixDataByFlagID(row.wFlagID)) {
            caption = kTakenCaption;
            state = eButtonState_Disabled;
        } else if (count < row.wSPValue) {
            caption = kNotYetCaption;
            state = eButtonState_Disabled;
        } else {
            caption = kTakeCaption;
            state = eButtonState_Normal;
        }
        return true;
    }
    // Type 3 has no taken state: the caption stays the same and only the button's state follows
    // counter C.
    case 3:
        caption = kCounterCCaption;
        state = countC < row.wSPValue ? eButtonState_Disabled : eButtonState_Normal;
        return true;
    default: return false;
    }
    K_GUARD_END(u"KSignSubLine::ButtonFor")
}

// Clears the whole line first and fills it afterwards, so a line that scrolls onto another row or
// past the end keeps nothing of its former one. Returns 0 when a row was shown and -1 when the
// line stays blank.
int KSignSubLine::UpdateByFlagID(uint16_t flagId) {
    K_GUARD_BEGIN
    // 1. An empty line.
    m_pSignData = nullptr;
    m_strFullTitle = KBasicString();
    m_strFullDesc = KBasicString();
    if (m_pTitleLabel) m_pTitleLabel->SetText(KBasicString());
    if (m_pDescLabel) m_pDescLabel->SetText(KBasicString());
    for (size_t i = 0; i < m_vecPrizeIcon.size(); ++i) {
        m_vecPrizeIcon[i]->SetItemPic(KBasicString(), 0);
        m_vecPrizeIcon[i]->SetItemID(0);
        // Hiding also matters for tips, since QueryTipData gives none for a hidden icon.
        SignShow(m_vecPrizeIcon[i], false);
        m_vecPrizeKind[i] = ePrize_None;
        m_vecPrizeSecond[i] = 0;
    }
    SignShow(m_pLineButton, false);
    // Sent before the row is looked up, so a line that ends up empty is reported as changed too.
    OnDirtyNotify();
    // 2. The row.
    const CSignManager* signs = Signs();
    const SSignData* row = signs && flagId != kEmpty ? signs->GetSignDataDataByFlagID(flagId) : nullptr;
    if (!row) return -1;
    // The line keeps a pointer to the manager's row, not a copy, and OnPressButton and
    // QueryTipData read it later. The manager's data therefore has to stay in place while lines
    // show it.
    m_pSignData = row;
    // 3. Title and description, cut to 56 cells with "...".
    int32_t shortened = 0;
    // The full texts are kept beside the shortened labels, because QueryTipData shows them when a
    // label was cut.
    m_strFullTitle = SignGameText(row->nTitleStringID);
    m_strFullDesc = SignGameText(row->nDescStringID);
    if (m_pTitleLabel) {
        m_pTitleLabel->SetText(StringTooLongProcess(m_strFullTitle, kLabelCells, KBasicString(u"..."), shortened));
        m_pTitleLabel->SetFontColor(kSignTitleColour);
    }
    if (m_pDescLabel) {
        m_pDescLabel->SetText(StringTooLongProcess(m_strFullDesc, kLabelCells, KBasicString(u"..."), shortened));
        m_pDescLabel->SetFontColor(kSignWhite);
    }
    // 4. The prizes that exist, in order: items, states, titles.
    size_t used = 0;
    // Puts one prize into the next free icon. Only prizes whose data was found get here, so the
    // icons have no gaps: with two items, the second unknown, and one state, the item takes icon 0
    // and the state icon 1. Prizes beyond the last icon are dropped.
    auto fill = [&](int32_t kind, const KBasicString& picture, uint16_t value, uint32_t id, uint32_t second) {
        if (used >= m_vecPrizeIcon.size()) return;
        KItemPicture* icon = m_vecPrizeIcon[used];
        icon->SetItemPic(picture, value);
        icon->SetItemID(id);
        m_vecPrizeKind[used] = kind;
        // Only titles need a second number, as they are looked up by type and flag id together;
        // items and states pass 0.
        m_vecPrizeSecond[used] = second;
        SignShow(icon, true);
        // The button appears with the first prize, so a row with no prize that can be shown has no
        // visible button either.
        SignShow(m_pLineButton, true);
        ++used;
    };
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    for (const SSignItemPrize& prize : row->vecItemPrize) {
        const SITEMATTR* attr = nullptr;
        // GetItemData reports success with 0, and the pointer is tested as well before the icon
        // name is read.
        if (items && items->GetItemData(uint32_t(prize.nItemID), attr) == 0 && attr)
            fill(ePrize_Item, attr->strIconName, prize.byCount, uint32_t(prize.nItemID), 0);
    }
    CStateManager* states = CStateManager::Exists() ? CStateManager::Instance() : nullptr;
    for (uint16_t key : row->vecStatePrize)
        if (const SStateData* state = states ? states->GetStateData(key) : nullptr)
            fill(ePrize_State, state->strIconName, 1, key, 0);
    CEntitleManager* titles = CEntitleManager::Exists() ? CEntitleManager::Instance() : nullptr;
    for (const SSignEntitlePrize& prize : row->vecEntitlePrize)
        if (const SEntitleData* title =
                titles ? titles->GetEntitleInfoByFlagID(prize.wEntitleType, prize.wEntitleFlagID) : nullptr)
            fill(ePrize_Title, title->strAbilityPicture, 1, prize.wEntitleType, prize.wEntitleFlagID);
    // 5. The button's caption and state by the row's type.
    const KOrvanSignDlg* window = KOrvanSignDlg::Find();
    int32_t caption = 0, state = 0;
    // Without the window the day counts as already signed, which leaves a type 0 button disabled
    // instead of offering a sign-in that could not be sent.
    if (m_pLineButton && ButtonFor(*row, window ? window->m_bSignedToday : 1, caption, state)) {
        const KBasicString text = SignUIText(caption);
        // This runs again on every refresh, so an existing caption is replaced; adding one each
        // time would pile up texts on the button.
        if (m_pLineButton->GetStaticTextCount() > 0)
            m_pLineButton->SetStaticText(text, 0, 0);
        else
            m_pLineButton->AddStaticText(text, 0, 0, kSignWhite, kSignWhite);
        m_pLineButton->SetButtonDefaultState(state);
        m_pLineButton->SetCommonButtonSize(1);
    }
    return 0;
    K_GUARD_END(u"KSignSubLine::UpdateByFlagID")
}

// Sends the request that fits the row: type 0 signs in, types 1 to 3 ask for the prize, both by
// flag id. The waiting flag belongs to the window, so one pending request holds back the buttons
// of all lines, not just this one.
void KSignSubLine::OnPressButton() {
    K_GUARD_BEGIN
    KOrvanSignDlg* window = KOrvanSignDlg::Find();
    if (!window) return;
    if (window->m_bWaiting) {
        SignWaitMessage();
        return;
    }
    CSignManager* signs = Signs();
    if (!m_pSignData || !signs) return;
    if (m_pSignData->nType == 0)
        signs->C2GSProcSign(m_pSignData->wFlagID);
    else if (m_pSignData->nType >= 1 && m_pSignData->nType <= 3)
        signs->C2GSGetSignPrize(m_pSignData->wFlagID);
    else
        return;
    // Reached only after a request was sent; the early returns above leave the flag clear, so they
    // never block a later press. KOrvanSignDlg::TickWindow clears it.
    window->m_bWaiting = 1;
    K_GUARD_END(u"KSignSubLine::OnPressButton")
}

// Returns 0 with data set when there is a tip and 1 when there is none. Index 0 to kIcons - 1
// means a prize icon, a higher one the title or description area, and a negative one nothing. The
// tip data belongs to the line and is cleared by its next query, so the pointer given out is good
// only until then.
int KSignSubLine::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                               int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (index < 0) return 1;
    if (index < kIcons) {
        // The layout may hold fewer icons than kIcons, so the index is checked against the vector
        // as well.
        if (size_t(index) >= m_vecPrizeIcon.size() || m_vecPrizeIcon[size_t(index)]->IsHidden()) return 1;
        const uint32_t id = m_vecPrizeIcon[size_t(index)]->m_dwItemId;
        CStateManager* states = CStateManager::Exists() ? CStateManager::Instance() : nullptr;
        // The stored kind tells how to read the icon's id: an item id, a state key or a title
        // type.
        switch (m_vecPrizeKind[size_t(index)]) {
        case ePrize_Item:
            if (m_TipData.GenerateItemTipData(id) != 0) return 1;
            break;
        case ePrize_State: {
            const SStateData* state = states ? states->GetStateData(id) : nullptr;
            if (!state || m_TipData.GenerateSkillStateTipData(state, 0, 1, 0) != 0) return 1;
            break;
        }
        // A title's tip is built from the states it grants. The icon's id holds the title type and
        // m_vecPrizeSecond the flag id, just as fill stored them. States that cannot be found are
        // left out.
        case ePrize_Title: {
            CEntitleManager* titles = CEntitleManager::Exists() ? CEntitleManager::Instance() : nullptr;
            const SEntitleData* title =
                titles ? titles->GetEntitleInfoByFlagID(int32_t(id), int32_t(m_vecPrizeSecond[size_t(index)])) : nullptr;
            if (!title || !states) return 1;
            for (int32_t i = 0; i < title->vecAddValueState.Count(); ++i)
                if (const SStateData* state = states->GetStateData(uint32_t(title->vecAddValueState[i])))
                    m_TipData.GenerateSkillStateTipData(state, 0, 1, 0);
            break;
        }
        default: return 1;
        }
        if (data) *data = &m_TipData;
        return 0;
    }
    // The tip areas: the full text when the label shows it cut.
    if (!m_pSignData) return 1;
    // The label stays null when the hovered window is neither tip area, and the test below then
    // ends without a tip.
    const KSimpleLabel* label = hovered == m_pTitleTipArea ? m_pTitleLabel : hovered == m_pDescTipArea ? m_pDescLabel : nullptr;
    const KBasicString& full = hovered == m_pTitleTipArea ? m_strFullTitle : m_strFullDesc;
    if (!label || label->GetStaticTextCount() == 0 ||
        std::u16string_view(const_cast<KSimpleLabel*>(label)->GetStaticText(0).View()).find(u"...") ==
            std::u16string_view::npos)
        return 1;
    m_TipData.AddTipString(full, kTipWidth, 0, kSignWhite, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSignSubLine::QueryTipData")
}

// ---- the sign-in window -------------------------------------------------------

void KOrvanSignDlg::class_PropertiesSetup() {}

KOrvanSignDlg* KOrvanSignDlg::Find() {
    return KWindowManager::Find<KOrvanSignDlg>(kKind);
}

// Binds the children, then builds the three row lists. Lines are stored only when found, so the
// line vectors hold no null and UpdateUI can use them directly. The lists are built here only:
// with the switch off at this point they stay empty.
void KOrvanSignDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pFirstArea = children.Take<KSignArea>();
    m_pSecondArea = children.Take<KSignArea>();
    // Steps over one child that is not used here, so the takes after it stay aligned with the
    // layout.
    children.Next();
    m_vecDailyLine.clear();
    m_vecFirstLines.clear();
    m_vecSecondLines.clear();
    if (KSignSubLine* line = children.Take<KSignSubLine>()) m_vecDailyLine.push_back(line);
    for (int32_t i = 0; i < kFirstLines; ++i)
        if (KSignSubLine* line = children.Take<KSignSubLine>()) m_vecFirstLines.push_back(line);
    for (int32_t i = 0; i < kSecondLines; ++i)
        if (KSignSubLine* line = children.Take<KSignSubLine>()) m_vecSecondLines.push_back(line);
    m_pFirstScroll = children.Take<KScrollBarBase>();
    m_pSecondScroll = children.Take<KScrollBarBase>();
    m_pCountLabel = children.Take<KLabel>();
    m_vecDailyRows.clear();
    m_vecFirstRows.clear();
    m_vecSecondRows.clear();
    if (SignOn()) {
        if (const CSignManager* signs = Signs()) {
            // Walks every id in ascending order, which also becomes the order of rows in each
            // list. Ids without a row and rows of other types are left out.
            for (int32_t id = 0; id < CSignManager::SIGNDATAMAXSIZE; ++id) {
                const SSignData* row = signs->GetSignDataDataByFlagID(uint16_t(id));
                if (!row) continue;
                if (row->nType == 0) m_vecDailyRows.push_back(row);
                else if (row->nType == 1 || row->nType == 2) m_vecFirstRows.push_back(row);
                else if (row->nType == 3) m_vecSecondRows.push_back(row);
            }
        }
    }
    // A bar's range is the last first-row position of its list, so its
    // last line shows the last row and no wheel turn scrolls past it.
    auto range = [](KScrollBarBase* bar, size_t rows, int32_t lines) {
        if (!bar) return;
        // With 20 rows on 6 lines, for example, the range is 14, and position 14 shows rows 14 to
        // 19. With 4 rows the result is -2 and is raised to 0. The row count is made signed before
        // the subtraction, as an unsigned one would wrap round to a huge range.
        bar->SetRange(std::max(int32_t(rows) - lines, 0));
        bar->SetViewRange(int32_t(rows));
    };
    range(m_pFirstScroll, m_vecFirstRows.size(), kFirstLines);
    range(m_pSecondScroll, m_vecSecondRows.size(), kSecondLines);
    K_GUARD_END(u"KOrvanSignDlg::InitWindow")
}

// Compares the stored sign date with today, byte by byte. Each part is cut to its low 8 bits, so
// the stored bytes have to use the same year and month base as SGameTm. Without a player the
// answer is 0, not signed.
int32_t KOrvanSignDlg::SignedOn(const SGameTm& today) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return 0;
    const uint8_t* date = player.ActivityState()->m_abyLastSignDate;
    return date[0] == uint8_t(today.tm_year) && date[1] == uint8_t(today.tm_mon) && date[2] == uint8_t(today.tm_mday)
               ? 1
               : 0;
    K_GUARD_END(u"KOrvanSignDlg::SignedOn")
}

// Rebuilds the counter text and refills the lines from the current scroll positions. Both the
// timer and the scroll bars come through here.
int KOrvanSignDlg::UpdateUI() {
    K_GUARD_BEGIN
    if (m_pCountLabel) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        KBasicString text;
        // The format comes from the game text table and receives three integers in the order B, A,
        // C, so its placeholders have to match that order and type.
        text.sprintf(SignGameText(kCountersText).c_str(), int32_t(player ? player.ActivityState()->m_wSignCountB : 0),
                     int32_t(player ? player.ActivityState()->m_wSignCountA : 0),
                     int32_t(player ? player.ActivityState()->m_wSignCountC : 0));
        m_pCountLabel->SetText(text);
    }
    // The daily line is filled only when there is exactly one type 0 row; with none or several it
    // is left as it was.
    if (m_vecDailyRows.size() == 1 && m_vecDailyLine.size() == 1)
        m_vecDailyLine[0]->UpdateByFlagID(m_vecDailyRows[0]->wFlagID);
    for (size_t j = 0; j < m_vecFirstLines.size(); ++j) {
        const size_t at = size_t(m_nFirstPos) + j;
        m_vecFirstLines[j]->UpdateByFlagID(at < m_vecFirstRows.size() ? m_vecFirstRows[at]->wFlagID
                                                                       : KSignSubLine::kEmpty);
    }
    for (size_t j = 0; j < m_vecSecondLines.size(); ++j) {
        const size_t at = size_t(m_nSecondPos) + j;
        m_vecSecondLines[j]->UpdateByFlagID(at < m_vecSecondRows.size() ? m_vecSecondRows[at]->wFlagID
                                                                         : KSignSubLine::kEmpty);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanSignDlg::UpdateUI")
}

void KOrvanSignDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanSignDlg::RenderWindow")
}

// Does its work once per kRefreshSeconds rather than each frame. The timer restarts from 0, so any
// surplus time is dropped.
void KOrvanSignDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (!SignOn()) return;
    m_dTickTime += elapsed;
    if (m_dTickTime < kRefreshSeconds) return;
    m_dTickTime = 0.0;
    // The wait ends with time, not with a reply: a press is held back at most until the next
    // refresh.
    m_bWaiting = 0;
    SGameTm today;
    // Set before UpdateUI, because the daily button's state is derived from it. If the time cannot
    // be read, the last known answer stays.
    if (CRentManager::Exists() && CRentManager::Instance()->GetNowTimeTm(today) == 0) m_bSignedToday = SignedOn(today);
    UpdateUI();
    K_GUARD_END(u"KOrvanSignDlg::TickWindow")
}

// Finds the area under the cursor and passes the turn to it; the area sends it back to its parent
// as a command. The search stops at the first hit, so one turn moves one list even if the areas
// overlap.
int KOrvanSignDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return 1;
    const KPoint mouse = KWindowManager::Instance()->m_ptCursor;
    for (KSignArea* area : {m_pFirstArea, m_pSecondArea}) {
        if (!area || area->IsHidden() || !area->m_pParent) continue;
        const KPoint at = area->GetParentPos();
        if (area->MouseCursorInWindow(at.x, at.y, mouse.x, mouse.y)) {
            area->OnMouseWheel(delta);
            break;
        }
    }
    return 1;
    K_GUARD_END(u"KOrvanSignDlg::OnMouseWheel")
}

int KOrvanSignDlg::OnShowWindow(int32_t shown) { K_GUARD_BEGIN return KDialogBase::OnShowWindow(shown);  K_GUARD_END(u"KOrvanSignDlg::OnShowWindow") }

// The sender is tested for null first, since a missing scroll bar is null too and would otherwise
// match a null sender. Notices from other windows change nothing.
void KOrvanSignDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pFirstScroll) m_nFirstPos = position;
    else if (sender && sender == m_pSecondScroll) m_nSecondPos = position;
    else return;
    UpdateUI();
    K_GUARD_END(u"KOrvanSignDlg::OnScrollBarNotify")
}

// Takes apart what KSignArea::OnMouseWheel packed: the low 16 bits are the command, the high 16
// the area number. It moves only the scroll bar; the list's own position is stored in
// OnScrollBarNotify.
int KOrvanSignDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != kWheelCommand) return 0;
    const uint32_t sub = command >> 16;
    KScrollBarBase* bar = sub == 1 ? m_pFirstScroll : sub == 2 ? m_pSecondScroll : nullptr;
    if (!bar) return 0;
    const int32_t delta = int32_t(param), position = bar->GetPosition();
    // A turn moves one row whatever the size of delta: negative goes down, positive up, zero does
    // nothing. At position 14 of range 14 a downward turn stays at 14, and a negative range counts
    // as 0.
    if (delta < 0) bar->SetPosition(std::min(position + 1, std::max(bar->m_nRange, 0)));
    else if (delta > 0) bar->SetPosition(std::max(position - 1, 0));
    return 0;
    K_GUARD_END(u"KOrvanSignDlg::OnCommand")
}

void KOrvanSignDlg::Destroy() { K_GUARD_BEGIN KDialogBase::Destroy();  K_GUARD_END(u"KOrvanSignDlg::Destroy") }

void KOrvanSignDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanSignDlg::OnCancel")
}

// ---- the sign-in button -------------------------------------------------------

void KOrvanSignButtonDlg::class_PropertiesSetup() {}

KOrvanSignButtonDlg* KOrvanSignButtonDlg::Find() {
    return KWindowManager::Find<KOrvanSignButtonDlg>(kKind);
}

void KOrvanSignButtonDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pSignButton = children.Take<KButtonBase>();
    BindClick(m_pSignButton, [this] { OnPressCallBack(); });
    ShowWindow(SignOn() ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSignButtonDlg::InitWindow")
}

void KOrvanSignButtonDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanSignButtonDlg::RenderWindow")
}

// Replaces the picture of the normal state only; the pictures of the other button states stay as
// they are.
void KOrvanSignButtonDlg::ShowPicture(const char16_t* name) {
    K_GUARD_BEGIN
    if (m_pSignButton) m_pSignButton->SetPic(eButtonState_Normal, KBasicString(name));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSignButtonDlg::ShowPicture")
}

// Blinking starts on the blink picture with the timer at 0, so the first phase lasts a full
// kBlinkSeconds. Stopping puts the plain picture back at once, whichever phase was showing. With
// the switch off, nothing changes, not even the flag.
void KOrvanSignButtonDlg::SetBlink(int32_t on) {
    K_GUARD_BEGIN
    if (!SignOn()) return;
    m_bBlink = on;
    if (on) {
        m_dBlinkTime = 0.0;
        m_bBlinkOn = 1;
        ShowPicture(kBlinkPicture);
    } else {
        m_bBlinkOn = 0;
        ShowPicture(kPlainPicture);
    }
    K_GUARD_END(u"KOrvanSignButtonDlg::SetBlink")
}

void KOrvanSignButtonDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (!SignOn()) return;
    // The timer also runs while nothing blinks, which is harmless because SetBlink restarts it.
    m_dBlinkTime += elapsed;
    if (m_dBlinkTime < kBlinkSeconds) return;
    m_dBlinkTime = 0.0;
    if (!m_bBlink) return;
    // One change per period, so a full cycle of both pictures takes two periods.
    m_bBlinkOn = m_bBlinkOn ? 0 : 1;
    ShowPicture(m_bBlinkOn ? kBlinkPicture : kPlainPicture);
    K_GUARD_END(u"KOrvanSignButtonDlg::TickWindow")
}

// Asks for fresh sign data and does not show the window itself. m_bWaiting here is the button's
// own flag, separate from the window's. A press stops the blinking even when the window is already
// open, but in that case no request is sent.
void KOrvanSignButtonDlg::OnPressCallBack() {
    K_GUARD_BEGIN
    KOrvanSignDlg* window = KOrvanSignDlg::Find();
    if (!window) return;
    if (m_bWaiting) {
        SignWaitMessage();
        return;
    }
    if (m_bBlink) SetBlink(0);
    if (!window->IsHidden()) return;
    if (CSignManager* signs = Signs()) signs->C2GSUpdateAllSignData();
    m_bWaiting = 1;
    K_GUARD_END(u"KOrvanSignButtonDlg::OnPressCallBack")
}

int KOrvanSignButtonDlg::OnShowWindow(int32_t shown) { K_GUARD_BEGIN return KDialogBase::OnShowWindow(shown);  K_GUARD_END(u"KOrvanSignButtonDlg::OnShowWindow") }

void KOrvanSignButtonDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(screenWidth, screenHeight);
    // Moved after the base call, so this fixed place wins over any the base layout gave, whatever
    // the screen size.
    MoveTo(20, 105, 0);
    ShowWindow(SignOn() ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSignButtonDlg::OnAdjustLayout")
}

// The dialog has a single tip, so the hovered window and the index are ignored.
int KOrvanSignButtonDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                      int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The tip data is kept between queries; without the clear, the line would be added once more
    // each time.
    m_TipData.ClearTipData();
    m_TipData.AddTipString(SignUIText(kTipText), kSignWhite, 0, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanSignButtonDlg::QueryTipData")
}

void KOrvanSignButtonDlg::Destroy() { K_GUARD_BEGIN KDialogBase::Destroy();  K_GUARD_END(u"KOrvanSignButtonDlg::Destroy") }
