/*
 * Runs a jewel-throwing minigame: the player moves along the bottom and throws a held jewel up
 * into a column, where connected jewels of one kind vanish for points. TickWindow drives it all
 * with countdown timers and flags. A throw goes through flight, Land, the group search, blinking
 * and dropping, and a finished drop may find another group and blink again. Meanwhile a second
 * timer sends the waiting row 0 down into play. m_bBusy holds back throws while the board moves,
 * and running out of room ends the game. RenderWindow draws the state the ticks leave behind.
 */
#include "minigames/KOrvanJewelKingDlg.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "audio/KAudioManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/JewelKingManager.h"
#include "minigames/LittleGameAnimation.h"
#include "minigames/LittleGameTables.h"
#include "minigames/MinigameMessages.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "ui/EffectUIManager.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

using LittleGameAnimation::DrawAnimation;
using LittleGameAnimation::FreeAnimation;

IMPLEMENT_KRUNTIME_CLASS(KOrvanJewelKingDlg, KDialogBase, 0)

uint8_t KOrvanJewelKingDlg::s_byBlink = 0;
// These static counters count ticks, not seconds, so the pace of shaking, dropping and the arm
// follows the tick rate. They are shared by every instance of the window, and SetDefaultProp
// zeroes them for a new game.
uint8_t KOrvanJewelKingDlg::s_byShake = 0;
// A drop step moves jewels down one row and takes three ticks: two sub-steps that slide them 20
// pixels each and a third tick that moves the cells. Nine steps make 27 ticks.
uint8_t KOrvanJewelKingDlg::s_byDropStep = 0;
uint8_t KOrvanJewelKingDlg::s_byDropSubStep = 0;
// Same scheme as the drop counters, but kept apart because the fall of row 0 also moves row 0
// itself and can be pending while a drop runs.
uint8_t KOrvanJewelKingDlg::s_byFallStep = 0;
uint8_t KOrvanJewelKingDlg::s_byFallSubStep = 0;
uint8_t KOrvanJewelKingDlg::s_byArm = 0;

namespace {

// Does nothing when there is no audio manager, so game logic may call it at any point without a
// test.
void PlayKingSound(const char16_t* package, const char16_t* object) {
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(package), KBasicString(object), 0, nullptr, nullptr, 0.0,
                                               0);
}

KBasicString KingUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// The caption word a hidden caption label holds.
KBasicString CaptionOf(KLabel* label) {
    // A missing label or one without text gives an empty string, so a layout without the captions
    // still produces usable label text.
    return label && label->GetStaticTextCount() > 0 ? label->GetStaticText(0) : KBasicString();
}

// A child picture drawn at (x, y) with its own size, scaled, in a colour.
void DrawPicture(const KWindowBase* picture, float x, float y, float scale, KColor colour) {
    // Pictures come from the layout and may be null, so the test here lets the drawing code pass
    // any of them unchecked.
    if (!picture || !picture->m_pSpellTile) return;
    picture->m_pSpellTile->DrawSpellTile(x, y, float(picture->m_nWidth), float(picture->m_nHeight), scale, scale, 0, colour,
                                         0, -1, 1);
}

// Pixel offset of a jewel inside its board cell, indexed by kind, because the pictures differ in
// size.
constexpr std::pair<int32_t, int32_t> kBoardOffsets[5] = {{4, -4}, {6, -2}, {6, -3}, {2, -6}, {2, -4}};
constexpr std::pair<int32_t, int32_t> kLittleJimOffsets[5] = {{8, 13}, {9, 13}, {9, 13}, {7, 11}, {6, 13}};
// Indexed by gender, race and kind, and relative to the top left corner of the character picture
// rather than to the window.
constexpr std::pair<int32_t, int32_t> kHandOffsets[2][5][5] = {
    {{{12, 45}, {13, 47}, {14, 46}, {11, 46}, {11, 51}},
     {{13, 50}, {15, 46}, {15, 46}, {12, 48}, {11, 49}},
     {{18, 48}, {19, 47}, {18, 53}, {17, 48}, {16, 55}},
     {{18, 42}, {19, 42}, {20, 41}, {16, 40}, {17, 46}},
     {{17, 44}, {19, 44}, {19, 43}, {17, 46}, {15, 42}}},
    {{{16, 47}, {17, 46}, {17, 46}, {15, 48}, {14, 51}},
     {{12, 50}, {13, 50}, {14, 54}, {11, 51}, {11, 54}},
     {{17, 43}, {18, 41}, {18, 43}, {16, 42}, {15, 46}},
     {{23, 42}, {24, 42}, {24, 42}, {22, 45}, {21, 48}},
     {{19, 49}, {20, 51}, {20, 52}, {18, 50}, {17, 56}}}};
constexpr int32_t kCharacterY[2][5] = {{18, 15, 20, 21, 24}, {24, 18, 24, 25, 19}};
// x of the character in column 1 for each gender and race; ColumnX adds kCell for each column
// after that. The last column doesn't follow the formula and takes its x from kColumnLast.
constexpr int32_t kColumnBase[2][5] = {{40, 37, 34, 33, 33}, {33, 38, 33, 29, 33}};
constexpr int32_t kColumnLast[2][5] = {{648, 647, 641, 640, 640}, {639, 651, 641, 629, 639}};
constexpr int32_t kArrowX[16] = {8, 49, 93, 137, 181, 225, 269, 313, 357, 401, 445, 489, 533, 577, 621, 665};
// One entry for every ten levels: levels 1 to 10 wait 15 seconds, 11 to 20 wait 13, and from level
// 41 on the wait stays at 7.
constexpr double kTopFallIntervals[6] = {15.0, 13.0, 11.0, 9.0, 7.0, 7.0};

// Guards each table and picture array indexed by kind. The -1 that Reset leaves in an empty slot
// fails the test.
bool ValidKind(int32_t kind) { return kind >= 0 && kind < KOrvanJewelKingDlg::kKinds; }

}  // namespace

// ---- one jewel ----

SJewelKingJewel& SJewelKingJewel::operator=(const SJewelKingJewel& other) {
    // fFallSpeed is left out on purpose of the copy: it belongs to the slot, so a jewel moving
    // between cells takes on the speed of the cell it enters. A new field must be added here by
    // hand or it won't travel with the jewel.
    if (this == &other) return *this;
    pPicture = other.pPicture;
    nX = other.nX, nY = other.nY, nHomeX = other.nHomeX, nHomeY = other.nHomeY;
    nKind = other.nKind;
    bDelete = other.bDelete;
    bVisible = other.bVisible;
    return *this;
}

void SJewelKingJewel::Reset() {
    K_GUARD_BEGIN
    pPicture = nullptr;
    nX = nY = nHomeX = nHomeY = 0;
    nKind = -1;
    // A roll of 0 to 120 gives a speed of -160 to -40. Since y grows downwards, each slot first
    // jumps up a little when TickGameOver lets the board fall.
    fFallSpeed = float(LittleGameTables::Rand() % 121 - 160);
    bDelete = 0;
    bVisible = 1;
    K_GUARD_END(u"SJewelKingJewel::Reset")
}

// The home position is the resting place inside the cell. Animations change only nX and nY, so
// copying the home values back undoes any slide or shake.
void SJewelKingJewel::Set(KWindowBase* picture, std::pair<int32_t, int32_t> offset, int32_t kind) {
    pPicture = picture;
    nX = nHomeX = offset.first;
    nY = nHomeY = offset.second;
    nKind = kind;
    bDelete = 0;
    bVisible = 1;
}

// Moves the jewel to between 3 pixels left and 3 pixels right of home. It starts from nHomeX each
// time, so repeated shakes don't drift.
void SJewelKingJewel::Shake() { K_GUARD_BEGIN nX = nHomeX + LittleGameTables::Rand() % 7 - 3;  K_GUARD_END(u"SJewelKingJewel::Shake") }

// ---- the window ----

KOrvanJewelKingDlg::KOrvanJewelKingDlg() {
    m_Frame.m_bBusy = 0;
    m_Frame.m_bQuitSent = 1;
}

void KOrvanJewelKingDlg::class_PropertiesSetup() {}

// Gives null when no dialog is registered for this kind or when it has another type, so callers
// must test the result.
KOrvanJewelKingDlg* KOrvanJewelKingDlg::Find() {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanJewelKingDlg*>(CActivityLittleGameManager::FindDialog(kKind));
    K_GUARD_END(u"KOrvanJewelKingDlg::Find")
}

void KOrvanJewelKingDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // A short layout is only logged. Binding goes on, which is why the code below tests its child
    // pointers before use.
    m_nLayoutChildren = m_vecChild.Count();
    if (m_nLayoutChildren < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanJewelKingDlg::InitWindow() the layout has %d of its %d children; the "
                                            u"rest stay unbound\n",
                                            m_nLayoutChildren, kChildren);
    // Children are bound purely by their order in the layout. Each Next or Take moves on by one,
    // so adding, removing or reordering a line here shifts everything after it.
    SWindowChildCursor children{this};
    children.Next();  // 0: unbound
    m_Frame.m_pQuitBtn = children.Take<KButtonBase>();
    m_Frame.m_pChanceBtn = children.Take<KButtonBase>();
    m_Frame.m_pDestinyBtn = children.Take<KButtonBase>();
    m_pComboPic = children.Next();
    for (KWindowBase*& digit : m_apComboDigit) digit = children.Next();
    m_pBonusPlus = children.Next();
    for (KWindowBase*& digit : m_apBonusDigit) digit = children.Next();
    // The layout lists the characters race by race, with both genders inside a race and standing
    // before throwing, while the arrays are indexed gender first.
    for (int32_t race = 0; race < 5; ++race)
        for (int32_t gender = 0; gender < 2; ++gender) {
            m_apStanding[size_t(gender)][size_t(race)] = children.Next();
            m_apThrowing[size_t(gender)][size_t(race)] = children.Next();
        }
    for (KWindowBase*& picture : m_apLittleJim) picture = children.Next();
    for (KWindowBase*& picture : m_apArm) picture = children.Next();
    m_pReadyPic = children.Next();
    for (KWindowBase*& picture : m_apCountDown) picture = children.Next();
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        m_apBoardPic[size_t(kind)] = children.Next();
        m_apHandPic[size_t(kind)] = children.Next();
    }
    m_pBombPic = children.Next();
    m_pRegionPlaced = children.Next();
    children.Next();  // 71: unbound
    for (KLabel*& caption : m_apCaption) caption = children.Take<KLabel>();
    for (KLabel*& label : m_apLabel) label = children.Take<KLabel>();
    KListCtrl* list = children.Take<KListCtrl>();
    m_Frame.m_pRankMode = children.Take<KRadioButtonBox>();
    if (m_pRegionPlaced) {
        const int32_t region = KSystemConfig::LoadedRegionNo();
        m_pRegionPlaced->m_nX = region == 5 ? 150 : 99;
    }
    // The caption labels only supply words: InitWindow and UpdateInfo read their text and put it
    // in front of the value in the visible labels.
    for (KLabel* caption : m_apCaption)
        if (caption) caption->m_bHidden = 1;
    MsgBoxCallBack callBack = &KOrvanJewelKingDlg::MessageDlgCallBack;
    BindClick(m_Frame.m_pQuitBtn, [this, callBack] { m_Frame.OnQuitGame(this, callBack); });
    BindClick(m_Frame.m_pChanceBtn, [this, callBack] { m_Frame.OnUseChance(this, callBack); });
    BindClick(m_Frame.m_pDestinyBtn, [this, callBack] { m_Frame.OnUseDestiny(this, callBack); });
    m_Frame.InitRankList(list, 0);
    if (list) list->SetItemClickCallback(&KOrvanJewelKingDlg::ListCtrl_ItemClickCallback);
    KBasicString pictures;
    if (CEffectUIManager::Exists()) {
        // A replacement picture name is used only if the lookup returns 0 with a non-empty name;
        // otherwise the picture from the layout stays.
        if (CEffectUIManager::Instance()->GetEffectUIData(kKind, 3, pictures) == 0 && !pictures.IsEmpty() && m_pComboPic &&
            m_pComboPic->m_pSpellTile)
            if (SCutPicData* cut = m_pComboPic->m_pSpellTile->AccessCutPic()) cut->m_strPicName = pictures;
        if (CEffectUIManager::Instance()->GetEffectUIData(kKind, 2, pictures) == 0 && !pictures.IsEmpty() && m_pReadyPic &&
            m_pReadyPic->m_pSpellTile)
            if (SCutPicData* cut = m_pReadyPic->m_pSpellTile->AccessCutPic()) cut->m_strPicName = pictures;
    }
    if (list)
        list->SetKeyDownCallback([](KListCtrl* control, int32_t key) { return KListCtrl::ListCtrl_KeyToParentWndCallback(control, key); });
    // Animations and the default state come after the binding, because SetDefaultProp deals jewels
    // and picks a character out of the picture arrays filled above.
    BuildAnimations();
    SetDefaultProp();
    if (CEffectUIManager::Exists() && CEffectUIManager::Instance()->GetEffectUIData(kKind, 1, pictures) == 0 &&
        !pictures.IsEmpty() && m_pSpellTile)
        if (SCutPicData* cut = m_pSpellTile->AccessCutPic()) cut->m_strPicName = pictures;
    // The player name can't change during a game, so label 0 is written once here while UpdateInfo
    // refreshes the other two.
    if (KLabel* name = m_apLabel[0]) {
        KBasicString text;
        const KPlayerFace player = KPlayerFace::MainPlayer();
        text.sprintf(u"%s  %s", CaptionOf(m_apCaption[0]), player ? player.GetName() : KBasicString());
        name->SetText(text);
    }
    K_GUARD_END(u"KOrvanJewelKingDlg::InitWindow")
}

void KOrvanJewelKingDlg::BuildAnimations() {
    K_GUARD_BEGIN
    FreeAnimations();
    const int32_t region = KSystemConfig::LoadedRegionNo();
    m_pArrowAnim = KTextureAnim::CopyAnimation(u"STONEKING.UP", 1);
    m_pStartAnim = KTextureAnim::CopyAnimation(region == 4   ? u"STONEKING.STARTCN"
                                               : region == 6 ? u"STONEKING.STARTTK"
                                                             : u"STONEKING.START",
                                               0);
    // Indexed by jewel kind. The letters don't run in alphabetical order, so sorting this list
    // would show the wrong warning for a kind.
    static constexpr const char16_t* kWarnings[kKinds] = {u"STONEKING.0A", u"STONEKING.0D", u"STONEKING.0C",
                                                          u"STONEKING.0B", u"STONEKING.0E"};
    for (int32_t kind = 0; kind < kKinds; ++kind)
        m_apWarningAnim[size_t(kind)] = KTextureAnim::CopyAnimation(kWarnings[kind], 1);
    m_pBombAnim = KTextureAnim::CopyAnimation(u"STONEKING.BOMB", 1);
    // The start animation is missing from this list because PlayStartEffect starts it when the
    // ready countdown ends. An animation that wasn't found is skipped.
    for (KTextureAnim* anim : {m_pArrowAnim, m_apWarningAnim[0], m_apWarningAnim[1], m_apWarningAnim[2], m_apWarningAnim[3],
                               m_apWarningAnim[4], m_pBombAnim})
        if (anim) anim->PlayAnimation(1);
    K_GUARD_END(u"KOrvanJewelKingDlg::BuildAnimations")
}

void KOrvanJewelKingDlg::FreeAnimations() {
    K_GUARD_BEGIN
    FreeAnimation(m_pArrowAnim);
    FreeAnimation(m_pStartAnim);
    for (KTextureAnim*& anim : m_apWarningAnim) FreeAnimation(anim);
    FreeAnimation(m_pBombAnim);
    K_GUARD_END(u"KOrvanJewelKingDlg::FreeAnimations")
}

void KOrvanJewelKingDlg::Destroy() {
    K_GUARD_BEGIN
    FreeAnimations();
    m_Frame.DestroyEffect();
    KDialogBase::Destroy();
    m_Frame.FreeEntries();
    K_GUARD_END(u"KOrvanJewelKingDlg::Destroy")
}

// ---- numbers ----

void KOrvanJewelKingDlg::SetScore(int32_t n) { K_GUARD_BEGIN m_Frame.m_nScore = std::clamp(n, 0, CLittleGameFrame::kMaxScore);  K_GUARD_END(u"KOrvanJewelKingDlg::SetScore") }

// The sum is formed in 64 bits, so a large gain ends at kMaxScore instead of overflowing, and a
// loss ends at 0.
void KOrvanJewelKingDlg::AddScore(int32_t d) {
    K_GUARD_BEGIN
    SetScore(int32_t(std::clamp<int64_t>(int64_t(m_Frame.m_nScore) + d, 0, CLittleGameFrame::kMaxScore)));
    K_GUARD_END(u"KOrvanJewelKingDlg::AddScore")
}

// Only the upper end is limited here; callers pass 1 or more.
void KOrvanJewelKingDlg::SetLevel(int32_t n) { K_GUARD_BEGIN m_nLevel = std::min(n, kMaxLevel);  K_GUARD_END(u"KOrvanJewelKingDlg::SetLevel") }

// Level 25 gives (25 - 1) / 10 = 2 and so 11 seconds. The clamp keeps levels above 60 on the last
// entry.
double KOrvanJewelKingDlg::TopFallInterval(int32_t level) {
    K_GUARD_BEGIN
    return kTopFallIntervals[std::clamp((level - 1) / 10, 0, 5)];
    K_GUARD_END(u"KOrvanJewelKingDlg::TopFallInterval")
}

std::pair<int32_t, int32_t> KOrvanJewelKingDlg::BoardOffset(int32_t kind) {
    K_GUARD_BEGIN
    return ValidKind(kind) ? kBoardOffsets[kind] : std::pair<int32_t, int32_t>{0, 0};
    K_GUARD_END(u"KOrvanJewelKingDlg::BoardOffset")
}

std::pair<int32_t, int32_t> KOrvanJewelKingDlg::LittleJimOffset(int32_t kind) {
    K_GUARD_BEGIN
    return ValidKind(kind) ? kLittleJimOffsets[kind] : std::pair<int32_t, int32_t>{0, 0};
    K_GUARD_END(u"KOrvanJewelKingDlg::LittleJimOffset")
}

// Out-of-range input gives a zero offset instead of reading past the table.
std::pair<int32_t, int32_t> KOrvanJewelKingDlg::HandOffset(int32_t gender, int32_t race, int32_t kind) {
    K_GUARD_BEGIN
    if (gender < 0 || gender > 1 || race < 0 || race > 4 || !ValidKind(kind)) return {0, 0};
    return kHandOffsets[gender][race][kind];
    K_GUARD_END(u"KOrvanJewelKingDlg::HandOffset")
}

KWindowBase* KOrvanJewelKingDlg::BoardPicture(int32_t kind) const { K_GUARD_BEGIN return ValidKind(kind) ? m_apBoardPic[size_t(kind)] : nullptr;  K_GUARD_END(u"KOrvanJewelKingDlg::BoardPicture") }

KWindowBase* KOrvanJewelKingDlg::HandPicture(int32_t kind) const { K_GUARD_BEGIN return ValidKind(kind) ? m_apHandPic[size_t(kind)] : nullptr;  K_GUARD_END(u"KOrvanJewelKingDlg::HandPicture") }

// ---- dealing ----

int32_t KOrvanJewelKingDlg::DealKind() const {
    K_GUARD_BEGIN
    for (;;) {
        // A roll of 1 to 100 picks an entry from the jewel table, so the table decides how often
        // each kind appears. Without a manager or a matching entry the kind is 0.
        const int32_t roll = LittleGameTables::Rand() % 100 + 1;
        const SJewelKingData* entry = nullptr;
        if (CJewelKingManager::Exists())
            CJewelKingManager::Instance()->GetDataByRandom(CJewelKingManager::eTable_Jewel, roll, &entry);
        const int32_t kind = entry ? entry->byKind : 0;
        // Item jewels are held back until the score has passed kItemScore; until then such a roll
        // is thrown away and repeated. This is why SetDefaultProp sets the score before it deals.
        if (kind == kItemKind && m_Frame.m_nScore <= kItemScore) continue;
        return kind;
    }
    K_GUARD_END(u"KOrvanJewelKingDlg::DealKind")
}

// Fills row 0, the row that waits above the field. The group search starts at row 1, so these
// jewels can't match until TickTopFall brings them down.
void KOrvanJewelKingDlg::RandomCreateTopJewel() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c) {
        const int32_t kind = DealKind();
        Cell(c, 0).Set(BoardPicture(kind), BoardOffset(kind), kind);
    }
    K_GUARD_END(u"KOrvanJewelKingDlg::RandomCreateTopJewel")
}

// Fills the lowest rows: with rows = 3 it covers kRows - 3 to kRows - 1. A count outside 0 to
// kRows changes nothing.
void KOrvanJewelKingDlg::RandomCreateDefaultJewel(int32_t rows) {
    K_GUARD_BEGIN
    if (rows > kRows || rows < 0) return;
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = kRows - rows; r < kRows; ++r) {
            const int32_t kind = DealKind();
            Cell(c, r).Set(BoardPicture(kind), BoardOffset(kind), kind);
        }
    K_GUARD_END(u"KOrvanJewelKingDlg::RandomCreateDefaultJewel")
}

void KOrvanJewelKingDlg::RandomCreatePlayerJewel() {
    K_GUARD_BEGIN
    const int32_t kind = DealKind();
    // The hand offset depends on gender and race, so both must be set before the first jewel is
    // dealt.
    m_Hand.Set(HandPicture(kind), HandOffset(m_nGender, m_nRace, kind), kind);
    K_GUARD_END(u"KOrvanJewelKingDlg::RandomCreatePlayerJewel")
}

void KOrvanJewelKingDlg::RandomCreateLittleJimJewel() {
    K_GUARD_BEGIN
    const int32_t kind = DealKind();
    m_pLittleJimJewelPic = HandPicture(kind);
    m_nLittleJimKind = kind;
    m_LittleJimOffset = LittleJimOffset(kind);
    K_GUARD_END(u"KOrvanJewelKingDlg::RandomCreateLittleJimJewel")
}

// Little Jim's jewel moves to the hand and he is dealt a new one, so the player can see one jewel
// ahead. The old kind must be read before the new deal overwrites it.
void KOrvanJewelKingDlg::GetJewelFromLiitleJim() {
    K_GUARD_BEGIN
    if (!ValidKind(m_nLittleJimKind)) return;
    m_Hand.Set(HandPicture(m_nLittleJimKind), HandOffset(m_nGender, m_nRace, m_nLittleJimKind), m_nLittleJimKind);
    RandomCreateLittleJimJewel();
    K_GUARD_END(u"KOrvanJewelKingDlg::GetJewelFromLiitleJim")
}

// Only the kinds change places. Picture and offset are looked up again, because a jewel sits
// differently in the hand and with Little Jim.
void KOrvanJewelKingDlg::SwapJewelWithLittleJim() {
    K_GUARD_BEGIN
    if (!ValidKind(m_nLittleJimKind) || !ValidKind(m_Hand.nKind)) return;
    const int32_t former = m_nLittleJimKind;
    m_nLittleJimKind = m_Hand.nKind;
    m_pLittleJimJewelPic = HandPicture(m_nLittleJimKind);
    m_LittleJimOffset = LittleJimOffset(m_nLittleJimKind);
    m_Hand.Set(HandPicture(former), HandOffset(m_nGender, m_nRace, former), former);
    K_GUARD_END(u"KOrvanJewelKingDlg::SwapJewelWithLittleJim")
}

// ---- throwing and landing ----

void KOrvanJewelKingDlg::ThrowObject(int32_t forced) {
    K_GUARD_BEGIN
    m_bBusy = 1;
    m_bInFlight = 1;
    // A throw by key is refused when rows 1 and below of the column are full, and the flags just
    // set are taken back. A throw forced by the timer skips this test and can therefore overflow
    // the column and end the game.
    if (!forced) {
        bool room = false;
        for (int32_t r = 1; r < kRows; ++r)
            if (!Cell(m_nColumn, r).Holds()) room = true;
        if (!room) {
            m_bBusy = m_bInFlight = 0;
            return;
        }
    }
    const int32_t kind = m_Hand.nKind;
    // The bomb still carries the kind of the jewel in the hand; only its picture and offset
    // differ.
    if (m_bColorBomb) m_Flying.Set(m_pBombPic, kBombOffset, kind);
    else m_Flying.Set(BoardPicture(kind), BoardOffset(kind), kind);
    m_dFlightTime = kFlightTime;
    // Restarts the time allowed for the next throw. It doesn't run during the flight, because
    // TickThrowTimer stops while m_bBusy is set.
    m_dThrowTime = kThrowTime;
    m_bCountDownShown = 0;
    // Hides the thrown jewel in the hand without clearing it, since PushJewelIntoColumn still
    // needs its kind on landing. Land's next Set makes the hand visible again.
    m_Hand.bVisible = 0;
    PlayKingSound(u"MAGHIT01", u"ICE003");
    K_GUARD_END(u"KOrvanJewelKingDlg::ThrowObject")
}

// Moves the column up by one cell and puts the thrown jewel in the bottom row. Returns 1 when a
// jewel from row 1 had to replace one waiting in row 0, which Land treats as the end of the game.
int32_t KOrvanJewelKingDlg::PushJewelIntoColumn() {
    K_GUARD_BEGIN
    const int32_t c = std::clamp(m_nColumn, 0, kColumns - 1);
    int32_t overflow = 0;
    // Works from the top down so that each cell is copied upwards before the one below it is
    // written over. Empty cells aren't copied, so the top jewel of a packed column simply moves
    // into the free cell above.
    for (int32_t r = 0; r < kRows - 1; ++r)
        if (Cell(c, r + 1).Holds()) {
            if (r == 0 && Cell(c, 0).Holds()) overflow = 1;
            Cell(c, r) = Cell(c, r + 1);
        }
    const int32_t kind = m_Hand.nKind;
    SJewelKingJewel& bottom = Cell(c, kRows - 1);
    if (m_bColorBomb) bottom.Set(m_pBombPic, kBombOffset, kind);
    else bottom.Set(BoardPicture(kind), BoardOffset(kind), kind);
    return overflow;
    K_GUARD_END(u"KOrvanJewelKingDlg::PushJewelIntoColumn")
}

bool KOrvanJewelKingDlg::Land() {
    K_GUARD_BEGIN
    const int32_t c = m_nColumn;
    // TickFlight slid the column upwards in pixels. The jewels go back to their home positions
    // before the cells move up a row, or the shift would show twice.
    for (int32_t r = 1; r < kRows; ++r) {
        Cell(c, r).nX = Cell(c, r).nHomeX;
        Cell(c, r).nY = Cell(c, r).nHomeY;
    }
    m_Flying.Reset();
    const int32_t overflow = PushJewelIntoColumn();
    // Must follow the push, which reads the kind of the thrown jewel from the hand that is
    // refilled here.
    GetJewelFromLiitleJim();
    m_dFlightTime = 0.0;
    m_pCharacter = m_apStanding[size_t(m_nGender)][size_t(m_nRace)];
    // Cleared before the search, because the search and ScoreStep only add to these totals.
    SetChainPoints(0);
    SetBonusItemCount(0);
    // The flags for busy and in flight stay set here, and the false return makes TickWindow stop
    // at once, so nothing else acts on the lost board.
    if (overflow) {
        PlayGameOverEffect(kGameOverTime);
        return false;
    }
    ClearVisitGrid();
    ClearGroupGrid();
    if (m_bColorBomb) {
        // After the push the bomb lies in the bottom row, so kRows - 2 is the jewel it hit. The
        // flag may be cleared only now, since the push used it to choose the bomb picture.
        CheckConnectedByColor(c, kRows - 2);
        m_bColorBomb = 0;
    } else {
        CheckConnectedByPoint(c, kRows - 1, 1);
    }
    SetNeedDelJewelByFindConnectedBackup();
    MarkGroupedJewels();
    // From here the arrow keys work again, even while a found group is still blinking and m_bBusy
    // holds back the next throw.
    m_bInFlight = 0;
    if (HasMarkedJewels()) {
        ScoreStep();
    } else {
        // A landing that clears nothing breaks the combo; otherwise the count goes on from one
        // throw to the next.
        SetComboCount(0);
        m_bBusy = 0;
    }
    return true;
    K_GUARD_END(u"KOrvanJewelKingDlg::Land")
}

// ---- the search ----

void KOrvanJewelKingDlg::CheckConnectedByPoint(int32_t column, int32_t row, int32_t depth) {
    K_GUARD_BEGIN
    // Breadth first: each visit queues the unvisited like neighbours; a cell
    // is marked visited only when taken from the queue, so one next to two
    // visited cells is visited (and listed) twice.
    int32_t c = column, r = row;
    for (;;) {
        // Row 0 is outside the search, both as a start and as a neighbour. Since only cells on the
        // board are queued, this test matters for the starting cell.
        if (c < 0 || c >= kColumns || r < 1 || r >= kRows) return;
        // The depth doubles as the visited mark and 0 means unvisited, so the first call must pass
        // at least 1.
        Visit(c, r) = depth;
        m_Result.emplace_back(c, r);
        const SJewelKingJewel& here = Cell(c, r);
        auto consider = [&](int32_t nc, int32_t nr) {
            const SJewelKingJewel& next = Cell(nc, nr);
            // A 2 by 2 square of one kind gives five entries, because its far corner is queued
            // from both sides, and so earns 5 + 2 = 7 points. Such repeats need a closed loop of
            // at least four jewels, so two neighbours never reach the limit of three.
            if (here.Holds() && next.Holds() && next.nKind == here.nKind && Visit(nc, nr) == 0) m_Queue.emplace_back(nc, nr);
        };
        if (r > 1) consider(c, r - 1);
        if (r < kRows - 1) consider(c, r + 1);
        if (c > 0) consider(c - 1, r);
        if (c < kColumns - 1) consider(c + 1, r);
        if (m_Queue.empty()) return;
        std::tie(c, r) = m_Queue.front();
        m_Queue.pop_front();
        ++depth;
    }
    K_GUARD_END(u"KOrvanJewelKingDlg::CheckConnectedByPoint")
}

void KOrvanJewelKingDlg::CheckConnectedByColor(int32_t column, int32_t row) {
    K_GUARD_BEGIN
    if (column < 0 || column >= kColumns || row < 1 || row >= kRows) return;
    // The bomb's own cell is listed three times, so the result reaches the limit of three and the
    // bomb is removed even when it hit nothing. These entries also count towards the points.
    for (int32_t k = 0; k < 3; ++k) m_Result.emplace_back(column, kRows - 1);
    const SJewelKingJewel& under = Cell(column, row);
    if (!under.Holds()) return;
    // Takes every jewel of the hit kind anywhere in rows 1 and below, connected or not.
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 1; r < kRows; ++r)
            if (Cell(c, r).Holds() && Cell(c, r).nKind == under.nKind) m_Result.emplace_back(c, r);
    K_GUARD_END(u"KOrvanJewelKingDlg::CheckConnectedByColor")
}

void KOrvanJewelKingDlg::CheckOneConnectedByBottomRow() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c) {
        const SJewelKingJewel& cell = Cell(c, kRows - 1);
        // After a drop, new groups are looked for only from the bottom row. A group that doesn't
        // touch that row stays on the board.
        if (!cell.Holds() || cell.bDelete) continue;
        ClearVisitGrid();
        ClearGroupGrid();
        CheckConnectedByPoint(c, kRows - 1, 1);
        SetNeedDelJewelByFindConnectedBackup();
        MarkGroupedJewels();
        // Stops at the first group found. Any other group waits for the search after the next
        // drop, where it counts as a further combo step.
        if (Cell(c, kRows - 1).bDelete) return;
    }
    K_GUARD_END(u"KOrvanJewelKingDlg::CheckOneConnectedByBottomRow")
}

void KOrvanJewelKingDlg::SetNeedDelJewelByFindConnectedBackup() {
    K_GUARD_BEGIN
    const int32_t n = int32_t(m_Result.size());
    // Groups need three entries and earn two points more than their number of entries: 3 give 5, 6
    // give 8.
    if (n >= 3) {
        AddChainPoints(n + 2);
        // The first entry is the cell where the search began. If it is an item jewel the whole
        // group counts as one bonus item, whatever its size.
        const auto [fc, fr] = m_Result.front();
        if (Cell(fc, fr).Holds() && Cell(fc, fr).nKind == kItemKind) AddBonusItemCount(1);
        for (const auto& [c, r] : m_Result) Group(c, r) = 1;
    }
    // Both lists are emptied even when the group was too small, so the next search starts clean.
    m_Result.clear();
    m_Queue.clear();
    K_GUARD_END(u"KOrvanJewelKingDlg::SetNeedDelJewelByFindConnectedBackup")
}

// The group grid holds only the latest search, while bDelete stays set. PickForSwap can therefore
// clear the grids between two searches without losing the first group.
void KOrvanJewelKingDlg::MarkGroupedJewels() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 1; r < kRows; ++r)
            if (Group(c, r) == 1) Cell(c, r).bDelete = 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::MarkGroupedJewels")
}

int32_t KOrvanJewelKingDlg::HasMarkedJewels() const {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 1; r < kRows; ++r)
            if (Cell(c, r).bDelete) return 1;
    return 0;
    K_GUARD_END(u"KOrvanJewelKingDlg::HasMarkedJewels")
}

void KOrvanJewelKingDlg::ToggleMarkedJewels() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 1; r < kRows; ++r)
            if (Cell(c, r).bDelete) Cell(c, r).bVisible = Cell(c, r).bVisible ? 0 : 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::ToggleMarkedJewels")
}

void KOrvanJewelKingDlg::DeleteMarkedJewels() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 1; r < kRows; ++r)
            if (Cell(c, r).bDelete) Cell(c, r).Reset();
    K_GUARD_END(u"KOrvanJewelKingDlg::DeleteMarkedJewels")
}

// Only sets the state; TickWindow sees m_bDropRunning and calls TickDrop from then on. The
// counters must start at 0 or the first row step would be cut short.
void KOrvanJewelKingDlg::StartJewelDrop() {
    m_bBusy = 1;
    m_bDropRunning = 1;
    s_byDropStep = s_byDropSubStep = 0;
}

void KOrvanJewelKingDlg::ClearBoard() {
    K_GUARD_BEGIN
    for (SJewelKingJewel& cell : m_aBoard) cell.Reset();
    K_GUARD_END(u"KOrvanJewelKingDlg::ClearBoard")
}

void KOrvanJewelKingDlg::ScoreStep() {
    K_GUARD_BEGIN
    PlayKingSound(u"MAGHIT", u"006");
    PlayKingSound(u"MAGHIT", u"011");
    // Raised before the points are worked out, so the first group already earns the bonus for
    // combo 1. Three jewels at combo 1 give 5 + 10 = 15 points, and four at combo 2 give 6 + 20 =
    // 26.
    AddComboCount(1);
    AddChainPoints(m_nComboCount * 10);
    if (m_nComboCount >= 1) ShowComboCount(m_nComboCount, kComboTime);
    // Starts the blinking. The jewels are removed and the drop begins only when this time runs out
    // in TickBlink.
    SetBlinkTime(kBlinkTime);
    ShowBonusPoints(m_nChainPoints, kBlinkTime);
    AddScore(m_nChainPoints);
    K_GUARD_END(u"KOrvanJewelKingDlg::ScoreStep")
}

// ---- the animations of one tick ----

void KOrvanJewelKingDlg::TickFlight(double dt) {
    K_GUARD_BEGIN
    m_pCharacter = m_apThrowing[size_t(m_nGender)][size_t(m_nRace)];
    // 44 pixels in 0.2 seconds, so a tick of 0.05 seconds moves the jewels 11 pixels. The column
    // and the flying jewel use the same step and rise as one block.
    const double step = 44.0 * dt / 0.2;
    for (int32_t r = 1; r < kRows; ++r) Cell(m_nColumn, r).nY = int32_t(double(Cell(m_nColumn, r).nY) - step);
    m_Flying.nY = int32_t(double(m_Flying.nY) - step);
    m_dFlightTime -= dt;
    K_GUARD_END(u"KOrvanJewelKingDlg::TickFlight")
}

// Blinks the marked jewels until the time is up, then deletes them and starts the drop in that
// same tick. DeleteMarkedJewels must come first, because only empty cells let others fall.
void KOrvanJewelKingDlg::TickBlink(double dt) {
    K_GUARD_BEGIN
    if (m_dBlinkTime - dt <= 0.0) {
        DeleteMarkedJewels();
        StartJewelDrop();
        m_dBlinkTime = 0.0;
        s_byBlink = 0;
        return;
    }
    // Six ticks count up and the seventh switches the jewels between shown and hidden, so each
    // phase lasts seven ticks.
    if (s_byBlink < 6) {
        ++s_byBlink;
    } else {
        ToggleMarkedJewels();
        s_byBlink = 0;
    }
    m_dBlinkTime -= dt;
    K_GUARD_END(u"KOrvanJewelKingDlg::TickBlink")
}

void KOrvanJewelKingDlg::TickDrop() {
    K_GUARD_BEGIN
    if (s_byDropSubStep < 2) {
        for (int32_t c = 0; c < kColumns; ++c)
            for (int32_t r = 1; r < kRows - 1; ++r)
                if (Cell(c, r).Holds() && !Cell(c, r + 1).Holds()) Cell(c, r).nY = int32_t(double(Cell(c, r).nY) + 20.0);
        // In the two sliding ticks only a jewel directly above an empty cell moves on screen; the
        // cells themselves change in the third tick.
        ++s_byDropSubStep;
    } else if (s_byDropStep < 9) {
        for (int32_t c = 0; c < kColumns; ++c)
            for (int32_t r = 1; r < kRows - 1; ++r) {
                // Takes back the 40 pixels of sliding before the jewel moves to the next cell,
                // which draws it one row lower anyway.
                Cell(c, r).nX = Cell(c, r).nHomeX;
                Cell(c, r).nY = Cell(c, r).nHomeY;
            }
        // Going from the bottom up lets a whole stack move in one pass: each jewel that leaves
        // frees its cell for the one above. Stopping at row 2 keeps the waiting jewels of row 0
        // out of the drop.
        for (int32_t r = kRows - 1; r >= 2; --r)
            for (int32_t c = 0; c < kColumns; ++c)
                if (!Cell(c, r).Holds() && Cell(c, r - 1).Holds()) {
                    Cell(c, r) = Cell(c, r - 1);
                    Cell(c, r - 1).Reset();
                }
        ++s_byDropStep;
        s_byDropSubStep = 0;
    }
    // The tick that finishes the ninth step falls through to the search below, so the result is
    // known without an extra tick.
    if (s_byDropStep < 9) return;
    m_bDropRunning = 0;
    s_byDropStep = s_byDropSubStep = 0;
    // Each link of a chain reaction is scored by itself, so the points of the previous group are
    // cleared before the new search.
    SetChainPoints(0);
    CheckOneConnectedByBottomRow();
    if (HasMarkedJewels()) {
        ScoreStep();
        return;
    }
    SetComboCount(0);
    // Bonus items collected over the whole chain are handed out once, when no further group is
    // found.
    if (m_nBonusItems > 0) SendBundleForAddItem(m_nBonusItems);
    // While row 0 is falling the board stays busy, and TickTopFall clears the flag when it has
    // finished.
    if (!m_bTopFallRunning) m_bBusy = 0;
    K_GUARD_END(u"KOrvanJewelKingDlg::TickDrop")
}

// Asks for n more falls of the waiting row. The home positions are restored first, because the
// shaking may have left the jewels up to 3 pixels aside.
void KOrvanJewelKingDlg::FallTopJewel(int32_t n) {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c) {
        Cell(c, 0).nX = Cell(c, 0).nHomeX;
        Cell(c, 0).nY = Cell(c, 0).nHomeY;
    }
    PlayKingSound(u"MAGHIT", u"005");
    m_nPendingFalls += n;
    m_bBusy = 1;
    m_bTopFallRunning = 1;
    s_byFallStep = s_byFallSubStep = 0;
    K_GUARD_END(u"KOrvanJewelKingDlg::FallTopJewel")
}

void KOrvanJewelKingDlg::TickTopFallTimer(double dt) {
    K_GUARD_BEGIN
    if (m_bPaused || m_dTopFallTime <= 0.0) return;
    // In the last three seconds the waiting row shakes on every fifth tick as a warning.
    if (m_dTopFallTime <= 3.0) {
        if (s_byShake < 5) ++s_byShake;
        if (s_byShake >= 5) {
            for (int32_t c = 0; c < kColumns; ++c) Cell(c, 0).Shake();
            s_byShake = 0;
        }
    }
    if (m_dTopFallTime - dt <= 0.0) {
        FallTopJewel(1);
        m_dTopFallTime = TopFallInterval(m_nLevel);
        s_byShake = 0;
        return;
    }
    // The time stands still while the board is busy, so throws and chain reactions don't cost the
    // player any of it.
    if (!m_bBusy) m_dTopFallTime -= dt;
    K_GUARD_END(u"KOrvanJewelKingDlg::TickTopFallTimer")
}

// Brings row 0 into play in the same three-tick steps as TickDrop. Returns false only when the
// game has just ended, so that TickWindow skips the rest of its tick.
bool KOrvanJewelKingDlg::TickTopFall() {
    K_GUARD_BEGIN
    if (m_nPendingFalls < 1) {
        // Reached one tick after the last fall. The busy flag is held until then, so no throw can
        // slip in between two pending falls.
        m_bTopFallRunning = 0;
        m_bBusy = 0;
        s_byFallStep = s_byFallSubStep = 0;
        return true;
    }
    if (s_byFallSubStep < 2) {
        for (int32_t c = 0; c < kColumns; ++c)
            for (int32_t r = 0; r < kRows - 1; ++r)
                if (Cell(c, r).Holds() && !Cell(c, r + 1).Holds()) Cell(c, r).nY = int32_t(double(Cell(c, r).nY) + 20.0);
        ++s_byFallSubStep;
    } else if (s_byFallStep < 9) {
        for (int32_t c = 0; c < kColumns; ++c)
            for (int32_t r = 0; r < kRows - 1; ++r) {
                Cell(c, r).nX = Cell(c, r).nHomeX;
                Cell(c, r).nY = Cell(c, r).nHomeY;
            }
        // Goes up to row 1, unlike the drop, so jewels from row 0 can move into the field.
        for (int32_t r = kRows - 1; r >= 1; --r)
            for (int32_t c = 0; c < kColumns; ++c)
                if (!Cell(c, r).Holds() && Cell(c, r - 1).Holds()) {
                    Cell(c, r) = Cell(c, r - 1);
                    Cell(c, r - 1).Reset();
                }
        ++s_byFallStep;
        s_byFallSubStep = 0;
    }
    if (s_byFallStep < 9) return true;
    s_byFallStep = s_byFallSubStep = 0;
    // A jewel still in row 0 after nine steps had no room below it, so its column is full and the
    // game is over.
    for (int32_t c = 0; c < kColumns; ++c)
        if (Cell(c, 0).Holds()) {
            m_nPendingFalls = 0;
            PlayGameOverEffect(kGameOverTime);
            return false;
        }
    // Row 0 is known to be empty here, so the new row replaces nothing.
    RandomCreateTopJewel();
    --m_nPendingFalls;
    return true;
    K_GUARD_END(u"KOrvanJewelKingDlg::TickTopFall")
}

void KOrvanJewelKingDlg::TickGameOver(double dt) {
    K_GUARD_BEGIN
    if (m_dGameOverTime <= 0.0) return;
    // Every slot falls with an acceleration of 980 pixels per second squared, starting from its
    // own random upward speed, so the board breaks apart unevenly.
    for (SJewelKingJewel& cell : m_aBoard) {
        cell.fFallSpeed = float(double(cell.fFallSpeed) + 980.0 * dt);
        cell.nY = int32_t(double(cell.nY) + double(cell.fFallSpeed) * dt);
    }
    m_dGameOverTime -= dt;
    if (m_dGameOverTime > 0.0) return;
    // The time is set to 0 as well, and the test at the top then keeps later ticks from quitting
    // and showing the message again.
    ClearBoard();
    m_dGameOverTime = 0.0;
    QuitGame();
    CActivityLittleGameManager::ShowMessage(kGameOverMessage);
    K_GUARD_END(u"KOrvanJewelKingDlg::TickGameOver")
}

void KOrvanJewelKingDlg::TickThrowTimer(double dt) {
    K_GUARD_BEGIN
    if (m_bPaused || m_bBusy || m_dThrowTime <= 0.0) return;
    // The whole second before this tick, kept to notice below when the countdown moves on to
    // another digit.
    const int32_t whole = int32_t(m_dThrowTime);
    const double next = m_dThrowTime - dt;
    if (next <= 0.0) {
        m_bCountDownShown = 0;
        // When the time runs out the jewel is thrown without the test for room, so waiting too
        // long over a full column can lose the game.
        ThrowObject(1);
        return;
    }
    m_dThrowTime = next;
    if (next >= 5.0) {
        m_Hand.bVisible = 1;
        m_bCountDownShown = 0;
        return;
    }
    // Below five seconds the whole part selects the picture: 4.9 gives index 4 and 0.3 gives index
    // 0.
    const int32_t i = std::clamp(int32_t(next), 0, 4);
    m_pCountDownPic = m_apCountDown[size_t(i)];
    // Plays once for each digit: going from 5.01 to 4.99 gives 5 - 4 = 1, while going from 4.99 to
    // 4.97 gives 0.
    if (whole - i >= 1) PlayKingSound(u"MSYS", u"611");
    // The arm pictures are stored in pairs, entries 0 and 1 for Little Jim on the left and 2 and 3
    // for the right. The first of a pair shows for six ticks and the second for one.
    const size_t side = m_bLittleJimLeft ? 0 : 2;
    m_pArmPic = m_apArm[side + (s_byArm < 6 ? 0 : 1)];
    if (s_byArm < 6) ++s_byArm;
    else s_byArm = 0;
    // The hand is hidden because RenderWindow draws the warning animation of that kind in its
    // place during the countdown.
    m_Hand.bVisible = 0;
    m_bCountDownShown = 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::TickThrowTimer")
}

// ---- item effects ----

void KOrvanJewelKingDlg::StartColorBomb() {
    // The player gets the full time again to aim. The flag only turns the next throw into a bomb;
    // Land clears it after use.
    m_dThrowTime = kThrowTime;
    m_bCountDownShown = 0;
    m_bColorBomb = 1;
}

void KOrvanJewelKingDlg::StartSwapMode(int32_t seconds) {
    K_GUARD_BEGIN
    m_dThrowTime = kThrowTime;
    m_bCountDownShown = 0;
    // Both the time and the flag are needed: TickWindow sets the flag again on each tick while
    // time is left, and ends the mode when it runs out.
    m_dSwapTime = double(seconds);
    m_bSwapMode = 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::StartSwapMode")
}

// Marks every jewel in play and starts the blinking directly, without a search, so the usual blink
// and drop clear the field. The waiting row 0 is kept.
void KOrvanJewelKingDlg::PlayClearLevEffect() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 1; r < kRows; ++r)
            if (Cell(c, r).Holds()) Cell(c, r).bDelete = 1;
    SetBlinkTime(kBlinkTime);
    // Awards exactly what is missing to the next level. At level 3 the target is 3 * kLevelPoints,
    // which UpdateInfo turns into level 4.
    SetChainPoints(m_nLevel * kLevelPoints - m_Frame.m_nScore);
    ShowBonusPoints(m_nChainPoints, kBlinkTime);
    AddScore(m_nChainPoints);
    K_GUARD_END(u"KOrvanJewelKingDlg::PlayClearLevEffect")
}

void KOrvanJewelKingDlg::SetUnEffectable(int32_t seconds) {
    K_GUARD_BEGIN
    m_dProtectionTime = double(seconds);
    m_bProtection = 1;
    // Sent after the time and the flag are set, because SendPlayerData works out the protection
    // state from both.
    SendPlayerData(eReason_Protection);
    K_GUARD_END(u"KOrvanJewelKingDlg::SetUnEffectable")
}

// ---- the swap ----

void KOrvanJewelKingDlg::ClearSwapPicks() { m_aSwapPick = {{{-1, -1}, {-1, -1}}}; }

bool KOrvanJewelKingDlg::CellAt(const KPoint& local, int32_t& column, int32_t& row) {
    // The clickable area starts 10 pixels above the board's drawing origin. The point must already
    // be relative to the window.
    const int32_t x = local.x - kBoardX, y = local.y - (kBoardY - 10);
    // Negative values have to be refused before the division: it rounds towards zero, so a point
    // just left of the board would otherwise count as column 0.
    if (x < 0 || x >= kColumns * kCell || y < 0 || y >= kRows * kCell) return false;
    column = x / kCell;
    row = y / kCell;
    return true;
}

void KOrvanJewelKingDlg::PickForSwap(int32_t column, int32_t row) {
    K_GUARD_BEGIN
    auto& [first, second] = m_aSwapPick;
    const bool onBoard = column >= 0 && column < kColumns && row >= 1 && row < kRows;
    if (first.first < 0) {
        if (onBoard && Cell(column, row).Holds()) first = {column, row};
        else first = {-1, -1};
        return;
    }
    // A second click on an empty or outside cell keeps the first pick, so the player can try
    // again. The first pick is dropped if its jewel has gone or if the click hit a jewel about to
    // vanish.
    if (!onBoard || !Cell(column, row).Holds() || Cell(column, row).bDelete) {
        if (!Cell(first.first, first.second).Holds() || (onBoard && Cell(column, row).bDelete)) first = {-1, -1};
        second = {-1, -1};
        return;
    }
    // The board may have moved since the first click, so the stored cell is tested again before
    // the swap.
    if (!Cell(first.first, first.second).Holds()) {
        first = {-1, -1};
        second = {-1, -1};
        return;
    }
    second = {column, row};
    SJewelKingJewel& a = Cell(first.first, first.second);
    SJewelKingJewel& b = Cell(second.first, second.second);
    // The assignment carries picture, kind and offsets across, so both jewels sit correctly in
    // their new cells.
    const SJewelKingJewel held = a;
    a = b;
    b = held;
    m_dThrowTime = kThrowTime;
    m_bCountDownShown = 0;
    m_bBusy = 1;
    SetChainPoints(0);
    SetBonusItemCount(0);
    // Searches from both swapped cells. The grids are cleared between the two, while the points
    // and the delete marks add up into one scoring step.
    for (const auto& [c, r] : {first, second}) {
        ClearVisitGrid();
        ClearGroupGrid();
        CheckConnectedByPoint(c, r, 1);
        SetNeedDelJewelByFindConnectedBackup();
        MarkGroupedJewels();
    }
    if (HasMarkedJewels()) {
        ScoreStep();
    } else {
        SetComboCount(0);
        m_bBusy = 0;
    }
    // The time must go to 0 together with the flag, or TickWindow would switch the mode on again
    // in its next tick.
    m_dSwapTime = 0.0;
    ClearSwapPicks();
    m_bSwapMode = 0;
    ShowTrailedMessage(kSwapEndedText);
    K_GUARD_END(u"KOrvanJewelKingDlg::PickForSwap")
}

// ---- the end and the reports ----

void KOrvanJewelKingDlg::PlayGameOverEffect(double seconds) {
    K_GUARD_BEGIN
    m_dGameOverTime = seconds;
    m_bGameOver = 1;
    ShowFailureEffect();
    PlayKingSound(u"MAGHIT", u"FAILURE");
    K_GUARD_END(u"KOrvanJewelKingDlg::PlayGameOverEffect")
}

void KOrvanJewelKingDlg::PlayStartEffect(double seconds) {
    K_GUARD_BEGIN
    m_dStartTime = seconds;
    if (m_pStartAnim) m_pStartAnim->PlayAnimation(1);
    PlayKingSound(u"WARLORD", u"122");
    K_GUARD_END(u"KOrvanJewelKingDlg::PlayStartEffect")
}

void KOrvanJewelKingDlg::SendPlayerData(uint8_t reason) {
    K_GUARD_BEGIN
    SJewelKingPlayerData data;
    data.nScore = m_Frame.m_nScore;
    // The counts travel as single bytes, so they are limited to 0 to 255 first; a plain cast would
    // turn 256 into 0.
    data.byChanceLeft = uint8_t(std::clamp(m_Frame.m_nChanceLeft, 0, 255));
    data.byDestinyLeft = uint8_t(std::clamp(m_Frame.m_nDestinyLeft, 0, 255));
    data.byLevel = uint8_t(std::clamp(m_nLevel, 0, 255));
    data.byProtect = m_dProtectionTime > 0.0 && m_bProtection ? 1 : 0;
    data.byUpdateReason = reason;
    if (CActivityLittleGameManager::Exists()) CActivityLittleGameManager::Instance()->C2CSJewelKingUpdatePlayerData(&data);
    K_GUARD_END(u"KOrvanJewelKingDlg::SendPlayerData")
}

// Reaching the highest level ends the game: an end request goes out instead of the level report.
void KOrvanJewelKingDlg::SendBundleForLevelChange() {
    K_GUARD_BEGIN
    if (m_nLevel < kMaxLevel) SendPlayerData(eReason_Level);
    else m_Frame.SendEndRequest();
    K_GUARD_END(u"KOrvanJewelKingDlg::SendBundleForLevelChange")
}

void KOrvanJewelKingDlg::SendBundleForAddItem(int32_t n) {
    K_GUARD_BEGIN
    // Chance items come twice as often as destiny items; the rolls are
    // bounded so that no generator can hold the loop.
    for (int32_t rolls = 0; n > 0 && rolls < 1000; ++rolls) {
        if (LittleGameTables::Rand() % 2 == 0) {
            // An item whose kind is already full is given as the other kind instead. A roll that
            // gives neither isn't counted, so n goes down only when an item is handed out.
            if (m_Frame.m_nChanceLeft >= CLittleGameFrame::kMaxItems) m_Frame.AddLeftDestinyNum(1);
            else m_Frame.AddLeftChanceNum(1);
            --n;
        } else if (LittleGameTables::Rand() % 2 == 1) {
            if (m_Frame.m_nDestinyLeft >= CLittleGameFrame::kMaxItems) m_Frame.AddLeftChanceNum(1);
            else m_Frame.AddLeftDestinyNum(1);
            --n;
        }
    }
    SendPlayerData(eReason_Items);
    K_GUARD_END(u"KOrvanJewelKingDlg::SendBundleForAddItem")
}

// Does nothing if the frame doesn't allow quitting. The last report is sent before the frame
// closes the game.
void KOrvanJewelKingDlg::QuitGame() {
    K_GUARD_BEGIN
    if (!m_Frame.CanQuit()) return;
    SendPlayerData(eReason_Quit);
    m_Frame.QuitGame(this);
    CActivityLittleGameManager::SetMainPlayerMiniGame(false);
    K_GUARD_END(u"KOrvanJewelKingDlg::QuitGame")
}

void KOrvanJewelKingDlg::UpdateRank(const SLittleGameRankList& list) {
    K_GUARD_BEGIN
    m_Frame.UpdateRank(list);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanJewelKingDlg::UpdateRank")
}

void KOrvanJewelKingDlg::ShowTrailedMessage(int32_t id) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%s%s", CActivityLittleGameManager::Text(id), CActivityLittleGameManager::Text(kTrailText));
    CActivityLittleGameManager::ShowTwice(text, id);
    K_GUARD_END(u"KOrvanJewelKingDlg::ShowTrailedMessage")
}

void KOrvanJewelKingDlg::MessageDlgCallBack(void*, int32_t answer, uint16_t tag, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    const CLittleGameFrame frame(kKind);
    if (!frame.IsConfirmed(answer)) return;
    // The callback is static and the window may have closed while the box was open, so it is
    // looked up again instead of remembered.
    KOrvanJewelKingDlg* window = Find();
    if (!window) return;
    if (tag == CLittleGameFrame::eTag_Quit) {
        window->m_Frame.SendEndRequest();
        return;
    }
    // Quitting is accepted for a hidden window too, but items are used only while the game is
    // visible.
    if (!window->IsVisible()) return;
    if (tag == CLittleGameFrame::eTag_Chance) window->m_Frame.UseChance();
    else if (tag == CLittleGameFrame::eTag_Destiny) window->m_Frame.UseDestiny();
    K_GUARD_END(u"KOrvanJewelKingDlg::MessageDlgCallBack")
}

void KOrvanJewelKingDlg::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list || !list->SelectItem(row, 1, 1) || row >= CLittleGameFrame::kRows) return;
    KOrvanJewelKingDlg* window = Find();
    if (!window || !window->IsVisible()) return;
    // Remembers the player of the clicked rank row as the target for a destiny item.
    window->m_Frame.m_nDestinyTarget = window->m_Frame.DestinyTargetOf(row);
    K_GUARD_END(u"KOrvanJewelKingDlg::ListCtrl_ItemClickCallback")
}

// ---- the start of a game ----

void KOrvanJewelKingDlg::SetDefaultProp() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    m_nGender = player ? player.GetGender() : 0;
    // The picture arrays hold five races, so a higher number uses the last one.
    m_nRace = player ? std::min<int32_t>(player.GetRace(), 4) : 0;
    m_pCharacter = m_apStanding[size_t(m_nGender)][size_t(m_nRace)];
    m_nColumn = kStartColumn;
    // Keeps both game timers and the throw and swap keys idle until the ready countdown and the
    // start effect are over.
    m_bPaused = 1;
    m_bCountDownShown = m_bGameOver = m_bBusy = m_bInFlight = 0;
    m_bLittleJimLeft = 1;
    m_pLittleJimPic = m_apLittleJim[2];
    m_Frame.SetDefaultProp(3);
    SetLevel(1);
    SetScore(0);
    RandomCreatePlayerJewel();
    RandomCreateLittleJimJewel();
    // The board is emptied before dealing, because the two calls below fill only row 0 and the
    // three lowest rows.
    ClearBoard();
    RandomCreateTopJewel();
    RandomCreateDefaultJewel(3);
    m_Flying.Reset();
    ClearVisitGrid();
    ClearGroupGrid();
    m_Queue.clear();
    m_Result.clear();
    m_nPendingFalls = m_nBonusItems = 0;
    m_nBonusValue = m_nComboValue = m_nComboCount = m_nChainPoints = 0;
    m_dThrowTime = kThrowTime;
    m_dBonusY = 550.0;
    m_dComboPicY = 453.0;
    m_dComboDigitY = 462.0;
    m_dBonusTime = m_dComboTime = m_dFlightTime = m_dReadyTime = m_dStartTime = m_dBlinkTime = 0.0;
    m_Frame.m_bBusy = 0;
    m_bTopFallRunning = m_bDropRunning = m_bProtection = m_bSwapMode = m_bColorBomb = 0;
    m_bBonusShown = m_bComboShown = m_bReadyShown = m_bStartShown = 0;
    m_bArrowShown = 1;
    // Depends on the level, so it has to follow SetLevel.
    m_dTopFallTime = TopFallInterval(m_nLevel);
    m_byBonusAlpha = m_byComboAlpha = m_byReadyAlpha = 0;
    m_dGameOverTime = 0.0;
    m_byStartAlpha = 255;
    m_dProtectionTime = 0.0;
    ClearSwapPicks();
    m_dSwapTime = 0.0;
    s_byBlink = s_byShake = s_byDropStep = s_byDropSubStep = s_byFallStep = s_byFallSubStep = s_byArm = 0;
    K_GUARD_END(u"KOrvanJewelKingDlg::SetDefaultProp")
}

int KOrvanJewelKingDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Showing the window starts the chain of ready countdown, start effect and the release of the
    // pause, all run by TickWindow.
    if (shown) StartReadyCountdown(kReadyTime);
    else m_Frame.DestroyEffect();
    return result;
    K_GUARD_END(u"KOrvanJewelKingDlg::OnShowWindow")
}

int KOrvanJewelKingDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == KRadioButtonBox::kChoiceCommand) {
        if (IsVisible()) m_Frame.OnRankModePicked(int32_t(uint32_t(param) & 0xFFFF));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanJewelKingDlg::OnCommand")
}

// ---- the displays ----

void KOrvanJewelKingDlg::ShowBonusPoints(int32_t value, double seconds) {
    K_GUARD_BEGIN
    if (seconds < double(1.2f) || value < 0) return;
    m_dBonusTime = seconds;
    m_nBonusValue = value;
    K_GUARD_END(u"KOrvanJewelKingDlg::ShowBonusPoints")
}

// The display needs one second to rise into place, so times under two seconds are ignored.
void KOrvanJewelKingDlg::ShowComboCount(int32_t count, double seconds) {
    if (seconds < 2.0 || count < 0) return;
    m_dComboTime = seconds;
    m_nComboValue = count;
}

void KOrvanJewelKingDlg::TickDisplays(double dt) {
    K_GUARD_BEGIN
    if (m_dBonusTime > 0.0) {
        const double next = m_dBonusTime - dt;
        if (next > 0.0) {
            // Fades in at 255 per second, rounded down on each tick: 0.1 seconds give 25, the next
            // 0.1 give 50. The limit keeps the byte from wrapping round to 0.
            m_byBonusAlpha = uint8_t(std::min(255.0, std::trunc(double(m_byBonusAlpha) + dt * 255.0)));
            m_bBonusShown = 1;
            m_dBonusY = std::max(500.0, m_dBonusY - dt * 50.0);
            m_dBonusTime = next;
        } else {
            // Position and alpha go back to their starting values only here, so a new value shown
            // while the old one is still visible replaces it without a second rise.
            m_nBonusValue = 0;
            m_dBonusY = 550.0;
            m_byBonusAlpha = 0;
            m_bBonusShown = 0;
            m_dBonusTime = 0.0;
        }
    }
    if (m_dComboTime > 0.0) {
        const double next = m_dComboTime - dt;
        if (next > 0.0) {
            m_byComboAlpha = uint8_t(std::min(255.0, std::trunc(double(m_byComboAlpha) + dt * 255.0)));
            m_bComboShown = 1;
            // Both parts climb 223 pixels in one second, 453 to 230 and 462 to 239, so the digits
            // stay 9 pixels below the top of the picture.
            m_dComboPicY = std::max(230.0, m_dComboPicY - dt * 223.0);
            m_dComboDigitY = std::max(239.0, m_dComboDigitY - dt * 223.0);
            m_dComboTime = next;
        } else {
            m_nComboValue = 0;
            m_dComboPicY = 453.0;
            m_dComboDigitY = 462.0;
            m_byComboAlpha = 0;
            m_bComboShown = 0;
            m_dComboTime = 0.0;
        }
    }
    K_GUARD_END(u"KOrvanJewelKingDlg::TickDisplays")
}

// ---- the tick ----

void KOrvanJewelKingDlg::TickWindow(KViewport* viewport, double dt) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, dt);
    // After the end only the falling board is updated, so no timer can throw, score or send a
    // report any more.
    if (m_bGameOver) {
        TickGameOver(dt);
        return;
    }
    if (m_dProtectionTime > 0.0) {
        if (m_dProtectionTime - dt > 0.0) {
            m_dProtectionTime -= dt;
            m_bProtection = 1;
        } else {
            m_dProtectionTime = 0.0;
            m_bProtection = 0;
            // Sent with the flag already cleared, so the report says that the protection has
            // ended.
            SendPlayerData(eReason_Protection);
            ShowTrailedMessage(kProtectionEndedText);
        }
    }
    if (m_dSwapTime > 0.0) {
        if (m_dSwapTime - dt > 0.0) {
            m_dSwapTime -= dt;
            m_bSwapMode = 1;
        } else {
            m_dSwapTime = 0.0;
            m_bSwapMode = 0;
            ClearSwapPicks();
            ShowTrailedMessage(kSwapEndedText);
        }
    }
    TickDisplays(dt);
    // The flight waits while row 0 is falling, because both change the pixel position of the same
    // cells.
    if (m_dFlightTime > 0.0 && !m_bTopFallRunning) {
        TickFlight(dt);
        if (m_dFlightTime <= 0.0 && !Land()) return;
    }
    if (m_dBlinkTime > 0.0) TickBlink(dt);
    if (m_dReadyTime > 0.0) {
        const int32_t whole = int32_t(m_dReadyTime);
        const double next = m_dReadyTime - dt;
        if (next > 0.0) {
            m_dReadyTime = next;
            m_Frame.m_bBusy = 1;
            m_bReadyShown = 1;
            // Compares whole seconds before and after the tick, so the sound plays once for each
            // second that passes.
            if (whole - int32_t(next) >= 1) PlayKingSound(u"MSYS", u"611");
            // Fades in while at least a second is left and then follows the remaining time: 0.5
            // seconds give an alpha of 127.
            if (next >= 1.0) m_byReadyAlpha = uint8_t(std::min(255.0, std::trunc(double(m_byReadyAlpha) + dt * 255.0)));
            else m_byReadyAlpha = uint8_t(std::trunc(next * 255.0));
        } else {
            m_dReadyTime = 0.0;
            m_bReadyShown = 0;
            m_byReadyAlpha = 0;
            PlayStartEffect(kStartEffectTime);
        }
    }
    if (m_dStartTime > 0.0) {
        const double next = m_dStartTime - dt;
        if (next > 0.0) {
            m_dStartTime = next;
            m_bStartShown = 1;
            m_byStartAlpha = next >= 1.0 ? 255 : uint8_t(std::trunc(next * 255.0));
        } else {
            m_dStartTime = 0.0;
            m_bStartShown = 0;
            m_byStartAlpha = 255;
            // The game begins here: the frame is released and the pause lifted, so the throw and
            // top row timers start to run.
            m_Frame.m_bBusy = 0;
            SetPaused(0);
        }
    }
    TickTopFallTimer(dt);
    // A drop goes before the fall of row 0, so the two never move the cells in the same tick.
    if (m_bDropRunning) TickDrop();
    else if (m_bTopFallRunning && !TickTopFall()) return;
    TickThrowTimer(dt);
    m_Frame.Tick(dt);
    UpdateInfo();
    K_GUARD_END(u"KOrvanJewelKingDlg::TickWindow")
}

void KOrvanJewelKingDlg::UpdateInfo() {
    K_GUARD_BEGIN
    if (m_Frame.m_nScore < 0) m_Frame.m_nScore = 0;
    KBasicString text;
    if (KLabel* score = m_apLabel[1]) {
        text.sprintf(u"%s  %d", CaptionOf(m_apCaption[1]), m_Frame.m_nScore);
        // The last text is kept so that the label is changed only when the score does, not on
        // every tick.
        if (m_aShown[0] != text) m_aShown[0] = text, score->SetText(text);
    }
    // A score just below kLevelPoints gives level 1 and kLevelPoints itself gives level 2. The
    // level follows the score here, so other code only has to change the score.
    const int32_t level = std::min(m_Frame.m_nScore / kLevelPoints + 1, kMaxLevel);
    if (level != m_nLevel) {
        SetLevel(level);
        SendBundleForLevelChange();
    }
    if (KLabel* label = m_apLabel[2]) {
        text.sprintf(u"%s  %d", CaptionOf(m_apCaption[2]), m_nLevel);
        if (m_aShown[1] != text) m_aShown[1] = text, label->SetText(text);
    }
    auto caption = [this](size_t slot, KButtonBase* button, int32_t id, int32_t count) {
        if (!button) return;
        KBasicString words;
        words.sprintf(u"%sX%d", KingUIText(id), count);
        if (m_aShown[slot] == words) return;
        m_aShown[slot] = words;
        KRenderInterface* renderer = g_KRenderInterface;
        const int32_t width = renderer ? int32_t(renderer->CalcTextWidth(words.c_str(), 16, 0)) : 0;
        button->SetStaticText(words, 0, 0);
        // Centres the text: a button 80 wide with words 50 wide puts them at x = 15.
        button->SetStaticTextPos(int32_t((button->m_nWidth - width) * 0.5), 4, 0);
    };
    caption(2, m_Frame.m_pChanceBtn, kChanceText, m_Frame.m_nChanceLeft);
    caption(3, m_Frame.m_pDestinyBtn, kDestinyText, m_Frame.m_nDestinyLeft);
    K_GUARD_END(u"KOrvanJewelKingDlg::UpdateInfo")
}

// ---- keys and the mouse ----

int KOrvanJewelKingDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (m_bGameOver) return 1;
    switch (key) {
    case eKey_Space:
        // Unlike the timer, the key makes an unforced throw, which is refused when the column is
        // full.
        if (!m_bBusy && !m_bPaused) ThrowObject(0);
        break;
    case eKey_Up:
        if (!m_bBusy && !m_bPaused) SwapJewelWithLittleJim();
        break;
    case eKey_Left:
    case eKey_Right:
        // The column is fixed during a flight, because TickFlight, Land and the drawing of the
        // flying jewel all read m_nColumn.
        if (m_bInFlight) break;
        if (key == eKey_Left) {
            // Moving past the edge wraps round to the other side. Little Jim normally trails
            // behind: on the right when moving left, on the left when moving right.
            if (m_nColumn == 0) m_nColumn = kColumns - 1, m_bLittleJimLeft = 1;
            else --m_nColumn, m_bLittleJimLeft = 0;
        } else {
            if (m_nColumn == kColumns - 1) m_nColumn = 0, m_bLittleJimLeft = 0;
            else ++m_nColumn, m_bLittleJimLeft = 1;
        }
        // The two columns at each edge override that side, so that Little Jim stands towards the
        // middle of the board.
        if (m_nColumn <= 1) m_bLittleJimLeft = 0;
        else if (m_nColumn >= kColumns - 2) m_bLittleJimLeft = 1;
        break;
    default: break;
    }
    return 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::OnKey")
}

int KOrvanJewelKingDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bSwapMode) {
        // Turns the cursor into a point relative to the window, as CellAt expects.
        const KPoint local{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
        int32_t c = -1, r = -1;
        if (CellAt(local, c, r)) {
            PickForSwap(c, r);
        } else if (m_aSwapPick[0].first < 0) {
            m_aSwapPick[0] = {-1, -1};
        } else {
            // A click outside the board keeps the first pick and clears only the second.
            m_aSwapPick[1] = {-1, -1};
        }
    }
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::OnLButtonDown")
}

int KOrvanJewelKingDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::OnLButtonUp")
}

int KOrvanJewelKingDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanJewelKingDlg::OnMouseMove")
}

// ---- the drawing ----

std::vector<std::pair<int32_t, int32_t>> KOrvanJewelKingDlg::BonusDigits(int32_t v) {
    if (v < 0) return {};
    // Each pair is a digit and its x offset, without leading zeros: 7 gives 7 at 24, and 105 gives
    // 1 at 24, 0 at 40 and 5 at 56. Zero and values from 1000 up give no digits.
    const int32_t h = v / 100, t = v % 100 / 10, u = v % 10;
    if (h == 0 && t == 0) return u >= 1 ? std::vector<std::pair<int32_t, int32_t>>{{u, 24}} : std::vector<std::pair<int32_t, int32_t>>{};
    if (h == 0) return {{t, 24}, {u, 40}};
    if (h <= 9) return {{h, 24}, {t, 40}, {u, 56}};
    return {};
}

std::vector<std::pair<int32_t, int32_t>> KOrvanJewelKingDlg::ComboDigits(int32_t v) {
    if (v < 0) return {};
    // Only the last two digits are used: 12 gives 1 at 197 and 2 at 244, while 5 gives a single
    // digit at 244.
    const int32_t t = v % 100 / 10, u = v % 10;
    if (t == 0) return u >= 1 ? std::vector<std::pair<int32_t, int32_t>>{{u, 244}} : std::vector<std::pair<int32_t, int32_t>>{};
    return {{t, 197}, {u, 244}};
}

std::pair<int32_t, int32_t> KOrvanJewelKingDlg::CharacterOffset(int32_t gender, int32_t race) {
    K_GUARD_BEGIN
    if (gender < 0 || gender > 1 || race < 0 || race > 4) return {0, 0};
    return {0, kCharacterY[gender][race]};
    K_GUARD_END(u"KOrvanJewelKingDlg::CharacterOffset")
}

// Column 0 and invalid input both give 0. Column 3 for gender 0 and race 0 gives 40 + 2 * kCell.
int32_t KOrvanJewelKingDlg::ColumnX(int32_t gender, int32_t race, int32_t column) {
    K_GUARD_BEGIN
    if (gender < 0 || gender > 1 || race < 0 || race > 4 || column <= 0 || column >= kColumns) return 0;
    if (column == kColumns - 1) return kColumnLast[gender][race];
    // This one character stands at 31 in column 1, not at the 33 that the formula would give.
    if (gender == 0 && race == 3 && column == 1) return 31;
    return kColumnBase[gender][race] + kCell * (column - 1);
    K_GUARD_END(u"KOrvanJewelKingDlg::ColumnX")
}

int32_t KOrvanJewelKingDlg::ArrowX(int32_t column) { K_GUARD_BEGIN return kArrowX[std::clamp(column, 0, kColumns - 1)];  K_GUARD_END(u"KOrvanJewelKingDlg::ArrowX") }

int32_t KOrvanJewelKingDlg::CharacterX() const {
    K_GUARD_BEGIN
    return 38 + CharacterOffset(m_nGender, m_nRace).first + ColumnX(m_nGender, m_nRace, m_nColumn);
    K_GUARD_END(u"KOrvanJewelKingDlg::CharacterX")
}

// Works everything out from the character's position at each drawing. With the character at x =
// 238, Little Jim stands at 204 on the left with his arm at 176 and the number at 187, or at 301
// on the right with them at 334 and 345.
void KOrvanJewelKingDlg::PlaceLittleJim() {
    K_GUARD_BEGIN
    const int32_t cx = CharacterX();
    const int32_t x = m_bLittleJimLeft ? cx - 34 : cx + 63;
    m_LittleJimPos = KPoint{x, 674};
    m_LittleJimJewelPos = KPoint{x + m_LittleJimOffset.first, 674 + m_LittleJimOffset.second};
    m_ArmPos = KPoint{m_bLittleJimLeft ? x - 28 : x + 33, 646};
    m_CountDownPos = KPoint{m_bLittleJimLeft ? x - 17 : x + 44, 657};
    K_GUARD_END(u"KOrvanJewelKingDlg::PlaceLittleJim")
}

// Called in pairs around the building of the cache. Without the second call these labels and
// buttons would stay hidden.
void KOrvanJewelKingDlg::SetOverlayHidden(int32_t hidden) {
    K_GUARD_BEGIN
    for (KWindowBase* child : std::initializer_list<KWindowBase*>{m_apLabel[0], m_apLabel[1], m_apLabel[2],
                                                                  m_Frame.m_pChanceBtn, m_Frame.m_pDestinyBtn})
        if (child) child->m_bHidden = hidden;
    K_GUARD_END(u"KOrvanJewelKingDlg::SetOverlayHidden")
}

void KOrvanJewelKingDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // As a child of another window it leaves the drawing to the base class, and nothing below this
    // point is drawn.
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        // The labels and captions that change during play stay out of the
        // cache: they are drawn as children over it.
        SetOverlayHidden(1);
        StartCache();
        // The back picture through the dialog's own cache drawing (its
        // rendered copy while the layout caches it, else its cut picture).
        const SCutPicData* back = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
        if (back && !back->m_strPicName.IsEmpty()) {
            KColor colour{GetAlphaLevel(0), 255, 255, 255};
            DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &colour, 1, -1, 1);
        }
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
        SetOverlayHidden(0);
    }
    // Without a filled cache or a renderer nothing more is drawn in this frame. The order from
    // here on sets what lies on top: later pictures cover earlier ones.
    if (!m_bCacheValid || !m_pCacheTexture || !renderer) return;
    const KColor white{255, 255, 255, 255};
    renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y), float(m_nWidth),
                       float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    const KColor sprite{GetAlphaLevel(0), 255, 255, 255};
    const float X = float(at.x), Y = float(at.y);
    const auto [charX, charY] = CharacterOffset(m_nGender, m_nRace);
    // The hand, the bomb and the warning animation are all placed relative to this corner of the
    // character.
    const float handX = X + float(CharacterX()), handY = Y + 601.0f + float(charY);
    (void)charX;
    DrawPicture(m_pCharacter, handX, handY, 1.0f, sprite);
    if (m_bArrowShown) DrawAnimation(m_pArrowAnim, X + float(38 + ArrowX(m_nColumn)), Y + 601.0f, 1.0f, sprite);
    // The swap pick's frame.
    const auto [pc, pr] = m_aSwapPick[0];
    if (pc >= 0 && pr >= 0 && Cell(pc, pr).Holds()) {
        const float px = X + float(kBoardX + pc * kCell), py = Y + float(kBoardY - 12 + pr * kCell);
        // A 24 pixel frame scaled by 1.8333334 comes out 44 pixels wide and high.
        renderer->DrawTile(KBasicString(u"NCOMPO.UIBUT"), 48.0f, 0.0f, px, py, 24.0f, 24.0f, 1.8333334f, 1.8333334f, 0,
                           &sprite, 0, 0, 0);
    }
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 0; r < kRows; ++r) {
            const SJewelKingJewel& cell = Cell(c, r);
            // Skips hidden jewels in their blink phase and those that have fallen past the lower
            // edge, which happens when the board falls at the end of a game.
            if (!cell.Holds() || !cell.bVisible || r * kCell + kBoardY + cell.nY >= kLowestEdge) continue;
            DrawPicture(cell.pPicture, X + float(kBoardX + c * kCell + cell.nX), Y + float(kBoardY + r * kCell + cell.nY),
                        1.0f, sprite);
        }
    // With a bomb ready, the bomb animation takes the place of the jewel in the hand until it is
    // thrown.
    if (m_Hand.Holds() && m_Hand.bVisible && !m_bColorBomb)
        DrawPicture(m_Hand.pPicture, handX + float(m_Hand.nX), handY + float(m_Hand.nY), 1.0f, sprite);
    else if (!m_Flying.Holds() && m_bColorBomb)
        DrawAnimation(m_pBombAnim, handX + float(m_Hand.nX), handY + float(m_Hand.nY) - 10.0f, 0.75f, sprite);
    // The flying jewel starts one row below the board, level with row kRows, and its nY shrinks
    // during the flight until it meets the bottom row.
    if (m_Flying.Holds())
        DrawPicture(m_Flying.pPicture, X + float(kBoardX + m_nColumn * kCell + m_Flying.nX),
                    Y + float(kBoardY + kRows * kCell + m_Flying.nY), 1.0f, sprite);
    // Must run before the draws below, which use the positions it stores; column and side may have
    // changed since the last frame.
    PlaceLittleJim();
    DrawPicture(m_pLittleJimPic, X + float(m_LittleJimPos.x), Y + float(m_LittleJimPos.y), 1.0f, sprite);
    DrawPicture(m_pLittleJimJewelPic, X + float(m_LittleJimJewelPos.x), Y + float(m_LittleJimJewelPos.y), 1.0f, sprite);
    if (m_bCountDownShown) {
        DrawPicture(m_pArmPic, X + float(m_ArmPos.x), Y + float(m_ArmPos.y), 1.0f, sprite);
        DrawPicture(m_pCountDownPic, X + float(m_CountDownPos.x), Y + float(m_CountDownPos.y), 1.0f, sprite);
        if (!m_bColorBomb && ValidKind(m_Hand.nKind))
            DrawAnimation(m_apWarningAnim[size_t(m_Hand.nKind)], handX + float(m_Hand.nX), handY + float(m_Hand.nY), 0.75f,
                          sprite);
    }
    if (m_bReadyShown) DrawPicture(m_pReadyPic, X + 271.0f, Y + 266.0f, 1.0f, KColor{m_byReadyAlpha, 255, 255, 255});
    if (m_bStartShown) DrawAnimation(m_pStartAnim, X + 271.0f, Y + 266.0f, 1.0f, KColor{m_byStartAlpha, 255, 255, 255});
    if (m_bBonusShown) {
        const KColor colour{m_byBonusAlpha, 255, 255, 255};
        const float y = Y + float(m_dBonusY);
        // The digits appear above the column where the player stands now, so they follow the
        // character if it moves during the display.
        const float bx = X + float(38 + m_nColumn * kCell);
        DrawPicture(m_pBonusPlus, X + float(42 + m_nColumn * kCell), y, 1.0f, colour);
        for (const auto& [d, dx] : BonusDigits(m_nBonusValue)) DrawPicture(m_apBonusDigit[size_t(d)], bx + float(dx), y, 1.0f, colour);
    }
    if (m_bComboShown) {
        const KColor colour{m_byComboAlpha, 255, 255, 255};
        DrawPicture(m_pComboPic, X + 308.0f, Y + float(m_dComboPicY), 1.0f, colour);
        const float y = Y + float(m_dComboDigitY);
        for (const auto& [d, dx] : ComboDigits(m_nComboValue)) DrawPicture(m_apComboDigit[size_t(d)], X + float(dx), y, 1.0f, colour);
    }
    // Drawn last, so the labels and buttons left out of the cache lie over the board.
    RenderChilds(at, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanJewelKingDlg::RenderWindow")
}

// ---- the left area ----

IMPLEMENT_KRUNTIME_CLASS(KJewelKingLeftArea, KWindowBase, 0)

void KJewelKingLeftArea::class_PropertiesSetup() {}

void KJewelKingLeftArea::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (!m_bHidden) KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KJewelKingLeftArea::RenderWindow")
}
