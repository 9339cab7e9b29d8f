#include "TransportSettings.h"

#include <cstdio>

#include "core/LogManager.h"
#include "KByteOrder.h"
#include "PlatformPath.h"
#include "TripleDES.h"

namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r' || s.back() == u'\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool ParseDESKeyTriple(std::u16string_view text, uint8_t* keys24) {
    text = Trim(text);
    if (text.size() != 48 || !keys24) return false;
    uint8_t out[24];
    for (size_t i = 0; i < 24; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = uint8_t(hi << 4 | lo);
    }
    for (size_t i = 0; i < 24; ++i) keys24[i] = out[i];
    return true;
}

bool LoadScrambleTableFile(std::u16string_view gamePath, uint32_t* words2048) {
    gamePath = Trim(gamePath);
    if (gamePath.empty() || !words2048 || !Platform::IsSafeRelativeGamePath(gamePath)) return false;
    std::FILE* f = Platform::OpenGameFile(gamePath, "rb");
    if (!f) return false;
    uint8_t bytes[TRANSPORT_SCRAMBLE_TABLE_SIZE * 4 + 1];
    const size_t n = std::fread(bytes, 1, sizeof(bytes), f);
    std::fclose(f);
    if (n != TRANSPORT_SCRAMBLE_TABLE_SIZE * 4) return false;
    for (size_t i = 0; i < TRANSPORT_SCRAMBLE_TABLE_SIZE; ++i) words2048[i] = LoadLe32(bytes + 4 * i);
    return true;
}

int ReadTransportSettings(const TransportSettingLookup& lookup, STransportSettings* out) {
    if (!lookup || !out) return -1;
    STransportSettings s;
    std::u16string value;
    if (!lookup(u"NETWORK", u"DISPATCHDESKEY", value) || !ParseDESKeyTriple(value, s.dispatchKeys.data())) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"ReadTransportSettings [NETWORK][DISPATCHDESKEY] missing or not 48 hex digits\n");
        return -1;
    }
    if (!lookup(u"NETWORK", u"LOGINDESKEY", value) || !ParseDESKeyTriple(value, s.loginKeys.data())) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"ReadTransportSettings [NETWORK][LOGINDESKEY] missing or not 48 hex digits\n");
        return -1;
    }
    if (!lookup(u"NETWORK", u"TRANSPORTSCRAMBLETABLE", value) || !LoadScrambleTableFile(value, s.scrambleTable.data())) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"ReadTransportSettings [NETWORK][TRANSPORTSCRAMBLETABLE] file %s missing or not 8192 "
                                            u"bytes\n",
                                            value.c_str());
        return -1;
    }
    *out = s;
    return 0;
}

void InstallTransportSettings(const STransportSettings& settings) {
    InstallTransportScrambleTable(settings.scrambleTable.data());
    SetDispatchDESKeys(settings.dispatchKeys.data());
    SetLoginDESKeys(settings.loginKeys.data());
}

int LoadTransportSettings(const TransportSettingLookup& lookup) {
    STransportSettings s;
    if (ReadTransportSettings(lookup, &s) != 0) return -1;
    InstallTransportSettings(s);
    return 0;
}
