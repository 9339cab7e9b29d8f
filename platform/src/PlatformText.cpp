/*
 * Converts text between UTF-16, UTF-8 and numbered code pages. UTF-8 is handled by hand; other
 * pages go through iconv as UTF-16LE bytes, with kCodePageAnsi standing for a page set at run
 * time. Malformed input does not stop a conversion: it is replaced by U+FFFD, or by "?" when iconv
 * writes to a code page. UTF-8 is read through ReadUtf8 alone, so decoding and the well-formedness
 * test agree on what is valid.
 */
#include "PlatformText.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
namespace {
std::atomic<unsigned> g_ansiCodePage{kCodePageUtf8};

std::string IconvName(unsigned codePage) {
    if (codePage == kCodePageAnsi) codePage = g_ansiCodePage.load();
    switch (codePage) {
        case kCodePageUtf8: return "UTF-8";
        case 936: return "GBK";
        case 950: return "BIG5";
        case 949: return "CP949";
        case 932: return "SHIFT_JIS";
        case 20127: return "ASCII";
        // 1252 becomes "CP1252"; whether iconv knows the name shows only in Convert.
        default: return "CP" + std::to_string(codePage);
    }
}

// Runs iconv over the whole input; bytes it cannot convert are replaced and
// skipped, so the conversion always finishes.
std::string Convert(const std::string& to, const std::string& from, const char* in, size_t inLen,
                    const std::string& replacement, size_t unitSize) {
    std::string out;
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == (iconv_t)-1) {
        // A source page iconv does not know is read as UTF-8 instead. If the target is the unknown
        // one, this fails too and the result is empty.
        cd = iconv_open(to.c_str(), "UTF-8");
        if (cd == (iconv_t)-1) return out;
    }
    std::vector<char> buf(inLen * 4 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLen;
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (r == (size_t)-1) {
            // The output buffer was full: what it held is already appended and src has moved on,
            // so the next round continues from there.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one input unit and go on.
            out += replacement;
            // The minimum keeps srcLeft from wrapping below zero when the input ends inside a
            // unit, such as one byte left of a two-byte unit.
            size_t skip = std::min(srcLeft, unitSize);
            src += skip;
            srcLeft -= skip;
            // Puts the converter back in its starting state, so no shift state carries over past
            // the replaced input.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::u16string BytesToU16(const std::string& bytes) {
    // The low byte comes first, so 41 00 gives u'A'; an odd last byte is dropped.
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return out;
}

std::string U16ToBytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = char(text[i] & 0xFF);
        bytes[2 * i + 1] = char(text[i] >> 8);
    }
    return bytes;
}
}  // namespace

// The stored page is never kCodePageAnsi itself, so IconvName resolves it in one step.
void SetAnsiCodePage(unsigned codePage) { g_ansiCodePage = codePage == kCodePageAnsi ? kCodePageUtf8 : codePage; }
unsigned GetAnsiCodePage() { return g_ansiCodePage.load(); }

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For the pair D83D DE00 (hexadecimal), 3D << 10 is F400; adding 200 and 10000 gives
            // 1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {
// Past every code point: what ReadUtf8 answers for an ill-formed part.
constexpr char32_t kUtf8IllFormed = 0xFFFFFFFFu;

// pos must be below text.size(). Each call moves it by at least one byte, so a loop over the text
// ends even on malformed input.
char32_t ReadUtf8(std::string_view text, size_t& pos) {
    const size_t n = text.size();
    const uint8_t b = uint8_t(text[pos]);
    ++pos;
    if (b < 0x80) return b;
    // The well-formed sequences (Unicode, table 3-7): the lead byte fixes the
    // length and the range of the second byte, which is where overlong forms
    // (C0, C1, E0 80..9F, F0 80..8F), encoded surrogates (ED A0..BF) and
    // code points past U+10FFFF (F4 90..BF, F5..FF) are refused.
    size_t length;
    uint8_t low = 0x80, high = 0xBF;
    char32_t c;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return kUtf8IllFormed;  // a continuation byte or a byte that never starts a sequence
    }
    for (size_t k = 1; k < length; ++k) {
        if (pos >= n) return kUtf8IllFormed;  // cut short: one replacement for what was there
        const uint8_t t = uint8_t(text[pos]);
        if (t < low || t > high) return kUtf8IllFormed;  // the byte starts the next read
        // Only the second byte can have a narrowed range; later ones take the full 80..BF.
        low = 0x80;
        high = 0xBF;
        // Each byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC, the euro sign.
        c = (c << 6) | (t & 0x3F);
        ++pos;
    }
    return c;
}
}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const char32_t c = ReadUtf8(text, pos);
    return c == kUtf8IllFormed ? kUtf8Replacement : c;
}

bool IsWellFormedUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();)
        if (ReadUtf8(text, pos) == kUtf8IllFormed) return false;
    return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeUtf8(text, pos);
        if (c >= 0x10000) {
            // The reverse of the pairing in Utf16ToUtf8: 1F600 less 10000 is F600, which gives
            // D83D and DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::u16string MultiByteToWide(unsigned codePage, std::string_view text) {
    std::string name = IconvName(codePage);
    if (name == "UTF-8") return Utf8ToUtf16(text);
    // The replacement is U+FFFD with its low byte first, because it joins the raw UTF-16LE output
    // that BytesToU16 reads afterwards.
    std::string bytes = Convert("UTF-16LE", name, text.data(), text.size(), std::string("\xFD\xFF", 2), 1);
    return BytesToU16(bytes);
}

std::string WideToMultiByte(unsigned codePage, std::u16string_view text) {
    std::string name = IconvName(codePage);
    if (name == "UTF-8") return Utf16ToUtf8(text);
    std::string bytes = U16ToBytes(text);
    // The unit is 2 bytes here: skipping a single byte would put all the following text out of
    // step.
    return Convert(name, "UTF-16LE", bytes.data(), bytes.size(), "?", 2);
}

}  // namespace Platform
