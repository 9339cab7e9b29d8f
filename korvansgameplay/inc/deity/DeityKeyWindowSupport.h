#pragma once
// What the compose, feed and repair windows share: the main player's key
// records and the key attribute records, the texts of the string table
// (formatted only through the checked formatter), the experience a level
// needs and the bar it fills, the post-interface effects at a screen point
// and the deity-key state window they return to.
//
// A key attribute record's three last texts are, in order, the key's large
// picture, its line (icon) picture and the particle package of its compose
// beams.
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/KPlayerFace.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KWideFormat.h"
#include "deity/DeityKeyManager.h"
#include "particles/KEmitterActor.h"
#include "ui/KWindowBase.h"

struct SDeityKeyData;
struct SComposeKeyInfo;
class KButtonBase;
class KDeityKeySubLine;
class KItemPicture;
class KLabel;
class KOrvanTipReferenceData;
class KScrollBarBase;

namespace DeityKeyWindows {

inline constexpr int32_t kElementKeys = 8;
inline constexpr int32_t kFunctionKeys = 10;
inline constexpr int32_t kFirstFunctionKey = CDeityKeyManager::kFunctionKeyStartID;
inline constexpr int32_t kLastFunctionKey = kFirstFunctionKey + kFunctionKeys - 1;
inline constexpr int32_t kTipLineWidth = 290;
inline constexpr int32_t kFullBarWidth = 222;

inline constexpr KColor kWhite{255, 255, 255, 255};
inline constexpr KColor kNameColour{255, 150, 150, 255};
inline constexpr KColor kValueColour{255, 255, 255, 0};
inline constexpr KColor kRed{255, 255, 0, 0};
inline constexpr KColor kGreen{255, 0, 255, 0};
inline constexpr KColor kCaptionColour{255, 69, 59, 37};
inline constexpr KColor kBarColour{255, 225, 80, 225};
inline constexpr KColor kOutlineBlack{255, 0, 0, 0};
inline constexpr KColor kDamagedColour{255, 200, 200, 200};

inline bool IsElementKey(int32_t id) { return id >= 1 && id <= kElementKeys; }
inline bool IsFunctionKey(int32_t id) { return id >= kFirstFunctionKey && id <= kLastFunctionKey; }

KPlayerFace MainPlayer();
// The main player's record of the key, or null.
const SDeityKeyData* HeldKey(int32_t id);
// The main player's compose information of the key, or null.
const SComposeKeyInfo* ComposeInfo(int32_t id);
// The composed count of an element key (0 without compose information).
int32_t ComposedCount(int32_t id);
// The key attribute record, or null.
SDeityKeyAttr* KeyAttr(int32_t id);
const KBasicString& KeyPictureName(const SDeityKeyAttr& attr);
const KBasicString& KeyLinePictureName(const SDeityKeyAttr& attr);
const KBasicString& KeyBeamPackage(const SDeityKeyAttr& attr);
int32_t MaxComposeNum(int32_t id);

// The string table's text of an id (empty without one).
KBasicString Text(uint32_t id);
// The interface string table's text of an id (the key names the feed
// window draws).
KBasicString UIText(uint32_t id);
// The text of an id used as a format with typed arguments: a conversion
// that asks for another kind of argument prints itself and reads nothing.
template <class... A>
KBasicString Formatted(uint32_t id, const A&... args) {
    const KBasicString format = Text(id);
    char16_t out[1024] = {};
    FormatWideString(out, format.c_str(), args...);
    return KBasicString(out);
}
// A text built from names used as a format: every "%" of the names is
// doubled, so the names print as themselves.
KBasicString EscapePercent(const KBasicString& text);
void ShowMessage(uint32_t id);

// The experience a key level needs: the level table for levels 1 to 100,
// -1 for any other level.
int32_t NeededExp(int32_t level);
// The bar's width for the experience against the need: trunc(min(exp /
// need, 1) x full); a need of 0 or less draws an empty bar.
int32_t BarWidth(uint32_t experience, int32_t needed, double full);

// A post-interface effect at a screen point; its handle (empty when none
// was spawned).
SEmitterInfo SpawnAt(const KBasicString& package, int32_t x, int32_t y);
// The world point in front of the interface camera for a screen point.
KVector3 PostUIWorldPos(int32_t x, int32_t y);
// Aims the emitter's third process when it is a beam.
void AimBeam(KEmitterActor* emitter, const KVector3& target);
// The centre of a window on the screen (integer halves).
KPoint CentreOf(KWindowBase* window);

void Show(KWindowBase* window, bool shown);
void SetButton(KButtonBase* button, int32_t state);
// The window `kind` hides: the deity-key state window of the region is
// shown again (flags 18) when its key page opened that window in its
// place; a window an NPC opened leaves the state window as it is.
void ReturnToStateWindow(uint16_t kind);
void HideTipOf(KWindowBase* window);
// The static text 0 of a window ("" without one).
KBasicString StaticText0(KWindowBase* window);

// The element-key lines (keys 1-8) and function-key lines (keys 32-41) a
// key window chooses from, bound from its children by position.
struct SKeyLines {
    KDeityKeySubLine* apElement[kElementKeys] = {};
    KDeityKeySubLine* apFunction[kFunctionKeys] = {};

    // Function lines from child `firstFunction` on, element lines from
    // `firstElement` on; a missing or other child leaves its line unbound.
    // `ownPicture` false leaves each line's picture to the window.
    void Bind(KWindowBase* window, int32_t firstFunction, int32_t firstElement, bool ownPicture);
    void Clear();
    KDeityKeySubLine* Line(int32_t id) const;
    // Every line unchosen; the function lines only.
    void Unchoose();
    void UnchooseFunctions();
    // Every line unchosen, then the line of `id` chosen.
    void Choose(int32_t id);
    // Lines of keys not held are hidden; the held keys' lines (of the
    // element or the function range) are shown, damaged ones marked.
    void Refresh(bool element);
    // The key whose line is hovered, 0 for none.
    int32_t HoveredKey(const KWindowBase* hovered) const;
};

// A command that chooses a key: a line's click, or command 1 with a
// function key's id; the id is the command's parameter.
bool IsKeyChoice(uint32_t command, intptr_t param);
// The chosen key's card: with a held key and its record the picture takes
// the key's large picture and picture, level and name show (1); without a
// held key they hide (0); a held key without a record leaves them (-1).
int32_t ShowKeyCard(KItemPicture* picture, KLabel* level, KWindowBase* name, int32_t id);
// The level label ("level" format, or the no-level text) and the name
// window's name of the key.
void ShowKeyLevel(KLabel* level, KWindowBase* name, int32_t id);
// The main experience bar of the chosen key, drawn by the window in the
// bar colour at `origin` plus the bar's place: its width, or -1 (hidden,
// nothing drawn) without a held key or before the deity-key function is open.
int32_t DrawMainBar(KWindowBase* bar, int32_t id, const KPoint& origin);
// A picture child drawn by its window: its picture at `origin` plus its
// place, `width` wide and its own height, in `colour`, into the cache
// (alpha written); nothing without a picture.
void DrawPicture(KWindowBase* picture, const KPoint& origin, int32_t width, const KColor& colour);

// The children a window draws itself (in its own colours), hidden from the
// toolkit's children pass while it runs, so that they are drawn once.
class SSelfDrawnChildren {
public:
    explicit SSelfDrawnChildren(std::initializer_list<KWindowBase*> children);
    SSelfDrawnChildren(KWindowBase* const* children, int32_t count);
    void Add(KWindowBase* child);
    // Hides them now; the destructor gives back their hidden flags.
    ~SSelfDrawnChildren();
    SSelfDrawnChildren(const SSelfDrawnChildren&) = delete;
    SSelfDrawnChildren& operator=(const SSelfDrawnChildren&) = delete;

private:
    std::vector<std::pair<KWindowBase*, int32_t>> m_vecSaved;
};
// The mouse wheel moves the scroll bar one line (down for a negative
// delta); false when there is no bar or no turn.
bool WheelScroll(KScrollBarBase* scroll, int32_t delta);
// "experience / need" of a held key.
KBasicString ExpValue(const SDeityKeyData& key);
// The experience tip of a held key.
void AddExpTip(KOrvanTipReferenceData& tip, const SDeityKeyData& key);

}  // namespace DeityKeyWindows
