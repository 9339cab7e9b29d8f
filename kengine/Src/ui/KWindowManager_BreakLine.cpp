// KWindowManager: line breaking of UI text. The game's window manager
// inherits these; the toolkit's own classes (tip text, the board
// transition's captions, the rich editor) call them here.
//
// Every pass consumes at least one character, so a width narrower than a
// character still ends; modes 1 to 7 with a width of 0 or less leave the
// text as it is.
#include <algorithm>
#include <string>
#include <vector>

#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowManager.h"

namespace {
// The floor is applied before the test for a width of 0 or less, so mode 2 still works, with 290,
// when it is given 0 or a negative width.
constexpr int32_t kFirstLineMinWidth = 290;  // mode 2 never breaks narrower

// Counts ASCII letters, digits and punctuation plus the Turkish letters as parts of a word. The
// space (0x20) is left out, so a run of word characters ends at it.
bool BreakLineIsWordChar(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    switch (c) {
    case 0x011F: case 0x011E: case 0x00FC: case 0x00DC: case 0x015F: case 0x015E:
    case 0x0131: case 0x0130: case 0x00F6: case 0x00D6: case 0x00E7: case 0x00C7:
        return true;
    default:
        break;
    }
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Classes: 0 word character, 1 opening bracket, 2 closing bracket, 3 anything else, such as a
// space or an ideograph. The word test runs first, so ASCII brackets are class 0 and only the wide
// forms reach 1 and 2.
int32_t BreakLineClassOf(char16_t c) {
    if (BreakLineIsWordChar(c)) return 0;
    switch (c) {
    case 0xFF08: case 0x300C: case 0xFF5B: case 0x3014: case 0x3010: case 0x3008:
    case 0xFE59: case 0xFE5B: case 0xFE5D: case 0xFF1C: case 0x300E: case 0x300A:
        return 1;
    case 0xFF09: case 0x300D: case 0xFF5D: case 0x3015: case 0x3011: case 0x3009:
    case 0xFE5A: case 0xFE5C: case 0xFE5E: case 0xFF1E: case 0x300F: case 0x300B:
        return 2;
    default:
        return 3;
    }
}

// Clamps count to the end of the text, so callers may ask for more characters than remain; a start
// past the end measures 0.
int32_t BreakLineWidth(const std::u16string& text, size_t start, size_t count, int32_t fontSize) {
    if (start >= text.size()) return 0;
    count = std::min(count, text.size() - start);
    return KWindowManager::MeasureText(text.data() + start, int32_t(count), fontSize);
}

// Mode 0: character classes and forced breaks.
std::u16string BreakLineByClass(const std::u16string& text, int32_t limit, int32_t fontSize) {
    // Finished lines move from rest to result, and each turn of the outer loop settles one line
    // from the front of rest.
    std::u16string result;
    std::u16string rest = text;
    while (!rest.empty()) {
        size_t len = rest.size();
        // w counts the characters accepted for this line. It is signed because a limit of 0 or
        // less already stops the scan at w = 0 and takes it to -1, before it is raised to 1 below.
        int64_t w = 0;
        bool cutByWidth = false;
        bool restarted = false;
        while (w < int64_t(len)) {
            // A line has to stay strictly narrower than limit: the first prefix that reaches it
            // gives up its last character.
            if (BreakLineWidth(rest, 0, size_t(w), fontSize) >= limit) {
                w -= 1;
                cutByWidth = true;
                break;
            }
            const size_t i = size_t(w);
            if (rest[i] == u'\n') {
                result.append(rest, 0, i + 1);
                rest.erase(0, i + 1);
                restarted = true;
                break;
            }
            // A backslash followed by the letter n counts as a break already present: the pair is
            // copied unchanged and no line feed is added.
            if (rest[i] == u'\\' && i + 1 < len && rest[i + 1] == u'n') {
                result.append(rest, 0, i + 2);
                rest.erase(0, i + 2);
                restarted = true;
                break;
            }
            ++w;
        }
        if (restarted) continue;
        // The loop measures prefixes of at most len - 1 characters, so the whole remainder still
        // has to be checked here.
        if (!cutByWidth && BreakLineWidth(rest, 0, len, fontSize) >= limit) w = int64_t(len) - 1;
        if (w < 1) w = 1;  // at least one character per line
        if (w >= int64_t(len)) {
            result += rest;
            break;
        }
        const size_t at = size_t(w);
        size_t end = at;
        // The cut falls between rest[at - 1] and rest[at]. An opening bracket left at the end of
        // the line moves down to the next one, unless it is the line's only character.
        const int32_t c = BreakLineClassOf(rest[at - 1]);
        if (c != 0) {
            if (c == 1 && at > 1) end = at - 1;
        } else {
            const int32_t next = BreakLineClassOf(rest[at]);
            // The cut would split a word or part it from its closing bracket, so it moves back to
            // the word's start. With room for 8 characters of "hello world", at is 8 and s stops
            // at 6, giving "hello " and "world".
            if (next != 1 && next != 3) {
                size_t s = at;
                while (s > 0 && BreakLineClassOf(rest[s - 1]) == 0) --s;
                // The word fills the whole line, so it is split at the width.
                if (s == 0) {
                    end = at;
                } else if (BreakLineClassOf(rest[s - 1]) == 1) {
                    // Takes the opening bracket down with its word; if the bracket starts the
                    // line, that would leave nothing, so the word is split instead.
                    end = s > 1 ? s - 1 : at;
                } else {
                    end = s;
                }
            }
        }
        result.append(rest, 0, end);
        result += u'\n';
        rest.erase(0, end);
    }
    return result;
}

// Modes 1 to 7: words separated by spaces.
void BreakLineBySpaces(std::u16string& text, int32_t width, int32_t mode, int32_t fontSize) {
    if (mode == 2 && width <= kFirstLineMinWidth) width = kFirstLineMinWidth;
    if (width <= 0) return;
    // total is a running figure for the width still to be laid out from start. It is adjusted by
    // arithmetic after each line, not measured again.
    int64_t total = BreakLineWidth(text, 0, text.size(), fontSize);
    int64_t start = 0;
    int64_t length = int64_t(text.size());
    while (total >= width) {
        int64_t n = 1;
        while (BreakLineWidth(text, size_t(start), size_t(n), fontSize) < width) {
            ++n;
            // Measuring is clamped at the end of the text, so a larger n would add nothing: the
            // remainder fits and the work is done.
            if (n > length) return;
        }
        if (n < 2) n = 2;  // the line takes at least one character
        // n is the first count that reaches width, so cut is the index of the last character that
        // still fits. If n is 5 and start is 0, characters 0 to 3 fit and cut is 3.
        const int64_t cut = start + n - 2;
        // The break point: the last space at or before the cut, on this line.
        int64_t b = -1;
        for (int64_t i = std::min(cut, length - 1); i >= start; --i)
            if (text[size_t(i)] == u' ') {
                b = i;
                break;
            }
        // A space at index 0 is no break point; in modes 1, 2 and 7 it would cut the text down to
        // nothing.
        bool hasBreak = b > 0;
        if (hasBreak) {
            int64_t e = length;
            if (cut + 1 < length && text[size_t(cut + 1)] == u' ') {
                e = cut;
            } else {
                for (int64_t i = cut + 2; i < length; ++i)
                    if (text[size_t(i)] == u' ') {
                        e = i;
                        break;
                    }
            }
            // Measures from the break space to the end of the word after it. If that piece is
            // wider than a whole line, moving the word down would not make it fit, so the space is
            // given up as a break.
            const int64_t pieceLength = std::max<int64_t>(e - b, 0);
            if (BreakLineWidth(text, size_t(b), size_t(pieceLength), fontSize) > width) hasBreak = false;
        }
        // Room left unused between the break and the full width.
        const int64_t rem =
            hasBreak ? width - BreakLineWidth(text, size_t(start), size_t(std::max<int64_t>(b - start, 0)), fontSize)
                     : 0;
        switch (mode) {
        case 1:
        case 2:
        case 7:
            // These modes keep the first line only and drop the rest, so start is still 0 here.
            text.resize(size_t(hasBreak ? b : std::max<int64_t>(cut, 1)));
            return;
        case 5:
        case 6:
            if (hasBreak) {
                std::u16string fill;
                if (rem > 0) {
                    const int32_t space = BreakLineWidth(u" ", 0, 1, fontSize);
                    fill = u" ";
                    // No line feed is written in modes 5 and 6; the break space grows into a run
                    // of spaces at least rem wide. The test on space and the 4096 cap end the loop
                    // when spaces measure 0 or very little.
                    while (space > 0 && BreakLineWidth(fill, 0, fill.size(), fontSize) < rem && fill.size() < 4096)
                        fill += u' ';
                }
                text.replace(size_t(b), 1, fill);
                if (rem > 0) total += rem;
            }
            break;
        default:
            if (hasBreak) {
                text[size_t(b)] = u'\n';
                // Offsets the full width subtracted below, so total falls by what the line really
                // used: with width 100, 80 used and total 250, it becomes 270 and then 170.
                if (rem > 0) total += rem;
            }
            break;
        }
        start = hasBreak ? b + 1 : cut + 1;
        total -= width;
        // Padding in modes 5 and 6 can lengthen the text, so the scan bound is read again.
        length = int64_t(text.size());
    }
}
}  // namespace

// Gives 0 while there is no renderer, so text then counts as having no width. The copy is needed
// because CalcTextWidth gets no length, only a terminated string.
int32_t KWindowManager::MeasureText(const char16_t* text, int32_t count, int32_t fontSize) {
    if (!g_KRenderInterface || !text || count <= 0) return 0;
    const std::u16string piece(text, size_t(count));
    return int32_t(g_KRenderInterface->CalcTextWidth(piece.c_str(), fontSize, 0));
}

// An index outside the text gives 3, the class of ordinary characters, so callers can ask about a
// neighbour past either end.
int32_t KWindowManager::GetBreakClass(const KBasicString& text, int32_t index) {
    if (index < 0 || index >= text.Length()) return 3;
    return BreakLineClassOf(text[index]);
}

void KWindowManager::BreakLine(KBasicString& text, int32_t width, int32_t mode, int32_t fontSize) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) return;
    std::u16string work(text.View());
    if (mode == 0)
        work = BreakLineByClass(work, width, fontSize);
    else
        BreakLineBySpaces(work, width, mode, fontSize);
    text = KBasicString(work.data(), int32_t(work.size()));
    K_GUARD_END(u"KOrvansWindowManager::BreakLine")
}

// Wraps between whole words, never inside one, and returns the line count: 0 for empty text,
// otherwise 1 plus one for each break, including one at the very end.
int32_t KWindowManager::BreakLine(KBasicString& text, int32_t width, int32_t fontSize) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) return 0;
    const std::u16string source(text.View());
    // A word carries the space or line feed that ends it, and its width includes that character.
    // The pieces therefore cover the source without gaps, and joining them restores it.
    struct SWord {
        size_t start, count;
        int32_t width;
        bool endsWithLineFeed;
    };
    std::vector<SWord> words;
    size_t begin = 0;
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] == u' ' || source[i] == u'\n') {
            words.push_back({begin, i + 1 - begin, BreakLineWidth(source, begin, i + 1 - begin, fontSize),
                             source[i] == u'\n'});
            begin = i + 1;
        }
    if (begin < source.size())
        words.push_back({begin, source.size() - begin, BreakLineWidth(source, begin, source.size() - begin, fontSize),
                         false});
    std::u16string out;
    int32_t lines = 1;
    int64_t sum = 0;
    for (const SWord& word : words) {
        sum += word.width;
        if (sum >= width || word.endsWithLineFeed) {
            ++lines;
            sum = 0;
            if (!word.endsWithLineFeed) {
                out += u'\n';
                sum = word.width;
            }
        }
        out.append(source, word.start, word.count);
    }
    text = KBasicString(out.data(), int32_t(out.size()));
    return lines;
    K_GUARD_END(u"KOrvansWindowManager::BreakLine")
}

int32_t KWindowManager::CalculationEndWord(const KBasicString& text, int32_t x, int32_t gap, int32_t cutWidth,
                                           int32_t alignment, int32_t fontSize) {
    K_GUARD_BEGIN
    int32_t w = MeasureText(text.c_str(), text.Length(), fontSize);
    // With a cutWidth the end is taken from the shortened text, dots included, not from the full
    // text.
    if (cutWidth != 0) {
        KBasicString cut;
        int32_t shortened = 0;
        StringTooLongProcess1(cut, cutWidth, fontSize, shortened, KBasicString(u"..."), text);
        w = MeasureText(cut.c_str(), cut.Length(), fontSize);
    }
    // The width counts in half for alignment 4 and not at all for 1. With x 100, width 61 and gap
    // 5, the result is 136 for 4, 105 for 1 and 166 otherwise.
    if (alignment == 4)
        w = w / 2 + 1;
    else if (alignment == 1)
        w = 0;
    return x + w + gap;
    K_GUARD_END(u"KOrvansWindowManager::CalculationEndWord")
}
