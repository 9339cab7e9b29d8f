// The production half of the domestic-affairs window: production rows, the
// running-production panel and the production page.
#include "pvp/KOrvanDomesticAffairsDlg_Produce.h"

#include "DomesticAffairsSupport.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "pvp/KOrvanDomesticAffairsDlg.h"
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

// Runs the production page: rows where a recipe is chosen, and a panel over them for the
// production in progress. KProducePage::UpdateBuildingData fills the rows with buildings that can
// produce; a row lists the recipes up to the building's level and checks materials and guild rank
// before enabling its button. ShowProducingPage opens the panel, which counts down, offers a
// time-reducing item and finally lets the product be collected. While the panel is visible the
// rows refuse the mouse and keep their buttons disabled. Requests go out through
// CDomesticAffairsManager, and the level tables are held by pointer, not owned.
IMPLEMENT_KRUNTIME_CLASS(KSubProduceBuildingLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KProducingPage, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KProducePage, KPropertyPageBase, 0)



// ---- KSubProduceBuildingLine --------------------------------------------------------------

void KSubProduceBuildingLine::class_PropertiesSetup() {}

// The base class is still called with the same element, and a missing or malformed SubID keeps the
// present number.
int KSubProduceBuildingLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int value = 0;
    if (element && element->QueryIntAttribute("SubID", &value) == TIXML_SUCCESS) m_nSubID = value;
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubProduceBuildingLine::XMLSetProperties")
}

// Children are fetched by fixed number, with 0 and 4 not used by this row. The combo box sends its
// selection notice to OnCommand, so only the button needs binding.
void KSubProduceBuildingLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pRecipes = domestic_ui::As<KComboBox>(domestic_ui::Child(this, 1));
    m_apMaterial[0] = domestic_ui::As<KItemPicture>(domestic_ui::Child(this, 2));
    m_apMaterial[1] = domestic_ui::As<KItemPicture>(domestic_ui::Child(this, 3));
    m_pProduct = domestic_ui::As<KItemPicture>(domestic_ui::Child(this, 5));
    m_pProduce = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 6));
    m_pFrame = domestic_ui::Child(this, 7);
    domestic_ui::Bind(m_pProduce, [this] { OnProduce(); });
    LoadTexts();
    ClearData();
    K_GUARD_END(u"KSubProduceBuildingLine::InitWindow")
}

// Replaces the stored strings only. The title and the recipe list built from the old label stay
// until SetBuildingData or RefreshUI builds them again.
void KSubProduceBuildingLine::LoadTexts() {
    K_GUARD_BEGIN
    m_strTimeFormat = domestic_text::UIText(kTimeFormatText);
    m_strLevelLabel = domestic_text::UIText(kLevelLabelText);
    K_GUARD_END(u"KSubProduceBuildingLine::LoadTexts")
}

// Null when the parent is not a KProducePage. UpdateButtonState and MouseCursorInWindow then
// behave as if no panel were shown, while OnProduce sends nothing.
KProducePage* KSubProduceBuildingLine::Page() const { return dynamic_cast<KProducePage*>(m_pParent); }

// Rounds up to whole hours: 3600 seconds gives 1, 5400 gives 2, and zero or less gives 0.
int32_t KSubProduceBuildingLine::ProduceHours(float seconds) {
    K_GUARD_BEGIN
    return int32_t(std::ceil(double(std::max(seconds, 0.0f)) / 3600.0));
    K_GUARD_END(u"KSubProduceBuildingLine::ProduceHours")
}

// The carried counts are cleared together with the pictures, so a slot that gets no item cannot
// satisfy UpdateButtonState with the count of an earlier recipe.
void KSubProduceBuildingLine::ClearItemData() {
    K_GUARD_BEGIN
    domestic_ui::EmptyPicture(m_apMaterial[0]);
    domestic_ui::EmptyPicture(m_apMaterial[1]);
    domestic_ui::EmptyPicture(m_pProduct);
    m_anCarried[0] = m_anCarried[1] = 0;
    K_GUARD_END(u"KSubProduceBuildingLine::ClearItemData")
}

// Removes only the numbers and disables the button; the item pictures stay. ShowProducingPage uses
// it on the rows beneath the panel, and RefreshUI brings the numbers back.
void KSubProduceBuildingLine::ClearItemCount() {
    K_GUARD_BEGIN
    for (KItemPicture* picture : {m_apMaterial[0], m_apMaterial[1], m_pProduct}) {
        if (!picture) continue;
        picture->SetItemCount(0);
        picture->SetItemMax(0);
    }
    if (m_pProduce) m_pProduce->SetButtonDefaultState(2);
    K_GUARD_END(u"KSubProduceBuildingLine::ClearItemCount")
}

// Drops the reference to the level table without freeing it. Until a new table is set,
// ChosenRecord returns null and the update methods return early.
void KSubProduceBuildingLine::ClearData() {
    K_GUARD_BEGIN
    m_pLevels = nullptr;
    m_nLevel = 0;
    ClearItemData();
    if (m_pProduce) m_pProduce->SetButtonDefaultState(2);
    m_strTitle = KBasicString();
    K_GUARD_END(u"KSubProduceBuildingLine::ClearData")
}

// The table is indexed by level, and level is both the highest recipe offered and the entry that
// names the row. A level outside the table leaves the title empty. The table must stay alive as
// long as the row refers to it, since every choice in the combo box reads it again.
void KSubProduceBuildingLine::SetBuildingData(const DomesticBuildingLevels* levels, int32_t level) {
    K_GUARD_BEGIN
    ClearData();
    m_pLevels = levels;
    m_nLevel = level;
    if (levels && level >= 0 && size_t(level) < levels->size()) {
        const SDomesticBuildingData& record = (*levels)[size_t(level)];
        m_strTitle = record.strName;
        m_strTitle += KBasicString(u"  ");
        m_strTitle += m_strLevelLabel;
        m_strTitle += domestic_text::Decimal(record.wLevel);
    }
    RefreshUI();
    K_GUARD_END(u"KSubProduceBuildingLine::SetBuildingData")
}

// UpdateItem is called directly although UpdateCombo already causes a notice, because OnCommand
// ignores notices while the row is hidden, and the page fills rows before showing them. Refreshing
// also puts the choice back to the first recipe.
void KSubProduceBuildingLine::RefreshUI() {
    K_GUARD_BEGIN
    UpdateCombo();
    UpdateItem();
    K_GUARD_END(u"KSubProduceBuildingLine::RefreshUI")
}

// Lists levels 1 up to the building's own level, so combo index 0 stands for level 1; ChosenRecord
// depends on that offset. A building at level 3 gets three entries, fewer if the table ends
// earlier.
void KSubProduceBuildingLine::UpdateCombo() {
    K_GUARD_BEGIN
    if (!m_pLevels || !m_pRecipes) return;
    m_pRecipes->ClearAllString();
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    for (int32_t a = 1; a <= m_nLevel && size_t(a) < m_pLevels->size(); ++a) {
        const SDomesticBuildingData& record = (*m_pLevels)[size_t(a)];
        KBasicString entry = m_strLevelLabel;
        entry += domestic_text::Decimal(record.wLevel);
        entry += KBasicString(u"(");
        KBasicString rank;
        // Only ranks 0 to 5 are looked up. For another value, or without the guild manager, the
        // parentheses stay empty.
        if (guild && record.nGuildRank >= 0 && record.nGuildRank <= 5) guild->GetStrGuildRank(rank, record.nGuildRank);
        entry += rank;
        entry += KBasicString(u")");
        m_pRecipes->AddString(entry);
    }
    m_pRecipes->SetCurSel(0, 1);  // the notice runs UpdateItem through OnCommand
    K_GUARD_END(u"KSubProduceBuildingLine::UpdateCombo")
}

// Turns the combo index into a level by adding 1: index 1 means level 2. A negative index, meaning
// no selection, falls back to level 1, as does a missing combo box. Returns null when that level
// is above the building's own or outside the table, so a building at level 0 has no recipe.
const SDomesticBuildingData* KSubProduceBuildingLine::ChosenRecord() const {
    K_GUARD_BEGIN
    if (!m_pLevels) return nullptr;
    const int32_t selected = m_pRecipes ? m_pRecipes->GetCurSel() : 0;
    const int32_t level = std::max(selected, 0) + 1;
    if (level > m_nLevel || size_t(level) >= m_pLevels->size()) return nullptr;
    return &(*m_pLevels)[size_t(level)];
    K_GUARD_END(u"KSubProduceBuildingLine::ChosenRecord")
}

// Shows what the chosen recipe needs and yields. The old pictures, counts and time are cleared
// first, so a recipe with fewer known items does not keep those of the previous one.
void KSubProduceBuildingLine::UpdateItem() {
    K_GUARD_BEGIN
    if (!m_pLevels) return;
    ClearItemData();
    m_strTime = KBasicString();
    const SDomesticBuildingData* record = ChosenRecord();
    // The chosen recipe's materials, product and time, whatever its
    // production flag (which only keeps the produce button disabled).
    if (record) {
        for (int k = 0; k < 2; ++k) {
            const SITEMATTR* item = domestic_ui::KnownItem(record->adwProduceMaterialID[k]);
            if (!item || !m_apMaterial[k]) continue;
            const int32_t need = record->awProduceMaterialCount[k];
            // The full carried count is stored for UpdateButtonState; only the picture gets a
            // limited one.
            m_anCarried[k] = domestic_text::CarriedCount(item->unItemID);
            domestic_ui::ShowItem(m_apMaterial[k], *item, 0);
            m_apMaterial[k]->SetItemMax(uint16_t(need));
            // The picture shows no more than is needed: with 10 required, 25 carried reads as 10
            // of 10 and 4 carried as 4 of 10, the latter with icon state 3.
            m_apMaterial[k]->SetItemCount(uint16_t(std::min(need, m_anCarried[k])));
            if (m_anCarried[k] < need) m_apMaterial[k]->SetShowIconState(3);
        }
        if (const SITEMATTR* product = domestic_ui::KnownItem(uint32_t(record->nItemID))) domestic_ui::ShowItem(m_pProduct, *product, 0);
        m_strTime.sprintf(m_strTimeFormat.c_str(), ProduceHours(record->fProduceTime));
    }
    // Has to come last, because it tests the pictures' visibility and the carried counts set
    // above.
    UpdateButtonState();
    K_GUARD_END(u"KSubProduceBuildingLine::UpdateItem")
}

// Starts from disabled and enables the button only after every test has passed, so each early
// return leaves it disabled. The tests cover the recipe, the three pictures, the panel, the guild
// rank and the materials.
void KSubProduceBuildingLine::UpdateButtonState() {
    K_GUARD_BEGIN
    if (!m_pProduce) return;
    m_pProduce->SetButtonDefaultState(2);
    const SDomesticBuildingData* record = ChosenRecord();
    // A level without production data keeps the button disabled.
    if (!record || !record->ProduceBuilding) return;
    for (KItemPicture* picture : {m_apMaterial[0], m_apMaterial[1], m_pProduct})
        if (!picture || picture->IsHidden()) return;
    const KProducePage* page = Page();
    // While the panel is visible no other production can be started from the rows.
    if (page && page->PanelShown()) return;
    const int32_t rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 0;
    // A lower number is a higher rank. A recipe with rank 2 accepts players of rank 0, 1 or 2 and
    // refuses rank 3.
    if (record->nGuildRank < rank) return;
    for (int k = 0; k < 2; ++k)
        if (m_anCarried[k] < int32_t(record->awProduceMaterialCount[k])) return;
    m_pProduce->SetButtonDefaultState(0);
    K_GUARD_END(u"KSubProduceBuildingLine::UpdateButtonState")
}

// Sends the castle, the building and the level of the chosen recipe, which may be lower than the
// building's own level. The row does not change here.
void KSubProduceBuildingLine::OnProduce() {
    K_GUARD_BEGIN
    const KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    const KProducePage* page = Page();
    const SDomesticBuildingData* record = ChosenRecord();
    if (!dlg || !page || !page->m_pPanel || !record || !CDomesticAffairsManager::Exists()) return;
    CDomesticAffairsManager::Instance()->C2CSRequestProduceItem(dlg->m_byListSelector, record->byBuildingID,
                                                                uint8_t(record->wLevel));
    K_GUARD_END(u"KSubProduceBuildingLine::OnProduce")
}

// The low 16 bits hold the notice code, and 5 is the combo box's change of selection. Hidden rows
// return 0, which is why RefreshUI calls UpdateItem itself.
int KSubProduceBuildingLine::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == 5 && !IsHidden()) {
        UpdateItem();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KSubProduceBuildingLine::OnCommand")
}

// Reporting the cursor as outside while the panel is shown keeps clicks and tips from reaching a
// row that lies beneath it.
int KSubProduceBuildingLine::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    const KProducePage* page = Page();
    if (page && page->PanelShown()) return 0;
    return KWindowBase::MouseCursorInWindow(ox, oy, px, py);
    K_GUARD_END(u"KSubProduceBuildingLine::MouseCursorInWindow")
}

// Index 0 and 1 are the materials and 2 is the product; returns 0 with a tip and 1 without. The
// data pointer refers to the row's own m_TipData, which is cleared by the next query.
int KSubProduceBuildingLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    KItemPicture* pictures[3] = {m_apMaterial[0], m_apMaterial[1], m_pProduct};
    if (index < 0 || index > 2) return 1;
    KItemPicture* picture = pictures[index];
    if (!picture || picture->IsHidden() || picture->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubProduceBuildingLine::QueryTipData")
}

// The title and time are strings of the row itself, not child windows; GetDrawnTexts has to list
// the same ones.
void KSubProduceBuildingLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The row's fixed drawing, under its children: the title, the time and
    // the frame picture 2 pixels out from each of the three item pictures,
    // shown or not, whatever place the layout gives the frame window.
    if (domestic_ui::FixedDrawingPass(*this, mode)) {
        domestic_ui::DrawLine(origin, *this, 104, 25, m_strTitle, mode);
        domestic_ui::DrawLine(origin, *this, 610, 60, m_strTime, mode);
        if (m_pFrame)
            for (KItemPicture* picture : {m_apMaterial[0], m_apMaterial[1], m_pProduct})
                if (picture)
                    DrawWindowPictureAt(*m_pFrame, float(origin.x + m_nX + picture->m_nX - 2),
                                        float(origin.y + m_nY + picture->m_nY - 2), domestic_ui::White());
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubProduceBuildingLine::RenderWindow")
}

// ---- KProducingPage -----------------------------------------------------------------------

void KProducingPage::class_PropertiesSetup() {}

// The panel's timer bar is child 0, the item picture 1 and the button 2. The panel holds no record
// yet, so RefreshUI does nothing until SetProducingData is called.
void KProducingPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pTimeBar = domestic_ui::As<KTimeBar>(domestic_ui::Child(this, 0));
    m_pItem = domestic_ui::As<KItemPicture>(domestic_ui::Child(this, 1));
    m_pButton = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 2));
    m_pFourth = domestic_ui::Child(this, 3);
    domestic_ui::Bind(m_pButton, [this] { OnClickButton(); });
    LoadTexts();
    K_GUARD_END(u"KProducingPage::InitWindow")
}

void KProducingPage::LoadTexts() {
    K_GUARD_BEGIN
    m_strRunning = domestic_text::UIText(kRunningText);
    m_strFinished = domestic_text::UIText(kFinishedText);
    m_strTimePrefix = domestic_text::UIText(kTimePrefixText);
    m_strSpeedUp = domestic_text::UIText(kSpeedUpCaption);
    m_strCollect = domestic_text::UIText(kCollectCaption);
    m_strLevelLabel = domestic_text::UIText(kLevelLabelText);
    domestic_text::LoadUnits(m_astrUnits);
    K_GUARD_END(u"KProducingPage::LoadTexts")
}

// The button's state and caption are not touched; SetProducingData, RefreshUI or OnCommand set
// them afterwards.
void KProducingPage::ClearAllData() {
    K_GUARD_BEGIN
    m_pRecord = nullptr;
    m_bRunning = 0;
    if (m_pTimeBar) {
        m_pTimeBar->m_bRunning = 0;
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
    }
    domestic_ui::EmptyPicture(m_pItem);
    m_astrText[0] = m_astrText[1] = KBasicString();
    K_GUARD_END(u"KProducingPage::ClearAllData")
}

// A remaining time above zero means production is running and exactly zero means it is finished
// and can be collected. A negative value leaves the bar hidden and the button state unchanged,
// though the texts still read as finished. A null record just empties the panel. The record is
// kept by pointer and must outlive its use here.
void KProducingPage::SetProducingData(const SDomesticBuildingData* record, float remaining) {
    K_GUARD_BEGIN
    ClearAllData();
    m_pRecord = record;
    if (!record) return;
    if (remaining >= 0.0f) {
        if (m_pTimeBar) {
            m_pTimeBar->m_bNotifyEachTick = 0;
            m_pTimeBar->SetTimeMax(record->fProduceTime);
            m_pTimeBar->StartTimer();
            // The bar counts time passed, so the remainder is turned round: 7200 seconds in total
            // with 1800 left is set to 5400. It follows StartTimer so that this position is the
            // one that stands.
            m_pTimeBar->SetElapsedTime(record->fProduceTime - remaining);
            m_pTimeBar->ShowWindow(eShow_Show, 0);
        }
        // The flag must be right before RefreshUI below, which picks texts, picture and caption by
        // it.
        if (remaining > 0.0f) {
            m_bRunning = 1;
            m_bTimerMissingLogged = false;
        } else {
            m_bRunning = 0;
            if (m_pButton) m_pButton->SetButtonDefaultState(0);
        }
    }
    RefreshUI();
    K_GUARD_END(u"KProducingPage::SetProducingData")
}

// While running, the panel pictures the item that shortens the time; once finished, it pictures
// the product. In the finished case the button state is not set here, so the callers enable it.
void KProducingPage::RefreshUI() {
    K_GUARD_BEGIN
    if (!m_pRecord) return;
    m_astrText[0] = m_pRecord->strName;
    m_astrText[0] += m_strLevelLabel;
    m_astrText[0] += domestic_text::Decimal(m_pRecord->wLevel);
    m_astrText[0] += KBasicString(u" ");
    m_astrText[0] += m_bRunning ? m_strRunning : m_strFinished;
    if (m_bRunning) {
        int32_t carried = 0;
        uint32_t first = 0;
        const uint32_t reduce = domestic_text::FirstCarriedItem(kReduceFunction, carried, first);
        // The item is carried: its count is shown, capped at 65535 for the 16-bit parameter, and
        // the button is enabled.
        if (const SITEMATTR* item = domestic_ui::KnownItem(reduce)) {
            domestic_ui::ShowItem(m_pItem, *item, uint16_t(std::min(carried, 0xFFFF)));
            if (m_pButton) m_pButton->SetButtonDefaultState(0);
        } else {
            // None is carried, so the first suitable item is shown with count 0 and icon state 3,
            // and the button is disabled.
            if (const SITEMATTR* firstItem = domestic_ui::KnownItem(first)) {
                domestic_ui::ShowItem(m_pItem, *firstItem, 0);
                if (m_pItem) m_pItem->SetShowIconState(3);
            }
            if (m_pButton) m_pButton->SetButtonDefaultState(2);
        }
        if (m_pButton) m_pButton->SetStaticText(m_strSpeedUp, 0);
    } else {
        // TickWindow stops writing this text once nothing is running, so the last countdown would
        // otherwise stay on the panel.
        m_astrText[1] = KBasicString();
        if (const SITEMATTR* product = domestic_ui::KnownItem(uint32_t(m_pRecord->nItemID))) domestic_ui::ShowItem(m_pItem, *product, 0);
        if (m_pButton) m_pButton->SetStaticText(m_strCollect, 0);
    }
    if (m_pButton) m_pButton->SetCommonButtonSize(1);
    K_GUARD_END(u"KProducingPage::RefreshUI")
}

// Rewrites the countdown on every tick without a dirty notice, which works because RenderWindow
// draws this text outside the cached pass.
void KProducingPage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bRunning) {
        if (!m_pTimeBar) {
            // A layout without the timer bar: said once, and the panel
            // stops timing instead of stopping the game.
            if (!m_bTimerMissingLogged)
                CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KProducingPage::TickWindow() no timer bar\n");
            m_bTimerMissingLogged = true;
            m_bRunning = 0;
        } else {
            m_astrText[1] =
                domestic_text::TimeText(m_strTimePrefix, m_pTimeBar->GetTimeMax() - m_pTimeBar->GetElapsedTime(), m_astrUnits);
        }
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KProducingPage::TickWindow")
}

// The timer bar reports its end here. The running flag is cleared before RefreshUI so that it
// takes the finished branch, and the button is enabled so that the same button now collects the
// product. Other commands return 0.
int KProducingPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == KTimeBar::kTimeUpEvent) {
        m_bRunning = 0;
        if (m_pTimeBar) {
            m_pTimeBar->m_bRunning = 0;
            m_pTimeBar->ShowWindow(eShow_Hide, 0);
        }
        if (m_pButton) m_pButton->SetButtonDefaultState(0);
        RefreshUI();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KProducingPage::OnCommand")
}

// ShowProducingPage gives the panel the focus when it opens. Only key 1 is taken; other keys are
// passed back as not handled.
int KProducingPage::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1) return 0;
    CDomesticAffairsManager::EndNpcFunction(61);
    return 1;
    K_GUARD_END(u"KProducingPage::OnKey")
}

// Only index 0 exists, and its tip follows the picture: the time-reducing item during production,
// the product afterwards.
int KProducingPage::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    if (index != 0 || !m_pItem || m_pItem->IsHidden() || m_pItem->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(m_pItem->m_dwItemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KProducingPage::QueryTipData")
}

// While production runs it asks before using an item, and once finished it requests the product at
// once, without a question.
void KProducingPage::OnClickButton() {
    K_GUARD_BEGIN
    if (!KOrvanDomesticAffairsDlg::Find() || !m_pRecord || !KWindowManager::Exists()) return;
    if (m_bRunning) {
        const SITEMATTR* item = m_pItem ? domestic_ui::KnownItem(m_pItem->m_dwItemId) : nullptr;
        // The item comes from the picture, so this also covers an empty picture or one showing
        // something that is not a time-reducing item.
        if (!item || item->byFunction != kReduceItemKind) return;
        KBasicString question;
        question.sprintf(domestic_text::GameText(kReduceQuestion).c_str(), item->strItemName);
        KWindowManager::Instance()->MessageBox(&question, 24, this, &KProducingPage::OnConfirm, 4, 4, 1, 0, 0xFFFF, 0,
                                               nullptr, 0, 0.0f, 0, 1, 1);
        return;
    }
    const KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (CDomesticAffairsManager::Exists())
        CDomesticAffairsManager::Instance()->C2CSRequestRetrieveProduceItem(dlg->m_byListSelector, m_pRecord->byBuildingID,
                                                                            uint8_t(m_pRecord->wLevel));
    // Prevents a repeated request. SetProducingData enables the button again when it brings data
    // for a finished production.
    if (m_pButton) m_pButton->SetButtonDefaultState(2);
    K_GUARD_END(u"KProducingPage::OnClickButton")
}

// Called with the answer to the question from OnClickButton, of which only 8 goes on. The item is
// read from the picture again at this moment: if production ended while the question was open, the
// picture holds the product, and the kind test drops the request unless the product is of that
// same kind.
void KProducingPage::OnConfirm(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    // The pending mark is cleared before the answer is looked at, so a refusal releases it as
    // well.
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    auto* self = static_cast<KProducingPage*>(owner);
    if (answer != 8 || !self) return;
    const KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    const SITEMATTR* item = self->m_pItem ? domestic_ui::KnownItem(self->m_pItem->m_dwItemId) : nullptr;
    if (!dlg || !self->m_pRecord || !item || item->byFunction != kReduceItemKind || !CDomesticAffairsManager::Exists())
        return;
    CDomesticAffairsManager::Instance()->C2CSRequestDeductProduceTime(item->unItemID, dlg->m_byListSelector,
                                                                      self->m_pRecord->byBuildingID,
                                                                      uint8_t(self->m_pRecord->wLevel));
    // Disabled until new data or the end of the countdown, so one confirmation does not lead to
    // several requests.
    if (self->m_pButton) self->m_pButton->SetButtonDefaultState(2);
    K_GUARD_END(u"KProducingPage::OnConfirm")
}

void KProducingPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The panel's own picture goes into the cache; its two texts, which the
    // count-down rewrites every second, are drawn in the other passes.
    if (mode == 1) {
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        // The panel's picture is optional: without a tile, a cut picture or a picture name nothing
        // is drawn behind the children.
        if (m_pSpellTile && m_pSpellTile->AccessCutPic() && !m_pSpellTile->AccessCutPic()->m_strPicName.IsEmpty())
            m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth),
                                        float(m_nHeight), 1.0f, 1.0f, 0, white, 1, -1, 1);
    } else {
        // Title and countdown stand 20 pixels apart. Drawn in the cached pass, the countdown would
        // freeze until the next dirty notice.
        domestic_ui::DrawLine(origin, *this, 239, 138, m_astrText[0]);
        domestic_ui::DrawLine(origin, *this, 239, 158, m_astrText[1]);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KProducingPage::RenderWindow")
}

// ---- KProducePage -------------------------------------------------------------------------

void KProducePage::class_PropertiesSetup() {}

// Rows start at child 0, the page buttons are 5 and 6 and the panel is 7, so kRows can be at most
// 5.
void KProducePage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    for (int32_t i = 0; i < kRows; ++i) m_apRow[i] = domestic_ui::As<KSubProduceBuildingLine>(domestic_ui::Child(this, i));
    m_pPageUp = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 5));
    m_pPageDown = domestic_ui::As<KButtonBase>(domestic_ui::Child(this, 6));
    m_pPanel = domestic_ui::As<KProducingPage>(domestic_ui::Child(this, 7));
    domestic_ui::Bind(m_pPageUp, [this] { OnPageUp(); });
    domestic_ui::Bind(m_pPageDown, [this] { OnPageDown(); });
    LoadTexts();
    K_GUARD_END(u"KProducePage::InitWindow")
}

// Passes the reload on to the rows and the panel; the visible page label changes with the next
// UpdateBuildingData.
void KProducePage::LoadTexts() {
    K_GUARD_BEGIN
    m_strPagePrefix = domestic_text::UIText(kPagePrefixText);
    for (KSubProduceBuildingLine* row : m_apRow)
        if (row) row->LoadTexts();
    if (m_pPanel) m_pPanel->LoadTexts();
    K_GUARD_END(u"KProducePage::LoadTexts")
}

// A layout without a panel counts as not shown. The rows ask this to decide whether they may take
// the mouse or enable their buttons.
bool KProducePage::PanelShown() const { K_GUARD_BEGIN return m_pPanel && !m_pPanel->IsHidden();  K_GUARD_END(u"KProducePage::PanelShown") }

// Fills row windows from the top with the entries that can produce and closes up the gaps: if the
// second of three is not open, the third goes into the second window. The page number and count
// are taken from the head even when no row is filled.
void KProducePage::UpdateBuildingData(const SDomesticPageHead& head, const std::vector<SDomesticBuildingKey>& rows) {
    K_GUARD_BEGIN
    int32_t k = 0;
    if (CDomesticAffairsManager::Exists()) {
        CDomesticAffairsManager* manager = CDomesticAffairsManager::Instance();
        for (const SDomesticBuildingKey& row : rows) {
            if (k >= kRows) break;
            const SDomesticBuildingData* record = nullptr;
            const DomesticBuildingLevels* levels = nullptr;
            // Both lookups must succeed: the single record gives the current level and flags, the
            // level table the recipes. An entry that fails either one uses up no window.
            if (manager->GetBuildingData(row.byBuildingIndex, row.byLevel, row.byCastleID, record) != 0 || !record ||
                manager->GetBuildingData(row.byBuildingIndex, row.byCastleID, levels) != 0 || !levels)
                continue;
            // Buildings not yet built, without production or not open are left out.
            if (record->wLevel == 0 || !record->ProduceBuilding || !record->bIsOpen) continue;
            if (KSubProduceBuildingLine* line = m_apRow[k]) {
                line->SetBuildingData(levels, record->wLevel);
                line->ShowWindow(eShow_Show, 0);
            }
            ++k;
        }
    }
    // The windows after the last filled one are hidden, also when the manager is missing and k is
    // still 0. ShowProducingPage counts on visible rows coming first.
    for (int32_t i = k; i < kRows; ++i)
        if (m_apRow[i]) m_apRow[i]->ShowWindow(eShow_Hide, 0);
    m_nPage = head.byPage;
    m_nPageCount = head.byPageCount;
    m_strPageLabel = domestic_text::PageLabel(m_strPagePrefix, m_nPage, m_nPageCount);
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KProducePage::UpdateBuildingData")
}

// Uses the same rule as the building page: one page disables both buttons, and otherwise the first
// and last page each disable one.
void KProducePage::UpdateAllBtnState() {
    K_GUARD_BEGIN
    int32_t up = 2, down = 2;
    domestic_text::PageButtonStates(m_nPage, m_nPageCount, up, down);
    if (m_pPageUp) m_pPageUp->SetButtonDefaultState(up);
    if (m_pPageDown) m_pPageDown->SetButtonDefaultState(down);
    K_GUARD_END(u"KProducePage::UpdateAllBtnState")
}

// The local number moves ahead of the reply, and UpdateBuildingData later overwrites it with the
// page actually delivered. Page 1 is the lowest that can be asked for.
void KProducePage::OnPageUp() {
    K_GUARD_BEGIN
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg || m_nPage < 2 || !CDomesticAffairsManager::Exists()) return;
    --m_nPage;
    CDomesticAffairsManager::Instance()->C2CSRequestUpdateProducePage(dlg->m_byListSelector, uint8_t(m_nPage));
    K_GUARD_END(u"KProducePage::OnPageUp")
}

// Limited by the page count of the last data, so no page beyond it is requested; label and buttons
// change only with the reply.
void KProducePage::OnPageDown() {
    K_GUARD_BEGIN
    KOrvanDomesticAffairsDlg* dlg = KOrvanDomesticAffairsDlg::Find();
    if (!dlg || m_nPage >= m_nPageCount || !CDomesticAffairsManager::Exists()) return;
    ++m_nPage;
    CDomesticAffairsManager::Instance()->C2CSRequestUpdateProducePage(dlg->m_byListSelector, uint8_t(m_nPage));
    K_GUARD_END(u"KProducePage::OnPageDown")
}

// Opens the panel for a record or closes it for a null one. The data goes in before the panel is
// shown, so it does not appear with the previous production. The rows beneath lose their counts
// and have their buttons disabled.
void KProducePage::ShowProducingPage(const SDomesticBuildingData* record, float remaining) {
    K_GUARD_BEGIN
    if (!m_pPanel) return;
    if (!record) {
        HideProducingPage();
    } else {
        m_pPanel->SetProducingData(record, remaining);
        m_pPanel->ObtainFocus();
        m_pPanel->ShowWindow(eShow_Show, 0);
        for (KSubProduceBuildingLine* line : m_apRow) {
            // Visible rows are packed from the top, so the first hidden one ends the list.
            if (!line || line->IsHidden()) break;
            line->ClearItemCount();
        }
    }
    OnDirtyNotify();  // the panel and its picture enter or leave the cache
    K_GUARD_END(u"KProducePage::ShowProducingPage")
}

// The rows are not restored here; their counts and buttons return with RefreshProduceBuildingLine
// or new page data.
void KProducePage::HideProducingPage() {
    K_GUARD_BEGIN
    if (m_pPanel) m_pPanel->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KProducePage::HideProducingPage")
}

// Useful only after the panel is hidden, because UpdateButtonState keeps the buttons disabled
// while it is shown. Each row with a level table also returns to its first recipe.
void KProducePage::RefreshProduceBuildingLine() {
    K_GUARD_BEGIN
    for (KSubProduceBuildingLine* line : m_apRow)
        if (line) line->RefreshUI();
    K_GUARD_END(u"KProducePage::RefreshProduceBuildingLine")
}

// Runs both on showing and on hiding the page, so a panel left open does not reappear with old
// data when the page is opened again.
int KProducePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    ShowProducingPage(nullptr, 0.0f);  // hides the panel
    return result;
    K_GUARD_END(u"KProducePage::OnShowWindow")
}

// The page label sits at the same place as on the building page, and the panel, being a child, is
// drawn after it.
void KProducePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (domestic_ui::FixedDrawingPass(*this, mode)) domestic_ui::DrawLine(origin, *this, 11, 459, m_strPageLabel, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KProducePage::RenderWindow")
}

// Lists the two strings this row draws itself and leaves out empty ones; the entries of the combo
// box are not included.
void KSubProduceBuildingLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strTitle.IsEmpty()) out.PushBack(m_strTitle);
    if (!m_strTime.IsEmpty()) out.PushBack(m_strTime);
    K_GUARD_END(u"KSubProduceBuildingLine::GetDrawnTexts")
}

// The countdown is reported as it stood at the last tick, and it is absent once production has
// finished.
void KProducingPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_astrText[0].IsEmpty()) out.PushBack(m_astrText[0]);
    if (!m_astrText[1].IsEmpty()) out.PushBack(m_astrText[1]);
    K_GUARD_END(u"KProducingPage::GetDrawnTexts")
}

void KProducePage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strPageLabel.IsEmpty()) out.PushBack(m_strPageLabel);
    K_GUARD_END(u"KProducePage::GetDrawnTexts")
}
