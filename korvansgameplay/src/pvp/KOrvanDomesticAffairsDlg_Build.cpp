// The building half of the domestic-affairs window: progress bar, building
// rows and the building page.
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"

#include "DomesticAffairsSupport.h"

#include <algorithm>
#include <cmath>

#include "actors/KActor.h"
#include "base/StringInfoManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pvp/KOrvanBuildingInputItemDlg.h"
#include "pvp/KOrvanDomesticAffairsBuildingInfoDlg.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pvp/KOrvanDomesticAffairsDlg.h"
#include "render/KRenderInterface.h"
#include <tinyxml.h>
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

// Fills and drives the building page: rows that show either contribution progress or the countdown
// of a running upgrade. Data enters through KBuildPage::UpdateBuildingData, which looks up a
// record per row; the row keeps the pointer, and RefreshUI derives pictures, texts, bars and
// button from it and the percentage. The fill order matters: SetBuildingData clears the row and
// sets the bar limits, then items, contributions and time follow. Clicks leave as requests through
// CDomesticAffairsManager or open the item input dialog. The domestic_text helpers format texts
// and find carried items for the production half as well.
IMPLEMENT_KRUNTIME_CLASS(KSubBuildingLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KBuildPage, KPropertyPageBase, 0)


// ---- texts --------------------------------------------------------------------------------

namespace domestic_text {

KBasicString Decimal(int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    return text;
}

// Gives an empty string when the window manager does not exist, so callers can use the result
// without a test.
KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Reads from the string info table rather than the window manager's UI strings; the two id ranges
// are separate and an id must go to the matching helper.
KBasicString GameText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

// The order of the ids is the contract with TimeText: index 0 follows days, 1 hours, 2 minutes and
// 3 seconds.
void LoadUnits(KBasicString (&units)[4]) {
    static constexpr int32_t kUnits[4] = {16235, 16236, 16237, 18321};
    for (int k = 0; k < 4; ++k) units[k] = GameText(kUnits[k]);
}

// Shows at most the two leading units and drops the rest: 90061 seconds gives 1 day 1 hour, 3725
// gives 1 hour 2 minutes, 125 gives 2 minutes 5 seconds. Days and hours keep a zero second unit,
// while below one minute only the seconds appear.
KBasicString TimeText(const KBasicString& prefix, float remaining, const KBasicString (&units)[4]) {
    // Rounding up keeps 0.2 seconds visible as 1, so zero appears only once the time has really
    // run out; negative remainders count as zero.
    const double up = std::ceil(double(std::max(remaining, 0.0f)));
    // The cap comes before the cast because a double too large for int64_t has no defined
    // conversion. At the cap the day count is 46296, which also fits the int32_t that Decimal
    // takes.
    const int64_t seconds = up > 4.0e9 ? int64_t(4000000000) : int64_t(up);
    const int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 86400 % 3600 / 60;
    const int64_t rest = seconds % 60;
    KBasicString text = prefix;
    auto add = [&](int64_t value, const KBasicString& unit) {
        text += Decimal(int32_t(value));
        text += unit;
    };
    if (days > 0) {
        add(days, units[0]);
        add(hours, units[1]);
    } else if (hours > 0) {
        add(hours, units[1]);
        add(minutes, units[2]);
    } else {
        if (minutes > 0) add(minutes, units[2]);
        add(rest, units[3]);
    }
    return text;
}

// A page count of 0 is printed as 1, so page 1 of an empty list reads "1/1" after the prefix.
KBasicString PageLabel(const KBasicString& prefix, int32_t page, int32_t pageCount) {
    KBasicString label = prefix;
    label += Decimal(page);
    label += KBasicString(u"/");
    label += Decimal(pageCount == 0 ? 1 : pageCount);
    return label;
}

// State 2 disables a button and 0 enables it. With three pages, page 1 gives up 2 and down 0, page
// 2 gives 0 and 0, page 3 gives up 0 and down 2. Fewer than two pages disable both, and a page
// beyond the count is treated like the last one.
void PageButtonStates(int32_t page, int32_t pageCount, int32_t& up, int32_t& down) {
    up = down = 2;
    if (pageCount < 2) return;
    if (page == 1) down = 0;
    else if (page > 1 && page < pageCount) up = down = 0;
    else up = 0;
}

// Having no main player or no main item area counts as carrying none.
int32_t CarriedCount(uint32_t itemId) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.GetItemAreaMain()) return 0;
    return main.GetItemAreaMain()->GetTotalPushedByItemID(itemId);
}

// Walks the items registered for a function and returns the first one the player carries, with its
// own count in carried, not a sum over the list. For a list A, B, C with four of B in the bag it
// returns B, carried 4 and first A. The value of first is set even when nothing is carried, so
// callers can still picture the item that is wanted.
uint32_t FirstCarriedItem(int32_t function, int32_t& carried, uint32_t& first) {
    carried = 0;
    first = 0;
    SITEMFUNATTR* list = nullptr;
    // 100 is the result this call must give for the list to be used; any other value ends the
    // search with all outputs at zero.
    if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetItemFunAttrByFunType(function, list) != 100 ||
        !list)
        return 0;
    if (list->vecItemID.Count() > 0) first = list->vecItemID[0];
    for (uint32_t id : list->vecItemID) {
        const int32_t n = CarriedCount(id);
        // An item without a known record is passed over even when carried, since callers need its
        // attributes for the picture and the question text.
        if (n >= 1 && domestic_ui::KnownItem(id)) {
            carried = n;
            return id;
        }
    }
    return 0;
}

}  // namespace domestic_text


// ---- KSubBuildingLine ---------------------------------------------------------------------

void KSubBuildingLine::class_PropertiesSetup() {}

// A missing or non-integer SubID leaves the present value alone; the base class still reads its
// own attributes from the same element.
int KSubBuildingLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int value = 0;
    if (element && element->QueryIntAttribute("SubID", &value) == TIXML_SUCCESS) SetSubID(value);
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubBuildingLine::XMLSetProperties")
}

// Children are taken by number, so the layout must keep 0 to 6 in this order. A child that is
// absent or of another type is tolerated by the null tests in the methods below.
void KSubBuildingLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pBuildingPic = domestic_ui::Child(this, 0);
    m_pProgress = domestic_ui::As<KProgressBar>(domestic_ui::Child(this, 1));
    m_pTimeBar = domestic_ui::As<KTimeBar>(domestic_ui::Child(this, 2));
    m_apMaterial[0] = domestic_ui::As<KItemPicture>(domestic_ui::Child(this, 3));
    m_apMaterial[1] = domestic_ui::As<KItemPicture>(domestic_ui::Child(this, 4));
    m_pButton = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 5));
    m_pFrame = domestic_ui::Child(this, 6);
    domestic_ui::Bind(m_pButton, [this] { OnClickButton(); });
    if (m_pProgress) m_pProgress->m_dwColor = 0x00FFFFFF;
    // TickWindow reads the bar itself, so the row does not need a notice from it on each tick.
    if (m_pTimeBar) m_pTimeBar->m_bNotifyEachTick = 0;
    LoadTexts();
    ClearData();
    K_GUARD_END(u"KSubBuildingLine::InitWindow")
}

// May run again later through KBuildPage::LoadTexts. It only replaces the stored strings; a title,
// state text or caption already built from the old ones stays until the row is filled or refreshed
// again.
void KSubBuildingLine::LoadTexts() {
    K_GUARD_BEGIN
    m_strPercentFormat = domestic_text::UIText(kPercentText);
    m_strTimePrefix = domestic_text::UIText(kTimePrefixText);
    domestic_text::LoadUnits(m_astrUnits);
    m_strContribute = domestic_text::UIText(kContributeCaption);
    m_strSpeedUp = domestic_text::UIText(kSpeedUpCaption);
    K_GUARD_END(u"KSubBuildingLine::LoadTexts")
}

// Stops and hides both bars. RefreshUI calls this first and then shows only the bar that suits the
// row's state, so the two are not left visible together.
void KSubBuildingLine::HideBar() {
    K_GUARD_BEGIN
    if (m_pProgress) {
        m_pProgress->m_bShowFill = 0;
        m_pProgress->ShowWindow(eShow_Hide, 0);
    }
    if (m_pTimeBar) {
        m_pTimeBar->m_bRunning = 0;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KSubBuildingLine::HideBar")
}

void KSubBuildingLine::ClearItemData() {
    K_GUARD_BEGIN
    for (KItemPicture* picture : m_apMaterial) domestic_ui::EmptyPicture(picture);
    K_GUARD_END(u"KSubBuildingLine::ClearItemData")
}

// Resetting the percentage matters for reuse of a row: RefreshUI chooses its view by it, and an
// old value of 100 would show the next building as upgrading as soon as SetItem refreshes. The
// record is only forgotten, not freed.
void KSubBuildingLine::ClearData() {
    K_GUARD_BEGIN
    m_pRecord = nullptr;
    HideBar();
    ClearItemData();
    if (m_pButton) m_pButton->SetButtonDefaultState(2);
    m_strTitle = KBasicString();
    m_strState = KBasicString();
    m_nPercent = 0;
    m_bTiming = 0;
    m_nUpgrading = 0;
    K_GUARD_END(u"KSubBuildingLine::ClearData")
}

// Must be the first call when a row is filled, because it wipes items, percentage and texts. The
// record is kept by pointer and not owned, so it has to outlive its use here. A null record leaves
// the row cleared. Nothing is refreshed yet; SetItem and SetProgressCount do that.
void KSubBuildingLine::SetBuildingData(const SDomesticBuildingData* record) {
    K_GUARD_BEGIN
    ClearData();
    m_pRecord = record;
    if (!record) return;
    m_strTitle = record->strName;
    m_strTitle += KBasicString(u"  ");
    m_strTitle += domestic_text::GameText(kTitleLevelText);
    m_strTitle += domestic_text::Decimal(record->wLevel);
    // The limits go in before the counts, since SetProgressCount asks this bar for the percentage.
    if (m_pProgress) m_pProgress->SetProgressMax(float(record->nContributionsNeeded));
    if (m_pTimeBar) m_pTimeBar->SetTimeMax(record->fUpgradeTime);
    K_GUARD_END(u"KSubBuildingLine::SetBuildingData")
}

// The slot number n is 1 or 2, not an array index. An unknown item returns -1 and leaves the slot
// as it is; another slot number is ignored with 0. Only slot 1 refreshes the row, and filling slot
// 2 relies on the SetProgressCount that follows.
int KSubBuildingLine::SetItem(int32_t n, uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* item = domestic_ui::KnownItem(itemId);
    if (!item) return -1;
    if (n != 1 && n != 2) return 0;
    domestic_ui::ShowItem(m_apMaterial[n - 1], *item, 0);
    if (n == 1) RefreshUI();
    return 0;
    K_GUARD_END(u"KSubBuildingLine::SetItem")
}

// The percentage comes from the bar and decides between the contribution and upgrade views.
// Without a bar it keeps its last value, which is 0 after ClearData, so the row then stays in the
// contribution view.
void KSubBuildingLine::SetProgressCount(float count) {
    K_GUARD_BEGIN
    if (m_pProgress) {
        m_pProgress->SetProgressCount(count);
        m_nPercent = m_pProgress->GetProgressPercent();
    }
    RefreshUI();
    K_GUARD_END(u"KSubBuildingLine::SetProgressCount")
}

// Takes the seconds already passed, not those left; UpdateBuildingData does the conversion.
void KSubBuildingLine::SetTimeCount(float seconds) {
    K_GUARD_BEGIN
    if (m_pTimeBar) m_pTimeBar->SetElapsedTime(seconds);
    K_GUARD_END(u"KSubBuildingLine::SetTimeCount")
}

// Rebuilds the row from the record and the percentage, with three results: upgrade countdown at
// 100 percent or more, no bar or button at the maximum level, otherwise the contribution bar.
// m_nUpgrading becomes 1 in the first case and 2 for a building that already has a level;
// OnClickButton tests for 1.
void KSubBuildingLine::RefreshUI() {
    K_GUARD_BEGIN
    if (!m_pRecord) return;
    HideBar();
    auto setPicture = [this](const KBasicString& name) {
        if (m_pBuildingPic && m_pBuildingPic->m_pSpellTile) m_pBuildingPic->m_pSpellTile->CutPicSetName(0, name);
    };
    if (m_nPercent >= 100) {
        m_nUpgrading = 1;
        setPicture(m_pRecord->strUpgradePicture);
        int32_t carried = 0;
        uint32_t first = 0;
        const uint32_t speedUp = domestic_text::FirstCarriedItem(kSpeedUpFunction, carried, first);
        if (speedUp) {
            // The count is capped because the picture takes 16 bits: carrying 70000 shows 65535
            // instead of wrapping to 4464.
            if (const SITEMATTR* item = domestic_ui::KnownItem(speedUp)) domestic_ui::ShowItem(m_apMaterial[0], *item, uint16_t(std::min(carried, 0xFFFF)));
        } else if (const SITEMATTR* item = domestic_ui::KnownItem(first)) {
            domestic_ui::ShowItem(m_apMaterial[0], *item, 0);
            if (m_apMaterial[0]) m_apMaterial[0]->SetShowIconState(3);
        }
        // An upgrade uses only the first slot. Hiding the second also keeps RenderWindow from
        // framing it and QueryTipData from answering for it.
        if (m_apMaterial[1]) {
            m_apMaterial[1]->SetItemID(0);
            m_apMaterial[1]->ShowWindow(eShow_Hide, 0);
        }
        if (m_pTimeBar) {
            // Read before StartTimer and written back after it, so that refreshing in the middle
            // of an upgrade keeps the countdown where it was.
            const float elapsed = m_pTimeBar->GetElapsedTime();
            m_pTimeBar->StartTimer();
            m_pTimeBar->SetElapsedTime(elapsed);
            m_pTimeBar->ShowWindow(eShow_Show, 0);
        }
        // From here TickWindow writes the state text. The flag is set even without a timer bar,
        // and TickWindow then logs that once and clears it.
        m_bTiming = 1;
        m_bTimerMissingLogged = false;
        if (m_pButton) {
            m_pButton->SetStaticText(m_strSpeedUp, 0);
            m_pButton->SetCommonButtonSize(1);
            m_pButton->SetButtonDefaultState(speedUp ? 0 : 2);
            m_pButton->ShowWindow(eShow_Show, 0);
        }
        return;
    }
    const auto* progress = m_pProgress;
    // The choice rests on the contributions, not the level: any amount above zero shows the
    // building picture, while zero or a missing bar shows the empty one.
    setPicture(progress && progress->m_fCount > 0.0f ? m_pRecord->strBuildingPicture : m_pRecord->strEmptyPicture);
    if (m_pRecord->wLevel != 0) m_nUpgrading = 2;
    // Nothing is left to contribute at the maximum level, so the bars stay hidden from HideBar and
    // the button goes too. The other two branches show the button again when the row is reused.
    if (m_pRecord->bMaxLev) {
        if (m_pButton) m_pButton->ShowWindow(eShow_Hide, 0);
        return;
    }
    m_strState.sprintf(m_strPercentFormat.c_str(), m_nPercent);
    if (m_pProgress) {
        m_pProgress->ShowFill();
        m_pProgress->ShowWindow(eShow_Show, 0);
    }
    // Without this TickWindow would overwrite the percentage text with a countdown.
    m_bTiming = 0;
    if (m_pButton) {
        m_pButton->SetStaticText(m_strContribute, 0);
        m_pButton->SetCommonButtonSize(1);
        m_pButton->SetButtonDefaultState(0);
        m_pButton->ShowWindow(eShow_Show, 0);
    }
    K_GUARD_END(u"KSubBuildingLine::RefreshUI")
}

// Redraws only when the text differs, which is at most about once a second although the method
// runs every tick. TimeText clamps at zero, so an elapsed time past the maximum shows zero
// seconds.
void KSubBuildingLine::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bTiming) {
        if (!m_pTimeBar) {
            // A layout without the timer bar: said once, and the row stops
            // timing instead of stopping the game.
            if (!m_bTimerMissingLogged)
                CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                                    u"KSubBuildingLine::TickWindow() row %d has no timer bar\n", m_nSubID);
            m_bTimerMissingLogged = true;
            m_bTiming = 0;
        } else {
            // The text is in the dialog's cache: a new second redraws it.
            const KBasicString text =
                domestic_text::TimeText(m_strTimePrefix, m_pTimeBar->GetTimeMax() - m_pTimeBar->GetElapsedTime(), m_astrUnits);
            if (text != m_strState) {
                m_strState = text;
                OnDirtyNotify();
            }
        }
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KSubBuildingLine::TickWindow")
}

void KSubBuildingLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The row's fixed drawing, under its children: the building picture at
    // the row's corner, the title and the state text, and the frame picture
    // 2 pixels out from each shown material, whatever places the layout
    // gives the picture and frame windows.
    if (domestic_ui::FixedDrawingPass(*this, mode)) {
        const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
        if (m_pBuildingPic) DrawWindowPictureAt(*m_pBuildingPic, x, y, domestic_ui::White());
        domestic_ui::DrawLine(origin, *this, 104, 16, m_strTitle, mode);
        domestic_ui::DrawLine(origin, *this, 104, 57, m_strState, mode);
        if (m_pFrame)
            for (KItemPicture* picture : m_apMaterial)
                if (picture && !picture->IsHidden())
                    DrawWindowPictureAt(*m_pFrame, x + float(picture->m_nX - 2), y + float(picture->m_nY - 2),
                                        domestic_ui::White());
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubBuildingLine::RenderWindow")
}

// The children get the click first, so the button wins over the picture. A click on the building
// picture opens the info dialog for the selected castle, and it counts as handled even when that
// dialog is not found.
int KSubBuildingLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int handled = KWindowBase::OnLButtonDown(origin, cursor);
    if (handled) return handled;
    if (!m_pBuildingPic || !m_pRecord) return 0;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (!m_pBuildingPic->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y)) return 0;
    auto* info = KWindowManager::Exists()
                     ? KWindowManager::Instance()->FindDialog<KOrvanDomesticAffairsBuildingInfoDlg>(
                           KOrvanDomesticAffairsBuildingInfoDlg::kKind)
                     : nullptr;
    const KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (info && dlg && CDomesticAffairsManager::Exists()) {
        const DomesticBuildingLevels* levels = nullptr;
        CDomesticAffairsManager::Instance()->GetBuildingData(m_pRecord->byBuildingID, dlg->m_byListSelector, levels);
        info->SetBuildingInfo(levels);
        info->SetBuildingLevel(m_pRecord->wLevel, m_nPercent);
        KWindowManager::Instance()->LockDialog(KOrvanDomesticAffairsBuildingInfoDlg::kKind, 0, 1, 0);
    }
    return 1;
    K_GUARD_END(u"KSubBuildingLine::OnLButtonDown")
}

// Returns 0 when a tip was built and 1 when there is none. The progress bar is asked for with
// index -1, the materials with 0 and 1. The pointer handed out refers to the row's own m_TipData,
// which the next query clears.
int KSubBuildingLine::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    if (index == -1 && hovered && hovered == m_pProgress) {
        // The contributions made of those the level asks, as whole numbers.
        KBasicString line = domestic_text::Decimal(int32_t(m_pProgress->m_fCount));
        line += KBasicString(u"/");
        line += domestic_text::Decimal(int32_t(m_pProgress->m_fMax));
        m_TipData.AddNewLineTipString(line, KColor{255, 255, 255, 255}, 0, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    if (index != 0 && index != 1) return 1;
    KItemPicture* picture = m_apMaterial[index];
    if (!picture || picture->IsHidden() || picture->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubBuildingLine::QueryTipData")
}

// One button with two jobs: while the upgrade countdown is visible it asks whether to use a
// speed-up item, otherwise it opens the contribution input.
void KSubBuildingLine::OnClickButton() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    if (m_nUpgrading == 1 && m_pTimeBar && !m_pTimeBar->IsHidden()) {
        if (!KOrvanDomesticAffairsDlg::Find() || !m_pRecord) return;
        int32_t carried = 0;
        uint32_t first = 0;
        // Searched again instead of taken from the picture, as the bag may have changed since the
        // last refresh.
        const SITEMATTR* item = domestic_ui::KnownItem(domestic_text::FirstCarriedItem(kSpeedUpFunction, carried, first));
        if (!item) return;
        KBasicString question;
        question.sprintf(domestic_text::GameText(kSpeedUpQuestion).c_str(), item->strItemName);
        // Nothing is sent here. The row passes itself as owner, and OnConfirm sends the request
        // once the player agrees.
        windows->MessageBox(&question, 24, this, &KSubBuildingLine::OnConfirm, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f,
                            0, 1, 1);
        return;
    }
    if (auto* backpack = windows->FindDialog<KOrvanBackpackMainDlg>(775)) backpack->ReceiveAllAlonePage();
    windows->ShowDialog(eShow_Hide, KOrvanDomesticAffairsDlg::kKind, 0);
    auto* input = windows->FindDialog<KOrvanBuildingInputItemDlg>(KOrvanBuildingInputItemDlg::kKind);
    if (!input) return;
    // The input is limited to what is still missing: 1000 needed and 350 given allows 650.
    if (m_pProgress) input->m_nMaxCount = int32_t(m_pProgress->m_fMax - m_pProgress->m_fCount);
    input->SetBuildingRecord(m_pRecord);
    // The dialog is offered just the items the row is showing; empty slots have id 0 and are left
    // out.
    for (KItemPicture* picture : m_apMaterial)
        if (picture && picture->m_dwItemId) input->AddItemID(picture->m_dwItemId);
    input->SetPromptString(domestic_text::GameText(kContributePrompt));
    input->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KSubBuildingLine::OnClickButton")
}

// Runs at some later time than the click, so dialog, record and carried item are all checked anew
// before anything is sent. Only answer 8 goes on.
void KSubBuildingLine::OnConfirm(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    auto* self = static_cast<KSubBuildingLine*>(owner);
    if (answer != 8 || !self) return;
    const KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg || !self->m_pRecord || !CDomesticAffairsManager::Exists()) return;
    int32_t carried = 0;
    uint32_t first = 0;
    const uint32_t item = domestic_text::FirstCarriedItem(kSpeedUpFunction, carried, first);
    if (!item) return;
    SContributeItemRecord record;
    record.dwSpeedUpItemID = item;
    record.byListSelector = dlg->m_byListSelector;
    record.byBuildingID = self->m_pRecord->byBuildingID;
    record.byBuildingLevel = uint8_t(self->m_pRecord->wLevel);
    CDomesticAffairsManager::Instance()->C2CSRequestContributeItemBuildPage(record);
    // Keeps a second click from sending the request again; the next RefreshUI sets the state
    // afresh.
    if (self->m_pButton) self->m_pButton->SetButtonDefaultState(2);
    K_GUARD_END(u"KSubBuildingLine::OnConfirm")
}

// ---- KBuildPage ---------------------------------------------------------------------------

void KBuildPage::class_PropertiesSetup() {}

// The rows take the children from 0 up and the page buttons are 5 and 6, so kRows cannot exceed 5
// without the numbers colliding.
void KBuildPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    for (int32_t i = 0; i < kRows; ++i) m_apRow[i] = domestic_ui::As<KSubBuildingLine>(domestic_ui::Child(this, i));
    m_pPageUp = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 5));
    m_pPageDown = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 6));
    domestic_ui::Bind(m_pPageUp, [this] { OnPageUp(); });
    domestic_ui::Bind(m_pPageDown, [this] { OnPageDown(); });
    LoadTexts();
    K_GUARD_END(u"KBuildPage::InitWindow")
}

void KBuildPage::LoadTexts() {
    K_GUARD_BEGIN
    m_strPagePrefix = domestic_text::UIText(kPagePrefixText);
    for (KSubBuildingLine* row : m_apRow)
        if (row) row->LoadTexts();
    K_GUARD_END(u"KBuildPage::LoadTexts")
}

// Entry i goes to row window i. An entry without a record hides its window and leaves a gap,
// unlike the production page, which closes up its rows. The page number and count in the head
// replace whatever the buttons had set locally.
void KBuildPage::UpdateBuildingData(const SDomesticPageHead& head, const std::vector<SDomesticBuildRow>& rows) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kRows; ++i) {
        KSubBuildingLine* line = m_apRow[i];
        if (!line) continue;
        const SDomesticBuildingData* record = nullptr;
        if (size_t(i) < rows.size() && CDomesticAffairsManager::Exists()) {
            const SDomesticBuildRow& row = rows[size_t(i)];
            CDomesticAffairsManager::Instance()->GetBuildingData(row.byBuildingIndex, row.byLevel, row.byCastleID, record);
        }
        if (!record) {
            line->ShowWindow(eShow_Hide, 0);
            continue;
        }
        // A record was found, which is possible only for an index within rows, so this access
        // needs no second range test.
        const SDomesticBuildRow& row = rows[size_t(i)];
        line->SetBuildingData(record);
        line->SetItem(1, row.adwMaterial[0]);
        line->SetItem(2, row.adwMaterial[1]);
        line->SetProgressCount(float(row.nContributions));
        // The data carries seconds left while the bar wants seconds passed: an upgrade of 3600
        // seconds with 600 left is set to 3000.
        if (line->m_pTimeBar)
            line->SetTimeCount(line->m_pTimeBar->GetTimeMax() - float(row.dwSecondsLeft));
        line->ShowWindow(eShow_Show, 0);
    }
    m_nPage = head.byPage;
    m_nPageCount = head.byPageCount;
    m_strPageLabel = domestic_text::PageLabel(m_strPagePrefix, m_nPage, m_nPageCount);
    // The dialog keeps its own copy of the page number, which must follow the page really shown.
    if (KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find()) dlg->m_byBuildPage = uint8_t(m_nPage);
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KBuildPage::UpdateBuildingData")
}

void KBuildPage::UpdateAllBtnState() {
    K_GUARD_BEGIN
    int32_t up = 2, down = 2;
    domestic_text::PageButtonStates(m_nPage, m_nPageCount, up, down);
    if (m_pPageUp) m_pPageUp->SetButtonDefaultState(up);
    if (m_pPageDown) m_pPageDown->SetButtonDefaultState(down);
    K_GUARD_END(u"KBuildPage::UpdateAllBtnState")
}

// The number changes before the reply, so two quick clicks on page 5 ask for 4 and then 3. Label
// and button states wait for UpdateBuildingData, and the test for 2 keeps the number from falling
// below 1.
void KBuildPage::OnPageUp() {
    K_GUARD_BEGIN
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg || m_nPage < 2 || !CDomesticAffairsManager::Exists()) return;
    --m_nPage;
    CDomesticAffairsManager::Instance()->C2CSRequestUpdateBuildPage(dlg->m_byListSelector, uint8_t(m_nPage));
    K_GUARD_END(u"KBuildPage::OnPageUp")
}

// Mirror of OnPageUp, stopped by the page count of the last data received; with a count of 0 no
// request goes out.
void KBuildPage::OnPageDown() {
    K_GUARD_BEGIN
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg || m_nPage >= m_nPageCount || !CDomesticAffairsManager::Exists()) return;
    ++m_nPage;
    CDomesticAffairsManager::Instance()->C2CSRequestUpdateBuildPage(dlg->m_byListSelector, uint8_t(m_nPage));
    K_GUARD_END(u"KBuildPage::OnPageDown")
}

// The label is drawn before the base call, so child windows lie over it.
void KBuildPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (domestic_ui::FixedDrawingPass(*this, mode)) domestic_ui::DrawLine(origin, *this, 11, 459, m_strPageLabel, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KBuildPage::RenderWindow")
}

// Reports the strings RenderWindow draws directly, which belong to no child window. A text added
// to that drawing has to be added here too.
void KSubBuildingLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strTitle.IsEmpty()) out.PushBack(m_strTitle);
    if (!m_strState.IsEmpty()) out.PushBack(m_strState);
    K_GUARD_END(u"KSubBuildingLine::GetDrawnTexts")
}

void KBuildPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strPageLabel.IsEmpty()) out.PushBack(m_strPageLabel);
    K_GUARD_END(u"KBuildPage::GetDrawnTexts")
}
