/*
 * Shows missions as a tree. A map from catalog name to catalog record owns the line records, while
 * the buttons and check boxes they point to are child windows of the list. AddMission builds the
 * records and their hidden windows, and RenderWindow decides which of them stand in view and
 * where. Clicks and box changes come back through OnCommand, which unpacks the catalog index or
 * mission id and goes on to ClickTree, ToggleTip or CheckLines. m_nOpenCatalogNum, m_nListedNum
 * and m_bAllFolded are plain values, so code that adds, removes or folds has to update them
 * itself.
 */
#include "missions/KMissionListBox.h"

#include "base/FunctionBarHooks.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "MissionViewText.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionMsgManager.h"
#include "missions/MissionManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/PlayerMissionState.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KCheckBox.h"
#include "ui/KGameButtons.h"
#include "ui/KItemPicture.h"
#include "ui/KPictureBase.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMissionListBox, KWindowBase, 0)

namespace {

constexpr uint32_t kHeaderString = 7004;
constexpr uint32_t kLevelString = 7005;
constexpr uint32_t kFailedString = 7014;
constexpr uint32_t kAutoPathTipString = 7098;

// Indexed by button picture slot, 0 to 3. Both tables must keep the same order, since
// SetFoldPictures swaps all four at once.
const char16_t* const kUnfoldedPics[4] = {u"NALLIANCE.ALS021", u"NALLIANCE.ALS021P", u"NALLIANCE.ALS021D",
                                          u"NALLIANCE.ALS021L"};
const char16_t* const kFoldedPics[4] = {u"NALLIANCE.ALS020", u"NALLIANCE.ALS020P", u"NALLIANCE.ALS020D",
                                        u"NALLIANCE.ALS020L"};

// The top byte of argb is dropped in favour of the alpha passed in. For example, 0xFFFFCA8C with
// alpha 128 gives {128, 255, 202, 140}.
KColor ListColor(uint32_t argb, uint8_t alpha) {
    return KColor{alpha, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

// The colour depends on the player's level as well as the mission's, so a stored one goes stale
// when the player's level changes; RefreshTextBtnColor computes it again. Without a player, level
// 1 is assumed.
uint32_t ListLineColour(int32_t level) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    uint32_t colour = 0xFF;
    CMissionManager::CalcMissionColor4PlayerLevDiffer(player ? int32_t(player.GetLev()) : 1, level, colour);
    return colour;
}

// The kind label and icon by quest class type: 0 none, 1, 3, 4 labelled;
// -1 for a class type the list cannot show.
int32_t ListKindString(int32_t classType) {
    switch (classType) {
        case 0: return 0;
        case 1: return 7061;
        case 3: return 7063;
        case 4: return 7064;
        default: return -1;
    }
}

// Has to cover the same class types as ListKindString. RenderWindow asks for an icon only where
// that function gave a positive id, so the empty default is not reached from there.
const char16_t* ListKindIcon(int32_t classType) {
    switch (classType) {
        case 1: return u"ENMIX.MISSION2";
        case 3: return u"ENMIX.MISSION3";
        case 4: return u"ENMIX.MISSION4";
        default: return u"";
    }
}

// Asked at each use, not stored. The switch decides whether lines have check boxes, in which
// columns the tree stands and how a failed mission is marked.
bool ListTipBoxes() { return MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP); }

void ListHide(KWindowBase* window) {
    if (window) window->ShowWindow(eShow_Hide, 0);
}

// Null is accepted, so a line whose button or check box could not be made is laid out like the
// others.
void ListPlace(KWindowBase* window, int32_t x, int32_t y) {
    if (!window) return;
    window->MoveTo(x, y, 0);
    window->ShowWindow(eShow_Display, 0);
}

}  // namespace

// ---- the line record ----

KBasicString SMISSIONLISTBOXINFO::CompletionMark(int32_t state) {
    K_GUARD_BEGIN
    const bool china = MissionViews::SwitchOn(FO_ENABLECHINAMISSIONMARK);
    // State 1 alone gives the first mark; 0, 2 and any other value give the second. AddMission
    // therefore turns state 2 into 1 before it asks for a mark.
    if (state == 1) return china ? KBasicString(u"MINIMAP.MIS01CN") : KBasicString(u"MISSION.MIS006");
    return china ? KBasicString(u"MISSION.MIS010CN") : KBasicString(u"MISSION.MIS007");
    K_GUARD_END(u"SMISSIONLISTBOXINFO::CompletionMark")
}

// Writes picture slot 0, while an offered line got its picture in slot 2. This is how the line
// receives its own mark once the mission is accepted.
void SMISSIONLISTBOXINFO::UpdateMissionComplete(int32_t state) {
    K_GUARD_BEGIN
    nState = state;
    if (pButton) pButton->SetPic(0, CompletionMark(state));
    K_GUARD_END(u"SMISSIONLISTBOXINFO::UpdateMissionComplete")
}

// Works out bTimeOut afresh. The flag is cleared first, so a missing manager, attribute record or
// player, or a mission without a timer, leaves the line as not timed out.
void SMISSIONLISTBOXINFO::RefreshMissionTimer() {
    K_GUARD_BEGIN
    bTimeOut = 0;
    const SMISSIONATTR* attr = nullptr;
    if (!CMissionManager::Exists() || CMissionManager::GetMissionAttrByID(int32_t(dwMissionID), attr) != 0 || !attr)
        return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const bool timed = CNPCClientQuestManager::Exists() &&
                       CNPCClientQuestManager::Instance()->IsTimerMission(uint16_t(dwMissionID));
    if (!timed) return;
    // Accept types below 2 use the fixed mission data and timer slot 0. From 2 upwards, the type
    // less 2 picks the unfixed record, so type 4 reads record 2, and these types share timer slot
    // 1.
    if (attr->nAcceptType < 2) {
        // Both conditions are needed: a timer at zero may also be one that was never started.
        if (player.MissionState()->m_FixMissionDataExt.byTimerRunning != 0 &&
            player.MissionState()->m_afMissionTimer[0] == 0.0f)
            bTimeOut = 1;
        return;
    }
    const SMissionDataExt* ext = player.GetUnfixMissionDataExt(attr->nAcceptType - 2);
    if (ext && ext->byTimerRunning != 0 && player.MissionState()->m_afMissionTimer[1] == 0.0f) bTimeOut = 1;
    K_GUARD_END(u"SMISSIONLISTBOXINFO::RefreshMissionTimer")
}

// ---- the list ----

KMissionListBox::~KMissionListBox() noexcept(false) {
    // The records only: the window tree is gone or going.
    for (auto it = m_mapCatalog.Begin(); !it.IsEnd(); it.Next()) {
        // The lines go before their catalog, because deleting the catalog also destroys the vector
        // holding their pointers. After Destroy the map is already empty and this loop does
        // nothing.
        for (SMISSIONLISTBOXINFO* line : it.Value()->vecLine) delete line;
        delete it.Value();
    }
    m_mapCatalog.Clear();
}

void KMissionListBox::class_PropertiesSetup() {}

void KMissionListBox::Destroy() {
    K_GUARD_BEGIN
    ClearMission();
    KWindowBase::Destroy();
    if (m_pFailMark) DelClientWindow(m_pFailMark);
    m_pFailMark = nullptr;
    K_GUARD_END(u"KMissionListBox::Destroy")
}

// Binds the children by position. With the tip switch on, the layout begins with the check-all
// box, so the fold button and the scroll bar move from indexes 0 and 1 to 1 and 2. A child of the
// wrong class is skipped but still uses up its index.
void KMissionListBox::InitWindow() {
    K_GUARD_BEGIN
    int32_t next = 0;
    auto child = [this](int32_t i) { return i < m_vecChild.Count() ? m_vecChild[i] : nullptr; };
    if (MissionViews::SwitchOn(FO_ENABLENEWMISSIONTIP)) {
        KWindowBase* box = child(next++);
        if (box && box->IsKindOf(KRUNTIME_CLASS(KCheckBox))) {
            m_pCheckAllBox = static_cast<KCheckBox*>(box);
            // The notify kind tells the boxes apart: 2 for a line, 3 for a catalog and 4 for the
            // whole list.
            m_pCheckAllBox->m_nNotifyKind = 4;
        }
    }
    KWindowBase* fold = child(next++);
    if (fold && fold->IsKindOf(KRUNTIME_CLASS(KButtonBase))) {
        m_pFoldAllBtn = static_cast<KButtonBase*>(fold);
        // The handler keeps a bare pointer to the list, so it may run only while the list is
        // alive.
        m_pFoldAllBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnFoldingAllCallBack(); };
    }
    KWindowBase* bar = child(next++);
    if (bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase))) m_pScrollBar = static_cast<KScrollBarBase*>(bar);
    // The null test keeps a repeated InitWindow from adding a second marker.
    if (ListTipBoxes() && !m_pFailMark) {
        // The failed-or-timed marker, drawn by the list at each such line.
        m_pFailMark = AddClientWindow(u"KSimplePicture", 0, 0, kFailMarkSize, kFailMarkSize, 0, 1);
        if (m_pFailMark && m_pFailMark->m_pSpellTile) {
            m_pFailMark->m_pSpellTile->CreateCutPicDataSize(1, float(kFailMarkSize), float(kFailMarkSize));
            m_pFailMark->m_pSpellTile->CutPicSetName(0, KBasicString(u"NMISSION.MIS006"));
        }
        // The window itself stays hidden. RenderWindow draws its picture directly, so a single
        // marker can appear on several lines in one frame.
        ListHide(m_pFailMark);
    }
    K_GUARD_END(u"KMissionListBox::InitWindow")
}

// Gives the catalogs in the map's order, which is the order on screen and the one UpdateScrollbar
// counts in. The pointers are borrowed and become invalid when DiscardMission or ClearMission
// deletes their catalogs.
KVector<SMISSIONCATALOGINFO*> KMissionListBox::CatalogsInOrder() {
    K_GUARD_BEGIN
    KVector<SMISSIONCATALOGINFO*> out;
    for (auto it = m_mapCatalog.Begin(); !it.IsEnd(); it.Next()) out.PushBack(it.Value());
    return out;
    K_GUARD_END(u"KMissionListBox::CatalogsInOrder")
}

int32_t KMissionListBox::LineCount() {
    K_GUARD_BEGIN
    int32_t n = 0;
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder()) n += catalog->vecLine.Count();
    return n;
    K_GUARD_END(u"KMissionListBox::LineCount")
}

// Searches by the number given at creation, not by position in the tree. Removing a catalog does
// not renumber the others, so gaps are normal.
SMISSIONCATALOGINFO* KMissionListBox::FindCatalog(int32_t index) {
    K_GUARD_BEGIN
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder())
        if (catalog->nIndex == index) return catalog;
    return nullptr;
    K_GUARD_END(u"KMissionListBox::FindCatalog")
}

// The box is returned hidden, and RenderWindow shows it once its row is in view. If no KCheckBox
// can be made the result is null, which the users of the stored pointer test for.
KCheckBox* KMissionListBox::MakeCheckBox(int32_t notifyKind, uint16_t id) {
    K_GUARD_BEGIN
    KWindowBase* window = AddClientWindow(u"KCheckBox", 0, 0, kCheckSize, kCheckSize, 0, 1);
    if (!window || !window->IsKindOf(KRUNTIME_CLASS(KCheckBox))) return nullptr;
    auto* box = static_cast<KCheckBox*>(window);
    box->SetIconSize(kCheckSize, kCheckSize);
    // Unchecked and checked: two cuts of the shared button sheet.
    const float cutX[2] = {87.0f, 75.0f};
    for (int32_t state = 0; state < 2; ++state) {
        box->SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
        if (KSpellTileFun* tile = box->m_pSpellTile) {
            tile->CutPicX(state, cutX[state]);
            tile->CutPicY(state, 101.0f);
            tile->CutPicWidth(state, float(kCheckSize));
            tile->CutPicHeight(state, float(kCheckSize));
        }
    }
    box->m_nNotifyKind = notifyKind;
    // The id comes back to OnCommand in the high half of the parameter: a mission id from a line's
    // box, a catalog index from a catalog's box.
    box->m_wID = id;
    ListHide(box);
    return box;
    K_GUARD_END(u"KMissionListBox::MakeCheckBox")
}

void KMissionListBox::SetFoldPictures(KButtonBase* button, int32_t open) {
    K_GUARD_BEGIN
    if (!button) return;
    for (int32_t i = 0; i < 4; ++i) button->SetPic(i, open ? kUnfoldedPics[i] : kFoldedPics[i]);
    K_GUARD_END(u"KMissionListBox::SetFoldPictures")
}

// Changes the picture only; the callers set m_bAllFolded to match.
void KMissionListBox::RefreshFoldingAllBtn(int32_t open) {
    K_GUARD_BEGIN
    SetFoldPictures(m_pFoldAllBtn, open);
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::RefreshFoldingAllBtn")
}

// Returns 0 if a new line was added. It returns 1 if the mission is already in this catalog, if
// the record dialog does not exist, or if debug output is on and the mission has no attributes.
// The same id under another catalog name is not looked for.
int32_t KMissionListBox::AddMission(const KBasicString& catalogName, uint32_t missionId, int32_t level,
                                    const KBasicString& name, int32_t classType, int32_t state) {
    K_GUARD_BEGIN
    SMISSIONCATALOGINFO** found = m_mapCatalog.FindValue(catalogName);
    SMISSIONCATALOGINFO* catalog = found ? *found : nullptr;
    if (catalog) {
        // A listed mission is not listed again, and not counted again; an
        // offered line (page 4) that the player has accepted becomes his.
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine)
            if (line->dwMissionID == missionId) {
                if (line->nState == 2 && state != 2) {
                    line->UpdateMissionComplete(state);
                    ++m_nListedNum;
                    OnDirtyNotify();
                }
                return 1;
            }
    }
    // This exit and the debug one below come before anything is allocated, so a refused mission
    // leaves no empty catalog behind.
    if (!KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(KOrvanRecordDlg::kKind)) return 1;
    KBasicString caption;
    if (m_nListKind == 0) caption = MissionViews::Text(kLevelString) + MissionViews::Number(level) + name;
    else caption = name;
    if (IsDebugOutputOn()) {
        const SMISSIONATTR* attr = nullptr;
        if (CMissionManager::GetMissionAttrByID(int32_t(missionId), attr) != 0 || !attr) return 1;
        caption += KBasicString(u"[QID=") + MissionViews::Number(missionId) + u"][KEY=" +
                   MissionViews::Number(attr->nValue4) + u"]";
    }
    if (!catalog) {
        catalog = new SMISSIONCATALOGINFO;
        // A new catalog starts open. It therefore counts as open at once, and the fold-all button
        // must offer folding again even if everything was folded before.
        ++m_nOpenCatalogNum;
        RefreshFoldingAllBtn(1);
        m_bAllFolded = 0;
        // The 13 + 2 = 15 pixels make room for the fold picture, and the text starts at x 15
        // below. A name 60 pixels wide gives a button of 75.
        const int32_t width = int32_t(float(MissionViews::TextWidth(catalogName)) + 13.0f + 2.0f);
        KWindowBase* window = AddClientWindow(u"KTextButton", 0, 0, width, 13, 0, 1);
        if (window && window->IsKindOf(KRUNTIME_CLASS(KTextButton))) {
            auto* title = static_cast<KTextButton*>(window);
            SStaticText text;
            text.m_strText = catalogName;
            text.m_nX = 15;
            title->SetTxt(text, 0, 0);
            title->m_nPicWidth = 15;
            title->m_nPicHeight = 13;
            title->SetIconSize(15, 13);
            title->SetTextOffsetSize(1, 1);
            SetFoldPictures(title, 1);
            title->ShowWindow(eShow_Hide, 0);
            catalog->pTitle = title;
        }
        // Must stand before the increment on the next line: the box id has to equal
        // catalog->nIndex, or OnCommand would act on another catalog.
        if (ListTipBoxes()) catalog->pCheckBox = MakeCheckBox(3, uint16_t(m_nNextCatalogIndex));
        catalog->nIndex = m_nNextCatalogIndex++;
        if (catalog->pTitle) {
            catalog->pTitle->m_wCommand = kCmdCatalog;
            catalog->pTitle->m_nParam = catalog->nIndex;
        }
        // Reached only if the name was not found above, so the key is new. From here on the map
        // owns the record.
        m_mapCatalog.InsertUnique(catalogName, catalog);
    }
    auto* line = new SMISSIONLISTBOXINFO;
    line->dwMissionID = missionId;
    line->nLevel = level;
    line->nClassType = classType;
    line->dwColor = ListLineColour(level);
    // The bare name, without the level prefix or the debug suffix of the caption, because
    // ClickTree passes it on as the name for the mission tip.
    line->strText = name;
    int32_t width = MissionViews::TextWidth(caption);
    // RenderWindow puts the button at x 40 at most, so a width of 325 ends it at 365, short of the
    // kind icons at 377.
    if (MissionViews::IsEnglishRegion()) width = std::min(width, 325);
    // A caption without width still gets a button one pixel wide.
    KWindowBase* window = AddClientWindow(u"KMissionButton", 18, 0, std::max(width, 1), kRow, 0, 1);
    if (window && window->IsKindOf(KRUNTIME_CLASS(KMissionButton))) {
        auto* button = static_cast<KMissionButton*>(window);
        SStaticText text;
        text.m_strText = caption;
        text.m_Color = ListColor(line->dwColor, 255);
        text.m_nX = 18;
        button->SetTxt(text, 0, 0);
        button->ShowWindow(eShow_Hide, 0);
        button->m_wCommand = kCmdLine;
        // The catalog index goes into the high 16 bits and the mission id into the low 16. Catalog
        // 3 with mission 1200 gives 3 * 65536 + 1200 = 197808. OnCommand and UpdateScrollbar read
        // this value back, so a change of layout must reach them too.
        button->m_nParam = int32_t((uint32_t(catalog->nIndex) << 16) | (missionId & 0xFFFF));
        button->m_nPicWidth = kRow;
        button->m_nPicHeight = kRow;
        button->SetIconSize(kRow, kRow);
        if (KSpellTileFun* tile = button->m_pSpellTile) MissionViews::CutLineButtonBackgrounds(*tile, float(kRow));
        button->SetTextOffsetSize(1, 1);
        line->pButton = button;
    }
    if (ListTipBoxes()) line->pCheckBox = MakeCheckBox(2, uint16_t(missionId));
    line->nState = state;
    if (line->pButton) {
        // An offered line carries the complete mark in its disabled picture
        // only; its own mark comes when the player accepts it.
        const KBasicString mark = SMISSIONLISTBOXINFO::CompletionMark(state == 0 ? 0 : 1);
        line->pButton->SetPic(state == 2 ? 2 : 0, mark);
        line->pButton->SetIconSize(kRow, kRow);
    }
    catalog->vecLine.PushBack(line);
    // Offered lines, state 2, are not counted as the player's. DiscardMission applies the same
    // test when it takes a line away.
    if (state != 2) ++m_nListedNum;
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KMissionListBox::AddMission")
}

// Removes the first line with this id together with its windows, and the catalog as well if that
// was its last line. An id that is not listed changes nothing.
void KMissionListBox::DiscardMission(uint32_t missionId) {
    K_GUARD_BEGIN
    for (auto it = m_mapCatalog.Begin(); !it.IsEnd(); it.Next()) {
        SMISSIONCATALOGINFO* catalog = it.Value();
        for (int32_t i = 0; i < catalog->vecLine.Count(); ++i) {
            SMISSIONLISTBOXINFO* line = catalog->vecLine[i];
            if (line->dwMissionID != missionId) continue;
            // Must happen before the delete below; otherwise the next click would reach the old
            // selection through a dangling pointer.
            if (m_pSelectLine == line) m_pSelectLine = nullptr;
            if (line->pButton) DelClientWindow(line->pButton);
            if (line->pCheckBox) DelClientWindow(line->pCheckBox);
            if (line->nState != 2) --m_nListedNum;
            delete line;
            catalog->vecLine.EraseAt(i);
            if (catalog->vecLine.Count() == 0) {
                // A folded catalog already left the open count when it was folded.
                if (!catalog->bFolded) --m_nOpenCatalogNum;
                if (catalog->pTitle) DelClientWindow(catalog->pTitle);
                if (catalog->pCheckBox) DelClientWindow(catalog->pCheckBox);
                delete catalog;
                m_mapCatalog.Erase(it);
            }
            OnDirtyNotify();
            // The vector, and perhaps the map under the iterator, has just changed, so neither
            // loop may go on.
            return;
        }
    }
    K_GUARD_END(u"KMissionListBox::DiscardMission")
}

void KMissionListBox::ClearMission() {
    K_GUARD_BEGIN
    for (auto it = m_mapCatalog.Begin(); !it.IsEnd(); it.Next()) {
        for (SMISSIONLISTBOXINFO* line : it.Value()->vecLine) delete line;
        delete it.Value();
    }
    m_mapCatalog.Clear();
    // The selected line was one of the records just deleted.
    m_pSelectLine = nullptr;
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::ClearMission")
}

// Gives the index of the catalog holding the mission and stores the line in out. With -1, out is
// left as it was. The line still belongs to its catalog.
int32_t KMissionListBox::QueryMissionCatalog(uint32_t missionId, SMISSIONLISTBOXINFO*& out) {
    K_GUARD_BEGIN
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder())
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine)
            if (line->dwMissionID == missionId) {
                out = line;
                return catalog->nIndex;
            }
    return -1;
    K_GUARD_END(u"KMissionListBox::QueryMissionCatalog")
}

// The number for the header: this list's own lines plus accepted missions that stand on the page
// at index 3. Kind 0 adds those that are not collect missions, kind 1 adds the collect ones, and
// other kinds add none. With 5 lines here and 3 accepted there, 1 of them a collect mission, kind
// 0 gives 7 and kind 1 gives 6.
int32_t KMissionListBox::GetMissionRealNum() {
    K_GUARD_BEGIN
    int32_t n = m_nListedNum;
    if (m_nListKind != 0 && m_nListKind != 1) return n;
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!log || !log->m_pMissionTypePage[3] || !player) return n;
    for (uint32_t id : log->m_pMissionTypePage[3]->m_vecInsertedMissionID) {
        // That page can also list missions the player does not hold; these are left out.
        if (!player.CheckMissionID(uint16_t(id))) continue;
        // Without a mission manager the mission counts as not being a collect mission and so goes
        // to kind 0.
        const bool collect = CMissionManager::Exists() && CMissionManager::Instance()->IsMonsterCollectMission(int32_t(id)) != 0;
        if ((m_nListKind == 0 && !collect) || (m_nListKind == 1 && collect)) ++n;
    }
    return n;
    K_GUARD_END(u"KMissionListBox::GetMissionRealNum")
}

void KMissionListBox::SetFailMissionInfo(uint32_t missionId) {
    K_GUARD_BEGIN
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder())
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine)
            if (line->dwMissionID == missionId) {
                line->bFailed = 1;
                // Leaves the inner loop only, so a line with the same id in another catalog is
                // marked too.
                break;
            }
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::SetFailMissionInfo")
}

// Compares the state stored in the lines with the one the player's data gives and reports
// differences as a game message. It corrects nothing and runs only with debug output on.
void KMissionListBox::DebugCheckMissionComplete() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!IsDebugOutputOn() || !player || !CStringInfoManager::Exists()) return;
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder())
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
            SMissionRequireState state;
            // A mission whose state cannot be queried is passed over, not reported as different.
            if (player.QueryMissionCompleteByQuest(uint16_t(line->dwMissionID), nullptr, state) != 0) continue;
            if (state.nOverallState != line->nState)
                CStringInfoManager::Instance()->ShowGameMessage(1233, int32_t(line->dwMissionID));
        }
    K_GUARD_END(u"KMissionListBox::DebugCheckMissionComplete")
}

// Uses the level stored in the line, so no mission data is read again. dwColor serves the kind
// label drawn by RenderWindow and the caption colour serves the button, so both are set together.
void KMissionListBox::RefreshTextBtnColor() {
    K_GUARD_BEGIN
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder())
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
            line->dwColor = ListLineColour(line->nLevel);
            if (line->pButton) line->pButton->m_Caption.m_Color = ListColor(line->dwColor, 255);
        }
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::RefreshTextBtnColor")
}

// Changes only catalogs that are not yet in the wanted state, so the open count moves once for
// each real change. m_bAllFolded and the fold-all button are left to the caller.
void KMissionListBox::FoldingAllMission(int32_t unfold) {
    K_GUARD_BEGIN
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder()) {
        if (unfold && catalog->bFolded) {
            catalog->bFolded = 0;
            SetFoldPictures(catalog->pTitle, 1);
            ++m_nOpenCatalogNum;
        } else if (!unfold && !catalog->bFolded) {
            catalog->bFolded = 1;
            SetFoldPictures(catalog->pTitle, 0);
            --m_nOpenCatalogNum;
        }
    }
    if (ListTipBoxes()) RefreshAllCheckBox();
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::FoldingAllMission")
}

// The current m_bAllFolded doubles as the wanted action. If it is 1, all is folded, so the button
// gets the open pictures, the catalogs unfold and the flag becomes 0. The flag must be flipped
// after both calls have used it.
void KMissionListBox::OnFoldingAllCallBack() {
    K_GUARD_BEGIN
    RefreshFoldingAllBtn(m_bAllFolded);
    FoldingAllMission(m_bAllFolded);
    m_bAllFolded = !m_bAllFolded;
    // Folding shortens the tree, and the old offset could lie past its new end.
    ResetScrollPos();
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::OnFoldingAllCallBack")
}

// Tells the parent what happened to a line: the command carries the line's state above kCmdToPage,
// the parameter the mission id above the action code. Nothing is sent without a parent or a line.
void KMissionListBox::NotifyOwner(const SMISSIONLISTBOXINFO* line, uint16_t code) {
    K_GUARD_BEGIN
    if (!m_pParent || !line) return;
    m_pParent->OnCommand((uint32_t(line->nState) << 16) | kCmdToPage,
                         intptr_t((uint32_t(line->dwMissionID & 0xFFFF) << 16) | code));
    K_GUARD_END(u"KMissionListBox::NotifyOwner")
}

// Carries out a click on a catalog title or a line. A catalog index or mission id that is no
// longer listed is ignored, and missionId plays no part for kCmdCatalog.
void KMissionListBox::ClickTree(int32_t code, int32_t catalogIndex, uint32_t missionId) {
    K_GUARD_BEGIN
    SMISSIONCATALOGINFO* catalog = FindCatalog(catalogIndex);
    if (!catalog) return;
    if (code == kCmdCatalog) {
        catalog->bFolded = !catalog->bFolded;
        if (!catalog->bFolded) {
            SetFoldPictures(catalog->pTitle, 1);
            ++m_nOpenCatalogNum;
            RefreshFoldingAllBtn(1);
            m_bAllFolded = 0;
        } else {
            SetFoldPictures(catalog->pTitle, 0);
            // The fold-all button changes only when the last open catalog closes. With two open,
            // folding the first leaves 1 and the button as it is; folding the second reaches 0 and
            // sets m_bAllFolded. Opening any one catalog, above, turns it back at once.
            if (--m_nOpenCatalogNum == 0) {
                RefreshFoldingAllBtn(0);
                m_bAllFolded = 1;
            }
        }
        OnDirtyNotify();
        return;
    }
    SMISSIONLISTBOXINFO* line = nullptr;
    for (SMISSIONLISTBOXINFO* l : catalog->vecLine)
        if (l->dwMissionID == missionId) line = l;
    if (!line) return;
    if (code == kCmdLine) {
        // The catalog command toggles, hence the test: sent to an open catalog, it would fold away
        // the line being selected.
        if (catalog->bFolded) ClickTree(kCmdCatalog, catalogIndex, 0);
        // The old selection is released first, so that clicking the selected line again still
        // leaves its button selected.
        if (m_pSelectLine && m_pSelectLine->pButton) m_pSelectLine->pButton->SetButtonDefaultState(0);
        if (line->pButton) line->pButton->SetButtonDefaultState(1);
        m_pSelectLine = line;
        NotifyOwner(line, kCmdLine);
    } else if (code == kCmdTrack) {
        KDialogBase* bar = SFunctionBarHooks::FunctionBar();
        KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
        if (bar && log) {
            log->UpdateMissionTip(line->dwMissionID, line->strText, 1);
            SFunctionBarHooks::RefreshMissionTipPos(bar);
            RefreshAllCheckBox();
        }
        // Sent even if the function bar or the record dialog is missing and no tip was changed.
        NotifyOwner(line, kCmdTrack);
    } else {
        MissionViews::Debug(u"DEBUG.KMissionListBox::ClickTree() nLowCmd undefine");
        return;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::ClickTree")
}

void KMissionListBox::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    (void)point;
    (void)cancelled;
    // Only a result of 0 clears the source kind; with other results, or without data, the drag is
    // left as it is.
    if (data && result == 0) data->m_wSourceKind = 0;
    K_GUARD_END(u"KMissionListBox::OnDropped")
}

// Returns 1 for a command the list handles and 0 for others. Titles and lines work in either
// layout, the check box commands only with the tip switch on.
int KMissionListBox::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t code = command & 0xFFFF;
    if (code == kCmdCatalog) {
        ClickTree(kCmdCatalog, int32_t(param), 0);
        return 1;
    }
    if (code == kCmdLine) {
        // Input state bit 0x40 turns a click on a line from selecting it into tracking it.
        const bool shift = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x40) != 0;
        ClickTree(shift ? kCmdTrack : kCmdLine, int32_t((uint32_t(param) >> 16) & 0xFFFF), uint32_t(param) & 0xFFFF);
        return 1;
    }
    if (!ListTipBoxes()) return 0;
    // Check boxes pack the parameter differently from line buttons: the new check state is in the
    // low half and the box id in the high half.
    const int32_t checked = int32_t(uint32_t(param) & 0xFFFF);
    const uint32_t high = (uint32_t(param) >> 16) & 0xFFFF;
    if (code == kCmdLineCheck) {
        // The new check state is not used for a single line. The tip is toggled, and
        // RefreshAllCheckBox then sets the box to what is really tracked.
        ToggleTip(high);
        SFunctionBarHooks::ResetMissionTipPanel(SFunctionBarHooks::FunctionBar());
        RefreshAllCheckBox();
        return 1;
    }
    if (code == kCmdCatalogCheck || code == kCmdAllCheck) {
        KDialogBase* bar = SFunctionBarHooks::FunctionBar();
        if (!bar) return 1;
        KVector<SMISSIONCATALOGINFO*> catalogs;
        if (code == kCmdAllCheck) {
            catalogs = CatalogsInOrder();
        } else if (SMISSIONCATALOGINFO* catalog = FindCatalog(int32_t(high))) {
            catalogs.PushBack(catalog);
        } else {
            // A catalog that is no longer listed ends the command as handled, with nothing
            // changed.
            return 1;
        }
        SFunctionBarHooks::EnableSendAllMissionTipTimer();
        CheckLines(catalogs, checked);
        // Panel and boxes are refreshed once after the whole batch, not for each mission. They
        // come after CheckLines because they show its result.
        SFunctionBarHooks::ResetMissionTipPanel(bar);
        RefreshAllCheckBox();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KMissionListBox::OnCommand")
}

// The check box commands bring only an id, so the name for the tip comes from the quest data.
// Without the record dialog, the message manager or that data, nothing happens.
void KMissionListBox::ToggleTip(uint32_t missionId) {
    K_GUARD_BEGIN
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    const SQuestMsgData* quest = nullptr;
    if (!log || !CMissionMsgManager::Exists() ||
        CMissionMsgManager::Instance()->GetQuestData(missionId, quest) != 0 || !quest)
        return;
    log->UpdateMissionTip(missionId, quest->strName, 1);
    K_GUARD_END(u"KMissionListBox::ToggleTip")
}

// ToggleTip takes no wanted state, so lines that already have it must be left out or they would be
// switched the wrong way. Checking a catalog of three lines, one of them tracked, toggles the
// other two.
void KMissionListBox::CheckLines(const KVector<SMISSIONCATALOGINFO*>& catalogs, int32_t checked) {
    K_GUARD_BEGIN
    // The ids first: a tip change may redraw the list, never its records.
    KVector<uint32_t> changed;
    for (SMISSIONCATALOGINFO* catalog : catalogs)
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
            const bool tracked = SFunctionBarHooks::IsMissionTip(int32_t(line->dwMissionID));
            if ((checked == 0 && tracked) || (checked != 0 && !tracked)) changed.PushBack(line->dwMissionID);
        }
    for (uint32_t id : changed) ToggleTip(id);
    K_GUARD_END(u"KMissionListBox::CheckLines")
}

// Sets the boxes from the tracked tips, from the bottom up: a catalog is checked if all its lines
// are tracked, and the check-all box if all catalogs are. One untracked line clears its own box,
// its catalog's and the check-all box. Without the function bar the boxes stay as they are.
void KMissionListBox::RefreshAllCheckBox() {
    K_GUARD_BEGIN
    KDialogBase* bar = SFunctionBarHooks::FunctionBar();
    if (!ListTipBoxes() || !bar) return;
    bool allCatalogs = true;
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder()) {
        bool allLines = true;
        for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
            const bool tracked = SFunctionBarHooks::IsMissionTip(int32_t(line->dwMissionID));
            // The loop may not stop at the first untracked line, because it also sets the box of
            // each line.
            allLines = allLines && tracked;
            if (line->pCheckBox) line->pCheckBox->SetCheck(tracked ? 1 : 0);
        }
        if (catalog->pCheckBox) catalog->pCheckBox->SetCheck(allLines ? 1 : 0);
        allCatalogs = allCatalogs && allLines;
    }
    if (m_pCheckAllBox) m_pCheckAllBox->SetCheck(allCatalogs ? 1 : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::RefreshAllCheckBox")
}

int KMissionListBox::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    // Tracking is kept outside the list and can change while the list is hidden, so the boxes are
    // read afresh when it appears.
    if (shown && ListTipBoxes()) RefreshAllCheckBox();
    return result;
    K_GUARD_END(u"KMissionListBox::OnShowWindow")
}

// Scrolls the tree towards the selected line, counting rows, not pixels. Nothing moves without a
// selected line that has a button.
void KMissionListBox::UpdateScrollbar() {
    K_GUARD_BEGIN
    if (!m_pSelectLine || !m_pSelectLine->pButton) return;
    const int32_t selectedCatalog = int32_t((uint32_t(m_pSelectLine->pButton->m_nParam) >> 16) & 0xFFFF);
    int32_t rows = 1;
    int32_t selectedRow = 0;
    // rows starts at 1, and selectedRow is its value at the selected line. Take an open catalog of
    // 3 lines, then the selected one of 5 with its second line chosen: rows goes 2, 5, 6,
    // selectedRow becomes 8 and rows ends at 11. The range is then 11 - 7 = 4 and the position 8 -
    // 6 = 2.
    for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder()) {
        ++rows;
        // The lines of this catalog count even if it is folded; for other catalogs only open ones
        // add their lines.
        if (catalog->nIndex == selectedCatalog) {
            for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
                ++rows;
                if (line == m_pSelectLine) selectedRow = rows;
            }
        } else if (!catalog->bFolded) {
            rows += catalog->vecLine.Count();
        }
    }
    m_nScrollRange = std::max(rows - 7, 0);
    const int32_t position = std::max(selectedRow - 6, 0);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(m_nScrollRange);
        m_pScrollBar->SetPosition(position);
    }
    OnScrollBarNotify(std::min(position, std::max(m_nScrollRange, position)));
    K_GUARD_END(u"KMissionListBox::UpdateScrollbar")
}

int32_t KMissionListBox::GetScrollRange() const { return m_nScrollRange; }
// The offset is kept in pixels as a multiple of kRow, so the division gives back the row that
// OnScrollBarNotify received.
int32_t KMissionListBox::GetScrollPosition() const { return m_nScrollOffset / kRow; }

// Sets the offset itself as well as the bar, so it also works in a layout without a scroll bar.
void KMissionListBox::ResetScrollPos() {
    K_GUARD_BEGIN
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    m_nScrollOffset = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::ResetScrollPos")
}

void KMissionListBox::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollOffset = position * kRow;
    OnDirtyNotify();
    K_GUARD_END(u"KMissionListBox::OnScrollBarNotify")
}

int KMissionListBox::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    int32_t position = m_nScrollOffset / kRow;
    // A negative delta goes one row down, up to the range, and a positive one goes one row up,
    // down to 0. A delta of 0 is taken without a redraw.
    if (delta < 0) position = std::min(position + 1, m_nScrollRange);
    else if (delta > 0) position = std::max(position - 1, 0);
    else return 1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(position);
    OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KMissionListBox::OnMouseWheel")
}

void KMissionListBox::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& text : m_vecDrawnTexts) out.PushBack(text);
    K_GUARD_END(u"KMissionListBox::GetDrawnTexts")
}

// Places the windows and draws the texts only if mode is 1 or nothing is cached. Otherwise the
// base class draws the children where the last pass left them.
void KMissionListBox::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (mode == 1 || !m_bCached) {
        m_vecDrawnTexts.Resize(0);
        m_nFailMarksDrawn = 0;
        const int32_t x0 = origin.x + m_nX;
        const int32_t y0 = origin.y + m_nY;
        const uint8_t alpha = GetAlphaLevel(0);
        const KColor white{alpha, 255, 255, 255};
        const bool english = MissionViews::IsEnglishRegion();
        const bool tipBoxes = ListTipBoxes();
        // Aligns to the right edge by taking the text's width off it, so header and kind labels
        // end in one column whatever their length.
        auto drawRight = [&](int32_t right, int32_t y, const KBasicString& text, const KColor& colour) {
            MissionViews::DrawText(right - MissionViews::TextWidth(text), y, text, colour);
            m_vecDrawnTexts.PushBack(text);
        };
        KBasicString header = MissionViews::Text(kHeaderString);
        if (english) header += u" : ";
        header += MissionViews::Number(GetMissionRealNum()) + u"/" + MissionViews::Number(kMissionLimit);
        drawRight(x0 + kHeaderRight, y0 + 5, header, white);
        // y is relative to the list, as MoveTo needs it, and direct drawing adds y0. The tree
        // starts 21 pixels down, below the header, and scrolling moves its rows up from there.
        int32_t y = 21 - m_nScrollOffset;
        // Rows are shown whole or not at all; one that crosses an edge is hidden, not clipped.
        auto visible = [](int32_t row) { return row >= kRowTop && row + kRow <= kRowBottom; };
        // The icons are kept from pass to pass and handed out again from the first. Hiding them
        // all beforehand removes those this pass no longer needs.
        for (KItemPicture* icon : m_vecpKindIcon) icon->ShowWindow(eShow_Hide, 0);
        int32_t iconIndex = 0;
        for (SMISSIONCATALOGINFO* catalog : CatalogsInOrder()) {
            if (visible(y)) {
                if (tipBoxes) {
                    ListPlace(catalog->pTitle, 24, y + 1);
                    ListPlace(catalog->pCheckBox, 12, y);
                } else {
                    ListPlace(catalog->pTitle, 16, y);
                }
            } else {
                ListHide(catalog->pTitle);
                ListHide(catalog->pCheckBox);
            }
            y += kRow;
            for (SMISSIONLISTBOXINFO* line : catalog->vecLine) {
                if (!catalog->bFolded && visible(y)) {
                    if (tipBoxes) {
                        ListPlace(line->pButton, 40, y);
                        ListPlace(line->pCheckBox, 24, y + 1);
                    } else {
                        ListPlace(line->pButton, 32, y);
                    }
                    // Without tip boxes the failure is written as text at the left edge; with them
                    // the marker picture is drawn there. An expired timer and a failed mission
                    // look the same.
                    if ((line->bTimeOut || line->bFailed) && !tipBoxes) {
                        const KBasicString failed = MissionViews::Text(kFailedString);
                        MissionViews::DrawText(x0, y0 + y, failed, white);
                        m_vecDrawnTexts.PushBack(failed);
                    } else if ((line->bTimeOut || line->bFailed) && m_pFailMark && m_pFailMark->m_pSpellTile) {
                        m_pFailMark->m_pSpellTile->DrawSpellTile(0, float(x0 + 5), float(y0 + y),
                                                                 float(m_pFailMark->m_nWidth),
                                                                 float(m_pFailMark->m_nHeight), 1.0f, 1.0f, 0,
                                                                 white, 1, -1, 1);
                        ++m_nFailMarksDrawn;
                    }
                    // The line stands placed with its marker before its kind
                    // is looked at: a kind the list cannot show ends the
                    // frame's drawing there, children included.
                    const int32_t kindString = ListKindString(line->nClassType);
                    if (kindString < 0) {
                        MissionViews::Debug(u"Debug\xFF1AKMissionListBox::RenderWindow() byState");
                        return;
                    }
                    if (english) {
                        // Each visible line shows its own icon.
                        if (kindString != 0) {
                            KItemPicture* icon = nullptr;
                            if (iconIndex < m_vecpKindIcon.Count()) {
                                icon = m_vecpKindIcon[iconIndex];
                            } else {
                                KWindowBase* w = AddClientWindow(u"KItemPicture", 377, y + 1, 16, 16, 0, 1);
                                if (w && w->IsKindOf(KRUNTIME_CLASS(KItemPicture))) {
                                    icon = static_cast<KItemPicture*>(w);
                                    icon->SetShowIconState(0);
                                    // The index is given once, when the icon is made, and
                                    // QueryTipData subtracts kKindIconTipBase to find the text.
                                    // The tip vector must therefore grow together with the icon
                                    // vector.
                                    icon->SetItemIndex(kKindIconTipBase + iconIndex);
                                    m_vecpKindIcon.PushBack(icon);
                                    m_vecKindIconTip.PushBack(KBasicString());
                                }
                            }
                            if (icon) {
                                icon->SetItemPic(ListKindIcon(line->nClassType), 0);
                                // Written at each pass, because a reused icon may now stand beside
                                // a mission of another kind.
                                m_vecKindIconTip[iconIndex] = MissionViews::Text(uint32_t(kindString));
                                icon->MoveTo(377, y + 1, 0);
                                icon->ShowWindow(eShow_Display, 0);
                                ++iconIndex;
                            }
                        }
                    } else if (kindString != 0) {
                        drawRight(x0 + kHeaderRight, y0 + y + 1, MissionViews::Text(uint32_t(kindString)),
                                  ListColor(line->dwColor, alpha));
                    }
                } else {
                    ListHide(line->pButton);
                    ListHide(line->pCheckBox);
                }
                // Stands outside the branch above, so the lines of an open catalog take up height
                // even when scrolled out of view. Without that the rows below would move and the
                // range would come out too small.
                if (!catalog->bFolded) y += kRow;
            }
        }
        // y already contains the negative offset, so adding the offset gives the same result at
        // any scroll position: 21 plus kRow for each row, less kRowBottom. The rest is rounded up,
        // so the last row can be brought wholly into view.
        const int32_t over = m_nScrollOffset + y - kRowBottom;
        m_nScrollRange = over > 0 ? (over + kRow - 1) / kRow : 0;
        if (m_pScrollBar) m_pScrollBar->SetRange(m_nScrollRange);
    }
    // The children are drawn last, after the pass above has moved, shown or hidden them.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMissionListBox::RenderWindow")
}

// Returns 0 if the list answers with tip data and 1 if it has none. Index -1 is judged by the
// hovered window, indexes from kKindIconTipBase up belong to the kind icons, and the others below
// it answer with the emptied data.
int KMissionListBox::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_oTipData.ClearTipData();
    const bool tip2 = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    if (index == -1) {
        // The path hint appears over mission buttons only, and only while path finding is switched
        // on and no second tip is being queried.
        if (MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH) && !tip2 && hovered &&
            hovered->GetWindowKind() == eWindowKind_MissionButton) {
            m_oTipData.AddNewLineTipString(MissionViews::Text(kAutoPathTipString), 290, 290,
                                           KColor{255, 255, 255, 255}, 1, 0);
            if (data) *data = &m_oTipData;
            return 0;
        }
        return 1;
    }
    if (index < kKindIconTipBase) {
        if (data) *data = &m_oTipData;
        return 0;
    }
    const int32_t icon = index - kKindIconTipBase;
    // The bound test covers an index for which no icon has been made. The tip texts are filled
    // only in the English layout, so other regions end with 1.
    if (MissionViews::IsEnglishRegion() && !tip2 && icon < m_vecKindIconTip.Count()) {
        m_oTipData.AddNewLineTipString(m_vecKindIconTip[icon], 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = &m_oTipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KMissionListBox::QueryTipData")
}
