#include "ui/KItemLinkText.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "core/EngineFeatureSwitches.h"
#include "core/LogManager.h"

namespace {

KItemLinkText::ForgeNameLookup s_pfnItemLinkForgeName = nullptr;
KItemLinkText::LowerLevelLookup s_pfnItemLinkLowerLevel = nullptr;

constexpr int32_t kItemLinkMaxLevelDigits = 2;
constexpr int kItemLinkLogCategory = 13;

bool ItemLinkForgeNameOn() { return EngineFeatureSwitches().bForgeName; }

bool ItemLinkLowerLevelOn() { return EngineFeatureSwitches().bEquipLowerLevel; }

// The string class keeps at most 4095 characters.
KBasicString ItemLinkToString(const std::u16string& text) {
    const size_t n = std::min<size_t>(text.size(), 4095);
    return KBasicString(text.data(), int32_t(n));
}

void ItemLinkAppendTail(std::u16string& out, std::u16string_view text, int32_t from) {
    if (from < 0 || size_t(from) >= text.size()) return;
    const size_t n = std::min<size_t>(text.size() - size_t(from), size_t(KItemLinkText::kMaxTailUnits));
    out.append(text.substr(size_t(from), n));
}

void ItemLinkAppendFields(std::u16string& out, const char16_t* name, int32_t nameLength, int32_t level) {
    if (ItemLinkForgeNameOn() && nameLength > 0) {
        out += u'F';
        for (int32_t i = 0; i < nameLength && i < SItemLinkSplitRecord::kMaxForgeNameUnits && name[i]; ++i)
            out += name[i];
        out += u"F;";
    }
    if (ItemLinkLowerLevelOn() && level > 0) {
        KBasicString digits;
        digits.sprintf(u"%d", level);
        out += u'L';
        out.append(digits.View());
    }
}

}  // namespace

namespace KItemLinkText {

int32_t FindMarker(const KBasicString& text) {
    const int32_t n = text.Length();
    const char16_t* p = text.c_str();
    for (int32_t i = 0; i + 1 < n; ++i)
        if (p[i] == u'\\' && p[i + 1] == u'T') return i;
    return -1;
}

int Separate(const KBasicString& text, KBasicString& plain, SItemLinkSplitRecord& record, SLinkSpan* span) {
    const int32_t m = FindMarker(text);
    if (m < 0) {
        plain = text;
        return kNoLink;
    }
    const std::u16string_view units = text.View();
    const int32_t n = int32_t(units.size());
    if (m + kMarkerUnits >= n) return kLinkBroken;
    int32_t p = m + kMarkerUnits + SItemLinkSplitRecord::kPackedUnits;
    if (p > n) return kLinkBroken;

    std::u16string out(units.substr(0, size_t(m + kMarkerUnits)));
    std::copy_n(units.data() + m + kMarkerUnits, SItemLinkSplitRecord::kPackedUnits, record.m_awPackData);
    // A packing never holds a 0 unit, and a join stops at one: such data is
    // no link.
    if (std::find(std::begin(record.m_awPackData), std::end(record.m_awPackData), char16_t(0)) !=
        std::end(record.m_awPackData))
        return kLinkBroken;
    record.m_wTerminator = 0;
    std::fill(std::begin(record.m_awForgeName), std::end(record.m_awForgeName), char16_t(0));
    record.m_nForgeNameLength = 0;
    record.m_nLowerLevel = 0;

    // The forger field stands right behind the data, or nowhere: its name
    // ends at the first "F;" before any backslash.
    if (ItemLinkForgeNameOn() && p < n && units[size_t(p)] == u'F') {
        int32_t end = -1;
        for (int32_t q = p + 1; q + 1 < n && units[size_t(q)] != u'\\'; ++q) {
            if (units[size_t(q)] == u'F' && units[size_t(q) + 1] == u';') {
                end = q;
                break;
            }
        }
        if (end >= 0) {
            const int32_t length = end - p - 1;
            if (length >= 1 && length <= SItemLinkSplitRecord::kMaxForgeNameUnits) {
                std::copy_n(units.data() + p + 1, length, record.m_awForgeName);
                record.m_nForgeNameLength = length;
            }
            p = end + 2;
        }
    }
    // The level field stands right behind the data or the forger field: "L"
    // and one or two characters read as a number, then the link's closing
    // backslash; any other length breaks the link.
    if (ItemLinkLowerLevelOn() && p < n && units[size_t(p)] == u'L') {
        int32_t b = p + 1;
        while (b < n && units[size_t(b)] != u'\\') ++b;
        if (b >= n || b - p < 2 || b - p > kItemLinkMaxLevelDigits + 1) return kLinkBroken;
        KBasicString digits(units.data() + p + 1, b - p - 1);
        record.m_nLowerLevel = WideStringToInt(digits.c_str());
        p = b;
    }
    ItemLinkAppendTail(out, units, p);
    plain = ItemLinkToString(out);
    if (span) {
        span->m_nMarker = m;
        span->m_nFieldsEnd = p;
    }
    return kLinkDone;
}

int Compose(const KBasicString& plain, KBasicString& out, const SItemLinkSplitRecord& record) {
    if (record.m_wTerminator != 0) return kLinkBroken;
    const int32_t m = FindMarker(plain);
    if (m < 0) {
        out = plain;
        return kNoLink;
    }
    const std::u16string_view units = plain.View();
    if (m + kMarkerUnits >= int32_t(units.size())) return kLinkBroken;
    std::u16string text(units.substr(0, size_t(m + kMarkerUnits)));
    for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits && record.m_awPackData[i]; ++i)
        text += record.m_awPackData[i];
    ItemLinkAppendFields(text, record.m_awForgeName, record.m_nForgeNameLength, record.m_nLowerLevel);
    ItemLinkAppendTail(text, units, m + kMarkerUnits);
    out = ItemLinkToString(text);
    return kLinkDone;
}

void SetPlayerLookups(ForgeNameLookup forgeName, LowerLevelLookup lowerLevel) {
    s_pfnItemLinkForgeName = forgeName;
    s_pfnItemLinkLowerLevel = lowerLevel;
}

const char16_t* LookUpForgeName(uint32_t itemKey) {
    return s_pfnItemLinkForgeName ? s_pfnItemLinkForgeName(itemKey) : nullptr;
}

int32_t LookUpLowerLevel(uint32_t itemKey) {
    return s_pfnItemLinkLowerLevel ? s_pfnItemLinkLowerLevel(itemKey) : -1;
}

int BuildLinkText(const uint8_t* packed, size_t size, uint32_t forgeKey, uint32_t lowerLevelKey, KBasicString& out) {
    const char16_t* name = ItemLinkForgeNameOn() ? LookUpForgeName(forgeKey) : nullptr;
    int32_t nameLength = 0;
    if (name)
        while (nameLength <= SItemLinkSplitRecord::kMaxForgeNameUnits && name[nameLength]) ++nameLength;
    const int32_t level = ItemLinkLowerLevelOn() ? LookUpLowerLevel(lowerLevelKey) : -1;
    return BuildLinkText(packed, size, std::u16string_view(name ? name : u"", size_t(nameLength)), level, out);
}

int BuildLinkText(const uint8_t* packed, size_t size, std::u16string_view forgeName, int32_t lowerLevel,
                  KBasicString& out) {
    if (!packed || size != size_t(kPackedBytes)) return kLinkBroken;
    std::u16string text(u"\\T");
    for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i) {
        const char16_t unit = char16_t(packed[2 * i] | (packed[2 * i + 1] << 8));
        if (unit == 0) return kLinkBroken;
        text += unit;
    }
    // The name stops at its terminator.
    forgeName = forgeName.substr(0, std::min(forgeName.size(), forgeName.find(u'\0')));
    int32_t nameLength = ItemLinkForgeNameOn() ? int32_t(std::min<size_t>(forgeName.size(), 0x7FFF)) : 0;
    // A name the split could not give back is not written: one too long,
    // or one holding the link's own marks (a backslash ends the link,
    // "F;" ends the name), which would cut the link or the text behind it.
    if (nameLength > SItemLinkSplitRecord::kMaxForgeNameUnits) nameLength = 0;
    if (nameLength > 0 &&
        (forgeName.find(u'\\') != std::u16string_view::npos || forgeName.find(u"F;") != std::u16string_view::npos)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kItemLinkLogCategory,
                                            u"KItemLinkText: the maker's name \"%s\" holds a link mark; left out\n",
                                            std::u16string(forgeName).c_str());
        nameLength = 0;
    }
    const std::u16string name(forgeName.substr(0, size_t(nameLength)));
    // A level the split could not read back (three digits and more) is not
    // written.
    const int32_t level = ItemLinkLowerLevelOn() ? lowerLevel : -1;
    ItemLinkAppendFields(text, name.c_str(), nameLength, level > 0 && level <= 99 ? level : 0);
    text += u'\\';
    out = ItemLinkToString(text);
    return kLinkDone;
}

}  // namespace KItemLinkText
