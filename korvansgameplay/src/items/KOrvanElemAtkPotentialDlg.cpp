// The element potential window (275, items/KOrvanElemAtkPotentialDlg.h).
#include "items/KOrvanElemAtkPotentialDlg.h"

#include <algorithm>

#include "PotentialDlgSupport.h"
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
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Raises the attack or defence potential of one of six elements by spending a stone, with one
// window serving both sides. m_nKind selects the side: 26 is attack, and in most places any other
// value is handled as defence, so it has to be set before the window is shown. OnUpdate copies the
// six levels for the percent rows and refreshes stone and button, while the stars and the checks
// read the player's level directly. OnOK runs the checks and then either sends at once or asks
// first, with the answer arriving in OnConfirmUseItemFunction.
IMPLEMENT_KRUNTIME_CLASS(KOrvanElemAtkPotentialDlg, KOrvanPotentialDlgBase, 0)

void KOrvanElemAtkPotentialDlg::class_PropertiesSetup() {}

// Sets the star positions and clears the levels before the base class builds the window. Rows are
// children 7 to 12 and the element selector is child 13; missing ones stay null.
void KOrvanElemAtkPotentialDlg::InitWindow() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < 10; ++k) {
        // Two rows of five stars, 23 apart: star 7 gets x = 138 + 23 * 2 = 184 and y = 98.
        m_anStarX[k] = 138 + 23 * (k % 5);
        m_anStarY[k] = k < 5 ? 78 : 98;
    }
    std::fill(std::begin(m_anLevel), std::end(m_anLevel), 0);
    KOrvanPotentialDlgBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    for (int32_t k = 0; k < 6; ++k) m_apRow[k] = 7 + k < n ? m_vecChild[7 + k] : nullptr;
    m_pSelector = dynamic_cast<KRadioButtonBox*>(13 < n ? m_vecChild[13] : nullptr);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::InitWindow")
}

// Turns the zero-based selection into an element number from 1 to 6. Index 0 gives 1 and index 5
// gives 6; an index of -1 becomes 0 and is clamped to 1. Without a selector the first element is
// used.
int32_t KOrvanElemAtkPotentialDlg::GetEleKind() const {
    K_GUARD_BEGIN
    const int32_t index = m_pSelector ? m_pSelector->GetSelectIndex() : 0;
    return std::clamp(int32_t(uint16_t(index + 1)), 1, 6);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::GetEleKind")
}

int32_t KOrvanElemAtkPotentialDlg::Level() const {
    K_GUARD_BEGIN
    const KPlayerFace main = PotentialDlg::Main();
    if (!main) return 0;
    const int32_t e = GetEleKind();
    return m_nKind == 26 ? main.GetElemAtkPotentialLev(e) : main.GetElemDefPotentialLev(e);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::Level")
}

// m_bSkipConfirm is reset on opening and on closing, so skipping the question lasts for one
// opening at most. The call at the end goes to KDialogBase directly, past the class's immediate
// parent.
int KOrvanElemAtkPotentialDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        m_bSkipConfirm = 0;
        OnUpdate();
    } else {
        m_bSkipConfirm = 0;
        // The notice is chosen by m_nKind, so it has to be closed before the kind is reset below.
        if (m_nKind == 26)
            PotentialDlg::CloseNotice(26, 53);
        else
            PotentialDlg::CloseNotice(27, 55);
        m_nKind = kNoKind;
        std::fill(std::begin(m_anLevel), std::end(m_anLevel), 0);
        SetOK(false);
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::OnShowWindow")
}

// The param is a gate alone: a value up to 5 lets the refresh through, and the refresh then
// reloads all six elements whichever value came.
int KOrvanElemAtkPotentialDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) == 56 && param <= 5 && !IsHidden()) {
        OnUpdate();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::OnCommand")
}

// The count comes back through the reference argument. It starts at 0, which is the answer if the
// lookup writes nothing.
int32_t KOrvanElemAtkPotentialDlg::GetElePotentialStoneNum() const {
    K_GUARD_BEGIN
    int32_t count = 0;
    PotentialRules::FirstHeldStone(m_nKind == 26 ? 73 : 74, count);
    return count;
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::GetElePotentialStoneNum")
}

// The picture comes from FirstStone, while the count and the request use FirstHeldStone, so the
// stone pictured need not be the one that is spent.
void KOrvanElemAtkPotentialDlg::RefreshElePotentialStonePic() {
    K_GUARD_BEGIN
    SetStoneIcon(PotentialRules::FirstStone(m_nKind == 26 ? 73 : 74), 0, false);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::RefreshElePotentialStonePic")
}

// Capping the count at 65535 comes before the cast because a plain cast would wrap: 70000 would
// show as 4464.
void KOrvanElemAtkPotentialDlg::OnUpdate() {
    K_GUARD_BEGIN
    if (m_pStoneIcon) m_pStoneIcon->SetShowCount(uint16_t(std::min(GetElePotentialStoneNum(), 0xFFFF)));
    const KPlayerFace main = PotentialDlg::Main();
    const bool attack = m_nKind == 26;
    // One array holds both sides: attack uses entries 1 to 6 and defence 8 to 13, so defence
    // element 3 is at 7 + 3 = 10. RenderElementPercent has to use the same offset. Without a
    // player the levels become 0.
    for (int32_t e = 1; e <= 6; ++e)
        m_anLevel[(attack ? 0 : 7) + e] = main ? (attack ? main.GetElemAtkPotentialLev(e) : main.GetElemDefPotentialLev(e)) : 0;
    SetStaticText(PotentialDlg::StringText(attack ? 16735 : 16736), 0);
    UpdateButtonState();
    RefreshElePotentialStonePic();
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::OnUpdate")
}

void KOrvanElemAtkPotentialDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    SetOK(GetElePotentialStoneNum() > 0 && Level() < PotentialRules::HighestLevel(FO_MAXPOTENTIALLEV_ELEMENT));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::UpdateButtonState")
}

// Looks the stone up again at the moment of sending. True means the send call returned 0; no held
// stone gives false and sends nothing.
bool KOrvanElemAtkPotentialDlg::C2SStirPotential() {
    K_GUARD_BEGIN
    int32_t list = 0;
    if (m_nKind == 26) list = 73;
    else if (m_nKind == 27) list = 74;
    else PotentialDlg::Debug(u"DEBUG: C2SStirPotential ERROR");
    int32_t count = 0;
    const uint32_t stone = PotentialRules::FirstHeldStone(list, count);
    if (!stone) return false;
    return KOrvanStirPotentialDlg::C2SStirPotential(uint8_t(m_nKind), stone, uint8_t(GetEleKind())) == 0;
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::C2SStirPotential")
}

// The button goes off before the checks, which blocks a second press while a question or request
// is open. Nothing in this method turns it on again; that is left to UpdateButtonState.
void KOrvanElemAtkPotentialDlg::OnOK() {
    K_GUARD_BEGIN
    SetOK(false);
    const KPlayerFace main = PotentialDlg::Main();
    if (!main) return;
    const int32_t level = Level();
    if (level >= PotentialRules::HighestLevel(FO_MAXPOTENTIALLEV_ELEMENT)) {
        PotentialDlg::Show(19101);
        return;
    }
    if (PotentialRules::Limited(CSysFunctionManager::IsSwitchOn(FO_ENABLEPOTENTIALLIMIT), main.GetLev(), level)) {
        PotentialDlg::Show(kMaxLevelText);
        return;
    }
    // With the question skipped, the request goes out from here with the kind and element selected
    // now.
    if (m_bSkipConfirm) {
        int32_t count = 0;
        const uint32_t stone = PotentialRules::FirstHeldStone(m_nKind == 26 ? 73 : 74, count);
        if (stone) KOrvanStirPotentialDlg::C2SStirPotential(uint8_t(m_nKind), stone, uint8_t(GetEleKind()));
        return;
    }
    PotentialDlg::Confirm(m_nKind == 26 ? 19099 : 19100, this, &KOrvanElemAtkPotentialDlg::OnConfirmUseItemFunction);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::OnOK")
}

// Answer 8 sends the request, and answer 16 refreshes the window, which also lets the OK button
// come back. The pending mark is cleared first so that it goes even if the dialog is not found.
// The window is looked up by kind, since this static callback does not use the pointer it is
// given.
void KOrvanElemAtkPotentialDlg::OnConfirmUseItemFunction(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (const KPlayerFace main = PotentialDlg::Main()) main.SetMessageBoxPending(0);
    auto* dlg = PotentialDlg::Find<KOrvanElemAtkPotentialDlg>(kKind);
    if (!dlg) return;
    if (answer == 8) dlg->C2SStirPotential();
    else if (answer == 16) dlg->OnUpdate();
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::OnConfirmUseItemFunction")
}

// Three percent for each level: level 4 gives the text 12, without the sign.
KBasicString KOrvanElemAtkPotentialDlg::PercentText(int32_t level) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%d", level * 3);
    return text;
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::PercentText")
}

// Draws from the levels stored by OnUpdate, so a changed level shows after the next update. The
// text is kept in m_astrDrawnRow even when its row window is missing. The percent sign has a fixed
// place at x + 113, whatever the number's length.
void KOrvanElemAtkPotentialDlg::RenderElementPercent(const KPoint& origin) {
    K_GUARD_BEGIN
    const bool attack = m_nKind == 26;
    for (int32_t e = 1; e <= 6; ++e) {
        KWindowBase* row = m_apRow[e - 1];
        m_astrDrawnRow[e - 1] = PercentText(m_anLevel[(attack ? 0 : 7) + e]);
        if (!row) continue;
        const int32_t x = origin.x + row->m_nX, y = origin.y + row->m_nY;
        PotentialDlg::DrawRight(m_astrDrawnRow[e - 1], x + 110, y, 16, KColor{255, 255, 0, 0});
        PotentialDlg::DrawAt(u"%", x + 113, y, 16, PotentialDlg::kWhite);
    }
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::RenderElementPercent")
}

// Reads the level of the selected element directly from the player, unlike the percent rows, which
// use the stored copy.
void KOrvanElemAtkPotentialDlg::RenderAlchemyStar(const KPoint& origin) {
    K_GUARD_BEGIN
    DrawStars(origin, PotentialRules::TieredStars(Level()), m_anStarX, m_anStarY);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::RenderAlchemyStar")
}

void KOrvanElemAtkPotentialDlg::RenderCached(const KPoint& origin) {
    K_GUARD_BEGIN
    RenderElementPercent(origin);
    RenderAlchemyStar(origin);
    K_GUARD_END(u"KOrvanElemAtkPotentialDlg::RenderCached")
}
