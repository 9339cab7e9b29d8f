// Formats come from data tables and from the server: any text must format
// without reading or writing out of bounds, with any argument list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/KBasicString.h"
#include "core/KWideFormat.h"
#include "KByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // First byte: output buffer size; the rest: the format as UTF-16LE.
    const size_t outSize = data[0];
    std::u16string format;
    for (size_t i = 1; i + 1 < size; i += 2) format += static_cast<char16_t>(LoadLe16(data + i));

    int target = 0x5A5A;
    const char narrow[] = "narrow\xE9";
    char16_t out[256];
    WideSnprintf(out, outSize, format.c_str(), 42, -7LL, 3.25, u"wide", narrow, &target, nullptr, u'X', 0xFFFFFFFFu);
    WideSnprintf(out, outSize, format.c_str());
    KBasicString s;
    s.sprintf(format.c_str(), u"only text");
    KBasicString parts[8];
    KParseWideStringToToken(format.c_str(), parts, u'\t', 8);
    KBasicString(format.c_str()).Find(u"%d");
    if (target != 0x5A5A) __builtin_trap();  // %n must never write
    return 0;
}
