// The DNA board page and its orbs: the board read from the main player's
// DNA record, the trial of moves and its confirmation, the server's
// answers, the line effects, the buff list and message box, the tips.
#include "deity/KDeityKeyDNAViewPage.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "base/WorldTables.h"
#include "particles/EmitterManager.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "skills/DNABuffManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KDNAOrbSubWin, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDeityKeyDNAViewPage, KPropertyPageBase, 0)

namespace {

constexpr KColor kDNAWhite{255, 255, 255, 255};
constexpr int32_t kDNAPageLogCategory = 13;
// The game-function flag (group 6, bit 1) that opens the DNA board.
constexpr int32_t kDNAFlagGroup = 6;
constexpr int32_t kDNAFlagBit = 1;

KBasicString DNAText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Both lookups tolerate a missing manager and then give an empty string, so callers can join the
// result without a check.
KBasicString DNABuffName(uint16_t buffId) {
    if (!CDNABuffManager::Exists()) return KBasicString();
    return DNAText(uint32_t(CDNABuffManager::Instance()->GetStringInfoID(buffId)));
}

void ShowDNAMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void ShowControl(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

bool EnglishRegion() { return KSystemConfig::IsEnglishRegionLoaded(); }

// A screen point as a post-interface placement, and its world point.
KVector3 PostUIWorldPos(int32_t x, int32_t y) {
    // Left equals right and top equals bottom, which makes the placement a single point. The
    // emitter manager is used unchecked here; both OnMoved methods test Exists() before they call.
    SPostUIPlacement placement;
    placement.m_nHAlign = 0;
    placement.m_nVAlign = 2;
    placement.m_fLeft = placement.m_fRight = float(x);
    placement.m_fTop = placement.m_fBottom = float(y);
    KVector3 world;
    CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, world);
    return world;
}

// The 0, 2 and the doubled coordinates match the placement built in PostUIWorldPos, which later
// moves the same emitter. Change the two together, or an effect would jump when its window moves.
// A failed spawn gives an empty handle.
SEmitterInfo SpawnAt(const char16_t* package, int32_t x, int32_t y) {
    if (!CEmitterManager::Exists()) return SEmitterInfo();
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterActor(
        KBasicString(package), 0, 2, float(x), float(x), float(y), float(y), false, false);
    return emitter ? SEmitterInfo(emitter) : SEmitterInfo();
}

// The handle is emptied as well as destroyed, so a later OnMoved finds no emitter to move.
void DestroyEffect(SEmitterInfo& effect) {
    effect.DestroyEmitter(true);
    effect = SEmitterInfo();
}

// The sixteen lines' effects and their offsets from the first point.
struct SLineEffect {
    const char16_t* package;
    int32_t dx, dy;
};
SLineEffect LineEffect(int32_t line) {
    if (line <= 6) return {u"UIEM02.C001", 5, 152};
    if (line <= 13) return {u"UIEM02.C007", 152, 0};
    if (line == 14) return {u"UIEM02.C008", 154, 148};
    return {u"UIEM02.C009", -148, 154};
}

}  // namespace

// ---- the orb ---------------------------------------------------------------

KDNAOrbSubWin::~KDNAOrbSubWin() noexcept(false) = default;

void KDNAOrbSubWin::class_PropertiesSetup() {}

// The layout's first child is taken as the selection frame. An orb without children still works
// but shows no frame when picked.
void KDNAOrbSubWin::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    if (m_vecChild.Count() > 0) m_pSelectFrame = m_vecChild[0];
    K_GUARD_END(u"KDNAOrbSubWin::InitWindow")
}

void KDNAOrbSubWin::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // The orb lies in its window's cache like any picture: a frame that
    // keeps the cache does not draw it again over its cached self.
    if (m_bHidden || (mode == 0 && m_bCached)) return;
    if (m_nKind != eKind_None && m_pSpellTile) {
        // The picture index is the kind less one, so the order of the kinds and the order of the
        // pictures have to stay in step.
        KColor white = kDNAWhite;
        DrawCacheBackPic(m_nKind - 1, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    }
    if (m_bSelected && m_pSelectFrame && m_pSelectFrame->m_pSpellTile) {
        // The frame over the orb is drawn in white at full alpha, whatever
        // the window's alpha.
        KWindowBase* frame = m_pSelectFrame;
        frame->m_pSpellTile->DrawSpellTile(0, float(origin.x + m_nX + frame->m_nX), float(origin.y + m_nY + frame->m_nY),
                                           float(frame->m_nWidth), float(frame->m_nHeight), 1.0f, 1.0f, 0, kDNAWhite, 0,
                                           -1, 1);
    }
    K_GUARD_END(u"KDNAOrbSubWin::RenderWindow")
}

// The parent gets the orb's value byte, not a pointer, and finds the orb again by that value in
// OnPickOrb. It is told before the base class handles the click.
int KDNAOrbSubWin::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand(uint32_t(KDeityKeyDNAViewPage::kOrbPickedEvent), intptr_t(m_nOrbValue & 0xFF));
    KWindowBase::OnLButtonDown(origin, cursor);
    // The click is the orb's: it never reaches the world behind the window
    // (where it would pick the actor under the cursor as the target).
    return 1;
    K_GUARD_END(u"KDNAOrbSubWin::OnLButtonDown")
}

// Keeps the place that OnMoved uses for the effect. A trial move does not call this, so when the
// window is dragged during a trial the effect follows the last saved cell and not the tried one.
void KDNAOrbSubWin::SavePosition() {
    K_GUARD_BEGIN
    m_nSavedX = m_nX;
    m_nSavedY = m_nY;
    K_GUARD_END(u"KDNAOrbSubWin::SavePosition")
}

// The old emitter is cleared first, so calling this twice never leaves two effects on one orb. The
// position is a screen point: page, plus orb, plus a fixed offset.
void KDNAOrbSubWin::SpawnEmitter() {
    K_GUARD_BEGIN
    ClearEmitter();
    const KPoint page = m_pParent ? m_pParent->GetWindowPos() : KPoint{};
    m_OrbEffect = SpawnAt(u"UIEM02.C004", page.x + m_nX + kEffectOffset, page.y + m_nY + kEffectOffset);
    K_GUARD_END(u"KDNAOrbSubWin::SpawnEmitter")
}

void KDNAOrbSubWin::ClearEmitter() { K_GUARD_BEGIN DestroyEffect(m_OrbEffect);  K_GUARD_END(u"KDNAOrbSubWin::ClearEmitter") }

// The arguments are ignored: the position is worked out anew from the page's current place, so no
// rounding or missed move can add up.
void KDNAOrbSubWin::OnMoved(int32_t, int32_t) {
    K_GUARD_BEGIN
    KEmitterActor* emitter = m_OrbEffect.GetEmitterActor();
    if (!emitter || !CEmitterManager::Exists()) return;
    const KPoint page = m_pParent ? m_pParent->GetWindowPos() : KPoint{};
    emitter->SetPosition(PostUIWorldPos(page.x + m_nSavedX + kEffectOffset, page.y + m_nSavedY + kEffectOffset));
    K_GUARD_END(u"KDNAOrbSubWin::OnMoved")
}

// ---- the board's rules ------------------------------------------------------

std::array<uint8_t, 7> KDeityKeyDNAViewPage::LineCells(int32_t line) {
    K_GUARD_BEGIN
    std::array<uint8_t, 7> cells{};
    for (int32_t k = 0; k < 7; ++k) {
        int32_t cell = 0;
        if (line >= 0 && line <= 6) cell = line + 1 + 7 * k;             // column
        else if (line >= 7 && line <= 13) cell = 7 * (line - 7) + 1 + k;  // row
        else if (line == 14) cell = 1 + 8 * k;
        else if (line == 15) cell = 43 - 6 * k;
        cells[size_t(k)] = uint8_t(cell);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
    K_GUARD_END(u"KDeityKeyDNAViewPage::LineCells")
}

// Needs a cell from 1 to 49; for 0 the remainder would be -1 and the column would fall left of the
// board. Cell 25 is row 3, column 3, which gives 146, 148, and cell 49 gives 263, 262.
KPoint KDeityKeyDNAViewPage::CellPosition(int32_t cell) {
    K_GUARD_BEGIN
    const int32_t row = (cell - 1) / 7, column = (cell - 1) % 7;
    return KPoint{39 * column + 29, 38 * row + 34};
    K_GUARD_END(u"KDeityKeyDNAViewPage::CellPosition")
}

// The array is taken by value because it is sorted here. All seven cells must match, so two orbs
// on one cell or a single orb off the line gives -1.
int32_t KDeityKeyDNAViewPage::FindLine(std::array<uint8_t, 7> cells) {
    K_GUARD_BEGIN
    std::sort(cells.begin(), cells.end());
    for (int32_t line = 0; line < kLines; ++line)
        if (LineCells(line) == cells) return line;
    return -1;
    K_GUARD_END(u"KDeityKeyDNAViewPage::FindLine")
}

KBasicString KDeityKeyDNAViewPage::LineTitle(int32_t line) {
    K_GUARD_BEGIN
    KBasicString title;
    if (line >= 0 && line <= 6) title.sprintf(u"A%d", line + 1);
    else if (line >= 7 && line <= 13) title.sprintf(u"B%d", line - 6);
    else if (line == 14) title = KBasicString(u"C1");
    else if (line == 15) title = KBasicString(u"C2");
    return title;
    K_GUARD_END(u"KDeityKeyDNAViewPage::LineTitle")
}

// Null while there is no main player, which callers have to check. The pointer leads into the
// player's live state, so it is fetched for each use and not stored.
const uint8_t* KDeityKeyDNAViewPage::Record() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.DeityState()->m_abyDNAData : nullptr;
    K_GUARD_END(u"KDeityKeyDNAViewPage::Record")
}

// ---- life ---------------------------------------------------------------------

KDeityKeyDNAViewPage::~KDeityKeyDNAViewPage() noexcept(false) = default;

void KDeityKeyDNAViewPage::class_PropertiesSetup() {}

void KDeityKeyDNAViewPage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    InitDNABuffTitle();
    K_GUARD_END(u"KDeityKeyDNAViewPage::Init")
}

void KDeityKeyDNAViewPage::InitDNABuffTitle() {
    K_GUARD_BEGIN
    for (int32_t line = 0; line < kLines; ++line) {
        STitle& t = m_aTitle[size_t(line)];
        t.bHighlight = 0;
        t.strTitle = LineTitle(line);
        if (line <= 6) {
            t.x1 = t.x2 = 39 * line + 40;
            t.y1 = 12;
            t.y2 = 302;
        } else if (line <= 13) {
            t.x1 = 6;
            t.x2 = 305;
            t.y1 = t.y2 = 38 * (line - 7) + 47;
        } else if (line == 14) {
            t.x1 = 6, t.y1 = 12, t.x2 = 305, t.y2 = 302;
        } else {
            t.x1 = 305, t.y1 = 12, t.x2 = 6, t.y2 = 302;
        }
    }
    K_GUARD_END(u"KDeityKeyDNAViewPage::InitDNABuffTitle")
}

// The effects are ended first, while the orbs that hold their own emitters can still be reached
// through m_apOrb.
void KDeityKeyDNAViewPage::Destroy() {
    K_GUARD_BEGIN
    CleanDNABuffEffect();
    KPropertyPageBase::Destroy();
    for (STitle& t : m_aTitle) t = STitle{};
    K_GUARD_END(u"KDeityKeyDNAViewPage::Destroy")
}

void KDeityKeyDNAViewPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // The page is shown only through its window's tabs: it starts hidden,
    // so that its first showing reveals the board.
    m_bHidden = 1;
    const int32_t n = m_vecChild.Count();
    // Children are bound by position, and a shorter layout gives null instead of reading past the
    // end. Inserting a child in the layout shifts every index used below.
    auto at = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    for (int32_t i = 0; i < kButtons; ++i) m_apButton[size_t(i)] = dynamic_cast<KButtonBase*>(at(i));
    m_apShown = {at(5), at(6)};
    m_pBuffList = dynamic_cast<KRichEditorBase*>(at(7));
    m_pBuffScroll = dynamic_cast<KScrollBarBase*>(at(8));
    m_pHiddenOnReveal = at(9);
    // The orbs lie in the layout in reverse: orb 0, the key's, is child 19 and orb 9 is child 10.
    // From here on the index in m_apOrb equals the index in the record.
    for (int32_t i = 0; i < kOrbs; ++i) m_apOrb[size_t(i)] = dynamic_cast<KDNAOrbSubWin*>(at(19 - i));
    m_pShown20 = at(20);
    for (int32_t i = 0; i < kLines; ++i) m_apBulb[size_t(i)] = at(21 + i);
    m_pHelpBtn = dynamic_cast<KButtonBase*>(at(37));
    if (m_pBuffScroll) m_pBuffScroll->SetPosition(0);
    if (m_pHelpBtn) {
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        const int32_t edition = WorldTables::OpenVersion();
        ShowControl(m_pHelpBtn, edition == 1 || edition == 2);
    }
    // The message box is made in code and not by the layout, so the check keeps a second
    // InitWindow from adding another. It stays hidden until RevealPage.
    if (!m_pMsgBox) {
        m_pMsgBox = dynamic_cast<KRichEditorBase*>(
            AddClientWindow(u"KOrvanRichEditor", 5, 337, EnglishRegion() ? 630 : 530, 120, 0, 1));
        if (m_pMsgBox) {
            m_pMsgBox->m_wMaxLine = 5;
            m_pMsgBox->m_byRowHeight = 16;
            m_pMsgBox->m_byShowRows = 5;
            m_pMsgBox->m_nFontType = 0;
            m_pMsgBox->m_nFontSize = 12;
            m_pMsgBox->m_bShowLastLine = 1;
            m_pMsgBox->ShowWindow(eShow_Hide, 0);
        }
    }
    K_GUARD_END(u"KDeityKeyDNAViewPage::InitWindow")
}

// ---- reading the record ---------------------------------------------------------

void KDeityKeyDNAViewPage::SetDNAOrbData2() {
    K_GUARD_BEGIN
    const uint8_t* record = Record();
    // A record byte holds a cell in its low seven bits and the activated mark in the top bit: 0x99
    // is cell 25, activated. Bytes 0 to 9 are the orbs and the one after them is the number of
    // steps left. Without a main player the board keeps its present state.
    if (!record) return;
    for (int32_t i = 0; i < kOrbs; ++i) {
        KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb) continue;
        const uint8_t b = record[i];
        // Zero means that the orb is not on the board. It is skipped before CellPosition, which
        // has no valid answer for cell 0.
        if (b == 0) {
            orb->ShowWindow(eShow_Hide, 0);
            continue;
        }
        // The kind comes from the index first: orb 0 is the key's, 7 to 9 are fixed, and the
        // activated mark counts for 1 to 6 alone.
        if (i == 0) orb->m_nKind = KDNAOrbSubWin::eKind_First;
        else if (i >= 7) orb->m_nKind = KDNAOrbSubWin::eKind_Fixed;
        else orb->m_nKind = (b & kActivated) ? KDNAOrbSubWin::eKind_Activated : KDNAOrbSubWin::eKind_Movable;
        orb->m_nOrbValue = b;
        const KPoint p = CellPosition(b & kCellMask);
        orb->MoveToX(p.x, 0);
        orb->MoveToY(p.y, 0);
        // The record is the confirmed position, so it also becomes the place the orb's effect is
        // tied to.
        orb->SavePosition();
    }
    m_nRemainSteps = record[kOrbs];
    UpdateRenderString();
    K_GUARD_END(u"KDeityKeyDNAViewPage::SetDNAOrbData2")
}

// The line effect needs two things at once: orbs 0 to 6 filling a line, and orbs 1 to 6 all
// activated. A line that is merely filled clears any effect still showing.
void KDeityKeyDNAViewPage::SetDNAOrbData() {
    K_GUARD_BEGIN
    SetDNAOrbData2();
    int32_t line = -1;
    if (CheckDNACheckerBoardlined(line, 0) && AreAllOrbsActivated()) SpawnDNABuffEffect(line);
    else CleanDNABuffEffect();
    K_GUARD_END(u"KDeityKeyDNAViewPage::SetDNAOrbData")
}

int32_t KDeityKeyDNAViewPage::CheckDNACheckerBoardlined() {
    K_GUARD_BEGIN
    int32_t line = -1;
    return CheckDNACheckerBoardlined(line, 0);
    K_GUARD_END(u"KDeityKeyDNAViewPage::CheckDNACheckerBoardlined")
}

// Tests orbs 0 to 6; the fixed orbs 7 to 9 never count towards a line. The activated mark is
// masked off, so a line is found whether or not it is active. On 0 the caller's line is left
// untouched, and that includes the case of an orb missing from the layout.
int32_t KDeityKeyDNAViewPage::CheckDNACheckerBoardlined(int32_t& line, int32_t withMessage) {
    K_GUARD_BEGIN
    std::array<uint8_t, 7> cells{};
    for (int32_t i = 0; i < 7; ++i) {
        const KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb) return 0;
        cells[size_t(i)] = uint8_t(orb->m_nOrbValue & kCellMask);
    }
    const int32_t found = FindLine(cells);
    if (found < 0) return 0;
    line = found;
    // The message names the buff from m_awBuffID, which UpdateDNABuffData fills. Each call with
    // the flag set adds another paragraph, so plain checks pass 0.
    if (withMessage) {
        KBasicString text = DNAText(kMsgLined);
        text += LineTitle(found);
        text += DNABuffName(m_awBuffID[size_t(found)]);
        text += DNAText(kMsgLinedEnd);
        UpdateDNABuffMsg(text);
    }
    return 1;
    K_GUARD_END(u"KDeityKeyDNAViewPage::CheckDNACheckerBoardlined")
}

// Orb 0 is left out: it belongs to the key and has no activation of its own to wait for here.
int32_t KDeityKeyDNAViewPage::AreAllOrbsActivated() const {
    K_GUARD_BEGIN
    for (int32_t i = 1; i <= 6; ++i) {
        const KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb || !(orb->m_nOrbValue & kActivated)) return 0;
    }
    return 1;
    K_GUARD_END(u"KDeityKeyDNAViewPage::AreAllOrbsActivated")
}

// ---- the trial of moves ----------------------------------------------------------

int32_t KDeityKeyDNAViewPage::IsSelectableOrbValue(uint8_t value) const {
    K_GUARD_BEGIN
    const uint8_t* record = Record();
    // The value is compared as a whole byte, mark included, with the key's orb and the three fixed
    // ones. Without a record nothing can be selected.
    if (!record) return 0;
    for (int32_t i : {0, 7, 8, 9})
        if (record[i] == value) return 0;
    return 1;
    K_GUARD_END(u"KDeityKeyDNAViewPage::IsSelectableOrbValue")
}

void KDeityKeyDNAViewPage::OnPickOrb(uint8_t value) {
    K_GUARD_BEGIN
    if (!IsSelectableOrbValue(value)) return;
    // Every frame is cleared before the search, so at most one orb is shown as selected.
    for (KDNAOrbSubWin* orb : m_apOrb)
        if (orb) orb->m_bSelected = 0;
    KDNAOrbSubWin* picked = nullptr;
    for (KDNAOrbSubWin* orb : m_apOrb) {
        if (orb && uint8_t(orb->m_nOrbValue) == value) {
            picked = orb;
            break;
        }
    }
    if (!picked) return;
    m_pPickedOrb = picked;
    picked->m_bSelected = 1;
    // The starting value is stored until the orb first moves, and is then left alone. An orb taken
    // from cell 25 to 26 and picked again still has 25 as its previous value, which both the
    // server's message and Cancel depend on.
    if (!picked->m_bMoved) picked->m_nPrevValue = picked->m_nOrbValue;
    // The step count is taken as the allowance once per trial, at its first pick. Taking it at
    // each pick would lower the limit by the steps already spent. ClearPageData arms this again.
    if (m_bFirstPick) {
        m_bFirstPick = 0;
        m_nStepAllowance = m_nRemainSteps;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnPickOrb")
}

// The previous value is judged, not the current one, because the record still holds the cell from
// before the trial. A previous value of 0 means the orb was never picked by the player; methods
// such as ChangeFirstDNAOrb also set m_pPickedOrb, and this keeps such an orb from being moved.
int32_t KDeityKeyDNAViewPage::CanMoveSelectedOrb() const {
    K_GUARD_BEGIN
    if (!m_pPickedOrb || m_pPickedOrb->m_nPrevValue == 0) return 0;
    return IsSelectableOrbValue(uint8_t(m_pPickedOrb->m_nPrevValue));
    K_GUARD_END(u"KDeityKeyDNAViewPage::CanMoveSelectedOrb")
}

KDNAOrbSubWin* KDeityKeyDNAViewPage::CheckOrbOverlapped(int32_t cell) const {
    K_GUARD_BEGIN
    for (KDNAOrbSubWin* orb : m_apOrb)
        if (orb && (orb->m_nOrbValue & kCellMask) == cell) return orb;
    return nullptr;
    K_GUARD_END(u"KDeityKeyDNAViewPage::CheckOrbOverlapped")
}

// Moves the picked orb one cell as a trial, on this page alone; the record and the server are not
// touched until OnMoveDNAOrbOK. Edge, occupied cell and allowance are all tested before anything
// changes, so a refused move costs no step.
void KDeityKeyDNAViewPage::MoveSelectedOrb(int32_t direction) {
    K_GUARD_BEGIN
    if (!CanMoveSelectedOrb()) return;
    const int32_t c = m_pPickedOrb->m_nOrbValue & kCellMask;
    int32_t target = 0;
    bool refused = false;
    switch (direction) {
    case eSub_Up:
        target = c - 7;
        refused = target <= 0;
        break;
    case eSub_Down:
        target = c + 7;
        refused = target > kCells;
        break;
    case eSub_Left:
        target = c - 1;
        // Left and right need a column test, since the target number alone looks valid: from cell
        // 8, left would give 7, the far end of the row above. Up and down simply run out of the
        // range, as 7 - 7 = 0 does.
        refused = (c - 1) % 7 == 0;
        break;
    default:
        target = c + 1;
        refused = (c - 1) % 7 == 6;
        break;
    }
    if (refused) {
        ShowDNAMessage(kMsgEdge);
        return;
    }
    // Orbs cannot share or jump over a cell. The kind of the orb in the way chooses the message.
    if (const KDNAOrbSubWin* occupier = CheckOrbOverlapped(target)) {
        switch (occupier->m_nKind) {
        case KDNAOrbSubWin::eKind_First: ShowDNAMessage(kMsgOverFirst); break;
        case KDNAOrbSubWin::eKind_Movable:
        case KDNAOrbSubWin::eKind_Activated: ShowDNAMessage(kMsgOverMovable); break;
        case KDNAOrbSubWin::eKind_Fixed: ShowDNAMessage(kMsgOverFixed); break;
        default: break;
        }
        return;
    }
    // With an allowance of 3 the fourth step is refused, as 3 + 1 > 3. The two counters below
    // change together, so steps left and steps used keep adding up to the allowance.
    if (m_nStepsUsed + 1 > m_nStepAllowance) return;
    --m_nRemainSteps;
    ++m_nStepsUsed;
    UpdateRenderString();
    // Only the cell changes; the activated mark is carried over. The mark m_bMoved stays set even
    // if the orb is walked back to where it began.
    const uint8_t value = uint8_t((m_pPickedOrb->m_nOrbValue & kActivated) | target);
    m_pPickedOrb->m_nOrbValue = value;
    m_pPickedOrb->m_bMoved = 1;
    MoveDNAOrbToPos(value);
    K_GUARD_END(u"KDeityKeyDNAViewPage::MoveSelectedOrb")
}

// Moves the picture alone, for the orb in m_pPickedOrb. Callers therefore set that pointer and the
// orb's value first, and the saved effect position is not changed.
void KDeityKeyDNAViewPage::MoveDNAOrbToPos(uint8_t value) {
    K_GUARD_BEGIN
    if (!m_pPickedOrb) return;
    const KPoint p = CellPosition(value & kCellMask);
    m_pPickedOrb->MoveToX(p.x, 0);
    m_pPickedOrb->MoveToY(p.y, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::MoveDNAOrbToPos")
}

void KDeityKeyDNAViewPage::OnMoveDNAOrbOK() {
    K_GUARD_BEGIN
    if (!CanMoveSelectedOrb()) return;
    CMessageWriter message;
    int32_t pairs = 0;
    // The moved orbs are counted ahead of the writing because the count goes before the pairs. If
    // none has moved, no message is sent and the buttons stay usable.
    for (int32_t i = 1; i <= 6; ++i) {
        const KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (orb && orb->m_bMoved) ++pairs;
    }
    if (pairs == 0) return;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DNA, 12);
    // The body is steps used, number of pairs, two zero bytes, then an old and a new value for
    // each moved orb: two moved orbs make 4 + 4 = 8 bytes.
    message.WriteU8(uint8_t(std::clamp(m_nStepsUsed, 0, 255)));
    message.WriteU8(uint8_t(pairs));
    message.WriteZeros(2);
    for (int32_t i = 1; i <= 6; ++i) {
        const KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb || !orb->m_bMoved) continue;
        message.WriteU8(uint8_t(orb->m_nPrevValue));
        message.WriteU8(uint8_t(orb->m_nOrbValue));
    }
    SendGameMessage(message, false);
    // The buttons are held back until the server answers. The trial data is kept too, since
    // UpdateDNAOrbData finds the orbs by their previous values and a refusal runs
    // OnMoveDNAOrbCancel.
    RefreshButtonState(0);
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnMoveDNAOrbOK")
}

// Runs for the Cancel button and also when the bridge receives answer 7, so a refused trial is
// undone in the same way.
void KDeityKeyDNAViewPage::OnMoveDNAOrbCancel() {
    K_GUARD_BEGIN
    for (int32_t i = 1; i <= 6; ++i) {
        KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb || !orb->m_bMoved) continue;
        orb->m_nOrbValue = orb->m_nPrevValue;
        m_pPickedOrb = orb;
        MoveDNAOrbToPos(uint8_t(orb->m_nPrevValue));
    }
    // The allowance holds the starting count only once a trial has begun. Before the first pick
    // ClearPageData may have left it at 0, and copying it would wipe the steps shown.
    if (!m_bFirstPick) {
        m_nRemainSteps = m_nStepAllowance;
        UpdateRenderString();
    }
    // This has to come after the loop, which still needs the moved marks and previous values that
    // it erases.
    ClearPageData();
    RefreshButtonState(1);
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnMoveDNAOrbCancel")
}

// Ends a trial without moving any orb or giving back steps. Callers settle the positions and the
// step count first: Cancel from the previous values, the bridge and RevealPage from the record.
void KDeityKeyDNAViewPage::ClearPageData() {
    K_GUARD_BEGIN
    for (KDNAOrbSubWin* orb : m_apOrb) {
        if (!orb) continue;
        orb->m_bSelected = 0;
        orb->m_bMoved = 0;
        orb->m_nPrevValue = 0;
    }
    m_bFirstPick = 1;
    m_nStepsUsed = 0;
    m_nStepAllowance = 0;
    m_pPickedOrb = nullptr;
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::ClearPageData")
}

void KDeityKeyDNAViewPage::RefreshButtonState(int32_t enable) {
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apButton)
        if (button) button->SetButtonDefaultState(enable ? 0 : 2);
    K_GUARD_END(u"KDeityKeyDNAViewPage::RefreshButtonState")
}

// Builds the text that RenderWindow draws, such as the label followed by "12 / 49". It is part of
// the cached picture, so a new count needs the redraw request to appear.
void KDeityKeyDNAViewPage::UpdateRenderString() {
    K_GUARD_BEGIN
    KBasicString steps;
    steps.sprintf(u"%d", m_nRemainSteps);
    m_strSteps = DNAText(kMsgSteps);
    m_strSteps += u" ";
    m_strSteps += steps;
    m_strSteps += u" / 49";
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::UpdateRenderString")
}

// ---- the server's answers ----------------------------------------------------------

void KDeityKeyDNAViewPage::UpdateDNAOrbData(uint8_t previous, uint8_t value) {
    K_GUARD_BEGIN
    for (int32_t i = 1; i <= 6; ++i) {
        KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        // The match is on the value from before the trial, so this finds orbs picked in the
        // current trial and must run before ClearPageData. The bridge then reloads the whole board
        // with SetDNAOrbData2, which covers the others.
        if (!orb || orb->m_nPrevValue == 0 || uint8_t(orb->m_nPrevValue) != previous) continue;
        orb->m_nOrbValue = value;
        m_pPickedOrb = orb;
        MoveDNAOrbToPos(value);
        return;
    }
    K_GUARD_END(u"KDeityKeyDNAViewPage::UpdateDNAOrbData")
}

// The orb is found by its cell with the mark ignored, because the mark is what changes: 0x99 finds
// the orb that holds 0x19 and replaces it. The bridge updates the record byte in the same way.
void KDeityKeyDNAViewPage::UpdateDNAOrbState(uint8_t value) {
    K_GUARD_BEGIN
    for (int32_t i = 1; i <= 6; ++i) {
        KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb || (orb->m_nOrbValue & kCellMask) != (value & kCellMask)) continue;
        orb->m_nOrbValue = value;
        orb->m_nKind = (value & kActivated) ? KDNAOrbSubWin::eKind_Activated : KDNAOrbSubWin::eKind_Movable;
        OnDirtyNotify();
        return;
    }
    K_GUARD_END(u"KDeityKeyDNAViewPage::UpdateDNAOrbState")
}

void KDeityKeyDNAViewPage::ResetDNAOrbState() {
    K_GUARD_BEGIN
    for (int32_t i = 1; i <= 6; ++i) {
        KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb) continue;
        // The cell is kept and the mark dropped. No line can be active afterwards, so the effects
        // are cleared as well.
        orb->m_nOrbValue &= kCellMask;
        orb->m_nKind = KDNAOrbSubWin::eKind_Movable;
    }
    CleanDNABuffEffect();
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::ResetDNAOrbState")
}

// A new key moves orb 0, which can complete or break a line. A completed line is reported in the
// message box but gets no effect from here; a broken one loses its effect.
void KDeityKeyDNAViewPage::ChangeFirstDNAOrb(uint8_t value) {
    K_GUARD_BEGIN
    KDNAOrbSubWin* first = m_apOrb[0];
    if (!first) return;
    first->m_nOrbValue = value;
    m_pPickedOrb = first;
    MoveDNAOrbToPos(value);
    int32_t line = -1;
    if (!CheckDNACheckerBoardlined(line, 1)) CleanDNABuffEffect();
    K_GUARD_END(u"KDeityKeyDNAViewPage::ChangeFirstDNAOrb")
}

// The bridge writes the record's last byte before it calls this. Allowance and used steps are
// reset with it, so the next move is measured against the server's count.
void KDeityKeyDNAViewPage::UpdateRemainSteps() {
    K_GUARD_BEGIN
    const uint8_t* record = Record();
    if (!record) return;
    m_nRemainSteps = m_nStepAllowance = record[kOrbs];
    m_nStepsUsed = 0;
    UpdateRenderString();
    K_GUARD_END(u"KDeityKeyDNAViewPage::UpdateRemainSteps")
}

// Ids beyond the count, or all of them when the list is null, become 0. They are stored even
// without a list control, since the tips and the line message read them. The list always gets
// sixteen rows, one for each line.
void KDeityKeyDNAViewPage::UpdateDNABuffData(const uint16_t* ids, int32_t count) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kLines; ++i) m_awBuffID[size_t(i)] = ids && i < count ? ids[i] : 0;
    if (!m_pBuffList) return;
    m_pBuffList->ClearData(1);
    for (int32_t line = 0; line < kLines; ++line) {
        KBasicString text = LineTitle(line);
        text += u" ";
        text += DNABuffName(m_awBuffID[size_t(line)]);
        m_pBuffList->AddParagraph(text, kDNAWhite, 0, 1);
    }
    K_GUARD_END(u"KDeityKeyDNAViewPage::UpdateDNABuffData")
}

void KDeityKeyDNAViewPage::UpdateDNABuffMsg(const KBasicString& text) {
    K_GUARD_BEGIN
    if (m_pMsgBox) m_pMsgBox->AddParagraph(text, kDNAWhite, 0, 1);
    K_GUARD_END(u"KDeityKeyDNAViewPage::UpdateDNABuffMsg")
}

// All six orbs are marked whether or not the page is visible, to match the record that the bridge
// has just marked. The effects follow only if the orbs fill a line.
void KDeityKeyDNAViewPage::S2CActivateDNAByGuardKey() {
    K_GUARD_BEGIN
    for (int32_t i = 1; i <= 6; ++i) {
        KDNAOrbSubWin* orb = m_apOrb[size_t(i)];
        if (!orb) continue;
        orb->m_nOrbValue = (orb->m_nOrbValue | kActivated) & 0xFF;
        orb->m_nKind = KDNAOrbSubWin::eKind_Activated;
    }
    OnDirtyNotify();
    int32_t line = -1;
    if (!CheckDNACheckerBoardlined(line, 0)) return;
    for (int32_t i = 0; i <= 6; ++i)
        if (m_apOrb[size_t(i)]) m_apOrb[size_t(i)]->SavePosition();
    // A hidden page spawns nothing on the screen; SetDNAOrbData creates the effect from the record
    // at the next reveal. The effect on the player below does not depend on the page being open.
    if (!IsHidden()) SpawnDNABuffEffect(line);
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        player.AsPawn()->SpawnEffectAttachment(KBasicString(u"UIEM02.C002"), KBasicString(u"NONE"), KVector3{}, 0);
    K_GUARD_END(u"KDeityKeyDNAViewPage::S2CActivateDNAByGuardKey")
}

// ---- effects --------------------------------------------------------------------------

KPoint KDeityKeyDNAViewPage::LineEffectAnchor(int32_t line, int32_t x1, int32_t y1) const {
    K_GUARD_BEGIN
    const KPoint page = GetWindowPos();
    const SLineEffect effect = LineEffect(line);
    return KPoint{page.x + effect.dx + x1, page.y + effect.dy + y1};
    K_GUARD_END(u"KDeityKeyDNAViewPage::LineEffectAnchor")
}

void KDeityKeyDNAViewPage::SpawnDNABuffEffect(int32_t line) {
    K_GUARD_BEGIN
    if (line < 0 || line >= kLines) return;
    for (STitle& t : m_aTitle) t.bHighlight = 0;
    STitle& title = m_aTitle[size_t(line)];
    title.bHighlight = 1;
    m_nCurrentLine = line;
    const KPoint anchor = LineEffectAnchor(line, title.x1, title.y1);
    // The new emitter is created before the old one is destroyed, so a failed spawn leaves the old
    // effect in place. The title's point is stored for OnMoved, which has to find the same anchor
    // again.
    SEmitterInfo spawned = SpawnAt(LineEffect(line).package, anchor.x, anchor.y);
    if (spawned.GetEmitterActor()) {
        DestroyEffect(m_LineEffect);
        m_LineEffect = spawned;
        m_nEffectX1 = title.x1;
        m_nEffectY1 = title.y1;
    }
    // The key's orb and the activated ones get an effect of their own; the fixed orbs do not.
    for (KDNAOrbSubWin* orb : m_apOrb)
        if (orb && (orb->m_nKind == KDNAOrbSubWin::eKind_First || orb->m_nKind == KDNAOrbSubWin::eKind_Activated))
            orb->SpawnEmitter();
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::SpawnDNABuffEffect")
}

void KDeityKeyDNAViewPage::CleanDNABuffEffect() {
    K_GUARD_BEGIN
    for (STitle& t : m_aTitle) t.bHighlight = 0;
    for (KDNAOrbSubWin* orb : m_apOrb)
        if (orb) orb->ClearEmitter();
    DestroyEffect(m_LineEffect);
    // The titles lie in the cached picture: the one that lost its highlight
    // is drawn again.
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::CleanDNABuffEffect")
}

// Emitters are placed in the world and do not follow the window by themselves. Each is set again
// from the page's current position, or the effects would stay behind when the window is dragged.
void KDeityKeyDNAViewPage::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (KEmitterActor* emitter = m_LineEffect.GetEmitterActor(); emitter && CEmitterManager::Exists()) {
        const KPoint anchor = LineEffectAnchor(m_nCurrentLine, m_nEffectX1, m_nEffectY1);
        emitter->SetPosition(PostUIWorldPos(anchor.x, anchor.y));
    }
    for (KDNAOrbSubWin* orb : m_apOrb)
        if (orb) orb->OnMoved(x, y);
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnMoved")
}

// Event 2 takes the effects away and event 3 brings them back, if the board still holds a fully
// activated line. The orb values are not touched in between.
void KDeityKeyDNAViewPage::OnGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    if (event == 2) {
        CleanDNABuffEffect();
    } else if (event == 3) {
        int32_t line = -1;
        if (CheckDNACheckerBoardlined(line, 0) && AreAllOrbsActivated()) SpawnDNABuffEffect(line);
    }
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnGameUIEvent")
}

// ---- showing ----------------------------------------------------------------------------

void KDeityKeyDNAViewPage::RevealPage() {
    K_GUARD_BEGIN
    m_bRevealed = 1;
    CMessageWriter request;
    WriteProtoHeader(request, eDestServerType_Game, eMainFuncType_DNA, 28);
    request.WriteU8(2);
    request.WriteZeros(3);
    SendGameMessage(request, false);
    // Reading the record before ClearPageData drops an unfinished trial: tried orbs return to
    // their recorded cells, the step count is restored, and then the trial marks are erased.
    SetDNAOrbData();
    ClearPageData();
    for (KButtonBase* button : m_apButton) ShowControl(button, true);
    for (KWindowBase* control : m_apShown) ShowControl(control, true);
    ShowControl(m_pShown20, true);
    ShowControl(m_pBuffList, true);
    ShowControl(m_pBuffScroll, true);
    if (m_pBuffScroll) m_pBuffScroll->SetPosition(0);
    ShowControl(m_pMsgBox, true);
    const uint8_t* record = Record();
    // An orb is shown only if its record byte is not 0, the same test by which SetDNAOrbData2
    // hides it. This is also where an orb that has gained a cell becomes visible again.
    for (int32_t i = 0; i < kOrbs; ++i)
        if (m_apOrb[size_t(i)]) ShowControl(m_apOrb[size_t(i)], record && record[i] != 0);
    for (KWindowBase* bulb : m_apBulb) ShowControl(bulb, true);
    ShowControl(m_pHiddenOnReveal, false);
    if (m_pSpellTile) {
        m_pSpellTile->CutPicSetName(0, KBasicString(EnglishRegion() ? u"KDNA.KEY013E" : u"KDNA.KEY013"));
        m_pSpellTile->CutPicX(0, 0.0f);
        m_pSpellTile->CutPicY(0, 0.0f);
        m_pSpellTile->CutPicWidth(0, float(m_nWidth));
        m_pSpellTile->CutPicHeight(0, float(m_nHeight));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyDNAViewPage::RevealPage")
}

// Without the game-function flag the page opens unrevealed, and RenderWindow leaves out the titles
// and steps. On hiding, the emitters must be destroyed explicitly, because they are not part of
// the window's picture; the next reveal spawns them again.
int KDeityKeyDNAViewPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (player && player.GetGameFunctionFlag(kDNAFlagGroup, kDNAFlagBit)) RevealPage();
        else m_bRevealed = 0;
    } else if (m_bRevealed) {
        DestroyEffect(m_LineEffect);
        for (KDNAOrbSubWin* orb : m_apOrb)
            if (orb) orb->ClearEmitter();
    }
    return result;
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnShowWindow")
}

void KDeityKeyDNAViewPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pBuffList) m_pBuffList->SetCurrentPos(position);
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnScrollBarNotify")
}

int KDeityKeyDNAViewPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    if (event == uint32_t(kOrbPickedEvent)) {
        OnPickOrb(uint8_t(param & 0xFF));
        return 1;
    }
    if (event != 1) return 0;
    switch (sub) {
    case eSub_Up: OnMoveDNAOrbUp(); break;
    case eSub_Down: OnMoveDNAOrbDown(); break;
    case eSub_Left: OnMoveDNAOrbLeft(); break;
    case eSub_Right: OnMoveDNAOrbRight(); break;
    case eSub_OK: OnMoveDNAOrbOK(); break;
    case eSub_Cancel: OnMoveDNAOrbCancel(); break;
    case eSub_Close:
        if (KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanDeityKeyStateVirClass::RegionKind(), 0);
        break;
    default: return 0;
    }
    return 1;
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnCommand")
}

void KDeityKeyDNAViewPage::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const bool english = EnglishRegion();
    auto* help = KWindowManager::Instance()->FindDialog<KOrvanHelpVirClass>(english ? KOrvanHelpExtendDlg::kKind
                                                                                      : KOrvanHelpDlg::kKind);
    // The help window is looked for before anything is closed, so if it is missing the board stays
    // open.
    if (!help) return;
    // The button is told that the cursor has left before its window is hidden, since the cursor is
    // still over it at that moment.
    if (m_pHelpBtn) m_pHelpBtn->OnLeaveWindow();
    KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanDeityKeyStateVirClass::RegionKind(), 0);
    help->ShowWindow(eShow_Show, 0);
    help->ShowExposition(kHelpTopic);
    K_GUARD_END(u"KDeityKeyDNAViewPage::OnOpenHelpDlg")
}

int KDeityKeyDNAViewPage::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                       int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    m_pTip->Clear();
    if (index == -1) return 1;
    // Tips 0 to 15 name a line and its buff; 16 to 21 take consecutive texts, so 18 reads the
    // third. Index -1 has no tip and returns 1.
    if (index >= 0 && index < kLines) {
        KBasicString text = LineTitle(index);
        text += u" ";
        text += DNABuffName(m_awBuffID[size_t(index)]);
        m_pTip->AddNewLineTipString(text, kLineWidth, 0, kDNAWhite, 0, 0);
    } else if (index >= 16 && index <= 21) {
        m_pTip->AddNewLineTipString(DNAText(kMsgButtonTip + uint32_t(index - 16)), kLineWidth, 0, kDNAWhite, 0, 0);
    }
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KDeityKeyDNAViewPage::QueryTipData")
}

// The steps are reported under the same m_bRevealed condition by which RenderWindow draws them.
void KDeityKeyDNAViewPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bRevealed && !m_strSteps.IsEmpty()) out.PushBack(m_strSteps);
    K_GUARD_END(u"KDeityKeyDNAViewPage::GetDrawnTexts")
}

void KDeityKeyDNAViewPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // DrawText and the children take positions that already include the page's own place, while
    // DrawCacheBackPic is given the parent's origin.
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // Background and texts are drawn for mode 1 or while nothing is cached. A changed text
    // therefore appears only after OnDirtyNotify has been called.
    if (mode == 1 || !m_bCached) {
        KColor back{GetAlphaLevel(0), 255, 255, 255};
        DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
        if (m_bRevealed && renderer) {
            const KColor white = kDNAWhite;
            for (const STitle& t : m_aTitle) {
                // The outline is packed as alpha, red, green, blue: at alpha 255 the highlighted
                // line gets 0xFF5587FF, a light blue, and the others opaque black.
                const uint32_t outline = t.bHighlight
                                             ? (uint32_t(GetAlphaLevel(0)) << 24 | 85u << 16 | 135u << 8 | 255u)
                                             : 0xFF000000u;
                renderer->DrawText(abs.x + t.x1, abs.y + t.y1, t.strTitle.c_str(), &white, outline, 1, 12);
                renderer->DrawText(abs.x + t.x2, abs.y + t.y2, t.strTitle.c_str(), &white, outline, 1, 12);
            }
            renderer->DrawText(abs.x + (EnglishRegion() ? 439 : 375), abs.y + 306, m_strSteps.c_str(), &white,
                               int32_t(0), 1, 14);
        }
    }
    // The children are drawn in every mode, and each decides for itself whether its cached picture
    // will do, as KDNAOrbSubWin::RenderWindow does.
    RenderChilds(abs, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KDeityKeyDNAViewPage::RenderWindow")
}
