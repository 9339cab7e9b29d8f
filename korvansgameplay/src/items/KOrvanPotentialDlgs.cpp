// The stir potential window (273) and what the four potential windows share
// (items/KOrvanStirPotentialDlg.h, the helpers of PotentialDlgSupport.h; the
// HP/MP window (278) is KOrvanHpMpPotentialDlg.cpp, the element window (275)
// KOrvanElemAtkPotentialDlg.cpp):
// stone lists and counts, the OK rules, the level limit, stars, rows, one
// confirmation an opening, the requests and the close notices.
#include <algorithm>

#include "PotentialDlgSupport.h"
#include "ui/DialogCacheDraw.h"
#include "items/KOrvanStirPotentialDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "audio/KAudioManager.h"
#include "items/ItemOperationCycle.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "skills/ConstSet.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Drives a dialog that spends a stone to raise the player's general potential level, on top of a
// base class that binds children by index and paints through a cache. Showing the window refreshes
// the stone count and the OK button; pressing OK checks the level rules, then asks for
// confirmation or sends the request. Painting goes from the base RenderWindow into RenderCached,
// which reads the player's level and points afresh and draws five rows and ten stars. The free
// functions in the two namespaces keep no state of their own, while the dialog keeps the
// skip-confirm flag and a record of what it last drew.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPotentialDlgBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStirPotentialDlg, KOrvanPotentialDlgBase, 0)

void KOrvanPotentialDlgBase::class_PropertiesSetup() {}
void KOrvanStirPotentialDlg::class_PropertiesSetup() {}

namespace PotentialDlg {

// Returned by value and tested as a condition by callers, since there may be no main player.
KPlayerFace Main() { return KPlayerFace::MainPlayer(); }

void Show(uint32_t id) { CItemOperationCycle::ShowMessage(id); }

void Debug(const char16_t* text) { CItemOperationCycle::DebugLine(KBasicString(text)); }

// Gives an empty string when the window manager does not exist, so callers need no check of their
// own.
KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

KBasicString StringText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void Confirm(uint32_t id, KDialogBase* owner, MsgBoxCallBack callback) {
    KOrvansWindowManager::MessageBox(id, nullptr, nullptr, 0, 24, owner, callback, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f,
                                     0, 0, 0);
}

// Sends nothing when there is no main player.
void CloseNotice(uint8_t kind, uint8_t code) {
    if (const KPlayerFace main = Main()) main.C2SIBUseResult(kind, code);
}

// The used item's row (the backpack's pending use), or null.
const SITEMATTR* UsedItemRow() {
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    return backpack ? CItemOperationCycle::ItemRow(backpack->GetUseItemInfo()->dwUseItemID) : nullptr;
}

// Right-aligns by measuring the text first: with right at 155 and a width of 20 it starts at 135.
// The width is measured at size 14, which is also the size the rows of the stir window pass in.
void DrawRight(const KBasicString& text, int32_t right, int32_t y, int32_t size, const KColor& colour) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || text.IsEmpty()) return;
    const float width = renderer->CalcTextWidth(text.c_str(), 14, 0);
    renderer->DrawText(int32_t(float(right) - width), y, text.c_str(), &colour, 0, 1, size);
}

void DrawAt(const char16_t* text, int32_t x, int32_t y, int32_t size, const KColor& colour) {
    if (KRenderInterface* renderer = g_KRenderInterface) renderer->DrawText(x, y, text, &colour, 0, 1, size);
}

}  // namespace PotentialDlg

// ---------------------------------------------------------------- rules

namespace PotentialRules {

// Turns a level into ten picture and size letters that DrawStars resolves. The tens choose the
// pictures and the units the number lit: level 7 gives seven A and three B, level 13 gives three C
// over seven A. Lit stars take the size of A and the rest the size of B.
StarPlan TieredStars(int32_t level) {
    StarPlan plan{};
    if (level < 0) level = 0;
    const int32_t tier = level / 10;
    int32_t count = level % 10;
    // A full ten is shown for level 20, where the units are 0 but all ten stars should be lit as
    // C. Level 10 is left out by the test on tier, so it shows ten unlit stars with picture A at
    // the size of B.
    if (count == 0 && tier > 1) count = 10;
    // From level 30 up no letters are assigned here; the plan goes back as it was initialised.
    if (tier >= 3) return plan;
    for (int32_t k = 0; k < 10; ++k) {
        const bool lit = k < count;
        plan[size_t(k)].cPicture = tier == 0 ? (lit ? 'A' : 'B') : (lit ? 'C' : 'A');
        plan[size_t(k)].cSize = lit ? 'A' : 'B';
    }
    return plan;
}

// Single-tier variant. No clamp is needed, because a level of 0 or less lights none and 10 or more
// lights all ten.
StarPlan PetStars(int32_t level) {
    StarPlan plan{};
    for (int32_t k = 0; k < 10; ++k) {
        const bool lit = k < level;
        plan[size_t(k)].cPicture = lit ? 'A' : 'B';
        plan[size_t(k)].cSize = lit ? 'A' : 'B';
    }
    return plan;
}

// Allows one potential level for each started block of ten character levels: 1 to 10 give 1, 11
// gives 2, 99 gives 10. The result 0 means no limit, not a limit of zero, and Limited relies on
// that.
int32_t LevelLimit(bool enabled, int32_t characterLevel) {
    if (!enabled || characterLevel >= 100) return 0;
    return (characterLevel - 1) / 10 + 1;
}

// Reaching the limit already counts as limited: a level 25 character has limit 3, so potential 2
// passes and 3 is stopped.
bool Limited(bool enabled, int32_t characterLevel, int32_t potentialLevel) {
    const int32_t limit = LevelLimit(enabled, characterLevel);
    return limit > 0 && potentialLevel >= limit;
}

// Walks the list in its own order and stops at the first stone the player holds. The count covers
// that one id and is not a sum: holdings of 0, 5 and 7 give 5. With requireRow, a held stone
// without an item row is passed over.
uint32_t FirstHeldStone(int32_t listType, int32_t& count, bool requireRow) {
    // Cleared before any early return, so a caller that ignores the returned id can still trust
    // the count.
    count = 0;
    const KPlayerFace main = PotentialDlg::Main();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    SITEMFUNATTR* list = nullptr;
    // The list pointer may be used only after the lookup answers 100 and has filled it; the type
    // is range-checked before the call.
    if (!area || listType < 0 || listType >= 256 || !CItemFunctionManager::Exists() ||
        CItemFunctionManager::Instance()->GetItemFunAttrByFunType(listType, list) != 100 || !list)
        return 0;
    for (int32_t k = 0; k < list->vecItemID.Count(); ++k) {
        const uint32_t id = list->vecItemID[k];
        const int32_t held = area->GetTotalPushedByItemID(id);
        if (held <= 0 || (requireRow && !CItemOperationCycle::ItemRow(id))) continue;
        count = held;
        return id;
    }
    return 0;
}

// Takes the first id of the list whether or not the player holds it, so an icon can be shown with
// an empty bag. Returns 0 when the list is missing or empty.
uint32_t FirstStone(int32_t listType) {
    SITEMFUNATTR* list = nullptr;
    if (listType < 0 || listType >= 256 || !CItemFunctionManager::Exists() ||
        CItemFunctionManager::Instance()->GetItemFunAttrByFunType(listType, list) != 100 || !list ||
        list->vecItemID.Count() == 0)
        return 0;
    return list->vecItemID[0];
}

// The cap never falls below 10: a missing option table or a value of 0 gives 10, while 20 stays
// 20.
int32_t HighestLevel(int32_t option) {
    int32_t value = 10;
    if (CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption)
        value = CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(option);
    return std::max(value, 10);
}

}  // namespace PotentialRules

// ---------------------------------------------------------------- shared

void KOrvanPotentialDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Child positions in the layout are a contract: 2 is the OK button, 3 the stone icon, 4 to 6
    // the star pictures A, B and C. A short layout yields null, which the later users of these
    // pointers check for.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pOKButton = dynamic_cast<KButtonBase*>(child(2));
    if (m_pOKButton) m_pOKButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOK(); };
    m_pStoneIcon = dynamic_cast<KAcceleratePicture*>(child(3));
    for (int32_t k = 0; k < 3; ++k) m_apStar[k] = child(4 + k);
    K_GUARD_END(u"KOrvanPotentialDlgBase::InitWindow")
}

void KOrvanPotentialDlgBase::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    K_GUARD_END(u"KOrvanPotentialDlgBase::OnCancel")
}

void KOrvanPotentialDlgBase::SetOK(bool enabled) {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->SetButtonDefaultState(enabled ? 0 : 2);
    K_GUARD_END(u"KOrvanPotentialDlgBase::SetOK")
}

// Leaves the icon untouched when the item has no row. The count is held to 16 bits, so 70000 shows
// as 65535 instead of wrapping.
void KOrvanPotentialDlgBase::SetStoneIcon(uint32_t itemId, int32_t count, bool withCount) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!m_pStoneIcon || !attr) return;
    m_pStoneIcon->SetInitData(1, itemId, 0, 255, KBasicString());
    if (withCount) m_pStoneIcon->SetShowCount(uint16_t(std::clamp(count, 0, 0xFFFF)));
    m_pStoneIcon->SetPic(attr->strIconName);
    K_GUARD_END(u"KOrvanPotentialDlgBase::SetStoneIcon")
}

// Both coordinate arrays must hold at least ten entries. The plan is recorded before drawing, so
// the record is kept even if pictures or the renderer are missing.
void KOrvanPotentialDlgBase::DrawStars(const KPoint& origin, const PotentialRules::StarPlan& plan, const int32_t* xs,
                                       const int32_t* ys) {
    K_GUARD_BEGIN
    m_aDrawnStars = plan;
    const KColor white = PotentialDlg::kWhite;
    auto pictureOf = [this](char letter) -> KWindowBase* {
        return letter == 'A' ? m_apStar[0] : letter == 'B' ? m_apStar[1] : letter == 'C' ? m_apStar[2] : nullptr;
    };
    // Each star is stamped with its picture window's picture at the star's
    // own place from the drawing origin, opaque, in the size of picture A
    // or B; where the picture windows lie in the layout plays no part.
    for (int32_t k = 0; k < 10; ++k) {
        const PotentialRules::SStar& star = plan[size_t(k)];
        KWindowBase* picture = pictureOf(star.cPicture);
        const KWindowBase* size = pictureOf(star.cSize);
        if (!picture || !picture->m_pSpellTile || !size || !g_KRenderInterface) continue;
        picture->m_pSpellTile->DrawSpellTile(float(origin.x + xs[k]), float(origin.y + ys[k]), float(size->m_nWidth),
                                             float(size->m_nHeight), 1.0f, 1.0f, 0, white, 1, -1, 1);
    }
    K_GUARD_END(u"KOrvanPotentialDlgBase::DrawStars")
}

// A window with a parent is drawn directly, without the cache. A top-level one repaints its
// background and RenderCached content only when the cache is invalid, then draws the children on
// top on each call.
void KOrvanPotentialDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        ++m_nCacheRebuilds;
        StartCache();
        const uint8_t alpha = GetAlphaLevel(0);
        DrawOwnBackground(KColor{alpha, 255, 255, 255});
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        // Origin zero because the content is painted in the cache's own coordinates; the window
        // position is applied when the cached picture is drawn at abs.
        RenderCached(KPoint{0, 0});
        EndCache();
    }
    if (m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
    }
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanPotentialDlgBase::RenderWindow")
}

// ---------------------------------------------------------------- stir

void KOrvanStirPotentialDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanPotentialDlgBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // The five rows follow straight after the star pictures, as children 7 to 11; a missing one
    // stays null and is skipped when drawing.
    for (int32_t k = 0; k < 5; ++k) m_apRow[k] = 7 + k < n ? m_vecChild[7 + k] : nullptr;
    RefreshStirPotentialStonePic();
    K_GUARD_END(u"KOrvanStirPotentialDlg::InitWindow")
}

// Clears the skip flag on both show and hide, so a confirmation skipped in one opening does not
// carry over to the next. Hiding also sends the close notice.
int KOrvanStirPotentialDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        m_bSkipConfirm = 0;
        OnUpdate();
    } else {
        m_bSkipConfirm = 0;
        PotentialDlg::CloseNotice(23, 43);
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanStirPotentialDlg::OnShowWindow")
}

int KOrvanStirPotentialDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanStirPotentialDlg::OnCommand")
}

int32_t KOrvanStirPotentialDlg::GetStirPotentialStoneNum() const {
    K_GUARD_BEGIN
    int32_t count = 0;
    PotentialRules::FirstHeldStone(kStoneList, count);
    return count;
    K_GUARD_END(u"KOrvanStirPotentialDlg::GetStirPotentialStoneNum")
}

// The picture is that of the list's first stone, while the number follows the first stone actually
// held.
void KOrvanStirPotentialDlg::RefreshStirPotentialStonePic() {
    K_GUARD_BEGIN
    SetStoneIcon(PotentialRules::FirstStone(kStoneList), 0, false);
    K_GUARD_END(u"KOrvanStirPotentialDlg::RefreshStirPotentialStonePic")
}

void KOrvanStirPotentialDlg::UpdateStirPotentialStoneNum() {
    K_GUARD_BEGIN
    if (m_pStoneIcon) m_pStoneIcon->SetShowCount(uint16_t(std::min(GetStirPotentialStoneNum(), 0xFFFF)));
    K_GUARD_END(u"KOrvanStirPotentialDlg::UpdateStirPotentialStoneNum")
}

void KOrvanStirPotentialDlg::OnUpdate() {
    K_GUARD_BEGIN
    UpdateStirPotentialStoneNum();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanStirPotentialDlg::OnUpdate")
}

// Without a player the stone count is 0 too, so OK stays off. The character-level limit is not
// tested here; OnOK answers it with a message.
void KOrvanStirPotentialDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    const KPlayerFace main = PotentialDlg::Main();
    const int32_t level = main ? main.GetGeneralPotentialLev() : 0;
    SetOK(GetStirPotentialStoneNum() > 0 && level < PotentialRules::HighestLevel(FO_MAXPOTENTIALLEV_STIR));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStirPotentialDlg::UpdateButtonState")
}

void KOrvanStirPotentialDlg::OnOK() {
    K_GUARD_BEGIN
    SetOK(false);
    const KPlayerFace main = PotentialDlg::Main();
    if (!main) return;
    const int32_t level = main.GetGeneralPotentialLev();
    if (level >= PotentialRules::HighestLevel(FO_MAXPOTENTIALLEV_STIR) ||
        PotentialRules::Limited(CSysFunctionManager::IsSwitchOn(FO_ENABLEPOTENTIALLIMIT), main.GetLev(), level)) {
        PotentialDlg::Show(kMaxLevelText);
        return;
    }
    if (m_bSkipConfirm) {
        C2SStirPotential(25, kStone, 0);
        return;
    }
    PotentialDlg::Confirm(kConfirmText, this, &KOrvanStirPotentialDlg::OnConfirmUseItemFunction);
    K_GUARD_END(u"KOrvanStirPotentialDlg::OnOK")
}

// Answer 8 sends the request and leaves OK off; answer 16 refreshes the window, which turns OK
// back on if the rules allow. The dialog is looked up by kind, and nothing is refreshed if it is
// not found.
void KOrvanStirPotentialDlg::OnConfirmUseItemFunction(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (const KPlayerFace main = PotentialDlg::Main()) main.SetMessageBoxPending(0);
    if (answer == 8) {
        C2SStirPotential(25, kStone, 0);
    } else if (answer == 16) {
        if (auto* dlg = PotentialDlg::Find<KOrvanStirPotentialDlg>(kKind)) dlg->OnUpdate();
    }
    K_GUARD_END(u"KOrvanStirPotentialDlg::OnConfirmUseItemFunction")
}

// Two points per potential level, the same for all five rows: level 7 gives +14.
int32_t KOrvanStirPotentialDlg::GetPotentialBonus() const {
    K_GUARD_BEGIN
    const KPlayerFace main = PotentialDlg::Main();
    return main ? main.GetGeneralPotentialLev() * 2 : 0;
    K_GUARD_END(u"KOrvanStirPotentialDlg::GetPotentialBonus")
}

KOrvanStirPotentialDlg::SBaseRows KOrvanStirPotentialDlg::BaseRows() {
    K_GUARD_BEGIN
    SBaseRows rows;
    const KPlayerFace main = PotentialDlg::Main();
    // Without a player or a career record the rows show zeros.
    if (!main) return rows;
    SCareerBaseConst base;
    // Without a career record only the base part becomes zero; invested points still show.
    const bool career = CCareerManager::Exists() && CCareerManager::Instance()->GetBaseConst(base, main.GetCareer()) != 0;
    const SConstPoint& invested = *main.GetInvestConstPoint();
    const int16_t points[5] = {invested.STR, invested.INT, invested.CON, invested.AGI, invested.SPR};
    // Maps display rows to point indices, giving STR, CON, SPR, AGI, INT from top to bottom. The
    // same index reads base and invested values, so both must keep the order STR, INT, CON, AGI,
    // SPR.
    static constexpr int32_t kOrder[5] = {0, 2, 4, 3, 1};
    for (int32_t r = 0; r < 5; ++r) {
        const int32_t p = kOrder[r];
        rows.anSum[r] = int16_t((career ? base.awValue[p] : 0) + points[p]);
    }
    return rows;
    K_GUARD_END(u"KOrvanStirPotentialDlg::BaseRows")
}

// Keeps the drawn sums in m_oDrawnRows. In each row the sum ends at x + 55 and the bonus at x +
// 85, so longer numbers grow to the left.
void KOrvanStirPotentialDlg::RenderPotentialBaseConst(const KPoint& origin) {
    K_GUARD_BEGIN
    m_oDrawnRows = BaseRows();
    const KColor bonusColour{255, 255, 140, 255};
    KBasicString bonus;
    bonus.sprintf(u"%d", GetPotentialBonus());
    for (int32_t r = 0; r < 5; ++r) {
        if (!m_apRow[r]) continue;
        const int32_t x = origin.x + m_apRow[r]->m_nX, y = origin.y + m_apRow[r]->m_nY;
        KBasicString sum;
        sum.sprintf(u"%d", int32_t(m_oDrawnRows.anSum[r]));
        PotentialDlg::DrawRight(sum, x + 55, y, 14, PotentialDlg::kWhite);
        PotentialDlg::DrawAt(u"+", x + 60, y - 2, 16, bonusColour);
        PotentialDlg::DrawRight(bonus, x + 85, y, 14, bonusColour);
    }
    K_GUARD_END(u"KOrvanStirPotentialDlg::RenderPotentialBaseConst")
}

void KOrvanStirPotentialDlg::RenderPotentialStar(const KPoint& origin) {
    K_GUARD_BEGIN
    const KPlayerFace main = PotentialDlg::Main();
    DrawStars(origin, PotentialRules::TieredStars(main ? main.GetGeneralPotentialLev() : 0), PotentialRules::kStirStarX,
              PotentialRules::kStarY);
    K_GUARD_END(u"KOrvanStirPotentialDlg::RenderPotentialStar")
}

// Called while the base class fills its cache, so changed points or levels appear only after the
// cache is rebuilt.
void KOrvanStirPotentialDlg::RenderCached(const KPoint& origin) {
    K_GUARD_BEGIN
    RenderPotentialBaseConst(origin);
    RenderPotentialStar(origin);
    K_GUARD_END(u"KOrvanStirPotentialDlg::RenderCached")
}
