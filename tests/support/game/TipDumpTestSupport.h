#pragma once
// The runs of a tip builder as text, one item a line, for golden files:
//
//     T "Sword" w=0/0 c=0xFFFFFFFF wrap=0 align=0 font=16/18
//     N
//     P "INLAY.INLAY005" 24x24 align=0 show=15x15
//
// The colour is the 32-bit little-endian word of the record (0xBBGGRRAA),
// as the tip colours are written everywhere else. Compare with
// ExpectMatchesGolden; KORVANS_UPDATE_GOLDENS=1 rewrites the golden instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/KFormattedTextData.h"

namespace TipDump {

inline std::string Utf8(const KBasicString& text) {
    std::string out;
    for (char32_t c : std::u16string(text.View())) {
        // Tip texts in the tests are the basic plane only.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string ColourWord(const KColor& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X%02X%02X%02X", c.b, c.g, c.r, c.a);
    return buf;
}

inline std::string Dump(const KFormattedTextData& data) {
    std::ostringstream out;
    for (const SFormattedTextItem* item : data.m_vecItems) {
        if (!item) continue;
        switch (item->m_nType) {
        case SFormattedTextItem::eText:
            out << "T \"" << Utf8(item->m_strText) << "\" w=" << item->m_nCutWidth << "/" << item->m_nParam
                << " c=" << ColourWord(item->m_Color) << " wrap=" << item->m_bCutLine << " align=" << item->m_nAlign
                << " font=" << item->m_nFontSize << "/" << item->m_nLineHeight << "\n";
            break;
        case SFormattedTextItem::ePicture:
            out << "P \"" << Utf8(item->m_strPicName) << "\" " << item->m_nPicWidth << "x" << item->m_nPicHeight
                << " align=" << item->m_nAlign << " show=" << item->m_nShowWidth << "x" << item->m_nShowHeight << "\n";
            break;
        case SFormattedTextItem::eNewLine: out << "N\n"; break;
        default: out << "? " << item->m_nType << "\n"; break;
        }
    }
    return out.str();
}

inline void ExpectMatchesGolden(const std::string& actual, const std::filesystem::path& golden) {
    const char* update = std::getenv("KORVANS_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing golden " << golden << "; the dump was:\n" << actual;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "golden " << golden;
}

}  // namespace TipDump
