// The DNA key change window (1029): its two forms, the change request
// (31/10), the count-down the server's answer starts, the key's digits and
// animation, the money colours and the tip.
#include <algorithm>
#include <string>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DNAMessages.h"
#include "files/KSystemConfig.h"
#include "hud/KOrvanStateDlg.h"
#include "mail/KOrvanNPCDNADlg.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace {

constexpr int kChangeKeyLogCategory = 13;
constexpr KColor kChangeKeyWhite{255, 255, 255, 255};

// Gives an empty text when there is no window manager, so callers can store or draw the result
// without a check.
KBasicString ChangeKeyUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Without a main player the result is 0, the same value RefreshDNAKeyPic reads as having no key.
uint8_t PlayerDNAKey() {
    return KPlayerFace::MainPlayer() ? KPlayerFace::MainPlayer().GetDNAKeyValue() : 0;
}

// Takes null because InitWindow leaves a button null when the layout lacks it. This window uses
// state 1 for the chosen group, 2 for a button that is locked or not ready, and 0 otherwise.
void SetChangeKeyButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// Without an emitter manager, or when the spawn fails, the result is an empty SEmitterInfo.
// PlayKeyEffect tests GetEmitterActor for this before keeping it.
SEmitterInfo SpawnChangeKeyEffect(const char16_t* package, int32_t x, int32_t y) {
    if (!CEmitterManager::Exists()) return SEmitterInfo();
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterActor(
        KBasicString(package), 0, 2, float(x), float(x), float(y), float(y), false, false);
    return emitter ? SEmitterInfo(emitter) : SEmitterInfo();
}

KOrvanStateDlg* ChangeKeyStatePanel() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind)
                                    : nullptr;
}

}  // namespace

// Turns a key into horizontal offsets for the two digit pictures, where each digit takes 31 units.
// Key 23 gives tens 2 * 31 - 3 = 59 and units 3 * 31 - 6 = 87. Keys outside 0 to 49 return false
// and leave both outputs as they were.
bool KOrvanNPCDNAChangeKeyDlg::KeyDigitOffsets(int32_t key, float& tens, float& units) {
    K_GUARD_BEGIN
    if (key < 0 || key / 10 > 4) return false;
    // A digit 0 would come out negative (-3 here, -6 for the units), so it is held at 0. Key 5
    // therefore has a tens offset of 0.
    tens = float(std::max(0, (key / 10) * 31 - 3));
    units = float(std::max(0, (key % 10) * 31 - 6));
    return true;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::KeyDigitOffsets")
}

void KOrvanNPCDNAChangeKeyDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Holds only until the first show, when RefreshShowUI sets the headline of the form in use.
    m_strHeadline = ChangeKeyUIText(17110);
    const int32_t n = m_vecChild.Count();
    // Children are found by their position in the layout, so reordering the layout breaks these
    // numbers. An index past the end gives null, and the dynamic_cast of null is null too, so a
    // shorter layout leaves members null instead of reading out of range.
    auto at = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_pLockButton = dynamic_cast<KButtonBase*>(at(0));
    m_pCloseButton = dynamic_cast<KButtonBase*>(at(2));
    m_pChangeButton = dynamic_cast<KButtonBase*>(at(3));
    for (int32_t i = 0; i < kGroups; ++i) m_apGroup[i] = dynamic_cast<KTextButton*>(at(4 + i));
    m_pTimeBar = dynamic_cast<KTimeBar*>(at(11));
    m_pTensPic = at(12);
    m_pUnitsPic = at(13);
    m_pShifted = at(14);
    m_pFirstLabel = dynamic_cast<KLabel*>(at(15));
    m_pSecondLabel = dynamic_cast<KLabel*>(at(16));
    if (m_pChangeButton)
        m_pChangeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnButtonChangeDNAKey(); };
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    // The key animation copies the frames of its material, which is let go
    // again at once.
    KTextureAnim* source = nullptr;
    KMaterialProperity* material = CreateMaterialProperity();
    if (material) {
        material->SetFullPkgName(kKeyAnimation);
        KMaterial* resource = material->DirectGetResource();
        // A resource of another kind leaves source null, and BuildKeyAnimation then makes an
        // animation without frames.
        if (resource && resource->IsKindOf(KRUNTIME_CLASS(KTextureAnim))) source = static_cast<KTextureAnim*>(resource);
    }
    // Must come before the material is destroyed, because source points at that material's
    // resource.
    BuildKeyAnimation(source);
    if (material) material->Destroy();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::InitWindow")
}

int KOrvanNPCDNAChangeKeyDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The order counts. RefreshShowUI clears the old choice and sets the price, and
        // RefreshDNAKeyPic sets m_bHasKey. RefreshButtonState reads all of these, so it goes last.
        // m_nChangeKeyType has to be set before the window is shown.
        RefreshShowUI(m_nChangeKeyType);
        RefreshMoney();
        RefreshDNAKeyPic();
        RefreshButtonState();
    } else {
        for (SEmitterInfo& effect : m_vecKeyEffects) effect.DestroyEmitter(true);
        m_vecKeyEffects.clear();
        m_CountDownEffect.DestroyEmitter(true);
        // The handle is emptied after its emitter is destroyed, so that a later hide, count-down
        // or Destroy does not act on the old one.
        m_CountDownEffect = SEmitterInfo();
    }
    return result;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::OnShowWindow")
}

// Sets up one of two forms: 1 is the group form, any other value the plain one. Choice and pending
// request are reset first, so nothing carries over from an earlier showing.
void KOrvanNPCDNAChangeKeyDlg::RefreshShowUI(int32_t form) {
    K_GUARD_BEGIN
    m_bChoiceMade = 0;
    m_nChosenGroup = 0;
    m_bRequestPending = 0;
    if (m_pTimeBar) m_pTimeBar->ShowWindow(eShow_Hide, 0);
    // All group buttons start hidden. The group form shows again just those for which the NPC has
    // a caption, and the plain form shows none.
    for (KTextButton* button : m_apGroup)
        if (button) button->ShowWindow(eShow_Hide, 0);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    if (form == 1) {
        SetStaticText(ChangeKeyUIText(17102), 0);
        m_strHeadline = ChangeKeyUIText(17104);
        m_strFirstCaption = ChangeKeyUIText(17105);
        m_strSecondCaption = ChangeKeyUIText(17109);
        m_strPrice = KBasicString(u"700");
        // m_strPrice is what gets drawn, while m_nPrice is what the gold checks use. The two are
        // set separately and have to be changed together, here and in the plain form.
        m_nPrice = kGroupPrice;
        KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
        KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
        if (!menu) {
            // A layout without the NPC menu: the group form offers nothing.
            CLogManager::Instance()->LogMessage(LOG_ERROR, kChangeKeyLogCategory,
                                                u"KOrvanNPCDNAChangeKeyDlg::RefreshShowUI() no NPC menu window (1026): "
                                                u"no group choices\n");
        }
        if (KNPCDescribe* describe = npc ? MenuContent::DescribeOf(npc) : nullptr) {
            for (int32_t i = 0; i < kGroups; ++i) {
                KTextButton* button = m_apGroup[i];
                if (!button) continue;
                KBasicString key, value;
                // The entry name counts from 0 but group numbers count from 1:
                // GROUPCHANGEKEYTEXTID2 captions m_apGroup[2], which OnCommand knows as group 3.
                // The entry's value is the id of a UI string. A missing entry or an empty caption
                // leaves the button hidden.
                key.sprintf(u"GROUPCHANGEKEYTEXTID%d", i);
                if (describe->GetVarValue(KBasicString(u"DNA"), key, value) != KCONFIG_FOUND) continue;
                KBasicString caption;
                if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(value.ToInt(), &caption);
                if (caption.IsEmpty()) continue;
                SStaticText record;
                record.m_strText = record.m_strOriginal = caption;
                button->SetTxt(record, 6, 6);
                button->ShowWindow(eShow_Show, 0);
                button->SetButtonDefaultState(0);
            }
        }
        if (english) {
            if (m_pSecondLabel) m_pSecondLabel->SetLabelWidth(95);
            if (m_pFirstLabel) m_pFirstLabel->SetLabelWidth(150);
        }
    } else {
        SetStaticText(ChangeKeyUIText(17101), 0);
        m_strHeadline = ChangeKeyUIText(17103);
        m_strFirstCaption = ChangeKeyUIText(17059);
        m_strSecondCaption = ChangeKeyUIText(17108);
        m_strPrice = KBasicString(u"100");
        m_nPrice = kPlainPrice;
        if (english) {
            if (m_pSecondLabel) m_pSecondLabel->SetLabelWidth(60);
            if (m_pFirstLabel) m_pFirstLabel->SetLabelWidth(200);
        }
    }
    if (m_pFirstLabel) m_pFirstLabel->SetText(m_strFirstCaption);
    if (m_pSecondLabel) m_pSecondLabel->SetText(m_strSecondCaption);
    // Headline and price are painted by RenderCachedContent, so the cached picture has to be
    // marked out of date whenever they change.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::RefreshShowUI")
}

void KOrvanNPCDNAChangeKeyDlg::RefreshMoney() {
    K_GUARD_BEGIN
    const int64_t gold = KPlayerFace::MainPlayer() ? KPlayerFace::MainPlayer().GetGold() : 0;
    const std::string digits = std::to_string(gold);
    // to_string yields plain ASCII characters, so widening them one by one to char16_t gives the
    // right text.
    m_strGold = KBasicString(std::u16string(digits.begin(), digits.end()).c_str());
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::RefreshMoney")
}

void KOrvanNPCDNAChangeKeyDlg::RefreshDNAKeyPic() {
    K_GUARD_BEGIN
    const int32_t key = PlayerDNAKey();
    // Key 0 means no key. The offsets then keep their old values, which does no harm because
    // RenderWindow draws the digits only when m_bHasKey is set.
    m_bHasKey = key != 0 ? 1 : 0;
    if (m_bHasKey) KeyDigitOffsets(key, m_fTensOffset, m_fUnitsOffset);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::RefreshDNAKeyPic")
}

// While a request is pending the change, close and lock buttons are all held in state 2. The
// pending flag is cleared by the time-up event or by RefreshShowUI.
void KOrvanNPCDNAChangeKeyDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_bRequestPending) {
        SetChangeKeyButton(m_pChangeButton, 2);
        SetChangeKeyButton(m_pCloseButton, 2);
        SetChangeKeyButton(m_pLockButton, 2);
        return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool gold = player && player.CheckSufficientGold(m_nPrice) != 0;
    // The group form also needs a chosen group: with a key and enough gold but m_nChosenGroup
    // still 0, the change button stays in state 2. The plain form skips that test.
    const bool ready = m_bHasKey && gold && (m_nChangeKeyType != 1 || m_nChosenGroup != 0);
    SetChangeKeyButton(m_pChangeButton, ready ? 0 : 2);
    SetChangeKeyButton(m_pCloseButton, 0);
    SetChangeKeyButton(m_pLockButton, 0);
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::RefreshButtonState")
}

int KOrvanNPCDNAChangeKeyDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    if (event == kGroupChoiceEvent) {
        const int32_t group = int32_t(param);
        // Groups count from 1, because 0 stands for no choice. A choice made during the animation
        // or a pending request is dropped, yet still reported as handled.
        if (m_bAnimating || m_bRequestPending || group < 1 || group > kGroups) return 1;
        m_nChosenGroup = group;
        for (int32_t i = 0; i < kGroups; ++i) SetChangeKeyButton(m_apGroup[i], i + 1 == group ? 1 : 0);
        m_bChoiceMade = 1;
        RefreshButtonState();
        return 1;
    }
    if (event == KTimeBar::kTimeUpEvent) {
        // Has to be cleared before RefreshButtonState below, which would otherwise lock the three
        // buttons again.
        m_bRequestPending = 0;
        StopAnimation();
        RefreshMoney();
        // The key is read from the player now, when the time is up, so the digits show what the
        // player holds at this moment. This also updates m_bHasKey for the button refresh that
        // follows.
        RefreshDNAKeyPic();
        RefreshButtonState();
        m_CountDownEffect.DestroyEmitter(true);
        m_CountDownEffect = SEmitterInfo();
        PlayKeyEffect();
        if (KOrvanStateDlg* state = ChangeKeyStatePanel()) {
            state->PlayKeyEffect();
            state->PlayAnimation();
            state->RefreshShowUI_DNAKeySign();
        }
        if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(kNewKeyMessage, int32_t(PlayerDNAKey()));
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::OnCommand")
}

void KOrvanNPCDNAChangeKeyDlg::OnButtonChangeDNAKey() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Gold is checked again at the click, since the button state dates from the last refresh and
    // the amount may have changed since then.
    if (!player || player.CheckSufficientGold(m_nPrice) == 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2100);
        return;
    }
    ChangeDNAKey();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::OnButtonChangeDNAKey")
}

void KOrvanNPCDNAChangeKeyDlg::ChangeDNAKey() {
    K_GUARD_BEGIN
    if (m_nChangeKeyType == 1 && m_nChosenGroup == 0) return;
    SDNAOrbChangeRequestRecord request;
    // With group 3 chosen and key 23 held, the three fields are 1, 3 and 23. With no group chosen
    // they are 0, 0 and 23.
    request.byChange = m_nChosenGroup != 0 ? 1 : 0;
    request.byNewOrb = uint8_t(m_nChosenGroup);
    request.byHeldOrb = PlayerDNAKey();
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DNA, 10);
    request.Write(message);
    SendGameMessage(message, false);
    // Locks the buttons against a second request. The new key is not shown here: CountDown starts
    // the animation, and the time-up event in OnCommand brings the result.
    m_bRequestPending = 1;
    RefreshButtonState();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::ChangeDNAKey")
}

// Starts the wait whose end reaches OnCommand as KTimeBar::kTimeUpEvent. That handler stops the
// animation begun here and removes the count-down effect.
void KOrvanNPCDNAChangeKeyDlg::CountDown(int32_t seconds) {
    K_GUARD_BEGIN
    if (m_pTimeBar) {
        m_pTimeBar->SetTimeMax(float(seconds));
        m_pTimeBar->StartTimer();
        m_pTimeBar->ShowWindow(eShow_Show, 0);
    }
    // An effect left from an earlier count-down is removed first, so that two never run at once.
    m_CountDownEffect.DestroyEmitter(true);
    const KPoint corner = GetWindowPos();
    // The spawn takes a position built from the window's corner: a window at (100, 50) puts the
    // effect at (223, 246).
    m_CountDownEffect = SpawnChangeKeyEffect(u"UIEM01.001", corner.x + 123, corner.y + 196);
    PlayAnimation();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::CountDown")
}

void KOrvanNPCDNAChangeKeyDlg::BuildKeyAnimation(KTextureAnim* source) {
    K_GUARD_BEGIN
    DestroyKeyAnimation();
    auto* animation = static_cast<KTextureAnim*>(KTextureAnim::CreateObject());
    if (!animation) return;
    // The animation loops, because the count-down's length comes from the caller and may outlast
    // one pass through the frames.
    animation->m_bRepeat = 1;
    if (source) {
        for (KTextureFrame* frame : source->m_vcepTextureAnim) {
            if (!frame) continue;
            auto* copy = static_cast<KTextureFrame*>(KTextureFrame::CreateObject());
            if (!copy) continue;
            copy->m_fKeyTime = frame->m_fKeyTime;
            copy->m_strTextureFrameResNameProp = frame->m_strTextureFrameResNameProp;
            // The lookup goes by the resource name, so the name has to be copied first.
            copy->GetTextureFrameByPkgName();
            animation->m_vcepTextureAnim.PushBack(copy);
        }
    }
    // The window owns this object until DestroyKeyAnimation, which both a rebuild and Destroy
    // call.
    m_pKeyAnimation = animation;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::BuildKeyAnimation")
}

void KOrvanNPCDNAChangeKeyDlg::DestroyKeyAnimation() {
    K_GUARD_BEGIN
    if (m_pKeyAnimation && !m_pKeyAnimation->IsDestroyed()) m_pKeyAnimation->Destroy();
    m_pKeyAnimation = nullptr;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::DestroyKeyAnimation")
}

// Returns false without touching name when nothing is playing.
bool KOrvanNPCDNAChangeKeyDlg::GetKeyAnimationFrame(KBasicString& name) {
    K_GUARD_BEGIN
    if (!m_bAnimating || !m_pKeyAnimation) return false;
    return m_pKeyAnimation->GetCurrentTextrueName(name) != 0;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::GetKeyAnimationFrame")
}

void KOrvanNPCDNAChangeKeyDlg::PlayAnimation() {
    K_GUARD_BEGIN
    if (m_pKeyAnimation) m_pKeyAnimation->PlayAnimation(1);
    // This flag switches several methods at once: RenderWindow draws frames instead of digits,
    // QueryTipData gives no tip and OnCommand refuses a new group. It is set even when there is no
    // animation object.
    m_bAnimating = 1;
    if (KOrvanStateDlg* state = ChangeKeyStatePanel()) state->m_bDNAKeyTipEnabled = 0;
    // The chosen group stays marked and the others are locked. With group 3, index 2 gets state 1
    // and the rest get 2; StopAnimation puts the rest back to 0.
    for (int32_t i = 0; i < kGroups; ++i) SetChangeKeyButton(m_apGroup[i], i + 1 == m_nChosenGroup ? 1 : 2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::PlayAnimation")
}

void KOrvanNPCDNAChangeKeyDlg::StopAnimation() {
    K_GUARD_BEGIN
    if (m_pKeyAnimation) m_pKeyAnimation->PlayAnimation(0);
    m_bAnimating = 0;
    if (KOrvanStateDlg* state = ChangeKeyStatePanel()) state->m_bDNAKeyTipEnabled = 1;
    for (int32_t i = 0; i < kGroups; ++i) SetChangeKeyButton(m_apGroup[i], i + 1 == m_nChosenGroup ? 1 : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::StopAnimation")
}

void KOrvanNPCDNAChangeKeyDlg::PlayKeyEffect() {
    // Hiding the window has already cleared the effects, so one started now would have nothing to
    // remove it until the next hide or Destroy.
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint corner = GetWindowPos();
    SEmitterInfo effect = SpawnChangeKeyEffect(u"UIEM01.002", corner.x + 122, corner.y + 197);
    if (effect.GetEmitterActor()) m_vecKeyEffects.push_back(effect);
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::PlayKeyEffect")
}

// Returns 0 when a tip is handed out, 1 when the index has no tip, and -1 for the key picture
// while there is no key or the animation runs.
int KOrvanNPCDNAChangeKeyDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    m_pTip->Clear();
    // Only the key picture has a tip; any other index (outside input from
    // the layout) gives none.
    if (index != kKeyTip) return 1;
    if (!m_bHasKey || m_bAnimating) return -1;
    KBasicString text = ChangeKeyUIText(17125), key;
    key.sprintf(u"%d", int32_t(PlayerDNAKey()));
    text += key;
    m_pTip->AddNewLineTipString(text, 290, 0, kChangeKeyWhite, 0, 0);
    // The caller gets a pointer to the window's own tip object. The next query clears and refills
    // it, so it is not to be kept or freed.
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::QueryTipData")
}

void KOrvanNPCDNAChangeKeyDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    // The texts lie in the cache with the back picture, so the children
    // (buttons, labels, the time bar) are drawn over them.
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strHeadline.c_str(), 14, 0));
    // Centres the headline, then moves it 10 to the right: a window 400 wide with a text 100 wide
    // starts it at 200 - 50 + 10 = 160.
    renderer->DrawText(m_nWidth / 2 - width / 2 + 10, 54, m_strHeadline.c_str(), &kChangeKeyWhite, int32_t(0), 1, 14);
    const KColor& priceColour = GetMoneyAmountDifferColor(m_strPrice);
    renderer->DrawText(191, 337, m_strPrice.c_str(), &priceColour, int32_t(0), 1, 14);
    const KColor& goldColour = GetMoneyAmountDifferColor(m_strGold);
    const int32_t goldWidth = int32_t(renderer->CalcTextWidth(m_strGold.c_str(), 14, 0));
    // The amount is right-aligned to x = 387, so a text 60 wide starts at 327 and longer sums grow
    // to the left.
    renderer->DrawText(387 - goldWidth, 337, m_strGold.c_str(), &goldColour, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::RenderCachedContent")
}

void KOrvanNPCDNAChangeKeyDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The cache (back picture, texts, children) is drawn, then the
    // children; the key's animation or digits go over them. The two digit
    // pictures are the window's to draw: left out of the child drawing, so
    // that no digit of an earlier key (or of none) lies in the cache.
    KWindowBase* const digits[] = {m_pTensPic, m_pUnitsPic};
    int32_t wasHidden[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        if (!digits[i]) continue;
        // The old value is kept and put back after the base drawing, so a digit picture that was
        // already hidden stays hidden.
        wasHidden[i] = digits[i]->m_bHidden;
        digits[i]->m_bHidden = 1;
    }
    KDialogBase::RenderWindow(origin, mode);
    for (int32_t i = 0; i < 2; ++i)
        if (digits[i]) digits[i]->m_bHidden = wasHidden[i];
    KRenderInterface* renderer = g_KRenderInterface;
    // In mode 1 the work ends with the base drawing, and the key is left out. The return comes
    // after the hidden flags are restored, so they are right in every mode.
    if (mode == 1 || !renderer) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (m_bAnimating) {
        // The key turning: the animation's current frame in the window's
        // alpha.
        KBasicString frame;
        if (GetKeyAnimationFrame(frame))
            KSpellTileFun::DrawSpellTile(frame, 0, 0, 57, 56, float(x + 94), float(y + 169), 57, 56, 0, 0, 1.0f, 1.0f,
                                         0, KColor{GetAlphaLevel(0), 255, 255, 255}, 0, -1, 1);
    } else if (m_bHasKey) {
        for (auto [picture, offset] : {std::pair{m_pTensPic, m_fTensOffset}, std::pair{m_pUnitsPic, m_fUnitsOffset}}) {
            if (!picture || !picture->m_pSpellTile) continue;
            // The cut picks the digit, using the offset from KeyDigitOffsets, so it has to come
            // before the picture is drawn.
            picture->m_pSpellTile->CutPicX(0, offset);
            KColor white = kChangeKeyWhite;
            picture->DrawCacheBackPic(0, float(x), float(y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        }
    }
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::RenderWindow")
}

void KOrvanNPCDNAChangeKeyDlg::Destroy() {
    K_GUARD_BEGIN
    for (SEmitterInfo& effect : m_vecKeyEffects) effect.DestroyEmitter(true);
    m_vecKeyEffects.clear();
    m_CountDownEffect.DestroyEmitter(true);
    m_CountDownEffect = SEmitterInfo();
    // The window's own emitters and animation are released before the base class tears the dialog
    // down.
    DestroyKeyAnimation();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::Destroy")
}
