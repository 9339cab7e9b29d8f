#pragma once
// SPopupCallbackData: the record a pop-up dialog hands its owner's callback
// (KDialogBase::m_pfnCallback) when it closes: the result (1 OK, 0 cancel),
// the number the calculator took (0 for texts) and the text a text pop-up
// took (zeroed for the calculator), always ending with a terminator.
// Callers read the field their pop-up kind fills.
#include <cstdint>
#include <cstring>

#include "core/KBasicString.h"

struct SPopupCallbackData {
    static constexpr int32_t kTextUnits = 1024;

    int32_t nResult = 0;
    int32_t nNumber = 0;
    char16_t szText[kTextUnits] = {};

    // The text, cut to 1023 units so that it ends with a terminator.
    void SetText(const KBasicString& text) {
        std::memset(szText, 0, sizeof(szText));
        int32_t n = text.Length();
        if (n > kTextUnits - 1) n = kTextUnits - 1;
        if (n > 0) std::memcpy(szText, text.c_str(), size_t(n) * sizeof(char16_t));
    }
    // Zeroes the text (a password must not stay in memory after the call).
    void Wipe() {
        volatile char16_t* p = szText;
        for (int32_t i = 0; i < kTextUnits; ++i) p[i] = 0;
    }
};
static_assert(sizeof(SPopupCallbackData) == 2056, "result, number and 1024 text units");

// Calls a dialog's owner callback with the record, when both are set.
class KDialogBase;
void CallPopupCallback(KDialogBase* dialog, const SPopupCallbackData& data);
