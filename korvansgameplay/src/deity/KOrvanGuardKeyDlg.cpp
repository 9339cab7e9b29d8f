/*
 * Runs the guard-key panel: energy bars, an experience bar, the elf's stamina pips and three key
 * buttons with particle effects. ComputeEnergy turns the player's consciousness into an energy
 * amount, a bar size and a count of full bars; RefreshUI sets buttons and effects from them, and
 * RenderWindow draws the bars from the same fields. A system switch picks one of two layouts. The
 * effects are emitters outside the window tree, so moving, hiding or destroying the panel must be
 * passed on to them. Button presses are handled in OnCommand, and the mouse passes through the
 * rest of the panel.
 */
#include "deity/KOrvanGuardKeyDlg.h"

#include <algorithm>
#include <iterator>

#include "base/SysFunctionManager.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "base/WindowChildCursor.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "items/ItemManager.h"
#include "particles/EmitterManager.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuardKeyDlg, KDialogBase, 0)

namespace {

// The highest level whose bar size is looked up; above it ComputeEnergy treats the player as
// having no energy.
constexpr int32_t kLevels = 120;
// The game-function flags (group 6) that open the guard key and the DNA key.
constexpr int32_t kFlagGroup = 6;
constexpr int32_t kGuardKeyFlag = 0;
constexpr int32_t kDNAKeyFlag = 1;

void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? (eShow_Display | eShow_Focus) : eShow_Hide, 0);
}

bool Visible(const KWindowBase* window) { return window && !window->IsHidden(); }

// Draws a child the normal child drawing skips (hidden ones included), live:
// a picture once drawn into a cache would otherwise skip the live pass.
void DrawChild(KWindowBase* child, const KPoint& origin, int32_t mode) {
    if (!child) return;
    const int32_t hidden = child->m_bHidden, cached = child->m_bCached;
    // The flags are forced for this one draw and put back afterwards, so the child is still
    // skipped by the normal pass.
    child->m_bHidden = 0;
    child->m_bCached = 0;
    child->RenderWindow(origin, mode);
    child->m_bHidden = hidden;
    child->m_bCached = cached;
}

void SendFourZeros(uint8_t mainType, uint8_t sub) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, mainType, sub);
    message.WriteZeros(4);
    SendGameMessage(message, false);
}

constexpr KColor kGuardTipWhite{255, 255, 255, 255};
constexpr KColor kGuardTipLabel{255, 150, 150, 255};
constexpr KColor kGuardTipValue{255, 255, 255, 0};

KBasicString GuardKeyUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

KBasicString GuardKeyNumber(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}

// A line for the developer, shown only while debug output is on.
void GuardKeyDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// An id alone is not enough: the actor behind it may be gone, and then a refresh is free to spawn
// a new one.
bool HasEffect(const SEmitterInfo& effect) { return effect.m_dwEmitterID != 0 && effect.GetEmitterActor(); }

void DropEffect(SEmitterInfo& effect) {
    // The record is reset after the emitter is destroyed, so a second call finds no effect and
    // destroys nothing.
    if (effect.m_dwEmitterID != 0) effect.DestroyEmitter(true);
    effect = SEmitterInfo();
}

// Spawning goes through a replaceable function pointer. Without a spawner, or when it returns
// null, the result is an empty record, which stands for no effect.
SEmitterInfo SpawnGuardKeyEffect(const KBasicString& package, const KPoint& at) {
    KEmitterActor* emitter =
        KOrvanGuardKeyDlg::s_pfnSpawnEffect ? KOrvanGuardKeyDlg::s_pfnSpawnEffect(package, at.x, at.y) : nullptr;
    return emitter ? SEmitterInfo(emitter) : SEmitterInfo();
}

void SetEffectHidden(const SEmitterInfo& effect, bool hidden) {
    if (KEmitterActor* emitter = effect.m_dwEmitterID != 0 ? effect.GetEmitterActor() : nullptr)
        emitter->SetEmitterVisible(!hidden);
}

// Moves a post-UI effect to the screen point, at the emitter manager's
// post-UI depth.
void MoveGuardKeyEffect(const SEmitterInfo& effect, const KPoint& at) {
    KEmitterActor* emitter = effect.m_dwEmitterID != 0 ? effect.GetEmitterActor() : nullptr;
    if (!emitter || !CEmitterManager::Exists()) return;
    SPostUIPlacement placement;
    // Alignment 0 and 2 must match the values SpawnPostUIEffect passes, or an effect would jump
    // when the panel first moves. Left equals right and top equals bottom because the target is a
    // point.
    placement.m_nHAlign = 0;
    placement.m_nVAlign = 2;
    placement.m_fLeft = placement.m_fRight = float(at.x);
    placement.m_fTop = placement.m_fBottom = float(at.y);
    KVector3 position = emitter->m_Pos;
    CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, position);
    emitter->SetPosition(position);
}

}  // namespace

KOrvanGuardKeyDlg::EffectSpawner KOrvanGuardKeyDlg::s_pfnSpawnEffect = &KOrvanGuardKeyDlg::SpawnPostUIEffect;

KEmitterActor* KOrvanGuardKeyDlg::SpawnPostUIEffect(const KBasicString& package, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (!CEmitterManager::Exists()) return nullptr;
    return CEmitterManager::Instance()->SpawnPostUIEmitterActor(package, 0, 2, float(x), float(x), float(y), float(y),
                                                                false, false);
    K_GUARD_END(u"KOrvanGuardKeyDlg::SpawnPostUIEffect")
}

KPoint KOrvanGuardKeyDlg::ButtonCentre(const KWindowBase* button) {
    // Halves are rounded down: a 41 by 30 button at (100, 50) gives (120, 65). The pointer is not
    // tested here, so callers check it first.
    K_GUARD_BEGIN
    const KPoint p = button->GetWindowPos();
    return KPoint{p.x + button->m_nWidth / 2, p.y + button->m_nHeight / 2};
    K_GUARD_END(u"KOrvanGuardKeyDlg::ButtonCentre")
}

void KOrvanGuardKeyDlg::DestroyEffects() {
    K_GUARD_BEGIN
    DropEffect(m_GuardKeyEffect);
    for (SEmitterInfo& effect : m_aKeyEffect) DropEffect(effect);
    K_GUARD_END(u"KOrvanGuardKeyDlg::DestroyEffects")
}

void KOrvanGuardKeyDlg::HideKeyEffectWithButton(int32_t i) {
    K_GUARD_BEGIN
    const KButtonBase* button = m_apKeyButton[i];
    // A key effect is hidden while its button is. The slot's effect also needs full experience, so
    // 60 of 100 hides it although the slot button itself can be pressed.
    bool hidden = !button || button->IsHidden();
    if (i == 2) hidden = hidden || m_nExp < m_nMaxExp;
    SetEffectHidden(m_aKeyEffect[i], hidden);
    K_GUARD_END(u"KOrvanGuardKeyDlg::HideKeyEffectWithButton")
}

void KOrvanGuardKeyDlg::Destroy() {
    // The emitters are not child windows, so they are dropped here before the base class takes the
    // window down.
    K_GUARD_BEGIN
    DestroyEffects();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuardKeyDlg::Destroy")
}

KOrvanGuardKeyDlg::~KOrvanGuardKeyDlg() noexcept(false) = default;

void KOrvanGuardKeyDlg::class_PropertiesSetup() {}

KOrvanGuardKeyDlg* KOrvanGuardKeyDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanGuardKeyDlg>(kKind);
    K_GUARD_END(u"KOrvanGuardKeyDlg::Find")
}

// The switch decides which children InitWindow reads and how RenderWindow uses them, so its value
// has to be the same for both.
bool KOrvanGuardKeyDlg::IsNewForm() { K_GUARD_BEGIN return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUARDKEYTIMEBAR);  K_GUARD_END(u"KOrvanGuardKeyDlg::IsNewForm") }

KPoint KOrvanGuardKeyDlg::AdjustedPosition(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    K_GUARD_BEGIN
    // The panel keeps its place towards the lower right: its offset from the
    // anchor (373, 659) of the 1024 x 768 layout scales with the screen.
    // A previous screen of no size (before the first real layout) gives no
    // scale: the offset is kept as it is.
    const int64_t fromW = sx + 1024 > 0 ? sx + 1024 : w, fromH = sy + 768 > 0 ? sy + 768 : h;
    // sx is the old width minus 1024, so x - sx - 373 is the offset from the old anchor. Going
    // from 1024 to 1280 wide, a panel at x 473 has offset 100, scaled to 125, and lands at 125 +
    // 256 + 373 = 754. The product is 64-bit so that the multiplication does not overflow.
    const int64_t nx = (fromW > 0 ? int64_t(x - sx - 373) * w / fromW : int64_t(x - sx - 373)) + (w - 1024) + 373;
    const int64_t ny = (fromH > 0 ? int64_t(y - sy - 659) * h / fromH : int64_t(y - sy - 659)) + (h - 768) + 659;
    return KPoint{int32_t(nx), int32_t(ny)};
    K_GUARD_END(u"KOrvanGuardKeyDlg::AdjustedPosition")
}

std::array<uint8_t, KOrvanGuardKeyDlg::kPips> KOrvanGuardKeyDlg::PipCovers(int32_t stamina, int32_t maximum) {
    K_GUARD_BEGIN
    std::array<uint8_t, kPips> cover;
    // The values are covers, not fill: 255 is an empty pip and 0 a full one. Everything starts
    // covered, which is also the answer for a maximum of 0 or less.
    cover.fill(255);
    if (maximum <= 0) return cover;
    const int32_t p = std::clamp(int32_t(double(stamina) / double(maximum) * 100.0), 0, 100);
    const int32_t full = p / 20;
    // Each pip stands for 20 percent. Stamina 50 of 100 gives full = 2 and a rest of 10, so pips 0
    // and 1 get 0, pip 2 gets 127, and pips 3 and 4 stay at 255. At 100 percent full is 5, and the
    // first test keeps the write inside the array.
    if (full < kPips && p % 20 > 0) cover[full] = uint8_t(int32_t(255.0 - double(p % 20) / 20.0 * 255.0));
    for (int32_t j = 0; j < std::min(full, kPips); ++j) cover[j] = 0;
    return cover;
    K_GUARD_END(u"KOrvanGuardKeyDlg::PipCovers")
}

int32_t KOrvanGuardKeyDlg::BarWidth(int32_t remainder, int32_t barSize, int32_t fullWidth) {
    K_GUARD_BEGIN
    // A divisor of 0 or less (an emptied experience slot, a level without a
    // bar size) draws an empty bar.
    if (barSize <= 0 || remainder <= 0) return 0;
    // The remainder is capped at the bar size and the result is cut to whole pixels: 50 of 200 on
    // a width of 90 gives 22.
    return int32_t(double(std::min(remainder, barSize)) / double(barSize) * fullWidth);
    K_GUARD_END(u"KOrvanGuardKeyDlg::BarWidth")
}

void KOrvanGuardKeyDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    int32_t w = 1024, h = 768;
    GetScreenSize(w, h);
    m_nShiftX = w - 1024;
    m_nShiftY = h - 768;
    MoveToDelta(m_nShiftX, m_nShiftY);
    // The resting place without the elf; ManualAdjustLayout measures its lift from here.
    m_ptBase = KPoint{m_nX, m_nY};

    const bool newForm = IsNewForm();
    // Children are taken strictly in layout order, so one read added or dropped here misplaces
    // those after it. The two layouts differ in the middle and at the end: the old form has one
    // partial and one full bar, the new form a row of partial bars and, last, the slot item, the
    // full bars and an empty bar.
    SWindowChildCursor c{this};
    m_pPlainBody = c.Next();
    m_pKeyBody = c.Next();
    for (KWindowBase*& elf : m_apElf) elf = c.Next();
    m_pExpBar = c.Next();
    for (KWindowBase*& pip : m_apPip) pip = c.Next();
    m_pPlainFrame = c.Next();
    if (newForm) {
        for (KWindowBase*& bar : m_apPartialBar) bar = c.Next();
    } else {
        m_apPartialBar[0] = c.Next();
        m_pFullBar = c.Next();
    }
    for (KButtonBase*& button : m_apKeyButton) button = c.Take<KButtonBase>();
    m_pEnergyTip = c.Next();
    m_pKeyBodyTip = c.Next();
    m_pElfTip = c.Next();
    if (newForm) {
        m_pSlotItemTip = c.Next();
        m_pSlotItem = c.Next();
        for (KWindowBase*& bar : m_apFullBars) bar = c.Next();
        m_pEmptyBar = c.Next();
    }
    for (SEmitterInfo& effect : m_aKeyEffect) effect = SEmitterInfo();
    Show(m_pKeyBodyTip, false);
    Show(m_pElfTip, false);
    Show(m_pSlotItemTip, false);
    if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    m_astrKeyEffectName[0] = KBasicString(kDNAKeyEffect);
    m_astrKeyEffectName[1] = KBasicString(kDeityKeyEffect);
    m_astrKeyEffectName[2] = KBasicString(kDeityKeyEffect);
    // Runs last, since it can show the panel and refresh it through the pointers set above.
    UpdateGuardKeyUI();
    K_GUARD_END(u"KOrvanGuardKeyDlg::InitWindow")
}

void KOrvanGuardKeyDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    const KPoint p = AdjustedPosition(m_nX, m_nY, m_nShiftX, m_nShiftY, screenWidth, screenHeight);
    // The shifts change after AdjustedPosition has used them, because it needs those of the old
    // screen.
    m_nShiftX = screenWidth - 1024;
    m_nShiftY = screenHeight - 768;
    m_ptBase = p;
    MoveTo(p.x, p.y, 0);
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnAdjustLayout")
}

void KOrvanGuardKeyDlg::ManualAdjustLayout() {
    // With the elf shown the panel sits 25 higher. Measuring from m_ptBase and not from the
    // current place keeps repeated calls from adding up: base 659 gives 634 with the elf and 659
    // again without it.
    K_GUARD_BEGIN
    MoveTo(m_ptBase.x, m_ptBase.y - (m_bElf ? 25 : 0), 0);
    // The key-button effects follow their buttons to the new place.
    for (int32_t i = 0; i < kKeyButtons; ++i) {
        if (!HasEffect(m_aKeyEffect[i]) || !m_apKeyButton[i]) continue;
        // An existing effect is replaced by one at the button's new centre, and the new emitter
        // then has to take its visibility from the button again.
        DropEffect(m_aKeyEffect[i]);
        m_aKeyEffect[i] = SpawnGuardKeyEffect(m_astrKeyEffectName[i], ButtonCentre(m_apKeyButton[i]));
        HideKeyEffectWithButton(i);
    }
    K_GUARD_END(u"KOrvanGuardKeyDlg::ManualAdjustLayout")
}

void KOrvanGuardKeyDlg::OnMoved(int32_t, int32_t) {
    K_GUARD_BEGIN
    const KPoint corner = GetWindowPos();
    // The offset (120, 34) must equal the one EnableKeyButton spawns with. Missing effects are
    // passed over inside MoveGuardKeyEffect.
    MoveGuardKeyEffect(m_GuardKeyEffect, KPoint{corner.x + 120, corner.y + 34});
    for (int32_t i = 0; i < kKeyButtons; ++i)
        if (m_apKeyButton[i]) MoveGuardKeyEffect(m_aKeyEffect[i], ButtonCentre(m_apKeyButton[i]));
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnMoved")
}

void KOrvanGuardKeyDlg::ComputeEnergy(KPlayerFace player) {
    K_GUARD_BEGIN
    m_nEnergy = std::max(player ? player.DeityState()->m_nConsciousness : 0, 0);
    const int32_t level = player ? int32_t(player.GetLev()) : 0;
    int32_t bar = 0;
    if (level >= 1 && level <= kLevels && CPlayerAttrManager::Exists())
        bar = CPlayerAttrManager::Instance()->GetLevConsciousness(level);
    // Size 0 covers no player, a level outside 1 to 120, a missing manager and a table value below
    // 1. The method then leaves early with no energy, which also keeps the division below from
    // dividing by zero.
    m_nBarSize = bar >= 1 ? bar : 0;
    if (m_nBarSize == 0) {
        m_nEnergy = 0;
        m_byEnergyCount = 0;
        return;
    }
    // Energy is capped at kBars full bars, multiplied in 64 bits to avoid overflow. With three
    // bars of 100, 250 gives a count of 2, and 450 becomes 300 with a count of 3.
    m_nEnergy = int32_t(std::min<int64_t>(m_nEnergy, int64_t(kBars) * m_nBarSize));
    m_byEnergyCount = uint8_t(std::min(m_nEnergy / m_nBarSize, kBars));
    K_GUARD_END(u"KOrvanGuardKeyDlg::ComputeEnergy")
}

void KOrvanGuardKeyDlg::RefreshUI() {
    // Energy is computed first because the button states are judged from it. Either enough energy
    // or a full experience slot takes the enabling path, so that path has to judge the keys by
    // their own conditions.
    K_GUARD_BEGIN
    ComputeEnergy(KPlayerFace::MainPlayer());
    if (HasEnoughEnergy() || IsExpSlotFull()) EnableKeyButton();
    else DisableKeyButton();
    if (IsNewForm() && !RefreshSlotItem(KPlayerFace::MainPlayer())) return;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuardKeyDlg::RefreshUI")
}

void KOrvanGuardKeyDlg::EnableKeyButton() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The deity key needs a set-up key as well as energy; a full slot alone does not enable it.
    if (KButtonBase* key = m_apKeyButton[kDeityKeySub]) {
        if (!player || player.DeityState()->m_bySetupDeityKeyID == 0) SetState(key, eButtonState_Disabled);
        else if (HasEnoughEnergy()) SetState(key, eButtonState_Normal);
    }
    SetState(m_apKeyButton[2], eButtonState_Normal);
    // The DNA key needs its flag; with it, the DNA board's completed line
    // decides (read again from the record), when the state window exists.
    if (!player || !player.GetGameFunctionFlag(kFlagGroup, kDNAKeyFlag)) {
        SetState(m_apKeyButton[kDNAKeySub], eButtonState_Disabled);
    } else if (KOrvanDeityKeyStateVirClass* window = KOrvanDeityKeyStateVirClass::Find()) {
        if (KDeityKeyDNAViewPage* page = window->GetDNAViewPage()) {
            page->SetDNAOrbData2();
            if (!page->CheckDNACheckerBoardlined()) SetState(m_apKeyButton[kDNAKeySub], eButtonState_Disabled);
            else if (HasEnoughEnergy()) SetState(m_apKeyButton[kDNAKeySub], eButtonState_Normal);
        }
    }
    const bool shown = !IsHidden();
    // HasEffect stops later refreshes from stacking emitters, and a hidden panel gets none.
    if (shown && !HasEffect(m_GuardKeyEffect) && (HasEnoughEnergy() || IsExpSlotFull())) {
        const KPoint corner = GetWindowPos();
        m_GuardKeyEffect = SpawnGuardKeyEffect(KBasicString(kGuardKeyEffect), KPoint{corner.x + 120, corner.y + 34});
    }
    for (int32_t i = 0; i < kKeyButtons; ++i) {
        KButtonBase* button = m_apKeyButton[i];
        if (!button) continue;
        bool spawned = false;
        if (shown && !HasEffect(m_aKeyEffect[i]) && button->m_nButtonState != eButtonState_Disabled) {
            m_aKeyEffect[i] = SpawnGuardKeyEffect(m_astrKeyEffectName[i], ButtonCentre(button));
            spawned = true;
        } else if (button->m_nButtonState == eButtonState_Disabled) {
            DropEffect(m_aKeyEffect[i]);
        }
        // A key effect that was already there keeps its hide state; the
        // slot's follows the slot every time.
        if (spawned || i == 2) HideKeyEffectWithButton(i);
    }
    K_GUARD_END(u"KOrvanGuardKeyDlg::EnableKeyButton")
}

bool KOrvanGuardKeyDlg::RefreshSlotItem(KPlayerFace player) {
    K_GUARD_BEGIN
    auto* picture = dynamic_cast<KItemPicture*>(m_pSlotItem);
    const SExpKeySlotData* slot = player ? player.GetExpKeySlot() : nullptr;
    // The slot's item is the value the server gave the slot; its level
    // byte is the count shown on the picture.
    if (!picture || !slot || slot->nMaxExp <= 0 || slot->dwValue == 0) return true;
    // True above means there was nothing to show; false is kept for an item whose data cannot be
    // found, where GetItemData signals success with 0.
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(slot->dwValue, attr) != 0 || !attr)
        return false;
    picture->SetItemID(slot->dwValue);
    picture->SetItemPic(attr->strIconName, slot->byLevel);
    Show(picture, true);
    return true;
    K_GUARD_END(u"KOrvanGuardKeyDlg::RefreshSlotItem")
}

void KOrvanGuardKeyDlg::DisableKeyButton() {
    // The conditions are tested again part by part, so a call made while one source is still full
    // takes away just what belongs to the other.
    K_GUARD_BEGIN
    if (!IsExpSlotFull() && !HasEnoughEnergy()) DropEffect(m_GuardKeyEffect);
    if (!HasEnoughEnergy()) {
        SetState(m_apKeyButton[kDNAKeySub], eButtonState_Disabled);
        SetState(m_apKeyButton[kDeityKeySub], eButtonState_Disabled);
        DropEffect(m_aKeyEffect[kDNAKeySub]);
        DropEffect(m_aKeyEffect[kDeityKeySub]);
    }
    // The effect goes, but the slot button keeps its state, as pressing it with a part-filled slot
    // is allowed and leads to a question in OnCommand.
    if (!IsExpSlotFull()) DropEffect(m_aKeyEffect[2]);
    K_GUARD_END(u"KOrvanGuardKeyDlg::DisableKeyButton")
}

void KOrvanGuardKeyDlg::RefreshDNAKeyBtn() {
    // Brings the DNA key alone up to date. Unlike EnableKeyButton it does not call SetDNAOrbData2,
    // so the board is judged from what the page already holds. With energy but no page, the button
    // stays as it was.
    K_GUARD_BEGIN
    ComputeEnergy(KPlayerFace::MainPlayer());
    KButtonBase* dna = m_apKeyButton[kDNAKeySub];
    if (!HasEnoughEnergy()) {
        SetState(dna, eButtonState_Disabled);
        DropEffect(m_aKeyEffect[kDNAKeySub]);
        return;
    }
    KOrvanDeityKeyStateVirClass* window = KOrvanDeityKeyStateVirClass::Find();
    KDeityKeyDNAViewPage* page = window ? window->GetDNAViewPage() : nullptr;
    if (!page) return;
    if (page->CheckDNACheckerBoardlined()) {
        SetState(dna, eButtonState_Normal);
        if (dna && !HasEffect(m_aKeyEffect[kDNAKeySub]))
            m_aKeyEffect[kDNAKeySub] = SpawnGuardKeyEffect(m_astrKeyEffectName[kDNAKeySub], ButtonCentre(dna));
    } else {
        SetState(dna, eButtonState_Disabled);
        DropEffect(m_aKeyEffect[kDNAKeySub]);
    }
    K_GUARD_END(u"KOrvanGuardKeyDlg::RefreshDNAKeyBtn")
}

void KOrvanGuardKeyDlg::ShowElfAndGuardKeyBodyPic(int32_t shown) {
    // Swaps the plain body for the key body with its slot button, experience bar and tip zone. The
    // new form also switches the plain frame and the slot item's tip zone.
    K_GUARD_BEGIN
    m_bKeyBody = shown ? 1 : 0;
    const bool key = m_bKeyBody != 0;
    Show(m_pPlainBody, !key);
    Show(m_pKeyBody, key);
    Show(m_apKeyButton[2], key);
    Show(m_pExpBar, key);
    Show(m_pKeyBodyTip, key);
    if (IsNewForm()) {
        Show(m_pPlainFrame, !key);
        Show(m_pSlotItemTip, key);
        if (!key) {
            // Id 0 makes QueryTipData refuse the slot tip. The opposite case needs no code here,
            // because RefreshUI shows the picture through RefreshSlotItem.
            if (auto* picture = dynamic_cast<KItemPicture*>(m_pSlotItem)) picture->SetItemID(0);
            Show(m_pSlotItem, false);
        }
    }
    // The panel is placed first, so effects that RefreshUI spawns start at the final position.
    ManualAdjustLayout();
    RefreshUI();
    K_GUARD_END(u"KOrvanGuardKeyDlg::ShowElfAndGuardKeyBodyPic")
}

void KOrvanGuardKeyDlg::ShowElfSkillBodyPic(int32_t shown) {
    K_GUARD_BEGIN
    m_bElf = shown ? 1 : 0;
    for (KWindowBase* elf : m_apElf) Show(elf, m_bElf != 0);
    Show(m_pElfTip, m_bElf != 0);
    // m_bElf must be set by now: the placement reads it for the 25-pixel lift.
    ManualAdjustLayout();
    RefreshUI();
    K_GUARD_END(u"KOrvanGuardKeyDlg::ShowElfSkillBodyPic")
}

void KOrvanGuardKeyDlg::UpdateGuardKeyUI() {
    // One of the two key flags is enough to open the panel, while a dead or missing player leaves
    // it as it is. The body is chosen before the window is shown.
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || player.IsDead()) return;
    if (!player.GetGameFunctionFlag(kFlagGroup, kGuardKeyFlag) && !player.GetGameFunctionFlag(kFlagGroup, kDNAKeyFlag))
        return;
    if (player.HasExpKeySlot()) ShowElfAndGuardKeyBodyPic(1);
    ShowWindow(eShow_Display | eShow_Focus, 0);
    K_GUARD_END(u"KOrvanGuardKeyDlg::UpdateGuardKeyUI")
}

int KOrvanGuardKeyDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        RefreshUI();
    } else {
        // The emitters are not drawn by the window, so they would stay on the screen without it;
        // RefreshUI spawns them again after the next show.
        DestroyEffects();
    }
    return result;
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnShowWindow")
}

void KOrvanGuardKeyDlg::OnGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    if (event == 2) DestroyEffects();
    // Event 2 removes the effects, and event 3 brings them back through a normal refresh.
    if (event == 3) RefreshUI();
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnGameUIEvent")
}

int KOrvanGuardKeyDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 1) return 0;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    switch (param) {
    case kDNAKeySub:
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEDNAKEY)) SendFourZeros(eMainFuncType_DNA, 21);
        return 0;
    case kDeityKeySub:
        if (player) player.C2SUseDeityKey();
        return 0;
    case kExpSlotSub: {
        const SExpKeySlotData* slot = player ? player.GetExpKeySlot() : nullptr;
        if (!slot) return 0;
        if (slot->nExp == slot->nMaxExp) {
            SendFourZeros(eMainFuncType_DeityKey, 11);
            return 0;
        }
        // The slot is not full: the key's experience is lost, so ask first.
        if (player.IsMessageBoxEngaged()) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kExpSlotBusyMessage);
            return 0;
        }
        // Tested before the mark is raised, so the mark is not left standing without a box to
        // answer.
        if (!KWindowManager::Exists()) return 0;
        player.SetMessageBoxPending(1);
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kExpSlotAskText, text);
        // The answer goes to KPlayerFace's handler with kExpSlotBoxCode, not back to this panel.
        KWindowManager::Instance()->MessageBox(&text, 24, player.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0,
                                               kExpSlotBoxCode, 0, nullptr, 0, 0.0f, 0, 1, 1);
        return 0;
    }
    default: return 0;
    }
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnCommand")
}

bool KOrvanGuardKeyDlg::IsOverKeyButton(int32_t px, int32_t py) const {
    K_GUARD_BEGIN
    for (KButtonBase* button : m_apKeyButton)
        if (Visible(button) && button->MouseCursorInWindow(px, py)) return true;
    return false;
    K_GUARD_END(u"KOrvanGuardKeyDlg::IsOverKeyButton")
}

int KOrvanGuardKeyDlg::MouseCursorInWindow(int32_t px, int32_t py) {
    K_GUARD_BEGIN
    // Only the visible key buttons take the mouse; elsewhere the point goes
    // on to the world behind the panel, and the tip zones show their tips.
    if (!KDialogBase::MouseCursorInWindow(px, py)) {
        // INT32_MIN stands for a cursor outside the zones, which takes down a tip still showing.
        ServeTipZones(INT32_MIN, INT32_MIN);
        return 0;
    }
    if (IsOverKeyButton(px, py)) return 1;
    ServeTipZones(px, py);
    return 0;
    K_GUARD_END(u"KOrvanGuardKeyDlg::MouseCursorInWindow")
}

void KOrvanGuardKeyDlg::ServeTipZones(int32_t px, int32_t py) {
    K_GUARD_BEGIN
    struct Zone {
        KWindowBase* window;
        int32_t tipIndex;
        bool always;
    };
    // The first zone that holds the point wins, so the order decides where zones overlap. The
    // energy zone counts even while its window is hidden; the others follow their windows'
    // visibility.
    const Zone zones[] = {{m_pEnergyTip, kEnergyTip, true},
                          {m_pKeyBodyTip, kKeyBodyTip, false},
                          {m_pElfTip, kElfTip, false},
                          {m_pSlotItemTip, kSlotItemTip, false}};
    KWindowBase* under = nullptr;
    int32_t tipIndex = -1;
    if (px != INT32_MIN) {
        for (const Zone& zone : zones) {
            if (!zone.window || (!zone.always && zone.window->IsHidden())) continue;
            const KPoint p = zone.window->GetWindowPos();
            if (px >= p.x && py >= p.y && px < p.x + zone.window->m_nWidth && py < p.y + zone.window->m_nHeight) {
                under = zone.window;
                tipIndex = zone.tipIndex;
                break;
            }
        }
    }
    // Staying in one zone does nothing, so the tip is not opened again with each mouse move.
    if (under == m_pHoveredZone) return;
    if (m_pHoveredZone) {
        m_pHoveredZone = nullptr;
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    }
    if (!under) return;
    m_pHoveredZone = under;
    if (CTipManager::Exists())
        CTipManager::Instance()->ShowTip(under->GetWindowPos(), this, tipIndex, under->m_nWidth, under->m_nHeight);
    K_GUARD_END(u"KOrvanGuardKeyDlg::ServeTipZones")
}

int KOrvanGuardKeyDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)startMode;
    (void)direction;
    // m_TipData is a member because the caller gets a pointer to it, which must outlive this call;
    // the next query clears the text. The result is 0 with data to show and 1 for no tip.
    m_TipData.ClearTipData();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    auto value = [&](int64_t a, int64_t b) {
        m_TipData.AddTipString(GuardKeyNumber(a), kGuardTipValue, 0, 0);
        m_TipData.AddTipString(KBasicString(u" / "), kGuardTipValue, 0, 0);
        m_TipData.AddTipString(GuardKeyNumber(b), kGuardTipValue, 0, 0);
    };
    auto label = [&](uint32_t head, uint32_t caption) {
        m_TipData.AddNewLineTipString(GuardKeyUIText(head), 290, 0, kGuardTipWhite, 0, 0);
        m_TipData.AddNewLineTipString(GuardKeyUIText(caption), 100, 0, kGuardTipLabel, 0, 0);
    };
    switch (index) {
    case -1: {
        int32_t button = -1;
        for (int32_t i = 0; i < kKeyButtons; ++i)
            if (hovered && m_apKeyButton[i] == hovered) button = i;
        if (button < 0) return 1;
        // The detailed tip needs the switch, a set-up key the player holds and its attributes. If
        // one is missing, control drops to the plain text for the button.
        if (button == kDeityKeySub && CSysFunctionManager::IsSwitchOn(FO_ENABLENEWDEITYKEYTIP) && player) {
            const SDeityKeyData* key = player.GetDeityKeyByID(player.DeityState()->m_bySetupDeityKeyID);
            SDeityKeyAttr* attr = nullptr;
            if (key && CDeityKeyManager::Exists() &&
                CDeityKeyManager::Instance()->GetKeyAttr(key->byKeyID, attr) == 0 && attr) {
                m_TipData.AddNewLineTipString(GuardKeyUIText(14233), kGuardTipWhite, 0, 0);
                m_TipData.AddTipString(attr->strName, kGuardTipWhite, 0, 0);
                m_TipData.AddTipString(KBasicString(u"-"), kGuardTipWhite, 0, 0);
                m_TipData.AddTipString(GuardKeyUIText(14253), kGuardTipWhite, 0, 0);
                m_TipData.AddTipString(GuardKeyNumber(key->byKeyLev), kGuardTipWhite, 0, 0);
                m_TipData.GenerateDeityKeyComposeTipData(key->byKeyID);
                break;
            }
        }
        static constexpr uint32_t kButtonTips[kKeyButtons] = {14265, 14264, 14282};
        m_TipData.AddNewLineTipString(GuardKeyUIText(kButtonTips[button]), 290, 0, kGuardTipWhite, 0, 0);
        break;
    }
    case kEnergyTip: {
        label(14227, 14226);
        const int32_t level = player ? int32_t(player.GetLev()) : 0;
        const int32_t bar = level >= 1 && level <= 120 && CPlayerAttrManager::Exists()
                                ? CPlayerAttrManager::Instance()->GetLevConsciousness(level)
                                : 0;
        const int32_t consciousness = player ? player.DeityState()->m_nConsciousness : 0;
        // The old form prints the whole amount against one bar, the new form the part inside the
        // current bar. With bars of 100 and 250 points, that is 250 / 100 in the old form and 50 /
        // 100 in the new; three full bars read 100 / 100.
        if (!IsNewForm()) value(consciousness, bar);
        else if (m_byEnergyCount < kBars) value(int64_t(consciousness) - int64_t(m_byEnergyCount) * m_nBarSize, bar);
        else if (m_byEnergyCount == kBars) value(bar, bar);
        else
            GuardKeyDebug(KBasicString(u"Debug：KOrvanGuardKeyDlg::QueryTipData() m_byEnergyCount=") +
                          GuardKeyNumber(m_byEnergyCount) + KBasicString(u" ERROR"));
        break;
    }
    case kKeyBodyTip:
        label(14283, 14284);
        value(m_nExp, m_nMaxExp);
        break;
    case kElfTip: {
        CDeityKeyElf* elf = player ? player.GetDeityKeyElementElf(player.DeityState()->m_bySetupDeityKeyID) : nullptr;
        if (!elf) return 1;
        label(14285, 14286);
        value(elf->m_wStamina, elf->GetMaxStamina());
        if (elf->m_dServerTime > 0.0) {
            // Fractions of a second are cut and zero parts are left out: 3725 becomes 1, 2 and 5
            // for hours, minutes and seconds, and 7200 shows the hours alone.
            const int64_t total = int64_t(elf->m_dServerTime);
            const int64_t hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
            KBasicString line = GuardKeyUIText(14242);
            line += KBasicString(u" : ");
            auto part = [&](int64_t amount, uint32_t unit) {
                line += GuardKeyNumber(amount);
                line += GuardKeyUIText(unit);
            };
            if (hours != 0) part(hours, 14244);
            if (minutes != 0) part(minutes, 14245);
            if (seconds > 0) part(seconds, 14246);
            m_TipData.AddNewLineTipString(line, kGuardTipWhite, 0, 0);
        }
        break;
    }
    case kSlotItemTip: {
        auto* picture = dynamic_cast<KItemPicture*>(m_pSlotItem);
        if (!IsNewForm() || !picture || picture->m_dwItemId == 0) return 1;
        if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
        break;
    }
    default: return 1;
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanGuardKeyDlg::QueryTipData")
}

int KOrvanGuardKeyDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!IsOverKeyButton(cursor.x, cursor.y)) return 0;
    KDialogBase::OnLButtonDown(origin, cursor);
    if (KWindowManager::Exists()) ObtainCapture();
    // The panel's position at the press; OnMouseMove compares with it to tell a drag from a click.
    m_ptPress = KPoint{m_nX, m_nY};
    return 1;
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnLButtonDown")
}

int KOrvanGuardKeyDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    // Capture is given up before the button test, so a release beside the buttons frees the mouse
    // too.
    K_GUARD_BEGIN
    if (KWindowManager::Exists() && HasCapture()) ReleaseCapture();
    if (!IsOverKeyButton(cursor.x, cursor.y)) return 0;
    return KDialogBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnLButtonUp")
}

int KOrvanGuardKeyDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    // A drag that moved the panel must not click the button it began on.
    if (KWindowManager::Exists() && HasCapture() && (m_nX != m_ptPress.x || m_nY != m_ptPress.y)) {
        for (KButtonBase* button : m_apKeyButton) {
            if (Visible(button) && button->MouseCursorInWindow(cursor.x, cursor.y)) {
                button->m_bHovered = 0;
                button->m_nDisplayState = button->m_nButtonState;
                break;
            }
        }
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanGuardKeyDlg::OnMouseMove")
}

void KOrvanGuardKeyDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Pips stay flagged hidden after this; DrawChild lifts the flag for its own draw further down.
    for (KWindowBase* pip : m_apPip)
        if (pip) pip->m_bHidden = 1;
    // The bars the window draws itself below, at their computed widths, are
    // left out of the normal child drawing too: a layout that leaves them
    // visible would otherwise put them into the cache at a stale width.
    KWindowBase* const selfDrawn[] = {m_apPartialBar[0], m_apPartialBar[1], m_apPartialBar[2], m_pFullBar, m_pExpBar,
                                      m_apFullBars[0],   m_apFullBars[1],   m_apFullBars[2],   m_pEmptyBar};
    int32_t wasHidden[std::size(selfDrawn)] = {};
    // Entries are null for bars the current layout lacks. The flags are restored right after the
    // base pass, so the rest of the code sees the visibility set elsewhere.
    for (size_t i = 0; i < std::size(selfDrawn); ++i) {
        if (!selfDrawn[i]) continue;
        wasHidden[i] = selfDrawn[i]->m_bHidden;
        selfDrawn[i]->m_bHidden = 1;
    }
    KDialogBase::RenderWindow(origin, mode);
    for (size_t i = 0; i < std::size(selfDrawn); ++i)
        if (selfDrawn[i]) selfDrawn[i]->m_bHidden = wasHidden[i];
    const KPoint self{origin.x + m_nX, origin.y + m_nY};
    m_nDrawnBarWidth = -1;
    if (m_nEnergy >= 0 && m_nBarSize > 0) {
        if (!IsNewForm()) {
            if (m_nEnergy < m_nBarSize) {
                m_nDrawnBarWidth = BarWidth(m_nEnergy, m_nBarSize, kBarWidth);
                if (m_apPartialBar[0]) {
                    m_apPartialBar[0]->m_nWidth = m_nDrawnBarWidth;
                    DrawChild(m_apPartialBar[0], self, mode);
                }
            } else {
                // The old form has room for one bar, so energy is cut to it until ComputeEnergy
                // runs again; the energy tip reads the player's own value and is not affected.
                m_nEnergy = m_nBarSize;
                DrawChild(m_pFullBar, self, mode);
            }
        } else if (m_byEnergyCount < kBars) {
            // What is left above the full bars goes into the next bar: 250 with bars of 100 leaves
            // 50 for m_apPartialBar[2], while an exact 200 leaves 0 and draws none.
            const int32_t rest = m_nEnergy - m_byEnergyCount * m_nBarSize;
            if (rest != 0) {
                m_nDrawnBarWidth = BarWidth(rest, m_nBarSize, kBarWidth);
                if (KWindowBase* bar = m_apPartialBar[m_byEnergyCount]) {
                    bar->m_nWidth = m_nDrawnBarWidth;
                    DrawChild(bar, self, mode);
                }
            }
        } else if (m_byEnergyCount > kBars) {
            // The refresh holds the count to three bars; a larger one is a
            // fault of this window's own bookkeeping.
            GuardKeyDebug(KBasicString(u"Debug：KOrvanGuardKeyDlg::RenderWindow() m_byEnergyCount Error"));
        }
    }
    m_nDrawnExpWidth = BarWidth(m_nExp, m_nMaxExp, kExpBarWidth);
    if (m_pExpBar) {
        m_pExpBar->m_nWidth = m_nDrawnExpWidth;
        if (m_bKeyBody) DrawChild(m_pExpBar, self, mode);
    }
    // The elf's stamina: five pips, each covered by its share not yet
    // filled.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CDeityKeyElf* elf =
        m_bElf && player ? player.GetDeityKeyElementElf(player.DeityState()->m_bySetupDeityKeyID) : nullptr;
    if (elf) {
        m_abyPipCover = PipCovers(elf->m_wStamina, elf->GetMaxStamina());
        for (int32_t j = 0; j < kPips; ++j) {
            KWindowBase* pip = m_apPip[j];
            if (!pip) continue;
            // The pip picture is the cover: drawn in its cover value of the
            // window's alpha.
            const uint8_t level = pip->m_byAlphaLevel, alphaMode = pip->m_byAlphaMode;
            // The cover is scaled by the window's own alpha, so pips fade with the panel: cover
            // 127 at alpha 128 gives 63.
            pip->m_byAlphaLevel = uint8_t(int32_t(m_abyPipCover[j]) * GetAlphaLevel(0) / 255);
            pip->m_byAlphaMode = 2;
            pip->m_bNeedCalculateAlpha = 1;
            DrawChild(pip, self, mode);
            // The pip's own alpha settings are put back and a recalculation is asked for, so the
            // values of this draw do not stay in the child.
            pip->m_byAlphaLevel = level;
            pip->m_byAlphaMode = alphaMode;
            pip->m_bNeedCalculateAlpha = 1;
        }
    }
    if (IsNewForm()) {
        for (int32_t j = 0; j < kBars; ++j) {
            KWindowBase* full = m_apFullBars[j];
            if (j < m_byEnergyCount) {
                DrawChild(full, self, mode);
            } else if (m_pEmptyBar && full) {
                // One empty-bar window serves for the missing bars: it borrows the place of the
                // full bar, is drawn, and gets its own place back. With a count of 1 it is drawn
                // at places 1 and 2.
                const int32_t x = m_pEmptyBar->m_nX, y = m_pEmptyBar->m_nY;
                m_pEmptyBar->m_nX = full->m_nX;
                m_pEmptyBar->m_nY = full->m_nY;
                DrawChild(m_pEmptyBar, self, mode);
                m_pEmptyBar->m_nX = x;
                m_pEmptyBar->m_nY = y;
            }
        }
    }
    K_GUARD_END(u"KOrvanGuardKeyDlg::RenderWindow")
}
