/*
 * Fills two neighbouring windows of a book dialog: a page that lists titles by type, and a panel
 * that shows the selected title's grades next to an NPC model or a picture. Both read their
 * records from the boss title manager. InitWindow binds the child controls and collects the areas;
 * Update then rebuilds the list and m_vecRows in step, so that a list index also finds its row
 * record. A selection passes through UpdateEntitleInfo to the panel's UpdateData, which replaces
 * what RenderWindow draws. Ticking a box sends the chosen title to the server by way of OnCommand.
 */
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "character/PlayerEntitleState.h"

#include <algorithm>
#include <memory>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheBoss.h"
#include "core/KException.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanMCollectBookEntitleInfo, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanMCollectBookEntitlePage, KWindowBase, 0)

namespace {
constexpr uint32_t kReachedText = 17451, kCloseTip = 17436;
// The first component is alpha, so both colours are fully opaque: grey marks what has not been
// reached, black what has.
constexpr KColor kEntitleGrey{255, 200, 200, 200}, kEntitleBlack{255, 0, 0, 0};

// Yields an empty string while the string manager does not exist. Callers rely on that: InitWindow
// leaves a type with an empty name out of the combo box.
KBasicString EntitleString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The result can be null, so each caller tests it before use.
CEntitleManger_TheBoss* Bosses() {
    return CEntitleManager::Exists() ? CEntitleManager::Instance()->GetTheBossManager() : nullptr;
}

KBasicString EntitleNumber(int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    return text;
}

void EntitleLabel(KLabel* label, const KBasicString& text) {
    if (label) label->SetText(text);
}

// GetNPCData reports success with 0 and hands the record back through its second argument. Both
// are checked, so a success code with a null record still counts as absent.
bool EntitleNpcExists(int32_t npcId) {
    SNPCData* npc = nullptr;
    return CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 && npc;
}
}  // namespace

// ---- the title information panel --------------------------------------------------------------

void KOrvanMCollectBookEntitleInfo::class_PropertiesSetup() {}

void KOrvanMCollectBookEntitleInfo::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    // The cursor hands out the child windows one after another, so these calls must stay in the
    // order of the children in the window layout. Swapping two lines would bind members to the
    // wrong controls.
    m_pCloseBtn = children.Take<KButtonBase>();
    m_pCompleteMark = children.Next();
    m_pTurnBtn1 = children.Take<KButtonBase>();
    m_pTurnBtn2 = children.Take<KButtonBase>();
    m_pGradeList = children.Take<KListCtrl>();
    m_pCountLabel = children.Take<KLabel>();
    m_pTextLabel = children.Take<KLabel>();
    BindClick(m_pCloseBtn, [this] { OnCloseBook(); });
    BindClick(m_pTurnBtn1, [this] { OnStopRotate(); });
    BindClick(m_pTurnBtn2, [this] { OnStopRotate(); });
    ClickOnEveryRelease(m_pTurnBtn1);
    ClickOnEveryRelease(m_pTurnBtn2);
    m_Doll.Create();
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::InitWindow")
}

void KOrvanMCollectBookEntitleInfo::Destroy() {
    K_GUARD_BEGIN
    m_Doll.Destroy();
    // The material may already have been destroyed elsewhere, hence the test before Destroy.
    // Clearing the pointer afterwards makes LoadMapSize create a new material if it is called
    // again.
    if (m_pMapMaterial && !m_pMapMaterial->IsDestroyed()) m_pMapMaterial->Destroy();
    m_pMapMaterial = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::Destroy")
}

// Puts the panel back to showing no title. With the loaded flag at 0 and the picture name empty,
// RenderWindow draws neither model nor picture. UpdateData calls this before each fill, because it
// appends to m_vecGrades and to the grade list and would otherwise stack new grades under old
// ones.
void KOrvanMCollectBookEntitleInfo::ClearData() {
    K_GUARD_BEGIN
    m_bModelLoaded = 0;
    if (m_pTurnBtn1) m_pTurnBtn1->ShowWindow(eShow_Hide, 0);
    if (m_pTurnBtn2) m_pTurnBtn2->ShowWindow(eShow_Hide, 0);
    m_Doll.m_byRotateMode = 0;
    m_Doll.m_nYaw = 0;
    m_strMapPicture = KBasicString();
    m_strCountText = KBasicString();
    m_vecGrades.clear();
    if (m_pGradeList) m_pGradeList->Reset();
    EntitleLabel(m_pCountLabel, KBasicString());
    EntitleLabel(m_pTextLabel, KBasicString());
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::ClearData")
}

// Remembers the picture name for drawing and loads the resource only to learn its pixel size. An
// empty name changes nothing. The class kind is checked before the cast because a material need
// not be a texture, and only a texture has the width and height read here.
void KOrvanMCollectBookEntitleInfo::LoadMapSize(const KBasicString& picture) {
    K_GUARD_BEGIN
    if (picture.IsEmpty()) return;
    if (!m_pMapMaterial)
        m_pMapMaterial = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    m_strMapPicture = picture;
    if (!m_pMapMaterial) return;
    m_pMapMaterial->SetFullPkgName(picture);
    KMaterial* material = m_pMapMaterial->DirectGetResource();
    if (material && material->GetClassKind() == eClassKind_Texture) {
        auto* texture = static_cast<KTexture*>(material);
        m_fMapWidth = float(texture->m_nWidth);
        m_fMapHeight = float(texture->m_nHeight);
    }
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::LoadMapSize")
}

void KOrvanMCollectBookEntitleInfo::LoadNPCDoll(uint16_t npcId) {
    // The flag belongs to the NPC now worn by the doll. A different id drops it and forces a load,
    // while the same id with the flag still set returns at once and skips dressing the model
    // again.
    K_GUARD_BEGIN
    if (npcId != m_Doll.m_wNpcID) m_bModelLoaded = 0;
    if (m_bModelLoaded || !CNPCManager::Exists()) return;
    SNPCData* npc = nullptr;
    // On a failed lookup the loaded flag stays 0, so RenderWindow will not draw a model.
    if (CNPCManager::Instance()->GetNPCData(npcId, npc) != 0 || !npc) return;
    m_Doll.Wear(KMCBookDoll::ModelOf(*npc), npcId, 1);
    m_bModelLoaded = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::LoadNPCDoll")
}

// UpdateData calls this for each grade with the text chosen for the current type. A format such as
// "Defeat %d" with count 50 gives "Defeat 50".
KBasicString KOrvanMCollectBookEntitleInfo::CountLine(const KBasicString& format, int32_t count) {
    K_GUARD_BEGIN
    // The format comes from a string table: the checked formatter prints a
    // conversion that does not take one integer as text.
    KBasicString line;
    line.sprintf(format.c_str(), count);
    return line;
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::CountLine")
}

// Rebuilds the panel for one row of the page. Type 0 shows the NPC model with its turn buttons;
// types 1 and 2 show a picture instead. Every early return comes before ClearData, so when the
// manager or the records are unavailable the panel keeps the title it was showing.
void KOrvanMCollectBookEntitleInfo::UpdateData(const SEntitleRowRecord& row, int32_t type) {
    K_GUARD_BEGIN
    CEntitleManger_TheBoss* bosses = Bosses();
    if (!bosses || type == 65535 || type < 0 || type >= EntitleRows::kTypes) return;
    // The unique_ptr takes ownership of the vector returned here and frees it on every path out.
    // The lists from GetEntitleTypeData, in contrast, are only borrowed and must not be deleted.
    std::unique_ptr<KVector<SEntitleData*>> grades(bosses->GetEntitleTheBossData(type, row.nGroup));
    if (!grades || grades->IsEmpty()) return;
    ClearData();
    // The first grade stands for the whole group: its members, picture and title are used for the
    // panel, and the loop below adds what differs from grade to grade.
    const SEntitleData& first = *(*grades)[0];
    if (type == 0) {
        if (!first.vecMember.IsEmpty() && EntitleNpcExists(first.vecMember[0])) {
            m_Doll.m_byRotateMode = 0;
            m_Doll.m_nYaw = 0;
            LoadNPCDoll(first.vecMember[0]);
        }
        // ClearData has just hidden both turn buttons, so they come back only for type 0.
        if (m_pTurnBtn1) m_pTurnBtn1->ShowWindow(eShow_Show, 0);
        if (m_pTurnBtn2) m_pTurnBtn2->ShowWindow(eShow_Show, 0);
        m_strCountText = EntitleString(uint32_t(kCountTexts[0]));
    } else if (type == 1 || type == 2) {
        LoadMapSize(first.strAbilityPicture);
        m_strCountText = EntitleString(uint32_t(kCountTexts[type]));
    }
    // Shows the row's success count against a fixed limit, for example "120/60000".
    EntitleLabel(m_pCountLabel, EntitleNumber(row.nSuccess) + u"/60000");
    EntitleLabel(m_pTextLabel, first.strTitle);
    for (const SEntitleData* grade : *grades) {
        SGradeRow shown;
        // Each grade is judged on its own count. With 120 successes and grades at 50, 100 and 200,
        // the first two are reached and the third is not.
        shown.bReached = row.nSuccess >= grade->nKillCount ? 1 : 0;
        shown.strName = grade->strDescription;
        // Needs m_strCountText, which ClearData emptied and the type branches above set again, so
        // those branches have to run before this loop.
        shown.strCount = CountLine(m_strCountText, grade->nKillCount);
        const KColor colour = shown.bReached ? kEntitleBlack : kEntitleGrey;
        if (m_pGradeList)
            if (KListCtrl::ListItemPack* item = m_pGradeList->AddItem(KBasicString(), KBasicString(), 0, 0, 43, 0)) {
                // A reached grade gets a picture in front and a third line of text; an unreached
                // one has just its name and count, in grey.
                if (shown.bReached)
                    if (auto* mark = static_cast<KListItemImage*>(item->AddContent(eListContent_Image, 0)))
                        mark->SetPic(KBasicString(u"MINIMAP.NPC030"), 12.0f, 12.0f, 0.0f, 0.0f, 0.0f, 0.0f);
                auto addLine = [&](const KBasicString& text, const KColor& c, int32_t size) {
                    if (auto* line = static_cast<KListItemString*>(item->AddContent(eListContent_String, 3))) {
                        line->SetString(text);
                        line->SetColor(c);
                        line->SetFontSize(size);
                    }
                };
                addLine(shown.strName, colour, 14);
                addLine(shown.strCount, colour, 12);
                if (shown.bReached) addLine(EntitleString(kReachedText), kEntitleBlack, 12);
            }
        m_vecGrades.push_back(shown);
    }
    if (m_pGradeList) m_pGradeList->Reposition();
    if (m_pCompleteMark) m_pCompleteMark->ShowWindow(row.bComplete ? eShow_Show : eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::UpdateData")
}

// Hides the whole book dialog by its kind, not just this panel.
void KOrvanMCollectBookEntitleInfo::OnCloseBook() {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanMonsterCollectBookDlg::kDialogKind, 0);
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::OnCloseBook")
}

void KOrvanMCollectBookEntitleInfo::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    const KPoint cursor = KWindowManager::Exists() ? KWindowManager::Instance()->m_ptCursor : KPoint{-1, -1};
    m_Doll.Tick(elapsed, m_pTurnBtn1, m_pTurnBtn2, cursor);
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::TickWindow")
}

void KOrvanMCollectBookEntitleInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(float(at.x), float(at.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0,
                                    KColor{alpha, 255, 255, 255}, 1, -1, 1);
    // The model takes precedence over the picture. Mode 0 renders the doll itself, and other modes
    // draw its texture.
    if (m_bModelLoaded) {
        if (mode == 0)
            m_Doll.Render(at, alpha);
        else
            m_Doll.DrawTexture(at, alpha);
    } else if (!m_strMapPicture.IsEmpty() && g_KRenderInterface && m_fMapWidth > 0.0f && m_fMapHeight > 0.0f) {
        const KColor white{alpha, 255, 255, 255};
        g_KRenderInterface->DrawTile(m_strMapPicture, 0.0f, 0.0f, float(origin.x + kMapX), float(origin.y + kMapY),
                                     m_fMapWidth, m_fMapHeight, float(kMapSize) / m_fMapWidth,
                                     float(kMapSize) / m_fMapHeight, 0, &white, 1, 0, 1);
    }
    // Children are drawn last so that buttons and labels lie on top of the background and the
    // model or picture.
    RenderChilds(at, mode);
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::RenderWindow")
}

// Returns 0 when a tip was supplied and 1 when there is none. The start mode and direction are
// written in both cases, before the index is tested.
int KOrvanMCollectBookEntitleInfo::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (index != 1 || !data) return 1;
    m_TipData.AddNewLineTipString(EntitleString(kCloseTip), KOrvanTipReferenceData::kTipWidth,
                                  KOrvanTipReferenceData::kTipWidth, KColor{255, 255, 255, 255}, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanMCollectBookEntitleInfo::QueryTipData")
}

// ---- the title page ---------------------------------------------------------------------------

void KOrvanMCollectBookEntitlePage::class_PropertiesSetup() {}

// Types outside 0 to 2 give an empty name, which also keeps the index inside kTypeNames.
KBasicString KOrvanMCollectBookEntitlePage::GetEntitleTypeString(int32_t type) {
    K_GUARD_BEGIN
    return type >= 0 && type <= 2 ? EntitleString(uint32_t(kTypeNames[type])) : KBasicString();
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::GetEntitleTypeString")
}

void KOrvanMCollectBookEntitlePage::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    m_pTypeCombo = children.Take<KComboBox>();
    m_pList = children.Take<KListCtrl>();
    m_pPrevBtn = children.Take<KButtonBase>();
    m_pNextBtn = children.Take<KButtonBase>();
    m_pTypeLabel = children.Take<KLabel>();
    m_pAreaLabel = children.Take<KLabel>();
    m_pCountLabel = children.Take<KLabel>();
    m_pScoreLabel = children.Take<KLabel>();
    if (m_pTypeCombo)
        for (int32_t type = 0; type <= kLastType; ++type) {
            // Names go in by ascending type because Update later selects an entry by passing the
            // type number as its index.
            const KBasicString name = GetEntitleTypeString(type);
            if (!name.IsEmpty()) m_pTypeCombo->AddString(name);
        }
    // Routes list clicks to this page, so that a click also refreshes the information panel.
    if (m_pList) m_pList->m_pfnItemClick = [this](KListCtrl* list, int32_t row) { ListCtrl_ItemClickCallback(list, row); };
    // The information panel is the page's neighbour in the book.
    if (!m_pInfo && m_pParent)
        for (KWindowBase* sibling : m_pParent->m_vecChild)
            if (auto* info = dynamic_cast<KOrvanMCollectBookEntitleInfo*>(sibling)) m_pInfo = info;
    BindClick(m_pPrevBtn, [this] { OnPrevAreaPage(); });
    BindClick(m_pNextBtn, [this] { OnNextAreaPage(); });
    // Emptied first so that running InitWindow again starts a new list of areas. m_nAreaIndex is a
    // position in this list, not an area number.
    m_vecAreas.clear();
    if (CEntitleManger_TheBoss* bosses = Bosses())
        if (KVector<SEntitleData*>* areas = bosses->GetEntitleTypeData(2))
            for (const SEntitleData* record : *areas) {
                KVector<uint16_t> found;
                if (bosses->GetDefeatMobFromArea(record->wAreaID, found) && !found.IsEmpty()) AddArea(record->wGroup);
            }
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::InitWindow")
}

// Keeps only areas for which the manager finds at least one mob, and keeps each once. Duplicates
// are dropped because every entry is one step for the previous and next buttons.
void KOrvanMCollectBookEntitlePage::AddArea(uint16_t area) {
    K_GUARD_BEGIN
    CEntitleManger_TheBoss* bosses = Bosses();
    if (!bosses) return;
    KVector<uint16_t> found;
    if (!bosses->GetDefeatMobFromArea(area, found) || found.IsEmpty()) return;
    if (std::find(m_vecAreas.begin(), m_vecAreas.end(), area) == m_vecAreas.end()) m_vecAreas.push_back(area);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::AddArea")
}

// Gives the boss groups of the current area. The result is empty without a manager or with an
// index out of range, and Update then lists nothing for type 0.
KVector<uint16_t> KOrvanMCollectBookEntitlePage::GetAreaBossGroup() const {
    K_GUARD_BEGIN
    KVector<uint16_t> out;
    CEntitleManger_TheBoss* bosses = Bosses();
    if (bosses && m_nAreaIndex >= 0 && m_nAreaIndex < int32_t(m_vecAreas.size()))
        bosses->GetDefeatMobFromArea(m_vecAreas[size_t(m_nAreaIndex)], out);
    return out;
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::GetAreaBossGroup")
}

bool KOrvanMCollectBookEntitlePage::GetAreaString(int32_t area, KBasicString& out) const {
    K_GUARD_BEGIN
    CEntitleManger_TheBoss* bosses = Bosses();
    if (!bosses || area < 0 || area >= int32_t(m_vecAreas.size())) return false;
    // The area's display name comes from the type 2 titles: the first record of the group stored
    // in m_vecAreas supplies it.
    std::unique_ptr<KVector<SEntitleData*>> records(bosses->GetEntitleTheBossData(2, m_vecAreas[size_t(area)]));
    if (!records || records->IsEmpty()) return false;
    out = (*records)[0]->strTitle;
    return true;
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::GetAreaString")
}

void KOrvanMCollectBookEntitlePage::RefreshButtonState() {
    K_GUARD_BEGIN
    const int32_t count = int32_t(m_vecAreas.size());
    // State 2 is set where there is no area to move to. With three areas, index 0 gives the
    // previous button 2 and the next button 0, and index 2 gives the reverse. With no areas and
    // index 0, both get 2.
    if (m_pPrevBtn) m_pPrevBtn->SetButtonDefaultState(m_nAreaIndex >= 1 ? 0 : 2);
    if (m_pNextBtn) m_pNextBtn->SetButtonDefaultState(m_nAreaIndex < count - 1 ? 0 : 2);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::RefreshButtonState")
}

// The area name belongs to type 0 only and is blanked for the others. If the name cannot be found,
// the label keeps its text.
void KOrvanMCollectBookEntitlePage::RefreshAreaString() {
    K_GUARD_BEGIN
    if (m_nType == 0) {
        KBasicString name;
        if (GetAreaString(m_nAreaIndex, name)) EntitleLabel(m_pAreaLabel, name);
    } else {
        EntitleLabel(m_pAreaLabel, KBasicString());
    }
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::RefreshAreaString")
}

// Ticks the box if this title is the one the main player currently displays, and unticks it
// otherwise. Callers may pass the box or leave it null to have it looked up by group.
void KOrvanMCollectBookEntitlePage::UpdateCheckBox(int32_t type, int32_t group, KCheckBox* box) {
    K_GUARD_BEGIN
    if (!box) {
        // The rows on hand belong to m_nType, and group numbers are compared without a type, so
        // searching them for another type could hit the wrong title.
        if (type != m_nType) return;
        for (int32_t row = int32_t(m_vecRows.size()) - 1; row >= 0 && !box; --row)
            if (m_vecRows[size_t(row)].pCheckBox && m_vecRows[size_t(row)].nGroup == group)
                box = m_vecRows[size_t(row)].pCheckBox;
        if (!box) return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool shown = player && player.EntitleState()->m_ShownBossEntitle.wType == type &&
                       player.EntitleState()->m_ShownBossEntitle.wGroup == group;
    box->SetCheck(shown ? 1 : 0);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::UpdateCheckBox")
}

void KOrvanMCollectBookEntitlePage::UpdateEntitleInfo() {
    // Looks for the panel again if InitWindow did not find it among the siblings.
    K_GUARD_BEGIN
    if (!m_pInfo && m_pParent)
        for (KWindowBase* sibling : m_pParent->m_vecChild)
            if (auto* info = dynamic_cast<KOrvanMCollectBookEntitleInfo*>(sibling)) m_pInfo = info;
    if (!m_pList || !m_pInfo) return;
    const int32_t row = m_pList->GetSelectItemIndex();
    // Both bounds matter: m_vecRows never shrinks in Update, so after a shorter fill it still
    // holds old rows beyond the end of the list.
    if (row < 0 || row >= m_pList->GetItemCount() || row >= int32_t(m_vecRows.size())) return;
    m_pInfo->UpdateData(m_vecRows[size_t(row)], m_nType);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::UpdateEntitleInfo")
}

// Rebuilds the list for a type and, for type 0, an area. A type above kLastType means keep the
// current one, which is how the previous and next buttons call it; a negative type returns at
// once. An area out of range leaves m_nAreaIndex alone.
void KOrvanMCollectBookEntitlePage::Update(int32_t area, int32_t type) {
    K_GUARD_BEGIN
    if (type > kLastType) type = m_nType;
    if (type > kLastType || type < 0) return;
    CEntitleManger_TheBoss* bosses = Bosses();
    KVector<SEntitleData*>* records = bosses ? bosses->GetEntitleTypeData(type) : nullptr;
    const bool anyEnabled =
        records && std::any_of(records->begin(), records->end(), [](const SEntitleData* r) { return r->bEnabled; });
    // If the type has no enabled record, the current type, list and panel all stay as they are,
    // and only the totals at the end are refreshed.
    if (anyEnabled) {
        // The selection survives only a refresh of the same type. It has to be read here, before
        // Reset empties the list.
        int32_t remembered = 0;
        if (type == m_nType && m_pList) remembered = m_pList->GetSelectItemIndex();
        m_nType = type;
        if (m_pTypeCombo) m_pTypeCombo->SetCurSel(type, 0);
        EntitleLabel(m_pTypeLabel, GetEntitleTypeString(type));
        if (m_pPrevBtn) m_pPrevBtn->SetButtonDefaultState(type != 0 ? 2 : 0);
        if (m_pNextBtn) m_pNextBtn->SetButtonDefaultState(type != 0 ? 2 : 0);
        KVector<uint16_t> areaBosses;
        if (type == 0) {
            // The index must be set before the three calls that follow from it: button states,
            // boss groups and area name.
            if (area >= 0 && area < int32_t(m_vecAreas.size())) m_nAreaIndex = area;
            RefreshButtonState();
            areaBosses = GetAreaBossGroup();
        }
        RefreshAreaString();
        // These pointers refer to boxes inside the list items, so they are dropped before the list
        // is reset. The checks below also take a null box to mean that the row is left over from
        // an earlier fill.
        for (SEntitleRowRecord& row : m_vecRows) row.pCheckBox = nullptr;
        m_vecCaptions.clear();
        if (m_pList) m_pList->Reset();
        const bool plainBoxes = !CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLE);
        const int32_t count = records->Count();
        for (int32_t i = 0; i < count; ++i) {
            const SEntitleData& record = *(*records)[i];
            if (!record.bEnabled) continue;
            const uint16_t group = record.wGroup;
            if (type == 2 && bosses->CheckIsNeedHideAreaGroup(group)) continue;
            // Records hold one entry per grade, but a group gets a single list row. Later grades
            // of a group already shown in this pass are skipped here.
            if (std::any_of(m_vecRows.begin(), m_vecRows.end(),
                            [group](const SEntitleRowRecord& r) { return r.pCheckBox && r.nGroup == group; }))
                continue;
            KVector<uint16_t> found;
            if (type == 0) {
                auto at = std::find(areaBosses.begin(), areaBosses.end(), group);
                if (at == areaBosses.end()) continue;
                // Each group is struck off once used. With bosses {11, 12}, the first record of
                // group 11 makes a row, and any later record of group 11 no longer finds it and is
                // skipped.
                areaBosses.EraseAt(int32_t(at - areaBosses.begin()));
            } else if (type == 1) {
                if (!bosses->GetDefeatMobFromInstance(group, found) || found.IsEmpty()) continue;
            } else if (type == 2) {
                if (!bosses->GetDefeatMobFromArea(group, found) || found.IsEmpty()) continue;
            }
            if (!m_pList) continue;
            KListCtrl::ListItemPack* item = m_pList->AddItem(KBasicString(), KBasicString(), 0, 0, kRowHeight, 0);
            if (!item) continue;
            const int32_t rowNumber = m_pList->GetItemCount() - 1;
            KCheckBox* box = nullptr;
            if (auto* cell = static_cast<KListItemWinObject*>(item->AddContent(eListContent_WinObject, kCheckColumn)))
                box = dynamic_cast<KCheckBox*>(cell->SetWinObject(u"KCheckBox", 14, 14));
            if (box) {
                box->SetIconSize(14, 14);
                if (plainBoxes) {
                    box->SetPic(0, KBasicString(u"BOOK.BOOK023"));
                    box->SetPic(1, KBasicString(u"BOOK.BOOK024"));
                    box->SetPic(2, KBasicString(u"BOOK.BOOK025"));
                    box->SetPic(3, KBasicString(u"BOOK.BOOK023"));
                }
                // The box carries its list row as its id. OnCommand takes a row number from its
                // parameter and uses it to index m_vecRows.
                box->m_wID = uint16_t(rowNumber);
                box->ShowWindow(eShow_Show, 0);
            }
            // The grade walk: the highest grade whose count is reached.
            const uint16_t success = bosses->GetEntitleSuccessNum(type, group);
            // Relies on a group's grades being adjacent and ordered by rising count. With 120
            // successes and grades at 50, 100 and 200, the walk passes two, sets highest to the
            // second and stops at the third, so the title is not complete. With 200 it also passes
            // the third, finds no further grade in the group and sets complete. With 0 successes
            // no walk is made and highest stays -1.
            int32_t k = i, highest = -1;
            bool complete = false;
            if (success != 0) {
                while (success >= (*records)[k]->nKillCount) {
                    highest = k;
                    if (k + 1 >= count || (*records)[k + 1]->wGroup != group) {
                        complete = true;
                        break;
                    }
                    ++k;
                }
            }
            SStaticText caption;
            // An unreached title shows its general name in grey; otherwise the description of the
            // highest reached grade is shown in black.
            caption.m_strText = caption.m_strOriginal =
                highest < 0 ? record.strTitle : (*records)[highest]->strDescription;
            caption.m_Color = highest < 0 ? kEntitleGrey : kEntitleBlack;
            if (box) box->SetTxt(caption, 0, 4);
            m_vecCaptions.push_back(caption.m_strText);
            SEntitleRowRecord row{box, group, complete ? 1 : 0, success, -1};
            if (highest < 0) {
                if (box) box->SetButtonDefaultState(2);
            } else {
                row.nGrade = (*records)[highest]->wLevel;
                // The row is not in m_vecRows yet, so the box is passed in directly instead of
                // being searched for.
                UpdateCheckBox(m_nType, group, box);
            }
            if (int32_t(m_vecRows.size()) <= rowNumber) m_vecRows.resize(size_t(rowNumber) + 1);
            // Stored under the number of the item just added, which keeps m_vecRows and the list
            // aligned even though skipped records leave gaps in i.
            m_vecRows[size_t(rowNumber)] = row;
            // Moves on past the grades already walked. In the example above, i lands on the third
            // grade and the loop then continues after it.
            i = std::max(i, k);
        }
        if (m_pList) {
            if (m_pList->GetItemCount() > 0) {
                // The new list may be shorter than before, so a remembered row that no longer
                // exists falls back to the first.
                if (remembered < 0 || remembered >= m_pList->GetItemCount()) remembered = 0;
                m_pList->SelectItemIgnoreScrollView(remembered, 1, 1);
                // Runs after the selection and after all rows are stored, since it reads both to
                // fill the panel.
                UpdateEntitleInfo();
            } else if (m_pInfo) {
                m_pInfo->ClearData();
            }
            m_pList->Reposition();
        }
    }
    const int32_t earned = bosses ? bosses->GetEntitleNum() : 0;
    EntitleLabel(m_pCountLabel, EntitleNumber(earned));
    // Each earned title counts ten points, so 7 titles show a score of 70.
    EntitleLabel(m_pScoreLabel, EntitleNumber(earned * 10));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::Update")
}

int KOrvanMCollectBookEntitlePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    if (event == 5) {
        if (m_pTypeCombo) Update(m_pTypeCombo->GetCurSel());
        return 1;
    }
    if (event != 7) return 0;
    // With this switch on, ticking a box sends nothing to the server, yet the event still counts
    // as handled.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLE)) return 1;
    // The upper 16 bits hold the row and the lower 16 the check state: 0x00030001 means row 3 was
    // ticked.
    const int32_t row = int32_t((uint32_t(param) >> 16) & 0xFFFF), checked = int32_t(param & 0xFFFF);
    if (!m_pList || row < 0 || row >= m_pList->GetItemCount() || row >= int32_t(m_vecRows.size())) return 1;
    const SEntitleRowRecord& record = m_vecRows[size_t(row)];
    // Ticking sends the type, group and highest reached grade of the row. Unticking needs no row
    // data, as it clears the one title that is set.
    if (CEntitleManger_TheBoss* bosses = Bosses()) {
        if (checked)
            bosses->C2GSSettingEntitle(uint16_t(m_nType), uint16_t(record.nGroup), uint16_t(record.nGrade), 0);
        else
            bosses->C2GSClearSettingEntitle();
    }
    // Only one title can be displayed at a time, so the boxes behave like a radio group and all
    // others are unticked.
    for (size_t i = 0; i < m_vecRows.size(); ++i)
        if (int32_t(i) != row && m_vecRows[i].pCheckBox) m_vecRows[i].pCheckBox->SetCheck(0);
    return 1;
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::OnCommand")
}

void KOrvanMCollectBookEntitlePage::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    const KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book || !book->m_pEntitlePage || !list) return;
    // The list's own click handling goes first because UpdateEntitleInfo reads the selected row
    // back from the list.
    KListCtrl::ListCtrl_ClickCallback(list, row);
    UpdateEntitleInfo();
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::ListCtrl_ItemClickCallback")
}

// Passes a type just above kLastType so that Update keeps the current one. The index itself
// changes inside Update, and only while type 0 is shown.
void KOrvanMCollectBookEntitlePage::OnPrevAreaPage() {
    K_GUARD_BEGIN
    if (m_nAreaIndex > 0) Update(m_nAreaIndex - 1, kLastType + 1);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::OnPrevAreaPage")
}

// Stops at the last area instead of wrapping round. The size is made signed before subtracting, so
// an empty list gives -1 and not a huge number.
void KOrvanMCollectBookEntitlePage::OnNextAreaPage() {
    K_GUARD_BEGIN
    if (m_nAreaIndex < int32_t(m_vecAreas.size()) - 1) Update(m_nAreaIndex + 1, kLastType + 1);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::OnNextAreaPage")
}

void KOrvanMCollectBookEntitlePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(float(at.x), float(at.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0,
                                    KColor{GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
    // Coordinates are handed down as absolute positions: the page adds its own offset to the
    // origin, and the children start from the result.
    RenderChilds(at, mode);
    K_GUARD_END(u"KOrvanMCollectBookEntitlePage::RenderWindow")
}
