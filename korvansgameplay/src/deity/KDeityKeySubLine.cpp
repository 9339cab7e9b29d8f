// The key lines of the deity-key windows: binding, the greyed look, the
// commands a press raises, the cached and frame drawing with the marks of
// composed keys, and the elf tip of an element key.
#include "deity/KDeityKeySubLine.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "render/KRenderInterface.h"
#include "skills/StateManager.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KDeityKeySubLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDeityKeySetupLine, KDeityKeySubLine, 0)

namespace {

constexpr int32_t kKeyLineLogCategory = 13;
constexpr KColor kLineTitleColor{255, 150, 150, 255};
constexpr KColor kLineValueColor{255, 255, 255, 0};
constexpr KColor kLineNextColor{255, 255, 180, 0};
constexpr KColor kLineNextStepColor{255, 200, 200, 200};
constexpr uint32_t kOutlineBlack = 0xFF000000u;

// Gives an empty string when there is no window manager, so callers can append the result or use
// it as a format without a test of their own.
KBasicString LineUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Null means either that there is no main player or that the player does not hold the key; callers
// treat both as not held. The record is looked up again on each use and not kept in the line, so a
// key gained or lost shows at the next call.
const SDeityKeyData* HeldKey(int32_t keyId) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.GetDeityKeyByID(keyId) : nullptr;
}

// Draws a bound control at a point, hidden or not (the layout keeps the
// marks and frames hidden; the line draws them itself).
void DrawControlAt(KWindowBase* control, const KPoint& at, const KColor& color) {
    if (!control) return;
    KColor c = color;
    // The hidden flag is lifted for this one draw and then put back. Left cleared, the control
    // could be drawn a second time, at its own place, by the RenderChilds call that ends DrawBody.
    const int32_t hidden = control->m_bHidden;
    control->m_bHidden = 0;
    control->DrawCacheBackPic(0, float(at.x), float(at.y), 1.0f, 1.0f, 0, &c, 0, -1, 1);
    control->m_bHidden = hidden;
}

// Accepts null, since the line with a set-up button binds no full badge. Changing the flag draws
// nothing by itself; it takes effect when the children are rendered afterwards.
void ShowBadge(KWindowBase* badge, bool shown) {
    if (badge) badge->m_bHidden = shown ? 0 : 1;
}

}  // namespace

// ---- the plain line -------------------------------------------------------------

KDeityKeySubLine::KDeityKeySubLine() = default;
KDeityKeySubLine::~KDeityKeySubLine() noexcept(false) = default;
void KDeityKeySubLine::class_PropertiesSetup() {}

// Gives the children their roles by position, counted from first. The plain line passes 0, so its
// name is child 0 and its full badge child 7. The set-up line passes 1 because its button is child
// 0, so its name is child 1 and its grey badge child 7. A role past the end of the list becomes
// null, which the drawing code tests for. Reordering the layout's children therefore changes what
// each one is used as.
void KDeityKeySubLine::BindSubLineChildren(int32_t first, bool withFullBadge) {
    K_GUARD_BEGIN
    const int32_t n = m_vecChild.Count();
    auto at = [&](int32_t i) -> KWindowBase* { return first + i < n ? m_vecChild[first + i] : nullptr; };
    m_pNameWindow = at(0);
    m_pHoverFrame = at(1);
    m_pChosenFrame = at(2);
    m_pMarkPicture = at(3);
    m_pGreyCover = at(4);
    m_pFullMark = at(5);
    m_pGreyBadge = at(6);
    m_pFullBadge = withFullBadge ? at(7) : nullptr;
    K_GUARD_END(u"KDeityKeySubLine::BindSubLineChildren")
}

void KDeityKeySubLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    BindSubLineChildren(0, true);
    K_GUARD_END(u"KDeityKeySubLine::InitWindow")
}

// Keeps the pointer and not a copy, so the record has to outlive the line. A null record leaves
// the earlier one in place. Either way the line ends hidden until ShowSubLine is called with a
// nonzero value.
void KDeityKeySubLine::Init(SDeityKeyAttr* record) {
    K_GUARD_BEGIN
    if (record) {
        m_pKeyAttr = record;
        if (m_bOwnPicture && m_pSpellTile) m_pSpellTile->CutPicSetName(0, record->astrText5to7[1]);
    }
    ShowSubLine(0);
    K_GUARD_END(u"KDeityKeySubLine::Init")
}

void KDeityKeySubLine::ShowSubLine(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        ShowWindow(eShow_Show, 0);
        return;
    }
    ShowWindow(eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeySubLine::ShowSubLine")
}

// Returns 0 while no record is bound. The set-up command also sends 0 in place of a key, so 0
// cannot serve as a real key id.
int32_t KDeityKeySubLine::GetKeyID() const { return m_pKeyAttr ? m_pKeyAttr->nKeyID : 0; }

// The normal look needs a held key, a state other than 1 (damaged) and a nonzero argument; if one
// of them fails the line turns grey and loses its choice. SetSelected stores its flag apart from
// this test, so a line can be selectable and still look grey.
void KDeityKeySubLine::OnSetupDeityKey(int32_t usable) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = HeldKey(GetKeyID());
    const bool ok = key && key->byState != 1 && usable != 0;
    if (ok) {
        if (m_bOwnPicture) {
            if (m_pSpellTile && m_pKeyAttr) m_pSpellTile->CutPicSetName(0, m_pKeyAttr->astrText5to7[1]);
            m_TextColor = kWhite;
        }
    } else {
        if (m_bOwnPicture) {
            // The grey picture is found by name: it is the normal picture's name with "A" added,
            // so each such picture needs a partner named that way.
            if (m_pSpellTile && m_pKeyAttr) m_pSpellTile->CutPicSetName(0, m_pKeyAttr->astrText5to7[1] + u"A");
            m_TextColor = kGreyColor;
        }
        // Done for lines without their own picture too, so a line that cannot be used does not
        // keep its chosen frame.
        m_bChosen = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeySubLine::OnSetupDeityKey")
}

// Has to run before SetChosen when both change, because SetChosen reads the m_bSelectable stored
// here.
void KDeityKeySubLine::SetSelected(int32_t flag) {
    K_GUARD_BEGIN
    m_bSelectable = flag;
    OnSetupDeityKey(flag);
    K_GUARD_END(u"KDeityKeySubLine::SetSelected")
}

// Only a selectable line can be chosen: with m_bSelectable at 0, a flag of 1 still stores 0.
void KDeityKeySubLine::SetChosen(int32_t flag) { m_bChosen = m_bSelectable && flag ? 1 : 0; }

// The line does not choose itself when pressed. It passes its key id up, and the chosen state
// comes back through SetChosen. Without a parent the command is dropped.
void KDeityKeySubLine::RaiseOnParent(int32_t command, int32_t param) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand(uint32_t(command), intptr_t(param));
    K_GUARD_END(u"KDeityKeySubLine::RaiseOnParent")
}

int KDeityKeySubLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_bSelectable) return 0;
    RaiseOnParent(kLineClickedCommand, GetKeyID());
    KWindowBase::OnLButtonDown(origin, cursor);
    // The press is the line's: it never reaches the world behind the window.
    return 1;
    K_GUARD_END(u"KDeityKeySubLine::OnLButtonDown")
}

void KDeityKeySubLine::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!IsVisible() || !CTipManager::Exists()) return;
    if (CTipManager::Instance()->ShowTip(GetWindowPos(), this, -1, m_nWidth, m_nHeight) != 0)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kKeyLineLogCategory, u"KDeityKeySubLine ShowTip\n");
    K_GUARD_END(u"KDeityKeySubLine::OnIntoWindow")
}

// The hover frame goes first, so on a line that is both hovered and chosen the chosen frame lies
// over it. The offset d moves both frames down; DrawLine passes 8 for an element key and 0 for the
// others.
void KDeityKeySubLine::DrawFrames(const KPoint& origin, int32_t d) {
    K_GUARD_BEGIN
    const KPoint at{origin.x + 1, origin.y + d};
    if (m_bHovered) DrawControlAt(m_pHoverFrame, at, kWhite);
    if (m_bChosen) DrawControlAt(m_pChosenFrame, at, kWhite);
    K_GUARD_END(u"KDeityKeySubLine::DrawFrames")
}

// Paints from back to front: the line's picture, the name, the marks, the grey cover of a damaged
// key, then the children. The origin given here is the line's own position, not its parent's.
void KDeityKeySubLine::DrawBody(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t keyId = GetKeyID();
    const SDeityKeyData* key = HeldKey(keyId);
    const SComposeKeyInfo* info = player ? player.GetComposeKeyInfoByID(keyId) : nullptr;
    // The line's own picture.
    KColor white = kWhite;
    // RenderWindow has already added the line's offset, so it is taken off again here. For a line
    // at x 40 in a parent at x 100, the origin is 140 and the call gets 100.
    DrawCacheBackPic(0, float(origin.x - m_nX), float(origin.y - m_nY), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    // The name, outlined.
    if (KRenderInterface* renderer = g_KRenderInterface; renderer && m_pNameWindow &&
                                                          m_pNameWindow->GetStaticTextCount() > 0) {
        const KColor black{255, 0, 0, 0};
        renderer->SetTextColorOutline(&black);
        // At the name window's own place in the line.
        renderer->DrawText(origin.x + m_pNameWindow->m_nX, origin.y + m_pNameWindow->m_nY,
                           m_pNameWindow->GetStaticText(0).c_str(), &m_TextColor, kOutlineBlack, 2, 14);
        renderer->SetTextColorOutline(&black);
    }
    if (info) {
        // An element key: its mark while keys are composed into it, the full
        // mark once they reach what its level holds.
        const int32_t count = int32_t(info->vecKeys.size());
        // With a maximum of 3, two composed keys draw only the mark and three draw the full mark
        // over it. An unselectable line leaves out the first mark but still gets the full one.
        if (count > 0 && m_bSelectable) DrawControlAt(m_pMarkPicture, origin, kWhite);
        const bool full = m_pFullMark && CDeityKeyManager::Exists() &&
                          count >= CDeityKeyManager::Instance()->GetMaxComposeNum(keyId);
        if (full) DrawControlAt(m_pFullMark, origin, kWhite);
        ShowBadge(m_pFullBadge, full);
    } else {
        SDeityKeyAttr* element = nullptr;
        // A byComposeTo of 0 means the key is not composed. Otherwise it names the element key,
        // whose record must also be found (GetKeyAttr returns 0 for success) before the marks are
        // drawn.
        const bool composed = key && key->byComposeTo != 0 && CDeityKeyManager::Exists() &&
                              CDeityKeyManager::Instance()->GetKeyAttr(key->byComposeTo, element) == 0 && element;
        if (composed) {
            if (m_bSelectable) {
                KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find();
                KDeityKeyPage* page = state ? state->GetDeityKeyPage() : nullptr;
                if (page && m_pMarkPicture && m_pMarkPicture->m_pSpellTile) {
                    // The mark's picture is set at each draw, since it depends on the element the
                    // key is composed into at that moment.
                    m_pMarkPicture->m_pSpellTile->CutPicSetName(0, page->GetElementMarkPicName(key->byComposeTo));
                    DrawControlAt(m_pMarkPicture, KPoint{origin.x - 3, origin.y - 4}, kWhite);
                }
            }
            if (m_pFullMark) {
                DrawControlAt(m_pFullMark, origin, kWhite);
                ShowBadge(m_pFullBadge, true);
            }
        } else {
            ShowBadge(m_pFullBadge, false);
        }
    }
    const bool damaged = key && key->byState == 1;
    if (damaged) DrawControlAt(m_pGreyCover, origin, kWhite);
    // The badges' hidden flags have to be settled before RenderChilds below, because the badges
    // are shown as children and not drawn here.
    ShowBadge(m_pGreyBadge, damaged);
    RenderChilds(origin, mode);
    K_GUARD_END(u"KDeityKeySubLine::DrawBody")
}

// Decides what this pass has to paint. A cache pass paints the frames and the whole body. A frame
// pass over a cached line paints nothing unless the line is hovered and selectable, or its key is
// damaged.
void KDeityKeySubLine::DrawLine(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t keyId = GetKeyID();
    const SDeityKeyData* key = HeldKey(keyId);
    const int32_t d = player && player.GetComposeKeyInfoByID(keyId) ? 8 : 0;
    // An uncached line takes the full path in either mode, because no stored picture would show it
    // otherwise.
    const bool cachePass = mode == 1 || !m_bCached;
    if (cachePass) {
        if (key && m_bSelectable) DrawFrames(origin, d);
        DrawBody(origin, mode);
        return;
    }
    // A frame pass of a cached line: a damaged key's line draws its frames
    // alone, under the cache pass's rule (only a selectable line has them).
    if (key && key->byState == 1) {
        if (m_bSelectable) DrawFrames(origin, d);
        return;
    }
    if (m_bHovered && m_bSelectable) {
        // A key that is not held gets the body without frames, the same rule as in the cache pass.
        if (key) DrawFrames(origin, d);
        DrawBody(origin, mode);
    }
    K_GUARD_END(u"KDeityKeySubLine::DrawLine")
}

void KDeityKeySubLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pParent) return;
    DrawLine(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KDeityKeySubLine::RenderWindow")
}

// Turns a key level into a tier from 0 to 19, five levels to a tier: levels 1 to 5 give 0, level 6
// gives 1, level 96 and above give 19. Level 0 also gives 0, as -1 / 5 truncates to 0.
int32_t KDeityKeySubLine::ElfTier(int32_t level) { K_GUARD_BEGIN return std::clamp((level - 1) / 5, 0, 19);  K_GUARD_END(u"KDeityKeySubLine::ElfTier") }

// Builds the tip of element key index, 1 to 8, and returns 0 with *data set, or 1 when there is no
// tip to show. The tip belongs to the line and is cleared at the start of the next call, so the
// caller must not delete it or rely on its contents after that.
int KDeityKeySubLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                   int32_t index) {
    K_GUARD_BEGIN
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    m_pTip->Clear();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (index < 1 || index > 8 || !player) return 1;
    CDeityKeyElf* elf = player.GetDeityKeyElementElf(index);
    if (!elf) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    KOrvanTipReferenceData& tip = *m_pTip;
    // Index 1 reads text 13119 and index 8 reads 13126, which ends just below the group headings
    // 13127 and 13128.
    tip.AddNewLineTipString(LineUIText(13118 + index), kTipWidth, 0, kLineTitleColor, 1, 0);
    const SDeityKeyData* key = player.GetDeityKeyByID(index);
    // A key that is not held still gets a tip, with the title alone.
    if (!key) {
        if (data) *data = m_pTip.get();
        return 0;
    }
    // A damaged key, or one in state 0 whose elf is not enabled, gets the title and one line about
    // the key in place of stamina and tiers.
    if (key->byState == 1 || (key->byState == 0 && !elf->IsEnable())) {
        SDeityKeyAttr* attr = nullptr;
        KBasicString name;
        if (CDeityKeyManager::Exists() && CDeityKeyManager::Instance()->GetKeyAttr(index, attr) == 0 && attr)
            name = attr->strName;
        KBasicString line;
        line.sprintf(LineUIText(14315).c_str(), name);
        tip.AddNewLineTipString(line, kTipWidth, 0, kWhite, 1, 0);
        if (data) *data = m_pTip.get();
        return 0;
    }
    KBasicString stamina;
    stamina.sprintf(u"%d / %d", int32_t(elf->m_wStamina), int32_t(elf->GetMaxStamina()));
    tip.AddNewLineTipString(LineUIText(14286), 0, 0, kWhite, 0, 0);
    tip.AddTipString(stamina, 0, 0, kLineValueColor, 0, 0);
    tip.AddNewLineTipString(LineUIText(14288), kTipWidth, 0, kWhite, 1, 0);
    const int32_t tier = ElfTier(key->byKeyLev);
    SDeityKeyElfAttr* elfAttr = nullptr;
    if (CDeityKeyManager::Exists()) CDeityKeyManager::Instance()->GetKeyElfAttr(index, elfAttr);
    CStateManager* states = CStateManager::Exists() ? CStateManager::Instance() : nullptr;
    // Writes out only when the state exists, and returns false otherwise. The first parsed string
    // is preferred; without one, the state's memo text stands in.
    auto stateName = [&](uint32_t id, KBasicString& out) {
        SStateData* state = states ? states->GetStateData(id) : nullptr;
        if (!state) return false;
        KBasicString* pair = nullptr;
        states->ParseTipString(state, pair);
        out = pair ? pair[0] : state->strSkillMemo;
        return true;
    };
    if (elfAttr) {
        static constexpr int32_t kHeadings[2] = {13127, 13128};
        for (int32_t group = 0; group < 2; ++group) {
            // Each group has its own run of 20 consecutive state ids starting at base. The first
            // names the group and base + tier describes the current step. At level 6 the tier is
            // 1, so the tip reads state base + 1 and shows "2 / 20", then base + 2 and "3 / 20"
            // for the next step.
            const uint32_t base = elfAttr->awValue[1 + group];
            KBasicString firstTitle;
            stateName(base, firstTitle);
            tip.AddNewLineTipString(KBasicString(), 0, 0, kWhite, 0, 0);
            tip.AddNewLineTipString(LineUIText(kHeadings[group]) + u" " + firstTitle, 0, 0, kLineValueColor, 0, 0);
            KBasicString step;
            step.sprintf(u"%d / 20", tier + 1);
            tip.AddTipString(LineUIText(14287) + step, 0, 0, kLineValueColor, 0, 0);
            KBasicString name;
            if (stateName(base + uint32_t(tier), name)) tip.AddNewLineTipString(name, 0, 0, kWhite, 0, 0);
            // The last tier has no next step; going on would read base + 20, one past the group's
            // run.
            if (tier == 19) continue;
            tip.AddNewLineTipString(KBasicString(), 0, 0, kWhite, 0, 0);
            tip.AddNewLineTipString(LineUIText(13129), kTipWidth, 0, kLineNextColor, 1, 0);
            step.sprintf(u"%d / 20", tier + 2);
            tip.AddTipString(LineUIText(14287) + step, 0, 0, kLineNextStepColor, 0, 0);
            if (stateName(base + uint32_t(tier) + 1, name)) tip.AddNewLineTipString(name, 0, 0, kGreyColor, 0, 0);
        }
    }
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KDeityKeySubLine::QueryTipData")
}

// ---- the line with a set-up button ----------------------------------------------

KDeityKeySetupLine::~KDeityKeySetupLine() noexcept(false) = default;
void KDeityKeySetupLine::class_PropertiesSetup() {}

void KDeityKeySetupLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Child 0 is the button here, so this method calls KWindowBase::InitWindow directly: the plain
    // line's version would bind child 0 as the name. If the child is not a button the pointer
    // stays null, and the line works without one.
    m_pSetupButton = m_vecChild.Count() > 0 ? dynamic_cast<KButtonBase*>(m_vecChild[0]) : nullptr;
    BindSubLineChildren(1, false);
    if (!m_pSetupButton) return;
    // OnCommand recognises the button's click by this value.
    m_pSetupButton->m_wSubCommand = kSetupButtonSub;
    if (!CEffectUIManager::Exists()) return;
    KWindowBase* root = GetRootParentDialog();
    auto* dialog = dynamic_cast<KDialogBase*>(root);
    if (!dialog) return;
    // Entries 1-5 of the dialog's effect-UI kind: normal, disabled,
    // pressed, hover and the set-up key's hover pictures.
    static constexpr int32_t kPictureSlot[5] = {0, 2, 1, 3, 4};
    // Entry 2 goes to picture 2 and entry 3 to picture 1, because the two lists order disabled and
    // pressed differently. An entry that is not found leaves that picture as the layout set it.
    for (int32_t n = 1; n <= 5; ++n) {
        KBasicString name;
        if (CEffectUIManager::Instance()->GetEffectUIData(dialog->GetDialogKind(), n, name) == 0)
            m_pSetupButton->SetPic(kPictureSlot[n - 1], name);
    }
    K_GUARD_END(u"KDeityKeySetupLine::InitWindow")
}

// State 0 marks the key as not set up and state 1 as set up. State 2 hides the button and leaves
// m_bSetup at its last value.
void KDeityKeySetupLine::SetBtnPressedState(int32_t state) {
    K_GUARD_BEGIN
    if (!m_pSetupButton) return;
    m_pSetupButton->SetButtonDefaultState(state);
    m_pSetupButton->ShowWindow(state == 2 ? eShow_Hide : eShow_Show, 0);
    if (state == 0) m_bSetup = 0;
    else if (state == 1) m_bSetup = 1;
    K_GUARD_END(u"KDeityKeySetupLine::SetBtnPressedState")
}

// Raises the command even when the line is not selectable, unlike the plain line, so the parent
// has to judge whether the key can be chosen.
int KDeityKeySetupLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    RaiseOnParent(kLineClickedCommand, GetKeyID());
    KWindowBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KDeityKeySetupLine::OnLButtonDown")
}

int KDeityKeySetupLine::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    // The button's click: its parameter, or its sub-command, is 106.
    if ((command & 0xFFFF) == uint32_t(eCmd_LClick) && (param == kSetupButtonSub || (command >> 16) == kSetupButtonSub)) {
        OnSetupDeityKey();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KDeityKeySetupLine::OnCommand")
}

// Works as a toggle request: it sends the key id to set the key up, or 0 when it is set up
// already. m_bSetup does not change here but in SetBtnPressedState, so the button keeps its look
// until that is called. A disabled button sends nothing.
void KDeityKeySetupLine::OnSetupDeityKey() {
    K_GUARD_BEGIN
    if (!m_pSetupButton || m_pSetupButton->m_nButtonState == 2) return;
    RaiseOnParent(kSetupCommand, m_bSetup ? 0 : GetKeyID());
    K_GUARD_END(u"KDeityKeySetupLine::OnSetupDeityKey")
}

void KDeityKeySetupLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pParent) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    // The button is drawn by the line, not with the children.
    const int32_t buttonHidden = m_pSetupButton ? m_pSetupButton->m_bHidden : 1;
    // Hidden while the line draws, so that RenderChilds does not draw the button as well; its real
    // flag is put back before the button's own turn.
    if (m_pSetupButton) m_pSetupButton->m_bHidden = 1;
    DrawLine(at, mode);
    if (m_pSetupButton) m_pSetupButton->m_bHidden = buttonHidden;
    if (!m_pSetupButton || buttonHidden) return;
    // In the dialog's cache pass the button is drawn only under the mouse
    // (as a frame pass); every frame pass draws it.
    const bool hoveredLine = m_bHovered && m_bSelectable;
    if (mode == 1 && !hoveredLine) return;
    // The set-up key's button shows picture 4 while hovered.
    const bool swap = m_pSetupButton->m_bHovered && m_bSetup && m_pSetupButton->m_pSpellTile;
    SCutPicData saved;
    // Picture 4 is copied into the hover slot for this one draw, and the saved hover picture is
    // put back below. Without that step the button would keep the set-up look after the key stops
    // being the set-up one.
    if (swap) {
        if (SCutPicData* hover = m_pSetupButton->GetPic(3)) saved = *hover;
        if (SCutPicData* setup = m_pSetupButton->GetPic(4)) {
            SCutPicData copy = *setup;
            if (SCutPicData* hover = m_pSetupButton->GetPic(3)) *hover = copy;
        }
    }
    const int32_t cached = m_pSetupButton->m_bCached;
    // The cached flag is cleared only for this direct call and restored straight after.
    m_pSetupButton->m_bCached = 0;
    m_pSetupButton->RenderWindow(at, 0);
    m_pSetupButton->m_bCached = cached;
    if (swap)
        if (SCutPicData* hover = m_pSetupButton->GetPic(3)) *hover = saved;
    K_GUARD_END(u"KDeityKeySetupLine::RenderWindow")
}
