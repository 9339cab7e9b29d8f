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
    if (!CStringInfoManager::Exists()) return nullptr;
    const SStringInfo* info = nullptr;
    if (CStringInfoManager::Instance()->GetStringInfo(stringId, info) != 0 || !info || !info->m_pstrText)
        return nullptr;
    return info->m_pstrText.get();
}

void CoreAppendFormat(KBasicString& out, const char16_t* format, double value) {
    KBasicString part;
    part.sprintf(format, value);
    out += part;
}

}  // namespace

KBasicString KOrvanTipReferenceData::TipText(uint32_t stringId) {
    const KBasicString* text = CoreTipText(stringId);
    return text ? *text : KBasicString();
}

KBasicString KOrvanTipReferenceData::TipNumber(int64_t value) {
    KStringStream text;
    text << static_cast<long long>(value);
    return text;
}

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
    if (!text) return 0;
    AddNewLine();
    AddString(*text, width, secondWidth, colour, wrap, align);
    return 1;
    K_GUARD_END(u"KOrvanTipReferenceData::AddNewLineTipString")
}

void KOrvanTipReferenceData::InitTipArgument4Generate() {
    CTipManager::Instance()->m_bFollowCursor = 0;
}

// ---- number formats ----------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::AppendSignNumber(KBasicString& out, int32_t value, int32_t bracketed) {
    KStringStream text;
    if (bracketed) text << u"(";
    if (value > 0) text << u"+";
    text << value;
    if (bracketed) text << u")";
    out += text;
}

void KOrvanTipReferenceData::AppendSignNumber_HideZero(KBasicString& out, int32_t value, int32_t bracketed) {
    if (value != 0) AppendSignNumber(out, value, bracketed);
}

void KOrvanTipReferenceData::AppendPercentNumber_HideZero(KBasicString& out, float value, int32_t bracketed) {
    if (value == 0.0f) return;
    if (bracketed) out += u"(";
    if (value > 0.0f) out += u"+";
    CoreAppendFormat(out, u"%f", double(value));
    out += u"%";
    if (bracketed) out += u")";
}

void KOrvanTipReferenceData::AppendThousandthsNumber_HideZero(KBasicString& out, float value, int32_t bracketed) {
    if (value == 0.0f) return;
    if (bracketed) out += u"(";
    if (value > 0.0f) {
        if (bracketed) out += u"+";
        CoreAppendFormat(out, u"%1.1f%%", double(value / 10.0f));
    } else {
        CoreAppendFormat(out, u"-%1.1f%%", double(-value / 10.0f));
    }
    if (bracketed) out += u")";
}

void KOrvanTipReferenceData::AppendThousandthsNumber_AvoidZero(KBasicString& out, float value, int32_t bracketed) {
    if (value == 0.0f) return;
    const int32_t whole = CeilToInt(value);
    if (bracketed) out += u"(";
    if (whole >= 0) {
        if (bracketed) out += u"+";
        CoreAppendFormat(out, u"%1.1f%%", double(float(whole) / 10.0f));
    } else {
        CoreAppendFormat(out, u"-%1.1f%%", double(float(-int64_t(whole)) / 10.0f));
    }
    if (bracketed) out += u")";
}

// ---- measures and colours ------------------------------------------------------------------------------------------

int32_t KOrvanTipReferenceData::TextWidth(const KBasicString& text, int32_t size) {
    if (!g_KRenderInterface) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
}

int32_t KOrvanTipReferenceData::CharWidth() { return TextWidth(KBasicString(u"一"), 14); }

uint32_t KOrvanTipReferenceData::GetLevelColor(int32_t difference) {
    if (difference >= 5) return TipColors::kLevelRed;
    if (difference >= 1) return TipColors::kLevelOrangeRed;
    if (difference == 0) return TipColors::kLevelOrange;
    if (difference >= -4) return TipColors::kLevelLightOrange;
    if (difference >= -9) return TipColors::kWhite;
    return TipColors::kLevelGrey;
}

int32_t KOrvanTipReferenceData::IsItemInfoMode() {
    const SEngineSettings* settings = EngineSettings();
    return settings && settings->m_nDebugMode == 7 ? 1 : 0;
}

void KOrvanTipReferenceData::AddDebugLine(const KBasicString& text) {
    AddNewLineTipString(text, 0, 0, TipColor(TipColors::kDebugGrey), 0, 0);
}

void KOrvanTipReferenceData::DebugChat(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void KOrvanTipReferenceData::AddBlankLine() {
    AddNewLineTipString(KBasicString(), 0, 0, TipColor(TipColors::kWhite), 0, 0);
}
