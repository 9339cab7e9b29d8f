// The HP/MP potential window (278, items/KOrvanHpMpPotentialDlg.h).
#include "items/KOrvanHpMpPotentialDlg.h"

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

IMPLEMENT_KRUNTIME_CLASS(KOrvanHpMpPotentialDlg, KOrvanPotentialDlgBase, 0)

void KOrvanHpMpPotentialDlg::class_PropertiesSetup() {}

namespace PotentialDlg {

// Picks the stone list that FirstHeldStone searches. A kind other than 0 or 1 gives -1, and
// GetPotentialStoneNum and RefreshPotentialStonePic pass that on without testing the kind
// themselves.
int32_t HpMpList(int32_t kind) { return kind == 0 ? 80 : kind == 1 ? 81 : -1; }

}  // namespace PotentialDlg

void KOrvanHpMpPotentialDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanPotentialDlgBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // The description and the level label are found by position, so the window layout must keep
    // them as children 7 and 8. A short layout or a child of another class gives null, which
    // OnUpdate and RenderPotentialBaseConst test for.
    m_pDescription = dynamic_cast<KRichEditorBase*>(7 < n ? m_vecChild[7] : nullptr);
    m_pLevelLabel = dynamic_cast<KLabel*>(8 < n ? m_vecChild[8] : nullptr);
    RefreshPotentialStonePic();
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::InitWindow")
}

int32_t KOrvanHpMpPotentialDlg::Level() const {
    K_GUARD_BEGIN
    const KPlayerFace main = PotentialDlg::Main();
    // Level 0 also stands for "no main player" and for a kind that is neither 0 nor 1.
    if (!main) return 0;
    return m_nKind == 0 ? main.GetHPPotentialLev() : m_nKind == 1 ? main.GetMPPotentialLev() : 0;
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::Level")
}

int KOrvanHpMpPotentialDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        // Cleared on showing and on hiding alike, so skipping the question lasts for one opening
        // at most.
        m_bSkipConfirm = 0;
        // An opening shows no level-change effect.
        if (const KPlayerFace main = PotentialDlg::Main()) {
            // Both levels are stored, whichever kind is open, because RenderPotentialStar reacts
            // to any difference. With 3 stored and a real level of 5, the first draw would play
            // the rise effect.
            m_byShownHP = main.GetHPPotentialLev();
            m_byShownMP = main.GetMPPotentialLev();
        }
    } else {
        m_bSkipConfirm = 0;
        // Kind 0 and kind 1 have separate notices, so m_nKind must still hold its value when the
        // window is hidden.
        if (m_nKind == 0) PotentialDlg::CloseNotice(30, 62);
        if (m_nKind == 1) PotentialDlg::CloseNotice(31, 64);
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::OnShowWindow")
}

int KOrvanHpMpPotentialDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::OnCommand")
}

int32_t KOrvanHpMpPotentialDlg::GetPotentialStoneNum() const {
    K_GUARD_BEGIN
    int32_t count = 0;
    // Only the count, returned through the second argument, matters here; the stone's id is
    // dropped.
    PotentialRules::FirstHeldStone(PotentialDlg::HpMpList(m_nKind), count);
    return count;
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::GetPotentialStoneNum")
}

void KOrvanHpMpPotentialDlg::RefreshPotentialStonePic() {
    K_GUARD_BEGIN
    int32_t count = 0;
    const uint32_t id = PotentialRules::FirstHeldStone(PotentialDlg::HpMpList(m_nKind), count, true);
    // With no stone found the icon is left alone, so the last picture stays.
    if (id) SetStoneIcon(id, count, true);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::RefreshPotentialStonePic")
}

void KOrvanHpMpPotentialDlg::UpdatePotentialStoneNum() {
    K_GUARD_BEGIN
    if (m_pStoneIcon) m_pStoneIcon->SetShowCount(uint16_t(std::min(GetPotentialStoneNum(), 0xFFFF)));
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::UpdatePotentialStoneNum")
}

void KOrvanHpMpPotentialDlg::OnUpdate() {
    K_GUARD_BEGIN
    if (m_nKind == 0 || m_nKind == 1) {
        SetStaticText(PotentialDlg::UIText(m_nKind == 0 ? 25065 : 25066), 0);
        if (m_pDescription) {
            // Cleared first because OnUpdate runs repeatedly and AddParagraph would otherwise add
            // the same text again.
            m_pDescription->ClearData(1);
            m_pDescription->AddParagraph(PotentialDlg::UIText(m_nKind == 0 ? 7022 : 7023), PotentialDlg::kWhite, 0, 1);
        }
    }
    RefreshPotentialStonePic();
    UpdatePotentialStoneNum();
    UpdateButtonState();
    RenderPotentialBaseConst();
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::OnUpdate")
}

void KOrvanHpMpPotentialDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    const bool kindSet = m_nKind == 0 || m_nKind == 1;
    // OK needs a known kind, at least one stone and a level below the highest. At the highest
    // level itself the button is off, matching the test in OnOK.
    SetOK(kindSet && GetPotentialStoneNum() > 0 && Level() < PotentialRules::HighestLevel(FO_MAXPOTENTIALLEV_HPMP));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::UpdateButtonState")
}

void KOrvanHpMpPotentialDlg::RenderPotentialBaseConst() {
    K_GUARD_BEGIN
    if (!m_pLevelLabel) return;
    KBasicString text;
    if (m_nKind == 0 || m_nKind == 1) text.sprintf(u"%s%d", PotentialDlg::UIText(m_nKind == 0 ? 25067 : 25068).c_str(), Level());
    // For an unknown kind the text is still empty here, so the label is blanked and shows no old
    // level.
    m_pLevelLabel->SetText(text);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::RenderPotentialBaseConst")
}

// Looks up the stone afresh instead of relying on the button state, because the backpack may have
// changed while the question was open. Returns true only if C2SStirPotential returns 0.
bool KOrvanHpMpPotentialDlg::Send() {
    K_GUARD_BEGIN
    if (m_nKind != 0 && m_nKind != 1) return false;
    const uint8_t functionKind = m_nKind == 0 ? 74 : 75;
    const SITEMATTR* used = PotentialDlg::UsedItemRow();
    int32_t count = 0;
    const uint32_t stone = PotentialRules::FirstHeldStone(PotentialDlg::HpMpList(m_nKind), count, true);
    const SITEMATTR* stoneRow = CItemOperationCycle::ItemRow(stone);
    // The item in use and the stone must both carry the function of this kind, 74 for HP or 75 for
    // MP. An HP item with an MP stone therefore sends nothing.
    if (!used || !stoneRow || used->byFunction != functionKind || stoneRow->byFunction != functionKind) return false;
    return KOrvanStirPotentialDlg::C2SStirPotential(m_nKind == 0 ? 30 : 31, stone, 0) == 0;
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::Send")
}

void KOrvanHpMpPotentialDlg::OnOK() {
    K_GUARD_BEGIN
    SetOK(false);
    if (m_nKind != 0 && m_nKind != 1) return;
    // HP and MP have no character-level limit: only the highest level.
    if (Level() >= PotentialRules::HighestLevel(FO_MAXPOTENTIALLEV_HPMP)) {
        PotentialDlg::Show(kMaxLevelText);
        return;
    }
    if (m_bSkipConfirm) {
        Send();
        return;
    }
    // Nothing is sent yet: the request waits for the answer in OnConfirmUseItemFunction.
    PotentialDlg::Confirm(m_nKind == 0 ? 19156 : 19157, this, &KOrvanHpMpPotentialDlg::OnConfirmUseItemFunction);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::OnOK")
}

void KOrvanHpMpPotentialDlg::OnConfirmUseItemFunction(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (const KPlayerFace main = PotentialDlg::Main()) main.SetMessageBoxPending(0);
    // The window is looked up again and the passed pointers are ignored, since it may have been
    // destroyed before the answer came.
    auto* dlg = PotentialDlg::Find<KOrvanHpMpPotentialDlg>(kKind);
    if (!dlg) return;
    // 8 sends the request. 16 refreshes the window, which also turns OK back on if its conditions
    // still hold.
    if (answer == 8) dlg->Send();
    else if (answer == 16) dlg->OnUpdate();
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::OnConfirmUseItemFunction")
}

void KOrvanHpMpPotentialDlg::RenderPotentialStar(const KPoint& origin) {
    K_GUARD_BEGIN
    DrawStars(origin, PotentialRules::TieredStars(Level()), PotentialRules::kHpMpStarX, PotentialRules::kStarY);
    if (m_nKind != 0 && m_nKind != 1) return;
    // A reference, so that the assignment below updates the member of the current kind and leaves
    // the other untouched.
    uint8_t& shown = m_nKind == 0 ? m_byShownHP : m_byShownMP;
    const int32_t level = Level();
    if (level == shown) return;
    const bool rose = level > shown;
    // Stored before the effects start, so the next draw finds equal levels and does not repeat
    // them. A jump from 3 to 5 counts as one rise.
    shown = uint8_t(level);
    const KPlayerFace main = PotentialDlg::Main();
    if (rose) {
        ++m_nRises;
        if (main && main.GetSkeletalMeshActor())
            main.GetSkeletalMeshActor()->SpawnEffectAttachment(KBasicString(u"APOST01.000"), KBasicString(u"NONE"),
                                                              KVector3{0.0f, 0.0f, 0.0f}, 1);
    } else {
        ++m_nFalls;
    }
    // The sound plays for a rise and a fall alike, while the attached effect above is for a rise
    // only and needs the player's actor.
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MAGHIT"), KBasicString(rose ? u"014" : u"FAILURE"),
                                               1, nullptr, nullptr, 0.0, 0);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::RenderPotentialStar")
}

void KOrvanHpMpPotentialDlg::RenderCached(const KPoint& origin) {
    K_GUARD_BEGIN
    RenderPotentialStar(origin);
    K_GUARD_END(u"KOrvanHpMpPotentialDlg::RenderCached")
}
