/*
 * Keeps the current input locale in one word, refreshed by CheckInputLocale, and splits its low 16
 * bits into a 10-bit primary and a 6-bit sub language: 0x0404 gives primary 4 and sub 1.
 */
#include "input/InputLocale.h"

#include "core/KException.h"

#include "PlatformLocale.h"

uint32_t CurrentInputLocale = 0;
GetReadingStringFn g_pfnGetReadingString = &GetReadingStringStub;

uint16_t GetLanguage() { return uint16_t(CurrentInputLocale & 0xFFFFu); }

uint32_t GetPrimaryLanguage() { return CurrentInputLocale & 0x3FFu; }

uint32_t GetSubLanguage() { return (CurrentInputLocale & 0xFFFFu) >> 10; }

uint32_t GetReadingStringStub(void*, uint32_t, char16_t*, int32_t*, uint32_t*, uint32_t*) { return 0; }

void CheckInputLocale() {
    K_GUARD_BEGIN
    CurrentInputLocale = Platform::GetInputLocaleWord();
    K_GUARD_END(u"CheckInputLocale")
}
