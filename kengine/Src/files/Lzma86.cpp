#include "files/Lzma86.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "KByteOrder.h"

namespace {

constexpr uint32_t kMinDictionary = 4096;
// LZMA property byte: (pb * 5 + lp) * 9 + lc, so anything from 225 on is invalid.
constexpr uint8_t kPropsLimit = 9 * 5 * 5;

// The decoder chain of one header: optional x86 filter, then LZMA1 told the
// unpacked size and allowed (not required) to find an end marker there.
struct DecoderChain {
    lzma_options_lzma lzma{};
    lzma_filter filters[3]{};
    uint64_t unpackSize = 0;
};

bool PrepareDecoder(const uint8_t* src, size_t srcLen, DecoderChain& chain) {
    if (src == nullptr || srcLen < LZMA86_HEADER_SIZE) return false;
    const uint8_t filter = src[0];
    if (filter > LZMA86_FILTER_X86) return false;
    uint8_t props = src[1];
    if (props >= kPropsLimit) return false;
    chain.lzma.lc = props % 9;
    props /= 9;
    chain.lzma.lp = props % 5;
    chain.lzma.pb = props / 5;
    chain.unpackSize = LoadLe64(src + 6);
    if (chain.unpackSize == std::numeric_limits<uint64_t>::max()) return false;  // "unknown" is not a valid block
    // liblzma allocates the whole dictionary up front; history beyond the
    // output size can never be referenced, so the header's figure is capped.
    uint64_t dict = LoadLe32(src + 2);
    dict = std::min<uint64_t>(dict, std::max<uint64_t>(chain.unpackSize, kMinDictionary));
    chain.lzma.dict_size = uint32_t(std::max<uint64_t>(dict, kMinDictionary));
    chain.lzma.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    chain.lzma.ext_size_low = uint32_t(chain.unpackSize);
    chain.lzma.ext_size_high = uint32_t(chain.unpackSize >> 32);
    size_t n = 0;
    if (filter == LZMA86_FILTER_X86) chain.filters[n++] = {LZMA_FILTER_X86, nullptr};
    chain.filters[n++] = {LZMA_FILTER_LZMA1EXT, &chain.lzma};
    chain.filters[n] = {LZMA_VLI_UNKNOWN, nullptr};
    return true;
}

// Runs the decoder over the stream. 'out' either has room for the whole size
// (fixed) or is grown on demand up to it (growable).
int RunDecoder(const uint8_t* src, size_t srcLen, DecoderChain& chain, uint8_t* fixedOut,
               std::vector<uint8_t>* growable, size_t* consumed) {
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&strm, chain.filters) != LZMA_OK) {
        lzma_end(&strm);
        return -1;
    }
    const size_t size = size_t(chain.unpackSize);
    strm.next_in = src + LZMA86_HEADER_SIZE;
    strm.avail_in = srcLen - LZMA86_HEADER_SIZE;

    size_t capacity = size;
    uint8_t* base = fixedOut;
    if (growable) {
        // Start from a size the input could plausibly yield and double from
        // there, so damaged streams fail before a large buffer exists.
        const size_t guess = std::max<size_t>(size_t(64) * 1024, (srcLen < size / 8 ? srcLen * 8 : size));
        capacity = std::min(size, guess);
        growable->assign(capacity, 0);
        base = growable->data();
    }
    int result = -1;
    for (;;) {
        const size_t produced = size_t(strm.total_out);
        if (growable && produced == capacity && capacity < size) {
            capacity = std::min(size, capacity * 2);
            growable->resize(capacity);
            base = growable->data();
        }
        strm.next_out = base + produced;
        strm.avail_out = capacity - produced;
        const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
        if (ret == LZMA_STREAM_END) {
            result = strm.total_out == chain.unpackSize ? 0 : -1;
            break;
        }
        if (ret != LZMA_OK) break;  // damaged data, truncated input (LZMA_BUF_ERROR), memory
    }
    if (consumed) *consumed = LZMA86_HEADER_SIZE + size_t(strm.total_in);
    lzma_end(&strm);
    return result;
}

}  // namespace

int Lzma86_GetUnpackSize(const uint8_t* src, size_t srcLen, uint64_t* unpackSize) {
    if (src == nullptr || srcLen < LZMA86_HEADER_SIZE) return -1;
    if (unpackSize) *unpackSize = LoadLe64(src + 6);
    return 0;
}

int Lzma86_Decode(uint8_t* dest, size_t* destLen, const uint8_t* src, size_t* srcLen) {
    if (destLen == nullptr || srcLen == nullptr) return -1;
    DecoderChain chain;
    if (!PrepareDecoder(src, *srcLen, chain)) return -1;
    if (chain.unpackSize > *destLen) return -1;
    if (chain.unpackSize > 0 && dest == nullptr) return -1;
    size_t consumed = 0;
    uint8_t scratch = 0;
    if (RunDecoder(src, *srcLen, chain, dest ? dest : &scratch, nullptr, &consumed) != 0) return -1;
    *destLen = size_t(chain.unpackSize);
    *srcLen = consumed;
    return 0;
}

int Lzma86_DecodeToVector(const uint8_t* src, size_t srcLen, uint64_t maxUnpackSize, std::vector<uint8_t>& out) {
    out.clear();
    DecoderChain chain;
    if (!PrepareDecoder(src, srcLen, chain)) return -1;
    if (chain.unpackSize > maxUnpackSize || chain.unpackSize > std::numeric_limits<size_t>::max() / 2) return -1;
    if (RunDecoder(src, srcLen, chain, nullptr, &out, nullptr) != 0) {
        out.clear();
        out.shrink_to_fit();
        return -1;
    }
    out.resize(size_t(chain.unpackSize));
    return 0;
}

int Lzma86_Encode(uint8_t* dest, size_t* destLen, const uint8_t* src, size_t srcLen, int level, uint32_t dictSize,
                  int filterMode, bool withEndMarker) {
    if (dest == nullptr || destLen == nullptr || *destLen < LZMA86_HEADER_SIZE) return -1;
    if (src == nullptr && srcLen > 0) return -1;
    if (level < 0 || level > 9) return -1;
    if (filterMode != LZMA86_FILTER_NONE && filterMode != LZMA86_FILTER_X86) return -1;
    lzma_options_lzma opt{};
    if (lzma_lzma_preset(&opt, uint32_t(level))) return -1;
    opt.dict_size = std::max(dictSize, kMinDictionary);
    opt.ext_flags = withEndMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    lzma_filter filters[3]{};
    size_t n = 0;
    if (filterMode == LZMA86_FILTER_X86) filters[n++] = {LZMA_FILTER_X86, nullptr};
    filters[n++] = {LZMA_FILTER_LZMA1EXT, &opt};
    filters[n] = {LZMA_VLI_UNKNOWN, nullptr};

    dest[0] = uint8_t(filterMode);
    dest[1] = uint8_t((opt.pb * 5 + opt.lp) * 9 + opt.lc);
    StoreLe32(dest + 2, opt.dict_size);
    StoreLe64(dest + 6, uint64_t(srcLen));
    size_t outPos = LZMA86_HEADER_SIZE;
    static const uint8_t kEmpty = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, src ? src : &kEmpty, srcLen, dest, &outPos, *destLen) != LZMA_OK)
        return -1;
    *destLen = outPos;
    return 0;
}

std::vector<uint8_t> Lzma86_EncodeToVector(const uint8_t* src, size_t srcLen, int level, uint32_t dictSize,
                                           int filterMode, bool withEndMarker) {
    // LZMA never grows data by more than a small fraction; this is the bound
    // the savers use (size / 20 * 21 + 65536).
    std::vector<uint8_t> out(srcLen / 20 * 21 + 65536);
    size_t len = out.size();
    if (Lzma86_Encode(out.data(), &len, src, srcLen, level, dictSize, filterMode, withEndMarker) != 0) return {};
    out.resize(len);
    return out;
}
