#pragma once
// The text codes that chat, mail and message texts carry: a backslash, a
// code letter with its arguments, a closing backslash. The game's chat
// parses them into links; the toolkit's widgets only guard against typing
// that would make or break one, through this one table.
#include <cstdint>

// Link kinds of a parsed code; the first six share their numbers with the
// link sub-commands game windows send (kind << 16 | 1, 2 or 57).
enum EHyperLinkKind : uint16_t {
    HyperLinkNone = 9,         // mode codes: nothing to click
    HyperLinkItem = 10,
    HyperLinkName = 11,
    HyperLinkMap = 12,
    HyperLinkNPC = 13,
    HyperLinkNormalColor = 14,
    HyperLinkSocialMotion = 16,
    HyperLinkPackedItem = 27,
    HyperLinkMapPosition = 28,
    HyperLinkNumberedText = 29,
};

namespace KTextCodes {

constexpr char16_t kCodeMark = u'\\';
// The letters the edit box refuses right behind a backslash ("/" opens the
// end form of "C", "c" and "X").
constexpr char16_t kGuardedLetters[] = u"TIPSNMLmCcXn/";
// The letter the rich text input refuses right behind a backslash.
constexpr char16_t kItemLetter = u'I';
// The packed item link the edit box carries ("\T" with packed data).
constexpr char16_t kPackedItemLetter = u'T';
// A backslash and this letter end a line in the rich text editor.
constexpr char16_t kLineBreakLetter = u'n';

// True when `letter` may not follow a backslash in typed text.
constexpr bool IsGuardedLetter(char16_t letter) {
    for (const char16_t* p = kGuardedLetters; *p; ++p)
        if (*p == letter) return true;
    return false;
}

}  // namespace KTextCodes
