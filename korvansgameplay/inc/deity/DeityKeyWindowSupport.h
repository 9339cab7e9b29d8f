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

#include "base/OrvansDialogKinds_Deity.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KWideFormat.h"
#include "deity/DeityKeyManager.h"
#include "particles/KEmitterActor.h"
#include "ui/KWindowBase.h"

struct SDeityKeyData;
struct SComposeKeyInfo;
class KPlayerBase;
class KButtonBase;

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

inline bool IsElementKey(int32_t id) { return id >= 1 && id <= kElementKeys; }
inline bool IsFunctionKey(int32_t id) { return id >= kFirstFunctionKey && id <= kLastFunctionKey; }

KPlayerBase* MainPlayer();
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

}  // namespace DeityKeyWindows
