#pragma once
// The text codes that chat, mail and message texts carry: a backslash, a
// code letter with its arguments, a closing backslash. The game's chat
// parses them into links; the toolkit's widgets only guard against typing
// that would make or break one, through this one table.
#include <cstdint>
#include <string_view>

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

// True when `letter` is the rich text input's guarded letter.
constexpr bool IsItemLetter(char16_t letter) { return letter == kItemLetter; }

// The guards of the edit box and the rich text input, each with its own set
// of letters (IsGuardedLetter, IsItemLetter). A unit 0 stands for "no
// character there" and never forms a code.
using LetterTest = bool (*)(char16_t);

// True when `left` followed by `right` reads as a code of a guarded letter:
// the test for two units that an edit would put side by side (typing between
// them, or removing what stood between them).
constexpr bool FormsCode(char16_t left, char16_t right, LetterTest isLetter) {
    return left == kCodeMark && isLetter(right);
}

// True when `typed`, put between the units `before` and `at`, forms a code
// at either seam or inside itself.
constexpr bool TypingFormsCode(char16_t before, std::u16string_view typed, char16_t at, LetterTest isLetter) {
    if (typed.empty()) return false;
    if (FormsCode(before, typed.front(), isLetter)) return true;
    for (size_t i = 1; i < typed.size(); ++i)
        if (FormsCode(typed[i - 1], typed[i], isLetter)) return true;
    return FormsCode(typed.back(), at, isLetter);
}

}  // namespace KTextCodes
