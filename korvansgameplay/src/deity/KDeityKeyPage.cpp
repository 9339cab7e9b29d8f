// The deity-key page of the state window: binding its 78 children, the
// reveal, the refresh masks, selection of element and function keys, the
// set-up request (32/5), the feed, compose and help buttons, the
// description panel, the effects (beams aimed through the interface
// depth), both drawing layers and the tips.
#include <algorithm>

#include "base/DeityKeyWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterBase.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace {

// The colours list alpha first: the layer code builds its own with GetAlphaLevel in the first
// component and white in the other three. A constant with 0 in front would therefore draw nothing
// visible.
constexpr KColor kPageWhite{255, 255, 255, 255};
constexpr KColor kPageGrey{255, 130, 130, 140};
constexpr KColor kPageBar{255, 225, 80, 225};
// Colour of an element key's name while the page is open to the player but the key is not held.
constexpr KColor kPageUnheld{255, 69, 59, 37};
constexpr KColor kPageBlack{255, 0, 0, 0};
constexpr KColor kPageTipTitle{255, 150, 150, 255};
constexpr KColor kPageTipValue{255, 255, 255, 0};
// The game-function flag (group 6, bit 0) that opens the deity keys.
constexpr int32_t kKeyPageFlagGroup = 6;
constexpr int32_t kKeyPageFlagBit = 0;

// The ten places (key 32 first): first, second and third points.
constexpr int32_t kPlacePoints[KDeityKeyPage::kPlaces][6] = {
    {260, 125, 310, 156, 373, 156}, {282, 64, 329, 106, 378, 144},  {335, 29, 369, 79, 391, 136},
    {403, 29, 420, 79, 403, 136},   {455, 64, 464, 106, 412, 144},  {478, 125, 484, 156, 418, 156},
    {455, 187, 464, 206, 412, 169}, {403, 224, 420, 233, 403, 177}, {335, 224, 369, 233, 391, 177},
    {282, 187, 329, 206, 378, 168}};

// With no window manager the text stays empty, so callers use the result without a test of their
// own.
KBasicString KeyPageUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

bool KeyPageEnglish() { return KSystemConfig::IsEnglishRegionLoaded(); }

// Fetched anew at each use and not kept by the page. The result converts to false when there is no
// main player, and callers test it before they reach the deity state.
KPlayerFace KeyPagePlayer() { return KPlayerFace::MainPlayer(); }

// Null stands for "not held", for no player and for an id of 0 or less alike. This lets the page
// pass its -1 for "nothing selected" straight in. The pointer leads to the player's own record, so
// it is looked up again for each use and not stored.
const SDeityKeyData* KeyPageHeld(int32_t keyId) {
    const KPlayerFace player = KeyPagePlayer();
    return player && keyId > 0 ? player.GetDeityKeyByID(keyId) : nullptr;
}

// GetKeyAttr reports success with 0; any other answer becomes null here. The attribute describes
// the key as such, so it can be had for keys the player does not hold.
SDeityKeyAttr* KeyPageAttr(int32_t keyId) {
    SDeityKeyAttr* attr = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(keyId, attr) != 0) return nullptr;
    return attr;
}

const SComposeKeyInfo* KeyPageCompose(int32_t keyId) {
    const KPlayerFace player = KeyPagePlayer();
    return player ? player.GetComposeKeyInfoByID(keyId) : nullptr;
}

// Takes null, because a child that is absent or of another class is bound as null in InitWindow.
void KeyPageShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

// Only a live emitter is destroyed and its handle emptied. An actor that already counts as
// destroyed keeps its handle too, so calling this twice in a row does no harm to the effect's
// bookkeeping.
void KeyPageDestroy(SEmitterInfo& effect) {
    KEmitterActor* emitter = effect.GetEmitterActor();
    if (!emitter) {
        // Gone already: the handle is kept, as nothing is left to destroy.
        return;
    }
    if (!emitter->IsDestroyed()) {
        emitter->DestroyEmitter(true);
        effect = SEmitterInfo();
    }
}

// The answer is an empty handle when there is no emitter manager, no package name or no actor, so
// callers can store it without a test. The point is in screen coordinates: callers add the page's
// position first.
SEmitterInfo KeyPageSpawn(const KBasicString& package, int32_t x, int32_t y) {
    if (!CEmitterManager::Exists() || package.IsEmpty()) return SEmitterInfo();
    KEmitterActor* emitter =
        CEmitterManager::Instance()->SpawnPostUIEmitterActor(package, 0, 2, float(x), 0.0f, float(y), 0.0f, false, false);
    return emitter ? SEmitterInfo(emitter) : SEmitterInfo();
}

// Without the key manager the name is empty, which KeyPageSpawn turns into an empty handle: no
// effect, but no error either.
KBasicString KeyPageEffectName(int32_t kind) {
    return CDeityKeyManager::Exists() ? CDeityKeyManager::Instance()->GetUIEmitterName(kind) : KBasicString();
}

// Draws a bound control at a point whatever its hidden flag.
void KeyPageDrawAt(KWindowBase* control, const KPoint& at, const KColor& color) {
    // Many bound children serve as stamps: one control is drawn at several points, or only in some
    // key states. The colour is copied because the draw call takes its address, and the constants
    // passed in must not be reachable through it.
    if (!control) return;
    KColor c = color;
    // The hidden flag is cleared just for this draw and put back afterwards. Left at 0, a stamp
    // would count as a shown child from then on.
    const int32_t hidden = control->m_bHidden;
    control->m_bHidden = 0;
    control->DrawCacheBackPic(0, float(at.x), float(at.y), 1.0f, 1.0f, 0, &c, 0, -1, 1);
    control->m_bHidden = hidden;
}

// j is the element key's id and starts at 1, so key 3 reads text 13159 in the English region and
// 13103 elsewhere.
KBasicString KeyPageElementName(int32_t j) { return KeyPageUIText((KeyPageEnglish() ? 13156 : 13100) + j); }

}  // namespace

// ---- life --------------------------------------------------------------------------

KDeityKeyPage::~KDeityKeyPage() noexcept(false) = default;

// The lines are emptied first, so the loops over m_apKeyLine skip them until InitWindow has bound
// the children. The tip data is made once and reused by later tips.
void KDeityKeyPage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    m_apKeyLine.fill(nullptr);
    // The two points differ by 49 and 3, the same shift InitWindow gives the ten places in the
    // extended interface. Change both together, or the action effects leave the main key.
    m_MainKeyPoint = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? KPoint{442, 157} : KPoint{393, 154};
    K_GUARD_END(u"KDeityKeyPage::Init")
}

void KDeityKeyPage::Destroy() {
    K_GUARD_BEGIN
    CleanComposeKeyEffect();
    // The beams and the set-up effect were spawned through the emitter manager and are held by
    // handles, so the page ends them itself before the base class takes the window down.
    CleanSetupKeyEffect();
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KDeityKeyPage::Destroy")
}

void KDeityKeyPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // Shown only through the window's tabs: it starts hidden, so that its
    // first showing fills it.
    m_bHidden = 1;
    // Children are bound by position, so the order in the window's layout is a contract: an
    // inserted child shifts each binding after it. A missing index or a child of another class
    // gives null, which is why later code tests these pointers before use.
    const int32_t n = m_vecChild.Count();
    auto at = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_pFeedButton = dynamic_cast<KButtonBase*>(at(0));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(at(1));
    m_pDescribedPicture = dynamic_cast<KItemPicture*>(at(2));
    m_pMainKeyPicture = dynamic_cast<KItemPicture*>(at(3));
    const bool ext = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI);
    for (int32_t i = 0; i < kPlaces; ++i) {
        // In the extended interface the layout sits 49 to the right and 3 lower: the first place's
        // 260, 125 becomes 309, 128. The points stay relative to the page; drawing and effects add
        // its position.
        const int32_t* p = kPlacePoints[i];
        const int32_t dx = ext ? 49 : 0, dy = ext ? 3 : 0;
        SPlace& place = m_aPlace[size_t(i)];
        place.first = KPoint{p[0] + dx, p[1] + dy};
        place.second = KPoint{p[2] + dx, p[3] + dy};
        place.third = KPoint{p[4] + dx, p[5] + dy};
        // Places start usable, so no cover is drawn over them until UpdateFunctionDeityKeyInfo
        // meets a held key in state 1.
        place.bUsable = 1;
    }
    // Children 4 to 13 follow the order of kPlacePoints, so picture, point and key share one
    // index: key 35 is index 3, child 7.
    for (int32_t i = 0; i < kPlaces; ++i) m_apFunctionPicture[size_t(i)] = dynamic_cast<KItemPicture*>(at(4 + i));
    m_pDescription = dynamic_cast<KRichEditorBase*>(at(14));
    // Lines start at child 15 and element ids at 1, so key 3 has index 2 and child 17. A line
    // whose key has no attribute stays bound but is not initialised.
    for (int32_t i = 0; i < kElementKeys; ++i) {
        KDeityKeySetupLine* line = dynamic_cast<KDeityKeySetupLine*>(at(15 + i));
        m_apKeyLine[size_t(i)] = line;
        if (!line) continue;
        if (SDeityKeyAttr* attr = KeyPageAttr(i + 1)) {
            line->m_bOwnPicture = 0;
            line->Init(attr);
        }
    }
    m_pShown23 = at(23);
    m_pNotice = dynamic_cast<KLabel*>(at(24));
    m_pChipLabel = dynamic_cast<KLabel*>(at(25));
    m_pLevelLabel = dynamic_cast<KLabel*>(at(26));
    m_pNameControl = at(27);
    m_pHidden28 = at(28);
    m_pUnused29 = at(29);
    m_pExpBar = at(30);
    m_pFunctionCover = at(31);
    m_pMainCover = at(32);
    // These are stamps: DrawDynamicLayer draws an element's marker on the function keys composed
    // into it, and GetElementMarkPicName reads the picture's name from it.
    for (int32_t i = 0; i < kElementKeys; ++i) m_apMarker[size_t(i)] = at(33 + i);
    m_pMainMark = at(41);
    m_pHelpButton = dynamic_cast<KButtonBase*>(at(42));
    if (m_pHelpButton) {
        // The handler keeps a plain pointer to the page, so the button must not be clicked once
        // the page is gone. The same holds for the compose buttons below.
        m_pHelpButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        // The help button is shown in editions 1 and 2 only.
        const int32_t edition = WorldTables::OpenVersion();
        KeyPageShow(m_pHelpButton, edition == 1 || edition == 2);
    }
    // Four runs of children, one entry per element key: the key's picture, its grey form, the
    // elf's picture and its grey form. DrawStaticLayer picks between the normal and the grey one
    // by the key's state.
    for (int32_t i = 0; i < kElementKeys; ++i) {
        m_apKeySlot[size_t(i)] = at(43 + i);
        m_apGreyKeySlot[size_t(i)] = at(51 + i);
        m_apElfSlot[size_t(i)] = at(59 + i);
        m_apGreyElfSlot[size_t(i)] = at(67 + i);
    }
    m_pStaminaBar = at(75);
    m_pComposeButton = dynamic_cast<KButtonBase*>(at(76));
    m_pDiscomposeButton = dynamic_cast<KButtonBase*>(at(77));
    if (m_pComposeButton)
        m_pComposeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnComposeDeityKey(); };
    if (m_pDiscomposeButton)
        m_pDiscomposeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            OnDiscomposeDeityKey();
        };
    // The extended interface gives the notice its own position and a width of 370, with wrapping
    // on so that a longer text runs over several lines.
    if (ext && m_pNotice) {
        m_pNotice->MoveToDelta(50, -3);
        m_pNotice->SetLabelWidth(370);
        m_pNotice->m_bWordWrapping = 1;
    }
    // Read once and kept, since DrawDynamicLayer puts it before each held key's level at every
    // live draw.
    m_strLevelCaption = KeyPageUIText(6402);
    K_GUARD_END(u"KDeityKeyPage::InitWindow")
}

// ---- showing -------------------------------------------------------------------------

void KDeityKeyPage::RevealPage() {
    // Runs at each showing while the game function is open, not just at the first. It shows the
    // controls, takes the set-up key as the described one, refreshes the parts and selects that
    // key last. m_bRevealed also lets GetDrawnTexts answer.
    K_GUARD_BEGIN
    m_bRevealed = 1;
    m_nHeight = kRevealedHeight;
    for (KWindowBase* w : {static_cast<KWindowBase*>(m_pScrollBar), m_pShown23, static_cast<KWindowBase*>(m_pNotice),
                           static_cast<KWindowBase*>(m_pLevelLabel), m_pNameControl,
                           static_cast<KWindowBase*>(m_pDescription), static_cast<KWindowBase*>(m_pFeedButton)})
        KeyPageShow(w, true);
    // The sound is asked of the parent only when the parent really is the state window.
    if (auto* state = dynamic_cast<KOrvanDeityKeyStateVirClass*>(m_pParent)) state->SetPageShowSound();
    KeyPageShow(m_pHidden28, false);
    // The background is swapped for the opened page's picture, and its cut-out is set again to
    // start at 0, 0 and cover the page's width and the revealed height.
    if (m_pSpellTile) {
        m_pSpellTile->CutPicSetName(0, KBasicString(KeyPageEnglish() ? u"NKEY.KEY001E" : u"NKEY.KEY001"));
        m_pSpellTile->CutPicX(0, 0.0f);
        m_pSpellTile->CutPicY(0, 0.0f);
        m_pSpellTile->CutPicWidth(0, float(m_nWidth));
        m_pSpellTile->CutPicHeight(0, float(kRevealedHeight));
    }
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    const KPlayerFace player = KeyPagePlayer();
    // An id of 0 means no key is set up. It becomes -1, the page's value for no key, which
    // KeyPageHeld answers with null.
    m_nDescribedKey = player && player.DeityState()->m_bySetupDeityKeyID != 0
                          ? int32_t(player.DeityState()->m_bySetupDeityKeyID)
                          : -1;
    CleanSelectElementDeityKey();
    // Must come after the loop that shows the controls: with no key to describe, this call hides
    // the level and name again.
    UpdateDeityKeyDescribeUI(m_nDescribedKey);
    UpdateElementDeityKeyInfo();
    UpdateFunctionDeityKeyInfo();
    UpdateKeyChipInfo();
    // After a hide the selection is -1, so this hides the main key's picture. The selection
    // further down shows it again if a key is set up; without one it stays hidden.
    UpdateMainDeityKeyInfo(m_nSelectedElementKey);
    UpdateButtonState();
    CleanSelectFunctionDeityKey();
    // Comes last of the key steps, as it sets the chosen line, the pressed main picture, the
    // description and the beams on top of the cleared state. With -1 it changes nothing but the
    // Feed button.
    OnSelectElementDeityKey(m_nDescribedKey);
    KeyPageShow(m_pChipLabel, true);
    if (m_pNotice) {
        m_pNotice->SetText(KeyPageUIText(18813));
        KeyPageShow(m_pNotice, true);
    }
    // The same switch is tested again when a compose button is clicked, so showing the buttons
    // does not by itself open the window.
    const bool compose = CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYUIOPENCOMPOSE);
    KeyPageShow(m_pComposeButton, compose);
    KeyPageShow(m_pDiscomposeButton, compose);
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyPage::RevealPage")
}

int KDeityKeyPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    // Showing fills the page first, because the beams depend on the element key that RevealPage
    // selects. That selection already spawned beams, and the second call leaves places with a live
    // beam alone. While the game function is closed the page is shown without being revealed.
    if (shown) {
        if (player && player.GetGameFunctionFlag(kKeyPageFlagGroup, kKeyPageFlagBit)) RevealPage();
        SpawnComposeKeyEffect();
        if (player && player.DeityState()->m_bySetupDeityKeyID != 0)
            SpawnSetupKeyEffect(player.DeityState()->m_bySetupDeityKeyID, 0);
        OnDirtyNotify();
    } else {
        // The effects do not hang on the page's child list, so they are ended by hand. The
        // selection goes back to -1, and the next showing starts from the set-up key, not from the
        // last clicked one.
        CleanComposeKeyEffect();
        CleanSetupKeyEffect();
        m_nSelectedElementKey = -1;
    }
    K_GUARD_END(u"KDeityKeyPage::OnShowWindow")
    return result;
    K_GUARD_END(u"KDeityKeyPage::OnShowWindow")
}

void KDeityKeyPage::OnGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    // Event 2 empties the action effect's handle and destroys the beams and the set-up effect.
    // Event 3 spawns the latter two again from the current selection and set-up key; the action
    // effect is not repeated.
    if (event == 2) {
        m_ActionEffect = SEmitterInfo();
        CleanComposeKeyEffect();
        CleanSetupKeyEffect();
    } else if (event == 3) {
        SpawnComposeKeyEffect();
        if (player && player.DeityState()->m_bySetupDeityKeyID != 0)
            SpawnSetupKeyEffect(player.DeityState()->m_bySetupDeityKeyID, 0);
    }
    K_GUARD_END(u"KDeityKeyPage::OnGameUIEvent")
}

void KDeityKeyPage::OnUpdate(int32_t mask) {
    K_GUARD_BEGIN
    if (mask & eUpdate_Element) UpdateElementDeityKeyInfo();
    if (mask & eUpdate_Function) UpdateFunctionDeityKeyInfo();
    if (mask & eUpdate_Level) UpdateDeityKeyLev();
    if (mask & eUpdate_Main) {
        // The described key may be a function key. UpdateMainDeityKeyInfo then returns early and
        // the element's picture stays in the middle.
        UpdateMainDeityKeyInfo(m_nDescribedKey);
        // The beams are taken down before they are spawned again: the spawn skips a place with a
        // live beam, so one whose function key has changed would otherwise stay.
        CleanComposeKeyEffect();
        SpawnComposeKeyEffect();
        UpdateDeityKeyDescribeUI(m_nDescribedKey);
    }
    UpdateButtonState();
    UpdateElementDeityKeyInfo();
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyPage::OnUpdate")
}

// ---- selection ------------------------------------------------------------------------

void KDeityKeyPage::CleanSelectElementDeityKey() {
    K_GUARD_BEGIN
    for (KDeityKeySetupLine* line : m_apKeyLine)
        if (line) line->SetChosen(0);
    K_GUARD_END(u"KDeityKeyPage::CleanSelectElementDeityKey")
}

void KDeityKeyPage::CleanSelectFunctionDeityKey() {
    K_GUARD_BEGIN
    for (KItemPicture* picture : m_apFunctionPicture)
        if (picture) picture->SetMouseDownState(0);
    K_GUARD_END(u"KDeityKeyPage::CleanSelectFunctionDeityKey")
}

// Changes the described key only. The selected element key, its picture and its beams stay, so a
// click on the main key can lead back to it. Clicking the key already described, or one not held,
// refreshes nothing but the Feed button.
void KDeityKeyPage::OnSelectFunctionDeityKey(int32_t keyId) {
    K_GUARD_BEGIN
    if (KeyPageHeld(keyId) && keyId != m_nDescribedKey) {
        m_nDescribedKey = keyId;
        CleanSelectFunctionDeityKey();
        if (m_pMainKeyPicture) m_pMainKeyPicture->SetMouseDownState(0);
        // The id is checked before it becomes an index: key 32 is picture 0 and key 41 is picture
        // 9. Other ids still get their description, but no picture is pressed.
        if (keyId >= kFirstFunctionKey && keyId < kFirstFunctionKey + kPlaces)
            if (KItemPicture* picture = m_apFunctionPicture[size_t(keyId - kFirstFunctionKey)])
                picture->SetMouseDownState(1);
        UpdateDeityKeyDescribeUI(keyId);
    }
    UpdateButtonState();
    K_GUARD_END(u"KDeityKeyPage::OnSelectFunctionDeityKey")
}

// Moves both the selected element key and the described key. A key the player does not hold leaves
// the earlier selection in place. Unlike the function key's handler, it runs in full for the same
// key again, which RevealPage and the main key's click rely on.
void KDeityKeyPage::OnSelectElementDeityKey(int32_t keyId) {
    K_GUARD_BEGIN
    if (KeyPageHeld(keyId)) {
        // Both ids are set before the refreshes, because the description's level part and the beam
        // spawn read these members and not the parameter.
        m_nDescribedKey = m_nSelectedElementKey = keyId;
        CleanSelectElementDeityKey();
        CleanSelectFunctionDeityKey();
        if (m_pMainKeyPicture) m_pMainKeyPicture->SetMouseDownState(1);
        if (keyId >= 1 && keyId <= kElementKeys)
            if (KDeityKeySetupLine* line = m_apKeyLine[size_t(keyId - 1)]) line->SetChosen(1);
        UpdateMainDeityKeyInfo(keyId);
        UpdateDeityKeyDescribeUI(keyId);
        // Beams of the previous element key must go first, as SpawnComposeKeyEffect passes over
        // places that still have one.
        CleanComposeKeyEffect();
        SpawnComposeKeyEffect();
    }
    UpdateButtonState();
    K_GUARD_END(u"KDeityKeyPage::OnSelectElementDeityKey")
}

// Works on the key already described and selects nothing itself, so OnCommand calls
// OnSelectElementDeityKey before it. If the described key is not held, the main picture is
// released instead of pressed.
void KDeityKeyPage::OnSelectMainDeityKey() {
    K_GUARD_BEGIN
    if (KeyPageHeld(m_nDescribedKey)) {
        CleanSelectFunctionDeityKey();
        if (m_pMainKeyPicture) m_pMainKeyPicture->SetMouseDownState(1);
        UpdateDeityKeyDescribeUI(m_nDescribedKey);
    } else if (m_pMainKeyPicture) {
        m_pMainKeyPicture->SetMouseDownState(0);
    }
    K_GUARD_END(u"KDeityKeyPage::OnSelectMainDeityKey")
}

void KDeityKeyPage::UpdateButtonState() {
    K_GUARD_BEGIN
    const SDeityKeyData* key = KeyPageHeld(m_nDescribedKey);
    // State 0 is given only for a held key whose own state is 0. A key in another state and no key
    // at all both give 2.
    if (m_pFeedButton) m_pFeedButton->SetButtonDefaultState(key && key->byState == 0 ? 0 : 2);
    K_GUARD_END(u"KDeityKeyPage::UpdateButtonState")
}

// ---- key actions ------------------------------------------------------------------------

void KDeityKeyPage::OnSetupDeityKey(int32_t keyId) {
    K_GUARD_BEGIN
    // 32/5: the key at 4 (0 takes the set-up key out), three zero bytes.
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DeityKey, 5);
    // The id must fit one byte: 300 goes out as 255, and a negative id as 0, which has the meaning
    // of taking the set-up key out. The page changes nothing here; the lines follow the player's
    // m_bySetupDeityKeyID at a later refresh.
    message.WriteU8(uint8_t(std::clamp(keyId, 0, 255)));
    message.WriteZeros(3);
    SendGameMessage(message, false);
    K_GUARD_END(u"KDeityKeyPage::OnSetupDeityKey")
}

namespace {

// The state window hides for a window the page opens in its place, which
// brings it back when it hides (an NPC's window does not).
void KeyPageHideStateFor(uint16_t kind) {
    // HideFor is told which window takes over. If the state window cannot be found as its own
    // class, it is hidden by its region kind, without that information.
    if (KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find())
        state->HideFor(kind);
    else if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanDeityKeyStateVirClass::RegionKind(), 0);
}

}  // namespace

void KDeityKeyPage::OnFeedExpKey() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    // Tested before the state window is hidden. Otherwise a missing feed window would leave the
    // player with neither of the two.
    if (!windows->GetDialog(kFeedDlgKind)) return;
    KeyPageHideStateFor(kFeedDlgKind);
    windows->ShowDialog(eShow_Show, kFeedDlgKind, 0);
    K_GUARD_END(u"KDeityKeyPage::OnFeedExpKey")
}

namespace {

// The compose window's mode is set through the deity windows' hooks
// (base/DeityKeyWindowHooks.h), which the window's source fills.
void KeyPageOpenCompose(int32_t compose) {
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYUIOPENCOMPOSE) || !KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    KDialogBase* dialog = windows->GetDialog(KDeityKeyPage::kComposeDlgKind);
    // As with feeding, nothing is hidden until the window to open is known to exist.
    if (!dialog) return;
    KeyPageHideStateFor(KDeityKeyPage::kComposeDlgKind);
    // The mode is set before the window is shown, so that it is already in place when the window's
    // showing runs. 1 stands for composing and 0 for discomposing.
    SDeityKeyWindowHooks::SetCompose(compose);
    windows->ShowDialog(eShow_Show, KDeityKeyPage::kComposeDlgKind, 0);
}

}  // namespace

void KDeityKeyPage::OnComposeDeityKey() { K_GUARD_BEGIN KeyPageOpenCompose(1);  K_GUARD_END(u"KDeityKeyPage::OnComposeDeityKey") }
void KDeityKeyPage::OnDiscomposeDeityKey() { K_GUARD_BEGIN KeyPageOpenCompose(0);  K_GUARD_END(u"KDeityKeyPage::OnDiscomposeDeityKey") }

void KDeityKeyPage::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // The help window's kind depends on the region, but both are used through their common class.
    // If it is not found, the state window stays open.
    auto* help = KWindowManager::Instance()->FindDialog<KOrvanHelpVirClass>(
        KeyPageEnglish() ? KOrvanHelpExtendDlg::kKind : KOrvanHelpDlg::kKind);
    if (!help) return;
    // The state window is hidden while the mouse is still over this button, so the button is told
    // by hand that the mouse has left it.
    if (m_pHelpButton) m_pHelpButton->OnLeaveWindow();
    // A plain hide by region kind, not KeyPageHideStateFor: no window is named here as the one
    // taking over.
    KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanDeityKeyStateVirClass::RegionKind(), 0);
    help->ShowWindow(eShow_Show, 0);
    help->ShowExposition(kHelpTopic);
    K_GUARD_END(u"KDeityKeyPage::OnOpenHelpDlg")
}

// Answers 1 for a command the page has dealt with and 0 for one it leaves to others. What the
// parameter means depends on the event: a key id from the lines, a control's number for a click.
int KDeityKeyPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const int32_t value = int32_t(param);
    if (event == uint32_t(KDeityKeySubLine::kLineClickedCommand)) {
        OnSelectElementDeityKey(value);
        return 1;
    }
    if (event == uint32_t(KDeityKeySubLine::kSetupCommand)) {
        OnSetupDeityKey(value);
        return 1;
    }
    if (event != uint32_t(eCmd_LClick)) return 0;
    // The click's parameter alone names the control (the key pictures'
    // item index, the Feed button's parameter); its sub-command does not.
    if (value >= kFirstFunctionKey && value < kFirstFunctionKey + kPlaces) {
        OnSelectFunctionDeityKey(value);
    } else if (value == kFeedButtonParam) {
        OnFeedExpKey();
    } else if (value == kMainKeyParam) {
        // A click on the main key returns from a function key to the selected element key. The
        // first call makes that key the described one again, and the second presses the picture
        // and fills the description for it.
        OnSelectElementDeityKey(m_nSelectedElementKey);
        OnSelectMainDeityKey();
    } else {
        // Clicks from controls the page does not know are passed on as not handled.
        return 0;
    }
    return 1;
    K_GUARD_END(u"KDeityKeyPage::OnCommand")
}

// ---- filling the page ----------------------------------------------------------------------

void KDeityKeyPage::UpdateElementDeityKeyInfo() {
    // Works in two passes: the first shows and sets the lines of held element keys and notes them,
    // the second hides lines that were not noted. A single pass over the held keys could not find
    // a key that has gone.
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    if (!player) return;
    std::array<bool, kElementKeys> held{};
    for (int32_t i = 0; i < player.DeityState()->m_vecDeityKey.Count(); ++i) {
        const SDeityKeyData& key = player.DeityState()->m_vecDeityKey[i];
        SDeityKeyAttr* attr = KeyPageAttr(key.byKeyID);
        // Function keys are in the same list and drop out by their flag. The id range is tested as
        // well, since the id minus 1 is used as an index right after.
        if (!attr || attr->nFuncFlag != 0 || key.byKeyID < 1 || key.byKeyID > kElementKeys) continue;
        held[size_t(key.byKeyID - 1)] = true;
        KDeityKeySetupLine* line = m_apKeyLine[size_t(key.byKeyID - 1)];
        if (!line) continue;
        line->ShowSubLine(1);
        if (key.byState == 1) {
            // This is the line's method and takes a 0 or 1 flag. The page's method of the same
            // name takes a key id and sends a request.
            line->OnSetupDeityKey(0);
            line->SetBtnPressedState(2);
        } else {
            line->OnSetupDeityKey(1);
            // The button of the set-up key is shown as 1 and that of other keys as 0; keys in
            // state 1 have 2. Comparing by id means that changing the set-up key moves the mark at
            // the next refresh.
            line->SetBtnPressedState(key.byKeyID == player.DeityState()->m_bySetupDeityKeyID ? 1 : 0);
        }
    }
    // A line whose key the player no longer holds goes at this refresh.
    for (int32_t i = 0; i < kElementKeys; ++i) {
        KDeityKeySetupLine* line = m_apKeyLine[size_t(i)];
        // Lines already hidden are left alone, so ShowSubLine(0) is called only when a shown line
        // really has to go.
        if (line && !held[size_t(i)] && !line->IsHidden()) line->ShowSubLine(0);
    }
    K_GUARD_END(u"KDeityKeyPage::UpdateElementDeityKeyInfo")
}

void KDeityKeyPage::UpdateFunctionDeityKeyInfo() {
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    if (!player) return;
    for (int32_t i = 0; i < player.DeityState()->m_vecDeityKey.Count(); ++i) {
        const SDeityKeyData& key = player.DeityState()->m_vecDeityKey[i];
        SDeityKeyAttr* attr = KeyPageAttr(key.byKeyID);
        if (!attr || attr->nFuncFlag != 1) continue;
        // Turns the id into an index from 0 to 9: key 32 gives 0 and key 41 gives 9. Ids below 32
        // become negative and are refused with those above 41.
        const int32_t place = int32_t(key.byKeyID) - kFirstFunctionKey;
        if (place < 0 || place >= kPlaces) continue;
        KeyPageShow(m_apFunctionPicture[size_t(place)], true);
        // State 1 makes the place unusable, and DrawCovers then draws a cover over the key's
        // picture. Other states lift the cover again.
        m_aPlace[size_t(place)].bUsable = key.byState == 1 ? 0 : 1;
    }
    K_GUARD_END(u"KDeityKeyPage::UpdateFunctionDeityKeyInfo")
}

// A key that is not held hides and releases the main picture. A held function key, or a key
// without an attribute, leaves the picture as it is.
void KDeityKeyPage::UpdateMainDeityKeyInfo(int32_t keyId) {
    K_GUARD_BEGIN
    if (!KeyPageHeld(keyId)) {
        if (m_pMainKeyPicture) {
            KeyPageShow(m_pMainKeyPicture, false);
            m_pMainKeyPicture->SetMouseDownState(0);
        }
        return;
    }
    SDeityKeyAttr* attr = KeyPageAttr(keyId);
    if (!attr || attr->nFuncFlag != 0 || !m_pMainKeyPicture) return;
    KeyPageShow(m_pMainKeyPicture, true);
    // The first of these three texts names the key's picture, also in the description; the third
    // is the effect package for the beams.
    m_pMainKeyPicture->SetItemPic(attr->astrText5to7[0], 0);
    K_GUARD_END(u"KDeityKeyPage::UpdateMainDeityKeyInfo")
}

void KDeityKeyPage::UpdateKeyChipInfo() {
    K_GUARD_BEGIN
    if (!m_pChipLabel) return;
    const KPlayerFace player = KeyPagePlayer();
    KBasicString text;
    // The format comes from the interface texts, so its placeholder must take one integer. With no
    // player the count shown is 0.
    text.sprintf(KeyPageUIText(18802).c_str(), int32_t(player ? player.GetKeyChip() : 0));
    m_pChipLabel->SetText(text);
    K_GUARD_END(u"KDeityKeyPage::UpdateKeyChipInfo")
}

void KDeityKeyPage::UpdateDeityKeyLev() {
    K_GUARD_BEGIN
    const SDeityKeyData* key = KeyPageHeld(m_nDescribedKey);
    // The label gets its replacement text here but is not hidden; hiding is done by
    // UpdateDeityKeyDescribeUI. The name control keeps its old text.
    if (!key) {
        if (m_pLevelLabel) m_pLevelLabel->SetText(KeyPageUIText(18818));
        return;
    }
    if (m_pLevelLabel) {
        KBasicString text;
        text.sprintf(KeyPageUIText(18804).c_str(), int32_t(key->byKeyLev));
        m_pLevelLabel->SetText(text);
    }
    if (m_pNameControl)
        if (SDeityKeyAttr* attr = KeyPageAttr(m_nDescribedKey)) m_pNameControl->SetStaticText(attr->strName, 0);
    K_GUARD_END(u"KDeityKeyPage::UpdateDeityKeyLev")
}

void KDeityKeyPage::UpdateDeityKeyDescribeUI(int32_t keyId) {
    // Three cases: a key not held empties the panel, a held key with an attribute fills it, and a
    // held key without one leaves the panel's contents alone. The level, the scroll range and the
    // redraw at the end are done in each case.
    K_GUARD_BEGIN
    const SDeityKeyData* key = KeyPageHeld(keyId);
    SDeityKeyAttr* attr = key ? KeyPageAttr(keyId) : nullptr;
    const bool newTip = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWDEITYKEYTIP);
    if (!key) {
        KeyPageShow(m_pDescribedPicture, false);
        KeyPageShow(m_pLevelLabel, false);
        KeyPageShow(m_pNameControl, false);
        if (m_pDescription) m_pDescription->ClearData(1);
    } else if (attr) {
        if (m_pDescribedPicture) {
            m_pDescribedPicture->SetItemPic(attr->astrText5to7[0], 0);
            KeyPageShow(m_pDescribedPicture, true);
        }
        KeyPageShow(m_pLevelLabel, true);
        KeyPageShow(m_pNameControl, true);
        if (m_pDescription) {
            // Cleared before filling, since AddParagraph appends and the former key's text would
            // stay above the new one.
            m_pDescription->ClearData(1);
            if (key->byState == 1) {
                KBasicString text = attr->strName;
                text += KeyPageUIText(18884);
                // The inline code switches the text that follows to red (255, 0, 0), and the
                // closing code added after it ends that, so only the second text is coloured.
                text += u"\\cR255G000B000\\";
                text += KeyPageUIText(18885);
                text += u"\\/c\\ ";
                m_pDescription->AddParagraph(text, kPageWhite, 0, 0);
                // The key's long text is left out of the panel when the new tip is switched on.
                if (!newTip) m_pDescription->AddParagraph(attr->strText, kPageWhite, 0, 0);
            } else if (!newTip) {
                m_pDescription->AddParagraph(attr->strText, kPageWhite, 0, 0);
            }
            const SComposeKeyInfo* info = KeyPageCompose(keyId);
            // byComposeTo holds the id of the element key a function key is composed into; 0
            // stands for none and gives no element here.
            SDeityKeyAttr* element = key->byComposeTo != 0 ? KeyPageAttr(key->byComposeTo) : nullptr;
            // A key with function keys composed into it lists them. A key without such a list may
            // instead name the element it belongs to, and then only with the old tip.
            if (info && !info->vecKeys.empty()) {
                KBasicString text = KeyPageUIText(18860);
                bool first = true;
                for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) {
                    // The separator goes before each name but the first, so two keys read as the
                    // first name, an ideographic comma and the second name, with none at the end.
                    if (!first) text += u"\u3001";
                    first = false;
                    if (entry.pKeyAttr) text += entry.pKeyAttr->strName;
                }
                m_pDescription->AddParagraph(text, kPageWhite, 0, 0);
                if (newTip) UpdateDeityKeyComposeKeyInfo(keyId);
            } else if (!newTip && element) {
                m_pDescription->AddParagraph(KeyPageUIText(18861) + element->strName, kPageWhite, 0, 0);
            }
            // Both the bar and the text go back to the top, as the position reached in the former
            // key's text means nothing for the new one.
            if (m_pScrollBar) m_pScrollBar->SetPosition(0);
            m_pDescription->SetCurrentPos(0);
        }
    }
    // Reads m_nDescribedKey and not this method's parameter, so callers set the member before they
    // pass the same id in.
    UpdateDeityKeyLev();
    // Must follow the filling, as it counts the lines now present. The range is the number of
    // lines that do not fit: 12 lines on a page of 5 give 7, and 3 lines give 0 instead of a
    // negative range.
    if (m_pScrollBar && m_pDescription)
        m_pScrollBar->SetRange(std::max(0, m_pDescription->GetLineCount() - m_pScrollBar->m_nPage));
    OnDirtyNotify();
    K_GUARD_END(u"KDeityKeyPage::UpdateDeityKeyDescribeUI")
}

void KDeityKeyPage::UpdateDeityKeyComposeKeyInfo(int32_t keyId) {
    K_GUARD_BEGIN
    const SComposeKeyInfo* info = KeyPageCompose(keyId);
    // Only appends to the description, so it relies on UpdateDeityKeyDescribeUI having cleared and
    // begun the text. It tests the switch itself as well, so a call with the new tip off adds
    // nothing.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWDEITYKEYTIP) || !info || info->vecKeys.empty() ||
        !m_pDescription || !CDeityKeyManager::Exists())
        return;
    CDeityKeyManager* keys = CDeityKeyManager::Instance();
    std::vector<std::pair<int32_t, const SDeityKeyAttr*>> composed;
    // All composed keys go in, also those not held. The level callback answers 0 for these, so the
    // options are worked out from the whole composition before the single lines are written.
    for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) composed.emplace_back(entry.byKeyID, entry.pKeyAttr);
    const CDeityKeyManager::SComposeOptions options = keys->ComposeOptions(composed, [](int32_t id) {
        const SDeityKeyData* held = KeyPageHeld(id);
        return held ? int32_t(held->byKeyLev) : 0;
    });
    m_pDescription->AddParagraph(KeyPageUIText(13250), kPageWhite, 0, 0);
    for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) {
        const SDeityKeyData* held = KeyPageHeld(entry.byKeyID);
        // A key that is not held has no level to describe, so it gets no line, although it took
        // part in the options above.
        if (!held || !entry.pKeyAttr) continue;
        KBasicString text;
        // The same multiplier and count go into each key's text. An empty result is skipped, so no
        // line with just a name and a dash appears.
        keys->ComposeDeityKeyDes(keyId, entry.byKeyID, held->byKeyLev, text, options.Multiplier(), options.Count());
        if (!text.IsEmpty()) m_pDescription->AddParagraph(entry.pKeyAttr->strName + u"-" + text, kPageWhite, 0, 0);
    }
    K_GUARD_END(u"KDeityKeyPage::UpdateDeityKeyComposeKeyInfo")
}

// ---- effects ---------------------------------------------------------------------------------

KVector3 KDeityKeyPage::WorldAt(int32_t x, int32_t y) const {
    K_GUARD_BEGIN
    KVector3 world{};
    // Without the emitter manager the answer is the zero vector.
    if (!CEmitterManager::Exists()) return world;
    SPostUIPlacement placement;
    // The alignment values 0 and 2 are the ones KeyPageSpawn passes. They must stay the same, or
    // an effect moved through this method would land elsewhere than one spawned at the same point.
    placement.m_nHAlign = 0;
    placement.m_nVAlign = 2;
    placement.m_fLeft = float(x);
    placement.m_fTop = float(y);
    CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, world);
    return world;
    K_GUARD_END(u"KDeityKeyPage::WorldAt")
}

void KDeityKeyPage::AimBeam(KEmitterActor* effect, const KVector3& target) {
    // The end point is in world coordinates, as WorldAt gives them. The beam is expected as the
    // third part of the effect and of emitter type 3; an effect built differently, or a null one,
    // is left as it is.
    K_GUARD_BEGIN
    if (!effect || effect->m_vecpEmitterProcs.Count() < 3) return;
    KEmitterBase* part = effect->m_vecpEmitterProcs[2];
    if (!part || part->GetEmitterType() != 3) return;
    if (auto* beam = dynamic_cast<KBeamEmitterProc*>(part)) beam->m_vEndPoint = target;
    K_GUARD_END(u"KDeityKeyPage::AimBeam")
}

void KDeityKeyPage::SpawnKeyActionEffect(int32_t kind, int32_t keyId) {
    // Kinds above 4 are refused here; 5 and 6 are the set-up effects, which SpawnSetupKeyEffect
    // plays itself.
    K_GUARD_BEGIN
    if (kind > 4) return;
    const KPoint page = GetWindowPos();
    KPoint at{page.x + m_MainKeyPoint.x, page.y + m_MainKeyPoint.y};
    // Kind 3 on a function key plays at that key's place instead of at the main key. For key 32 in
    // the normal interface that is the page's position plus 286, 151: the first point 260, 125
    // with 26 added to each. A function key without a place uses the page's corner, and a key
    // without an attribute gets no effect.
    if (kind == 3) {
        SDeityKeyAttr* attr = KeyPageAttr(keyId);
        if (!attr) return;
        if (attr->nFuncFlag == 1) {
            if (keyId >= kFirstFunctionKey && keyId < kFirstFunctionKey + kPlaces) {
                const KPoint first = m_aPlace[size_t(keyId - kFirstFunctionKey)].first;
                at = KPoint{page.x + first.x + 26, page.y + first.y + 26};
            } else {
                at = page;
            }
        }
    }
    m_ActionEffect = KeyPageSpawn(KeyPageEffectName(kind), at.x, at.y);
    // Kind 2 also renews the set-up effect on the key's line, with flag 1 so that the one-time
    // effect plays along.
    if (kind == 2) SpawnSetupKeyEffect(keyId, 1);
    K_GUARD_END(u"KDeityKeyPage::SpawnKeyActionEffect")
}

// Gives 0, 0 when the key is not an element key or its line or mark picture is missing; callers do
// not learn of this otherwise.
void KDeityKeyPage::GetElementKeyEffectPos(int32_t keyId, KPoint& out) {
    K_GUARD_BEGIN
    out = KPoint{0, 0};
    SDeityKeyAttr* attr = KeyPageAttr(keyId);
    if (!attr || attr->nFuncFlag != 0 || keyId < 1 || keyId > kElementKeys) return;
    KDeityKeySetupLine* line = m_apKeyLine[size_t(keyId - 1)];
    if (!line || !line->m_pMarkPicture) return;
    // The mark picture's own window position is used, so the page's position must not be added
    // again, unlike with the ten places. The 31 on each axis moves the point from the picture's
    // corner into it.
    const KPoint mark = line->m_pMarkPicture->GetWindowPos();
    out = KPoint{mark.x + 31, mark.y + 31};
    K_GUARD_END(u"KDeityKeyPage::GetElementKeyEffectPos")
}

void KDeityKeyPage::SpawnSetupKeyEffect(int32_t keyId, int32_t flag) {
    K_GUARD_BEGIN
    KPoint at;
    GetElementKeyEffectPos(keyId, at);
    // The handle of this effect is not kept, so the page can neither move nor end it later. Only
    // the effect spawned below is held.
    if (flag) KeyPageSpawn(KeyPageEffectName(5), at.x, at.y);
    // Done before the new handle is stored, as overwriting it would leave the former effect
    // running with nothing left to end it.
    CleanSetupKeyEffect();
    m_SetupEffect = KeyPageSpawn(KeyPageEffectName(6), at.x, at.y);
    K_GUARD_END(u"KDeityKeyPage::SpawnSetupKeyEffect")
}

void KDeityKeyPage::CleanSetupKeyEffect() { K_GUARD_BEGIN KeyPageDestroy(m_SetupEffect);  K_GUARD_END(u"KDeityKeyPage::CleanSetupKeyEffect") }

void KDeityKeyPage::SpawnComposeKeyEffect() {
    K_GUARD_BEGIN
    const SDeityKeyData* key = KeyPageHeld(m_nSelectedElementKey);
    SDeityKeyAttr* attr = key ? KeyPageAttr(m_nSelectedElementKey) : nullptr;
    const SComposeKeyInfo* info = attr ? KeyPageCompose(m_nSelectedElementKey) : nullptr;
    if (!info) return;
    const KPoint page = GetWindowPos();
    for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) {
        const SDeityKeyData* function = KeyPageHeld(entry.byKeyID);
        // Only function keys that are held and composed into an element key get a beam; the others
        // in the composition are passed over.
        if (!function || function->byComposeTo < 1 || function->byComposeTo > kElementKeys) continue;
        const int32_t index = int32_t(entry.byKeyID) - kFirstFunctionKey;
        if (index < 0 || index >= kPlaces) continue;
        SPlace& place = m_aPlace[size_t(index)];
        // A place with a live beam is left as it is, so repeated calls do not stack beams. The
        // other side of this is that a changed selection needs CleanComposeKeyEffect first.
        if (place.beam.GetEmitterActor()) continue;
        place.beam = KeyPageSpawn(attr->astrText5to7[2], page.x + place.third.x, page.y + place.third.y);
        // The beam starts at the place's third point and ends at its second. The start is given in
        // screen coordinates at the spawn, while the end must be turned into a world point. If the
        // spawn failed, AimBeam gets null and returns.
        AimBeam(place.beam.GetEmitterActor(), WorldAt(page.x + place.second.x, page.y + place.second.y));
    }
    K_GUARD_END(u"KDeityKeyPage::SpawnComposeKeyEffect")
}

void KDeityKeyPage::CleanComposeKeyEffect() {
    K_GUARD_BEGIN
    for (SPlace& place : m_aPlace) {
        KeyPageDestroy(place.spare);
        KeyPageDestroy(place.beam);
    }
    K_GUARD_END(u"KDeityKeyPage::CleanComposeKeyEffect")
}

void KDeityKeyPage::OnMoved(int32_t, int32_t) {
    K_GUARD_BEGIN
    const KPoint page = GetWindowPos();
    if (const SComposeKeyInfo* info = KeyPageCompose(m_nSelectedElementKey)) {
        for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) {
            const SDeityKeyData* function = KeyPageHeld(entry.byKeyID);
            if (!function || function->byComposeTo < 1 || function->byComposeTo > kElementKeys) continue;
            const int32_t index = int32_t(entry.byKeyID) - kFirstFunctionKey;
            if (index < 0 || index >= kPlaces) continue;
            SPlace& place = m_aPlace[size_t(index)];
            KEmitterActor* beam = place.beam.GetEmitterActor();
            if (!beam) continue;
            // Both ends have to be moved: the position covers the start alone, and without the
            // second call the beam would still point to where the page was.
            beam->SetPosition(WorldAt(page.x + place.third.x, page.y + place.third.y));
            AimBeam(beam, WorldAt(page.x + place.second.x, page.y + place.second.y));
        }
    }
    const KPlayerFace player = KeyPagePlayer();
    if (player && player.DeityState()->m_bySetupDeityKeyID != 0)
        if (KEmitterActor* setup = m_SetupEffect.GetEmitterActor()) {
            KPoint at;
            GetElementKeyEffectPos(player.DeityState()->m_bySetupDeityKeyID, at);
            setup->SetPosition(WorldAt(at.x, at.y));
        }
    K_GUARD_END(u"KDeityKeyPage::OnMoved")
}

KBasicString KDeityKeyPage::GetElementMarkPicName(int32_t elementKeyId) {
    // The name is read from the marker's first cut-out picture. An id out of range, a missing
    // marker or one without a picture gives an empty name.
    K_GUARD_BEGIN
    if (elementKeyId < 1 || elementKeyId > kElementKeys) return KBasicString();
    KWindowBase* marker = m_apMarker[size_t(elementKeyId - 1)];
    if (!marker || !marker->m_pSpellTile) return KBasicString();
    SCutPicData* picture = marker->m_pSpellTile->AccessCutPic(0);
    return picture ? picture->m_strPicName : KBasicString();
    K_GUARD_END(u"KDeityKeyPage::GetElementMarkPicName")
}

// ---- scrolling -------------------------------------------------------------------------------

int KDeityKeyPage::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar) return 1;
    // One step per event whatever the size of delta: negative goes down to the range at most,
    // positive goes up to 0 at least, and 0 does nothing. The event counts as handled even without
    // a scroll bar.
    const int32_t position = m_pScrollBar->GetPosition();
    if (delta < 0) m_pScrollBar->SetPosition(std::min(position + 1, m_pScrollBar->m_nRange));
    else if (delta > 0) m_pScrollBar->SetPosition(std::max(position - 1, 0));
    return 1;
    K_GUARD_END(u"KDeityKeyPage::OnMouseWheel")
}

void KDeityKeyPage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = position;
    if (m_pDescription) m_pDescription->SetCurrentPos(position);
    K_GUARD_END(u"KDeityKeyPage::OnScrollBarNotify")
}

// ---- drawing -----------------------------------------------------------------------------------

int32_t KDeityKeyPage::LevelNeed(int32_t level) {
    // Levels outside 1 to 100 and a missing key manager give -1, which ExperienceBarWidth turns
    // into an empty bar.
    K_GUARD_BEGIN
    if (level < 1 || level > 100 || !CDeityKeyManager::Exists()) return -1;
    return CDeityKeyManager::Instance()->GetKeyLevelExp(level);
    K_GUARD_END(u"KDeityKeyPage::LevelNeed")
}

int32_t KDeityKeyPage::ExperienceBarWidth(uint32_t experience, int32_t need) {
    K_GUARD_BEGIN
    if (need <= 0) return 0;
    // Worked out in doubles and capped at 1, so 50 of 200 fills a quarter of the bar and 300 of
    // 200 fills it just once. The product is cut to a whole number, not rounded.
    const double ratio = std::min(1.0, double(experience) / double(need));
    return int32_t(ratio * kBarWidth);
    K_GUARD_END(u"KDeityKeyPage::ExperienceBarWidth")
}

void KDeityKeyPage::DrawStaticLayer(const KPoint& abs) {
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    KRenderInterface* renderer = g_KRenderInterface;
    // The background follows the page's own alpha level, while the keys and elves below are drawn
    // with full alpha.
    KColor back{GetAlphaLevel(0), 255, 255, 255};
    // RenderWindow has already added the page's own offset to abs. It is taken off again here, so
    // the call gets the parent's origin.
    DrawCacheBackPic(0, float(abs.x - m_nX), float(abs.y - m_nY), 1.0f, 1.0f, 0, &back, 0, -1, 1);
    // Placed after the background, so the page still has its picture when there is no player.
    if (!player || !renderer) return;
    auto textAt = [&](KWindowBase* slot, int32_t dx, int32_t dy, const KBasicString& text, const KColor& color,
                      int32_t style) {
        if (!slot) return;
        // The style is the text effect (0 plain, 2 outlined in the renderer's
        // outline colour); the cached picture takes the text as written.
        renderer->DrawText(abs.x + slot->m_nX + dx, abs.y + slot->m_nY + dy, text.c_str(), &color, int32_t(style), 1,
                           14);
    };
    const bool open = player.GetGameFunctionFlag(kKeyPageFlagGroup, kKeyPageFlagBit) != 0;
    for (int32_t j = 1; j <= kElementKeys; ++j) {
        const SDeityKeyData* key = player.GetDeityKeyByID(j);
        KWindowBase* slot = m_apKeySlot[size_t(j - 1)];
        const KBasicString name = KeyPageElementName(j);
        // State 0 draws the normal slot with a white name, state 1 the grey slot with a grey name.
        // Both take the text position from the normal slot, so the name does not move between the
        // two.
        if (key && key->byState == 0) {
            KeyPageDrawAt(slot, abs, kPageWhite);
            textAt(slot, 52, 27, name, kPageWhite, 0);
        } else if (key && key->byState == 1) {
            KeyPageDrawAt(m_apGreyKeySlot[size_t(j - 1)], abs, kPageWhite);
            textAt(slot, 52, 27, name, kPageGrey, 0);
        } else if (!key && open) {
            renderer->SetTextColorOutline(&kPageBlack);
            textAt(slot, 52, 27, name, kPageUnheld, 2);
            renderer->SetTextColorOutline(&kPageBlack);
        }
    }
    for (int32_t j = 1; j <= kElementKeys; ++j) {
        // Elves are drawn on their own and do not depend on the key being held, so an element may
        // show an elf without its key.
        CDeityKeyElf* elf = player.GetDeityKeyElementElf(j);
        if (!elf) continue;
        const SDeityKeyData* key = player.GetDeityKeyByID(j);
        const KBasicString name = KeyPageElementName(j);
        // The elf is grey in two cases: its key is in state 1, or its key is in state 0 and the
        // elf is not enabled. With no key held it is drawn normally.
        const bool normal = !key || (key->byState == 0 && elf->IsEnable()) || (key->byState != 0 && key->byState != 1);
        if (normal) {
            KeyPageDrawAt(m_apElfSlot[size_t(j - 1)], abs, kPageWhite);
            textAt(m_apElfSlot[size_t(j - 1)], 51, 27, name, kPageWhite, 0);
        } else {
            KeyPageDrawAt(m_apGreyElfSlot[size_t(j - 1)], abs, kPageWhite);
            textAt(m_apGreyElfSlot[size_t(j - 1)], 51, 27, name, kPageGrey, 0);
        }
    }
    K_GUARD_END(u"KDeityKeyPage::DrawStaticLayer")
}

void KDeityKeyPage::DrawDynamicLayer(const KPoint& abs) {
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    KRenderInterface* renderer = g_KRenderInterface;
    if (!player || !player.GetGameFunctionFlag(kKeyPageFlagGroup, kKeyPageFlagBit)) return;
    if (const SDeityKeyData* key = KeyPageHeld(m_nDescribedKey); key && m_pExpBar) {
        // The width of the bar control itself is changed before it is drawn, so the one control
        // shows the progress of whichever key is described. At width 0 it is not drawn at all.
        m_pExpBar->m_nWidth = ExperienceBarWidth(key->dwValue, LevelNeed(key->byKeyLev));
        if (m_pExpBar->m_nWidth > 0) KeyPageDrawAt(m_pExpBar, abs, kPageBar);
    }
    // The mark shows only for a held element key with a non-empty composition. The id range is
    // part of the test because the id minus 1 indexes the lines below.
    if (const SComposeKeyInfo* info = KeyPageCompose(m_nSelectedElementKey);
        info && !info->vecKeys.empty() && KeyPageHeld(m_nSelectedElementKey) && m_pMainMark &&
        m_nSelectedElementKey >= 1 && m_nSelectedElementKey <= kElementKeys) {
        KDeityKeySetupLine* line = m_apKeyLine[size_t(m_nSelectedElementKey - 1)];
        if (line && line->m_pMarkPicture && line->m_pMarkPicture->m_pSpellTile && m_pMainMark->m_pSpellTile) {
            // The mark has no picture of its own for each element: it borrows the name from the
            // selected line's mark, again at each draw, so it follows the selection.
            if (SCutPicData* mark = line->m_pMarkPicture->m_pSpellTile->AccessCutPic(0))
                m_pMainMark->m_pSpellTile->CutPicSetName(0, mark->m_strPicName);
            KColor alpha{GetAlphaLevel(0), 255, 255, 255};
            KeyPageDrawAt(m_pMainMark, abs, alpha);
        }
    }
    for (int32_t j = 1; j <= kElementKeys; ++j) {
        const SDeityKeyData* key = player.GetDeityKeyByID(j);
        if (!key || !renderer) continue;
        KWindowBase* slot = m_apKeySlot[size_t(j - 1)];
        if (slot && (key->byState == 0 || key->byState == 1)) {
            KBasicString text;
            text.sprintf(u"%s%d", m_strLevelCaption, int32_t(key->byKeyLev));
            const KColor& color = key->byState == 0 ? kPageWhite : kPageGrey;
            // The level sits 20 above the name that DrawStaticLayer writes at 27 below the slot's
            // top. It is drawn here, outside the cached picture, because it changes while the page
            // is open.
            renderer->DrawText(abs.x + slot->m_nX + 52, abs.y + slot->m_nY + 7, text.c_str(), &color, int32_t(0), 0,
                               14);
        }
        CDeityKeyElf* elf = player.GetDeityKeyElementElf(j);
        KWindowBase* elfSlot = m_apElfSlot[size_t(j - 1)];
        if (!elf || !m_pStaminaBar || !elfSlot || (key->byState != 0 && key->byState != 1)) continue;
        const int32_t cap = elf->GetMaxStamina();
        // The cap is tested before the division. A stamina of 30 with a cap of 120 gives a quarter
        // of the full width, and a value above the cap gives no more than the full one.
        m_pStaminaBar->m_nWidth = cap > 0 ? int32_t(std::min(1.0, double(elf->m_wStamina) / cap) * kStaminaBarWidth) : 0;
        // One bar control serves all the elves: its width is set for this elf and it is drawn at
        // once beside that elf's slot, before the next one changes it.
        KeyPageDrawAt(m_pStaminaBar, KPoint{abs.x + elfSlot->m_nX + 51, abs.y + elfSlot->m_nY + 10},
                      key->byState == 0 ? kPageBar : kPageGrey);
    }
    for (int32_t i = 0; i < player.DeityState()->m_vecDeityKey.Count(); ++i) {
        const SDeityKeyData& key = player.DeityState()->m_vecDeityKey[i];
        const int32_t e = key.byComposeTo;
        const int32_t index = int32_t(key.byKeyID) - kFirstFunctionKey;
        // Keys not composed into an element and keys outside the ten places carry no marker. The
        // test guards both indexes used below: key 34 composed into element 3 puts marker 2 on
        // place 2.
        if (e < 1 || e > kElementKeys || index < 0 || index >= kPlaces) continue;
        const KPoint first = m_aPlace[size_t(index)].first;
        KeyPageDrawAt(m_apMarker[size_t(e - 1)], KPoint{abs.x + first.x, abs.y + first.y}, kPageWhite);
    }
    K_GUARD_END(u"KDeityKeyPage::DrawDynamicLayer")
}

void KDeityKeyPage::DrawCovers(const KPoint& abs) {
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    if (!player || !player.GetGameFunctionFlag(kKeyPageFlagGroup, kKeyPageFlagBit)) return;
    // The main key's cover goes by the selected element key, not the described one, as it is that
    // key's picture that stands in the middle.
    if (const SDeityKeyData* key = KeyPageHeld(m_nSelectedElementKey); key && key->byState == 1)
        KeyPageDrawAt(m_pMainCover, abs, kPageWhite);
    // One cover control is drawn at each unusable place, at the same first point that the markers
    // use.
    for (const SPlace& place : m_aPlace)
        if (!place.bUsable) KeyPageDrawAt(m_pFunctionCover, KPoint{abs.x + place.first.x, abs.y + place.first.y},
                                          kPageWhite);
    K_GUARD_END(u"KDeityKeyPage::DrawCovers")
}

void KDeityKeyPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Position of the page on the screen; children, slots and places are all offset from it.
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The static layer goes into the cache pass, and is also drawn directly for as long as the
    // page has no cached picture.
    if (mode == 1 || !m_bCached) DrawStaticLayer(abs);
    // The cache pass holds the static layer and the children only, also the
    // first one (before the page counts as cached): the bars, levels,
    // markers and covers are drawn live each frame over the cached picture,
    // so one drawn into the cache would stay there, stale, once they change.
    if (mode == 1) {
        RenderChilds(abs, mode);
        return;
    }
    // The order is what stacks the page: bars and markers lie under the children, and the covers
    // come after them, so that they lie over the key pictures they are meant to hide.
    DrawDynamicLayer(abs);
    RenderChilds(abs, mode);
    DrawCovers(abs);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KDeityKeyPage::RenderWindow")
}

// Adds two texts per held element key, the name and then the level, in the order of the ids.
// Before the page is revealed, or without a player, nothing is added.
void KDeityKeyPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    const KPlayerFace player = KeyPagePlayer();
    if (!m_bRevealed || !player) return;
    for (int32_t j = 1; j <= kElementKeys; ++j) {
        const SDeityKeyData* key = player.GetDeityKeyByID(j);
        if (!key) continue;
        out.PushBack(KeyPageElementName(j));
        KBasicString level;
        level.sprintf(u"%s%d", m_strLevelCaption, int32_t(key->byKeyLev));
        out.PushBack(level);
    }
    K_GUARD_END(u"KDeityKeyPage::GetDrawnTexts")
}

// ---- tips ------------------------------------------------------------------------------------

int KDeityKeyPage::GemDeityKeyTipData(int32_t keyId) {
    K_GUARD_BEGIN
    SDeityKeyAttr* attr = KeyPageAttr(keyId);
    // Answers 0 when the tip has been written and -1 when there is nothing to write. Lines are
    // appended, so QueryTipData clears the tip beforehand. The key need not be held, as only its
    // attribute is read.
    if (!attr || !m_pTip) return -1;
    KOrvanTipReferenceData& tip = *m_pTip;
    tip.AddNewLineTipString(attr->strName, kTipWidth, 0, kPageTipTitle, 1, 0);
    // With the old tip the name and the key's long text are all there is.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWDEITYKEYTIP)) {
        tip.AddNewLineTipString(attr->strText, kTipWidth, 0, kPageWhite, 1, 0);
        return 0;
    }
    if (attr->nFuncFlag == 0) {
        tip.AddNewLineTipString(KeyPageUIText(13241), kTipWidth, 0, kPageWhite, 1, 0);
        tip.AddNewLineTipString(KeyPageUIText(13242), kTipWidth, 0, kPageWhite, 1, 0);
        // Each pair fills one line of the same format after the key's name: {20, 2} puts in 20 and
        // then 2. The format text must therefore take a string and two integers in this order.
        static constexpr int32_t kSteps[4][2] = {{1, 1}, {20, 2}, {50, 3}, {80, 4}};
        const KBasicString format = KeyPageUIText(13243);
        for (const auto& step : kSteps) {
            KBasicString line;
            line.sprintf(format.c_str(), attr->strName, step[0], step[1]);
            tip.AddNewLineTipString(line, kTipWidth, 0, kPageWhite, 1, 0);
        }
    } else if (attr->nFuncFlag == 1) {
        tip.AddNewLineTipString(KeyPageUIText(13244), kTipWidth, 0, kPageWhite, 1, 0);
        // The remaining lines for a function key are written by the tip data object itself, from
        // the key's id.
        tip.GenerateDeityKeyFuncKeyTipData(keyId);
    }
    return 0;
    K_GUARD_END(u"KDeityKeyPage::GemDeityKeyTipData")
}

// Answers 0 when there is a tip and 1 when there is none. The index tells which control is meant:
// -1 for the lines, a key id for function keys, and two fixed numbers for the experience and the
// main key.
int KDeityKeyPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!m_pTip) m_pTip = std::make_unique<KOrvanTipReferenceData>();
    // The same tip object serves each query, so the text of the last one is removed first. Data
    // handed out earlier changes with it.
    m_pTip->Clear();
    int answer = 1;
    if (index == -1) {
        // The lines have no index of their own here, so the hovered window is compared with each
        // of them; a match at i stands for key i + 1.
        for (int32_t i = 0; i < kElementKeys; ++i)
            if (hovered && hovered == m_apKeyLine[size_t(i)]) answer = GemDeityKeyTipData(i + 1) == 0 ? 0 : 1;
    } else if (index == 101) {
        // The experience tip is for the described key, which may be an element or a function key.
        // With none held there is no tip.
        if (const SDeityKeyData* key = KeyPageHeld(m_nDescribedKey)) {
            m_pTip->AddNewLineTipString(KeyPageUIText(18824), kTipWidth, 0, kPageTipTitle, 1, 0);
            KBasicString value;
            // Shows the experience so far and what the present level needs, the same two values
            // that set the bar's width in DrawDynamicLayer.
            value.sprintf(u"%u / %d", key->dwValue, LevelNeed(key->byKeyLev));
            m_pTip->AddTipString(value, kTipWidth, 0, kPageTipValue, 1, 0);
            m_pTip->AddNewLineTipString(KeyPageUIText(18825), kTipWidth, 0, kPageWhite, 1, 0);
            answer = 0;
        }
    } else if (index == 108) {
        // The main key's tip follows the selected element key. With -1 no attribute is expected to
        // be found, and the answer is then 1.
        answer = GemDeityKeyTipData(m_nSelectedElementKey) == 0 ? 0 : 1;
    } else if (index >= kFirstFunctionKey && index < kFirstFunctionKey + kPlaces) {
        answer = GemDeityKeyTipData(index) == 0 ? 0 : 1;
    }
    // The page keeps ownership: the caller gets a plain pointer that lasts no longer than the
    // page. Without a tip, *data is left untouched.
    if (answer == 0 && data) *data = m_pTip.get();
    return answer;
    K_GUARD_END(u"KDeityKeyPage::QueryTipData")
}
