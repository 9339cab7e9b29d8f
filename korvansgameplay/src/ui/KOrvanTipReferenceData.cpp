// KOrvanTipReferenceData: runs, number formats and the shared measures of
// the tip builder.
#include "ui/KOrvanTipReferenceData.h"

#include "base/StringInfoManager.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowManager.h"

namespace {

// The text of a string id, or null when the id has none (no error text).
const KBasicString* CoreTipText(uint32_t stringId) {
    // The pointer belongs to the string table entry and is only borrowed, so the callers here copy
    // it or hand it on at once. A null result covers four cases: no string manager yet, a lookup
    // that does not return 0, no entry, and an entry without text.
    if (!CStringInfoManager::Exists()) return nullptr;
    const SStringInfo* info = nullptr;
    if (CStringInfoManager::Instance()->GetStringInfo(stringId, info) != 0 || !info || !info->m_pstrText)
        return nullptr;
    return info->m_pstrText.get();
}

// The number is formatted into a string of its own and then appended, so whatever out already
// holds stays in front of it.
void CoreAppendFormat(KBasicString& out, const char16_t* format, double value) {
    KBasicString part;
    part.sprintf(format, value);
    out += part;
}

}  // namespace

// Returns a copy, and an empty string when the id has no text. A caller that must tell the two
// apart needs the id overloads of AddTipString, which report a missing text by returning 0.
KBasicString KOrvanTipReferenceData::TipText(uint32_t stringId) {
    K_GUARD_BEGIN
    const KBasicString* text = CoreTipText(stringId);
    return text ? *text : KBasicString();
    K_GUARD_END(u"KOrvanTipReferenceData::TipText")
}

KBasicString KOrvanTipReferenceData::TipNumber(int64_t value) {
    K_GUARD_BEGIN
    KStringStream text;
    // int64_t is a different built-in type from platform to platform; the cast settles on one
    // stream overload everywhere.
    text << static_cast<long long>(value);
    return text;
    K_GUARD_END(u"KOrvanTipReferenceData::TipNumber")
}

// One string shared by all callers for the life of the program. Its content stays until somebody
// overwrites it, so clear it before building a text and do not hold the reference across a call
// that may use it too.
KBasicString& KOrvanTipReferenceData::Scratch() {
    static KBasicString s_strScratch;
    return s_strScratch;
}

void KOrvanTipReferenceData::AddTipString(const KBasicString& text, int32_t width, int32_t secondWidth,
                                          const KColor& colour, int32_t wrap, int32_t align) {
    K_GUARD_BEGIN
    AddString(text, width, secondWidth, colour, wrap, align);
    K_GUARD_END(u"KOrvanTipReferenceData::AddTipString")
}

// Appends to the current line, like the overload above, but reports the outcome: 0 means the id
// had no text and nothing was added, 1 means the run was added.
int32_t KOrvanTipReferenceData::AddTipString(uint32_t stringId, int32_t width, int32_t secondWidth,
                                             const KColor& colour, int32_t wrap, int32_t align) {
    K_GUARD_BEGIN
    const KBasicString* text = CoreTipText(stringId);
    if (!text) return 0;
    AddString(*text, width, secondWidth, colour, wrap, align);
    return 1;
    K_GUARD_END(u"KOrvanTipReferenceData::AddTipString")
}

void KOrvanTipReferenceData::AddNewLineTipString(const KBasicString& text, int32_t width, int32_t secondWidth,
                                                 const KColor& colour, int32_t wrap, int32_t align) {
    K_GUARD_BEGIN
    AddNewLine();
    AddString(text, width, secondWidth, colour, wrap, align);
    K_GUARD_END(u"KOrvanTipReferenceData::AddNewLineTipString")
}

int32_t KOrvanTipReferenceData::AddNewLineTipString(uint32_t stringId, int32_t width, int32_t secondWidth,
                                                    const KColor& colour, int32_t wrap, int32_t align) {
    K_GUARD_BEGIN
    const KBasicString* text = CoreTipText(stringId);
    // The text is looked up before AddNewLine, so an id without text leaves the tip as it was
    // instead of leaving an empty line behind.
    if (!text) return 0;
    AddNewLine();
    AddString(*text, width, secondWidth, colour, wrap, align);
    return 1;
    K_GUARD_END(u"KOrvanTipReferenceData::AddNewLineTipString")
}

void KOrvanTipReferenceData::InitTipArgument4Generate() {
    K_GUARD_BEGIN
    CTipManager::Instance()->m_bFollowCursor = 0;
    K_GUARD_END(u"KOrvanTipReferenceData::InitTipArgument4Generate")
}

// ---- number formats ----------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::AppendSignNumber(KBasicString& out, int32_t value, int32_t bracketed) {
    K_GUARD_BEGIN
    KStringStream text;
    // Only a positive value needs an explicit sign, because a negative one brings its own minus: 5
    // gives "+5", or "(+5)" bracketed, -3 gives "-3", and 0 stays a bare "0".
    if (bracketed) text << u"(";
    if (value > 0) text << u"+";
    text << value;
    if (bracketed) text << u")";
    out += text;
    K_GUARD_END(u"KOrvanTipReferenceData::AppendSignNumber")
}

// For zero the brackets are dropped as well, so out is left untouched rather than ending in "()".
void KOrvanTipReferenceData::AppendSignNumber_HideZero(KBasicString& out, int32_t value, int32_t bracketed) {
    K_GUARD_BEGIN
    if (value != 0) AppendSignNumber(out, value, bracketed);
    K_GUARD_END(u"KOrvanTipReferenceData::AppendSignNumber_HideZero")
}

// The value is already in percent and is not scaled. The plus sign appears with or without
// brackets, unlike in the thousandths formats below, and %f writes six decimals: 12.5 gives
// "+12.500000%".
void KOrvanTipReferenceData::AppendPercentNumber_HideZero(KBasicString& out, float value, int32_t bracketed) {
    K_GUARD_BEGIN
    if (value == 0.0f) return;
    if (bracketed) out += u"(";
    if (value > 0.0f) out += u"+";
    CoreAppendFormat(out, u"%f", double(value));
    out += u"%";
    if (bracketed) out += u")";
    K_GUARD_END(u"KOrvanTipReferenceData::AppendPercentNumber_HideZero")
}

// The value counts thousandths, so dividing by ten gives percent: 125 gives "12.5%", or "(+12.5%)"
// bracketed. The plus sign is written only inside brackets.
void KOrvanTipReferenceData::AppendThousandthsNumber_HideZero(KBasicString& out, float value, int32_t bracketed) {
    K_GUARD_BEGIN
    if (value == 0.0f) return;
    if (bracketed) out += u"(";
    if (value > 0.0f) {
        if (bracketed) out += u"+";
        CoreAppendFormat(out, u"%1.1f%%", double(value / 10.0f));
    } else {
        // The minus is part of the format and the value is negated to match, so -35 gives "-3.5%"
        // and not a doubled sign.
        CoreAppendFormat(out, u"-%1.1f%%", double(-value / 10.0f));
    }
    if (bracketed) out += u")";
    K_GUARD_END(u"KOrvanTipReferenceData::AppendThousandthsNumber_HideZero")
}

void KOrvanTipReferenceData::AppendThousandthsNumber_AvoidZero(KBasicString& out, float value, int32_t bracketed) {
    K_GUARD_BEGIN
    if (value == 0.0f) return;
    // Rounding up to a whole thousandth first keeps a small bonus visible: 0.3 becomes 1 and
    // prints "0.1%", where the HideZero variant would print "0.0%". Negative values also round
    // upwards, so -12.7 becomes -12 and prints "-1.2%".
    const int32_t whole = CeilToInt(value);
    if (bracketed) out += u"(";
    if (whole >= 0) {
        if (bracketed) out += u"+";
        CoreAppendFormat(out, u"%1.1f%%", double(float(whole) / 10.0f));
    } else {
        // Widened to 64 bits before the negation, since the lowest int32_t has no positive
        // counterpart in 32 bits.
        CoreAppendFormat(out, u"-%1.1f%%", double(float(-int64_t(whole)) / 10.0f));
    }
    if (bracketed) out += u")";
    K_GUARD_END(u"KOrvanTipReferenceData::AppendThousandthsNumber_AvoidZero")
}

// ---- measures and colours ------------------------------------------------------------------------------------------

int32_t KOrvanTipReferenceData::TextWidth(const KBasicString& text, int32_t size) {
    // Without a renderer the width is 0, so a caller that divides by a measured width has to allow
    // for that.
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
    K_GUARD_END(u"KOrvanTipReferenceData::TextWidth")
}

// The measure is one full-width character at size 14, a unit for column widths. It goes through
// TextWidth and is therefore also 0 while there is no renderer.
int32_t KOrvanTipReferenceData::CharWidth() {
    K_GUARD_BEGIN
    return TextWidth(KBasicString(u"一"), 14);
    K_GUARD_END(u"KOrvanTipReferenceData::CharWidth")
}

uint32_t KOrvanTipReferenceData::GetLevelColor(int32_t difference) {
    // The tests run from the highest difference down and each relies on the ones before it, so
    // their order matters. For example 7 is red, 3 orange red, 0 orange, -4 light orange, -5 to -9
    // white, and -10 or lower grey.
    K_GUARD_BEGIN
    if (difference >= 5) return TipColors::kLevelRed;
    if (difference >= 1) return TipColors::kLevelOrangeRed;
    if (difference == 0) return TipColors::kLevelOrange;
    if (difference >= -4) return TipColors::kLevelLightOrange;
    if (difference >= -9) return TipColors::kWhite;
    return TipColors::kLevelGrey;
    K_GUARD_END(u"KOrvanTipReferenceData::GetLevelColor")
}

// Gives 1 only while engine settings exist and their debug mode is exactly 7; missing settings
// count as off.
int32_t KOrvanTipReferenceData::IsItemInfoMode() {
    K_GUARD_BEGIN
    const SEngineSettings* settings = EngineSettings();
    return settings && settings->m_nDebugMode == 7 ? 1 : 0;
    K_GUARD_END(u"KOrvanTipReferenceData::IsItemInfoMode")
}

// Starts its own line, so callers add no line break first.
void KOrvanTipReferenceData::AddDebugLine(const KBasicString& text) {
    K_GUARD_BEGIN
    AddNewLineTipString(text, 0, 0, TipColor(TipColors::kDebugGrey), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::AddDebugLine")
}

// Stays silent unless debug output is on and the string manager, which shows the message, exists.
void KOrvanTipReferenceData::DebugChat(const char16_t* text) {
    K_GUARD_BEGIN
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    K_GUARD_END(u"KOrvanTipReferenceData::DebugChat")
}

// An empty run is added after the line break, so the blank line goes through the same AddNewLine
// and AddString steps as a line with text.
void KOrvanTipReferenceData::AddBlankLine() {
    K_GUARD_BEGIN
    AddNewLineTipString(KBasicString(), 0, 0, TipColor(TipColors::kWhite), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::AddBlankLine")
}
