/*
 * Gives the deity key windows their shared helpers: lookups of held keys and key records, beam
 * effects, key lines, key cards and experience bars. The lookups return null, 0, -1 or an empty
 * text when the player, a manager or a record is missing, and the drawing helpers build on that
 * instead of checking again. SKeyLines ties child windows to key ids and keeps plain pointers, so
 * Bind has to run before its other methods are of use and Clear when the children go.
 * SSelfDrawnChildren hides children for as long as it lives and then restores them.
 */
#include "deity/DeityKeyWindowSupport.h"

#include "core/KException.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterBase.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace DeityKeyWindows {

namespace {
// The third process of a compose-beam package draws the beam.
constexpr int32_t kBeamProcess = 2;
// The type an emitter process must report before AimBeam treats it as a beam.
constexpr uint32_t kBeamEmitterType = 3;
const KBasicString kNoText;
}  // namespace

KPlayerFace MainPlayer() { return KPlayerFace::MainPlayer(); }

// Null without a main player, for an id of 0 or less, or for a key the player does not hold.
const SDeityKeyData* HeldKey(int32_t id) {
    const KPlayerFace player = MainPlayer();
    return player && id > 0 ? player.GetDeityKeyByID(id) : nullptr;
}

const SComposeKeyInfo* ComposeInfo(int32_t id) {
    const KPlayerFace player = MainPlayer();
    return player && id > 0 ? player.GetComposeKeyInfoByID(id) : nullptr;
}

// A key without compose information counts as 0, the same as an empty list.
int32_t ComposedCount(int32_t id) {
    const SComposeKeyInfo* info = ComposeInfo(id);
    return info ? int32_t(info->vecKeys.size()) : 0;
}

// Refuses id 0, which the manager's GetKeyAttr would accept, because 0 means no key in these
// windows.
SDeityKeyAttr* KeyAttr(int32_t id) {
    if (id <= 0 || id >= CDeityKeyManager::kSlots || !CDeityKeyManager::Exists()) return nullptr;
    SDeityKeyAttr* attr = nullptr;
    return CDeityKeyManager::Instance()->GetKeyAttr(id, attr) == 0 ? attr : nullptr;
}

// The three names are columns 14, 15 and 16 of the key table, in that order.
const KBasicString& KeyPictureName(const SDeityKeyAttr& attr) { return attr.astrText5to7[0]; }
const KBasicString& KeyLinePictureName(const SDeityKeyAttr& attr) { return attr.astrText5to7[1]; }
const KBasicString& KeyBeamPackage(const SDeityKeyAttr& attr) { return attr.astrText5to7[2]; }

int32_t MaxComposeNum(int32_t id) {
    return CDeityKeyManager::Exists() ? CDeityKeyManager::Instance()->GetMaxComposeNum(id) : 0;
}

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KBasicString UIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

// Doubles each percent sign, so "50%" becomes "50%%" and comes out as "50%" again after passing
// through a printf-style format.
KBasicString EscapePercent(const KBasicString& text) {
    KBasicString out;
    for (char16_t c : text.View()) {
        const char16_t one[2] = {c, 0};
        out += one;
        if (c == u'%') out += u"%";
    }
    return out;
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Stops at level 100 although the manager holds values up to 120; beyond that it returns -1, which
// BarWidth turns into an empty bar.
int32_t NeededExp(int32_t level) {
    if (level < 1 || level > 100 || !CDeityKeyManager::Exists()) return -1;
    return CDeityKeyManager::Instance()->GetKeyLevelExp(level);
}

// Scales a bar of the given full width: 50 of 200 with a width of 120 gives 30. Experience above
// the need is capped at the full width, and a need of 0 or less gives 0 and avoids the division.
int32_t BarWidth(uint32_t experience, int32_t needed, double full) {
    if (needed <= 0) return 0;
    const double ratio = std::min(double(experience) / double(needed), 1.0);
    return int32_t(ratio * full);
}

// Left equals right and top equals bottom, so the placement is a single point. An empty package
// name, a missing manager or a failed spawn gives an empty info.
SEmitterInfo SpawnAt(const KBasicString& package, int32_t x, int32_t y) {
    if (package.IsEmpty() || !CEmitterManager::Exists()) return SEmitterInfo();
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterActor(
        package, 0, 2, float(x), float(x), float(y), float(y), false, false);
    return emitter ? SEmitterInfo(emitter) : SEmitterInfo();
}

// Builds the same point placement as SpawnAt, with the same 0 and 2, so keep the two in step. It
// serves to find a world position such as AimBeam takes.
KVector3 PostUIWorldPos(int32_t x, int32_t y) {
    KVector3 world;
    if (!CEmitterManager::Exists()) return world;
    SPostUIPlacement placement;
    placement.m_nHAlign = 0;
    placement.m_nVAlign = 2;
    placement.m_fLeft = placement.m_fRight = float(x);
    placement.m_fTop = placement.m_fBottom = float(y);
    CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, world);
    return world;
}

// Leaves the emitter alone unless it has at least three processes and the third is a beam;
// packages without a beam can therefore be passed in. The type is tested first and the cast
// confirms it.
void AimBeam(KEmitterActor* emitter, const KVector3& target) {
    if (!emitter || emitter->m_vecpEmitterProcs.Count() <= kBeamProcess) return;
    KEmitterBase* proc = emitter->m_vecpEmitterProcs[kBeamProcess];
    if (!proc || proc->GetEmitterType() != kBeamEmitterType) return;
    if (auto* beam = dynamic_cast<KBeamEmitterProc*>(proc)) beam->m_vEndPoint = target;
}

// Halves are cut to whole pixels: a window at x 100 with a width of 31 has its centre at 115.
KPoint CentreOf(KWindowBase* window) {
    if (!window) return KPoint{};
    const KPoint at = window->GetWindowPos();
    return KPoint{at.x + window->m_nWidth / 2, at.y + window->m_nHeight / 2};
}

// Accepts null, so callers such as ShowKeyCard can pass optional windows without testing them.
void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void ReturnToStateWindow(uint16_t kind) {
    if (KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find()) state->ReturnFrom(kind);
}

void HideTipOf(KWindowBase* window) {
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(window);
}

KBasicString StaticText0(KWindowBase* window) {
    if (!window || window->GetStaticTextCount() < 1) return kNoText;
    return window->GetStaticText(0);
}

namespace {
// Null when the window has fewer children than the layout expects; Bind's cast passes that null on
// and the line stays unbound.
KWindowBase* LineChild(KWindowBase* window, int32_t index) {
    return index < window->m_vecChild.Count() ? window->m_vecChild[index] : nullptr;
}
}  // namespace

// Takes the lines from consecutive children, starting at the two given indices. A child that is
// missing or of another class leaves null, which the other methods allow for.
void SKeyLines::Bind(KWindowBase* window, int32_t firstFunction, int32_t firstElement, bool ownPicture) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kFunctionKeys; ++i) {
        apFunction[i] = dynamic_cast<KDeityKeySubLine*>(LineChild(window, firstFunction + i));
        if (!apFunction[i]) continue;
        // Cleared before Init, so that Init already sees the choice. With ownPicture true the line
        // keeps the value it had.
        if (!ownPicture) apFunction[i]->m_bOwnPicture = 0;
        apFunction[i]->Init(KeyAttr(kFirstFunctionKey + i));
    }
    for (int32_t i = 0; i < kElementKeys; ++i) {
        apElement[i] = dynamic_cast<KDeityKeySubLine*>(LineChild(window, firstElement + i));
        if (!apElement[i]) continue;
        if (!ownPicture) apElement[i]->m_bOwnPicture = 0;
        apElement[i]->Init(KeyAttr(1 + i));
    }
    K_GUARD_END(u"SKeyLines::Bind")
}

// Only forgets the pointers; the windows themselves are not deleted here.
void SKeyLines::Clear() {
    K_GUARD_BEGIN
    std::fill(std::begin(apElement), std::end(apElement), nullptr);
    std::fill(std::begin(apFunction), std::end(apFunction), nullptr);
    K_GUARD_END(u"SKeyLines::Clear")
}

// Maps a key id to its line: element ids start at 1 and function ids at kFirstFunctionKey. An id
// in neither range gives null, as does an unbound line.
KDeityKeySubLine* SKeyLines::Line(int32_t id) const {
    K_GUARD_BEGIN
    if (IsElementKey(id)) return apElement[id - 1];
    if (IsFunctionKey(id)) return apFunction[id - kFirstFunctionKey];
    return nullptr;
    K_GUARD_END(u"SKeyLines::Line")
}

void SKeyLines::Unchoose() {
    K_GUARD_BEGIN
    for (KDeityKeySubLine* line : apElement)
        if (line) line->SetChosen(0);
    UnchooseFunctions();
    K_GUARD_END(u"SKeyLines::Unchoose")
}

void SKeyLines::UnchooseFunctions() {
    K_GUARD_BEGIN
    for (KDeityKeySubLine* line : apFunction)
        if (line) line->SetChosen(0);
    K_GUARD_END(u"SKeyLines::UnchooseFunctions")
}

// Unchooses everything first, so at most one of these lines is chosen. An id without a line, such
// as 0, leaves none chosen.
void SKeyLines::Choose(int32_t id) {
    K_GUARD_BEGIN
    Unchoose();
    if (KDeityKeySubLine* line = Line(id)) line->SetChosen(1);
    K_GUARD_END(u"SKeyLines::Choose")
}

// Works in two passes over one kind of key: first it hides the visible lines of keys not held,
// then it shows and sets up those that are held.
void SKeyLines::Refresh(bool element) {
    K_GUARD_BEGIN
    const int32_t first = element ? 1 : kFirstFunctionKey;
    const int32_t last = element ? kElementKeys : kLastFunctionKey;
    for (int32_t id = first; id <= last; ++id)
        if (KDeityKeySubLine* line = Line(id); line && !HeldKey(id) && !line->IsHidden()) line->ShowSubLine(0);
    // Tested only after the hiding pass: without a player HeldKey finds nothing, so the lines are
    // hidden before the method returns.
    const KPlayerFace player = MainPlayer();
    if (!player) return;
    for (const SDeityKeyData& key : player.DeityState()->m_vecDeityKey) {
        const bool inRange = element ? IsElementKey(key.byKeyID) : IsFunctionKey(key.byKeyID);
        KDeityKeySubLine* line = inRange ? Line(key.byKeyID) : nullptr;
        if (!line || !KeyAttr(key.byKeyID)) continue;
        line->ShowSubLine(1);
        // The line is told true for any state other than 1.
        line->OnSetupDeityKey(key.byState != 1);
    }
    K_GUARD_END(u"SKeyLines::Refresh")
}

int32_t SKeyLines::HoveredKey(const KWindowBase* hovered) const {
    K_GUARD_BEGIN
    if (!hovered) return 0;
    for (int32_t id = 1; id <= kLastFunctionKey; ++id)
        if (Line(id) == hovered) return id;
    return 0;
    K_GUARD_END(u"SKeyLines::HoveredKey")
}

// Only the low 16 bits of the command hold the code. Code 1 counts as a choice only when its
// parameter is a function key's id.
bool IsKeyChoice(uint32_t command, intptr_t param) {
    const uint32_t code = command & 0xFFFF;
    return code == KDeityKeySubLine::kLineClickedCommand || (code == 1 && IsFunctionKey(int32_t(param)));
}

int32_t ShowKeyCard(KItemPicture* picture, KLabel* level, KWindowBase* name, int32_t id) {
    const SDeityKeyData* key = HeldKey(id);
    SDeityKeyAttr* attr = KeyAttr(id);
    // A held key without a record returns -1 before anything is touched, so the card stays as it
    // was. Otherwise the result is 1 for a shown card and 0 for a hidden one.
    if (key && !attr) return -1;
    if (key && picture) picture->SetItemPic(KeyPictureName(*attr), 0);
    Show(picture, key != nullptr);
    Show(level, key != nullptr);
    Show(name, key != nullptr);
    return key ? 1 : 0;
}

// Without the key only the level label changes; the name window keeps its text, so hide it
// separately, as ShowKeyCard does.
void ShowKeyLevel(KLabel* level, KWindowBase* name, int32_t id) {
    if (const SDeityKeyData* key = HeldKey(id)) {
        if (level) level->SetText(Formatted(18804, int32_t(key->byKeyLev)));
        if (SDeityKeyAttr* attr = KeyAttr(id); attr && name) name->SetStaticText(attr->strName, 0);
    } else if (level) {
        level->SetText(Text(18818));
    }
}

int32_t DrawMainBar(KWindowBase* bar, int32_t id, const KPoint& origin) {
    // -1 means there is no bar and hides the window, while 0 is a bar that is visible but empty.
    // That is why the flag below tests for less than 0.
    int32_t width = -1;
    const KPlayerFace player = MainPlayer();
    const SDeityKeyData* key = HeldKey(id);
    if (player && player.GetGameFunctionFlag(6, 0) && key) {
        width = BarWidth(key->dwValue, NeededExp(key->byKeyLev), double(kFullBarWidth));
        // The window takes the bar's width as well, so it changes with each draw and the full
        // width must come from kFullBarWidth.
        if (bar) bar->m_nWidth = width;
        DrawPicture(bar, origin, width, kBarColour);
    }
    if (bar) bar->m_bHidden = width < 0 ? 1 : 0;
    return width;
}

// Draws the picture at its own offset from the origin, with its own height but the width given,
// which is how a bar is cut short. Without a tile, a picture name or a positive width nothing is
// drawn.
void DrawPicture(KWindowBase* picture, const KPoint& origin, int32_t width, const KColor& colour) {
    if (!picture || !picture->m_pSpellTile || width <= 0) return;
    const SCutPicData* cut = picture->m_pSpellTile->AccessCutPic();
    if (!cut || cut->m_strPicName.IsEmpty()) return;
    picture->m_pSpellTile->DrawSpellTile(float(origin.x + picture->m_nX), float(origin.y + picture->m_nY), float(width),
                                         float(picture->m_nHeight), 1.0f, 1.0f, 0, colour, 1, -1, 1);
}

SSelfDrawnChildren::SSelfDrawnChildren(std::initializer_list<KWindowBase*> children) {
    for (KWindowBase* child : children) Add(child);
}

SSelfDrawnChildren::SSelfDrawnChildren(KWindowBase* const* children, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Add(children[i]);
}

void SSelfDrawnChildren::Add(KWindowBase* child) {
    K_GUARD_BEGIN
    if (!child) return;
    // Keeps the flag as it was, so a child that was hidden before is still hidden after the
    // restore.
    m_vecSaved.emplace_back(child, child->m_bHidden);
    child->m_bHidden = 1;
    K_GUARD_END(u"SSelfDrawnChildren::Add")
}

// Restores in reverse so that a child added twice ends right: its saved flags are 0 and then 1,
// and going backwards the 0 is written last. The children must outlive this object.
SSelfDrawnChildren::~SSelfDrawnChildren() {
    for (auto it = m_vecSaved.rbegin(); it != m_vecSaved.rend(); ++it) it->first->m_bHidden = it->second;
}

bool WheelScroll(KScrollBarBase* scroll, int32_t delta) {
    if (delta == 0 || !scroll) return false;
    const int32_t position = scroll->GetPosition();
    // One step per call whatever the size of delta: -240 and -120 both move on by one. The
    // position stays within 0 and m_nRange, and the call still returns true at either end.
    scroll->SetPosition(delta < 0 ? std::min(position + 1, scroll->m_nRange) : std::max(position - 1, 0));
    return true;
}

// Gives text such as "150 / 400". The 64 characters are ample, since two 32-bit numbers and the
// separator need fewer than 30.
KBasicString ExpValue(const SDeityKeyData& key) {
    char16_t out[64] = {};
    FormatWideString(out, u"%u / %d", uint32_t(key.dwValue), NeededExp(key.byKeyLev));
    return KBasicString(out);
}

void AddExpTip(KOrvanTipReferenceData& tip, const SDeityKeyData& key) {
    // Label and value are added as separate strings so that each can have its own colour.
    tip.AddNewLineTipString(Text(18824), kTipLineWidth, 0, kNameColour, 0, 0);
    tip.AddTipString(ExpValue(key), kTipLineWidth, 0, kValueColour, 0, 0);
    tip.AddNewLineTipString(Text(18825), kTipLineWidth, 0, kWhite, 0, 0);
}

}  // namespace DeityKeyWindows
