#include "PlatformText.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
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
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one input unit and go on.
            out += replacement;
            size_t skip = std::min(srcLeft, unitSize);
            src += skip;
            srcLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::u16string BytesToU16(const std::string& bytes) {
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

void SetAnsiCodePage(unsigned codePage) { g_ansiCodePage = codePage == kCodePageAnsi ? kCodePageUtf8 : codePage; }
unsigned GetAnsiCodePage() { return g_ansiCodePage.load(); }

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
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

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        uint8_t b = uint8_t(text[i]);
        uint32_t c;
        size_t len;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out += char16_t(0xFFFD); ++i; continue; }
        if (i + len > text.size()) { out += char16_t(0xFFFD); break; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            uint8_t cb = uint8_t(text[i + k]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) { out += char16_t(0xFFFD); ++i; continue; }
        i += len;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else if (c > 0x10FFFF) {
            out += char16_t(0xFFFD);
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::u16string MultiByteToWide(unsigned codePage, std::string_view text) {
    std::string name = IconvName(codePage);
    if (name == "UTF-8") return Utf8ToUtf16(text);
    std::string bytes = Convert("UTF-16LE", name, text.data(), text.size(), std::string("\xFD\xFF", 2), 1);
    return BytesToU16(bytes);
}

std::string WideToMultiByte(unsigned codePage, std::u16string_view text) {
    std::string name = IconvName(codePage);
    if (name == "UTF-8") return Utf16ToUtf8(text);
    std::string bytes = U16ToBytes(text);
    return Convert(name, "UTF-16LE", bytes.data(), bytes.size(), "?", 2);
}

}  // namespace Platform
