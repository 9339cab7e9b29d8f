#pragma once
// What the social managers (friends, mail, chat rooms, marriage) share to
// read their server messages at fixed payload offsets and to report: reads
// that answer 0 past the end, texts that end within their field and within
// the payload, debug lines, log lines and game messages that do nothing when
// their manager is not there. The window helpers on top of it (buttons, the
// shared pop-up input) are ui/SocialWindowSupport.h.
//
// Offsets here count from the start of the payload (the byte after the
// 4-byte header).
#include <cstdint>
#include <string>

#include "base/PopupCallbackData.h"
#include "audio/SystemSoundManager.h"
#include "base/StringInfoManager.h"
#include "core/KBasicString.h"
#include "core/LogManager.h"
#include "MessageReader.h"
#include "MessageWriter.h"

namespace social_wire {

template <class T>
T At(const CMessageReader& message, size_t offset) {
    T value{};
    message.ReadAt(offset, value);
    return value;
}
inline uint8_t U8(const CMessageReader& m, size_t o) { return At<uint8_t>(m, o); }
inline uint16_t U16(const CMessageReader& m, size_t o) { return At<uint16_t>(m, o); }
inline uint32_t U32(const CMessageReader& m, size_t o) { return At<uint32_t>(m, o); }
inline uint64_t U64(const CMessageReader& m, size_t o) { return At<uint64_t>(m, o); }

// A text of at most 'units' UTF-16 units from 'offset': it ends at the
// first zero unit, the field's end or the payload's end, whichever comes
// first. 'cut' (when given) tells whether it ended without a zero unit.
inline KBasicString Text(const CMessageReader& m, size_t offset, size_t units, bool* cut = nullptr) {
    std::u16string text;
    bool ended = false;
    for (size_t i = 0; i < units; ++i) {
        uint16_t unit = 0;
        if (!m.ReadAt(offset + 2 * i, unit)) break;
        if (unit == 0) {
            ended = true;
            break;
        }
        text.push_back(char16_t(unit));
    }
    if (cut) *cut = !ended;
    return KBasicString(std::u16string_view(text));
}

// Copies up to 'units' units into a field of 'units' units whose last unit
// stays zero.
inline void CopyText(const KBasicString& text, char16_t* field, int32_t units) {
    for (int32_t i = 0; i < units; ++i) field[i] = 0;
    const int32_t n = text.Length() < units - 1 ? text.Length() : units - 1;
    for (int32_t i = 0; i < n; ++i) field[i] = text.c_str()[i];
}
inline KBasicString FieldText(const char16_t* field, int32_t units) {
    int32_t n = 0;
    while (n < units && field[n] != 0) ++n;
    return KBasicString(field, n);
}

// A text in a field of 'units' units, cut and zero-filled.
inline void WriteField(CMessageWriter& w, const KBasicString& text, int32_t units) {
    for (int32_t i = 0; i < units; ++i) w.WriteU16(i < text.Length() && i < units - 1 ? uint16_t(text.c_str()[i]) : 0);
}

// A text followed by a number in decimal.
inline KBasicString FormatNumberLine(const char16_t* text, int32_t number) {
    std::u16string line(text);
    for (char c : std::to_string(number)) line.push_back(char16_t(c));
    return KBasicString(std::u16string_view(line));
}

// A number in decimal.
inline KBasicString Decimal(int64_t n) {
    std::u16string text;
    for (char c : std::to_string(n)) text.push_back(char16_t(c));
    return KBasicString(std::u16string_view(text));
}
// A system sound, when the sound manager is there.
inline void PlaySound(int32_t slot) {
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(slot);
}

// The debug line (only while debug texts are on).
inline void Debug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}
template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}
template <class... A>
void Show(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}
// The text of a string id (empty without the table).
inline KBasicString StringText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The result and text of a pop-up's callback record (false: cancelled or
// no record).
inline bool PopupText(const void* data, int32_t size, KBasicString& text) {
    if (!data || size < int32_t(sizeof(SPopupCallbackData))) return false;
    const auto* record = static_cast<const SPopupCallbackData*>(data);
    int32_t n = 0;
    while (n < SPopupCallbackData::kTextUnits && record->szText[n] != 0) ++n;
    text = KBasicString(record->szText, n);
    return record->nResult == 1;
}

}  // namespace social_wire
