#pragma once
// The input-language word and the reading-string pointer of the
// input-method code.
//
// CurrentInputLocale holds the keyboard layout of the game window's thread in
// the Windows form (language identifier in bits 0-15: primary language in
// bits 0-9, sublanguage in bits 10-15; layout part in bits 16-31). Its only
// writer is CheckInputLocale; the accessors below never refresh it.
//
// The reading-string pointer is what the input-method code calls for an
// input method's "GetReadingString" export; it starts at the do-nothing
// GetReadingStringStub. Null and the stub mean different things to its
// callers: with null they read the input method's private context, with the
// stub they get 0 characters.
//
// Main thread (the window's thread) only; nothing is locked.
#include <cstdint>

// 0 until the first CheckInputLocale.
extern uint32_t CurrentInputLocale;

// Bits 0-15: the language identifier.
uint16_t GetLanguage();
// CurrentInputLocale & 0x3FF (4 Chinese, 17 Japanese, 18 Korean, ...).
uint32_t GetPrimaryLanguage();
// Bits 10-15 (1 traditional, 2 simplified Chinese, ...).
uint32_t GetSubLanguage();

// The type of an input method's "GetReadingString": input context, length
// in characters, character buffer, three 32-bit results; the character count.
using GetReadingStringFn = uint32_t (*)(void* inputContext, uint32_t length, char16_t* buffer, int32_t* error,
                                        uint32_t* vertical, uint32_t* maxLength);
// Ignores every argument, writes through none of them and answers 0.
uint32_t GetReadingStringStub(void* inputContext, uint32_t length, char16_t* buffer, int32_t* error,
                              uint32_t* vertical, uint32_t* maxLength);
// GetReadingStringStub at program start.
extern GetReadingStringFn g_pfnGetReadingString;

// Stores the current input language into CurrentInputLocale. The language
// comes from the platform (Platform::GetInputLocaleWord): no layout is
// forced, so the player's own input method stays active.
void CheckInputLocale();
