/*
 * Implements a UTF-16 string that owns its heap buffer, with helpers for converting, parsing,
 * splitting and rounding. Text enters through AssignUnits and AppendUnits, which first copy a
 * source lying in the string's own buffer, then call Resize and write the terminator themselves.
 * The stored length counts that terminator: an empty string has 1, while a moved-from string has 0
 * and no buffer. Most free helpers work on buffers the caller supplies, and their handling of text
 * that does not fit differs: some cut it, others fail.
 */
#include "core/KBasicString.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "PlatformText.h"

namespace {

// Buffers are allocated in whole blocks of this many units, and m_iCapacity counts blocks, not
// units.
constexpr int32_t kBlockUnits = 16;
// Keeps block arithmetic inside int32: a string never grows past this.
constexpr int32_t kMaxStringLength = std::numeric_limits<int32_t>::max() - kBlockUnits;

// The capacity is in blocks, so 2 covers 32 units or 64 bytes. Spare units behind the terminator
// count as inside too.
bool PointsInto(const char16_t* p, const char16_t* buffer, int32_t capacity) {
    if (!p || !buffer) return false;
    // Compare as integers: relational operators on pointers into different
    // arrays are unspecified.
    const auto a = reinterpret_cast<uintptr_t>(p);
    const auto b = reinterpret_cast<uintptr_t>(buffer);
    return a >= b && a < b + static_cast<uintptr_t>(capacity) * kBlockUnits * sizeof(char16_t);
}

}  // namespace

// --- construction ---------------------------------------------------------

KBasicString::KBasicString() {
    Resize(1);
    m_pBuffer[0] = 0;
}

KBasicString::KBasicString(const char16_t* text) {
    AssignUnits(text, static_cast<int32_t>(KWcsnlen(text, kMaxWideCStringLength)));
}

KBasicString::KBasicString(const char16_t* text, int32_t count) {
    // A null text or a count of zero or less gives an empty string with a real buffer.
    AssignUnits(text, text && count > 0 ? count : 0);
}

KBasicString::KBasicString(std::u16string_view text) {
    // The size is limited while still a size_t; narrowing a huge view first could turn its length
    // negative.
    const size_t n = text.size() > static_cast<size_t>(kMaxStringLength - 1) ? static_cast<size_t>(kMaxStringLength - 1) : text.size();
    AssignUnits(text.data(), static_cast<int32_t>(n));
}

KBasicString::KBasicString(const KBasicString& other) {
    AssignUnits(other.c_str(), other.Length());
}

// Takes over the buffer and leaves the other string in the all-zero state, which the destructor
// and AppendUnits both accept.
KBasicString::KBasicString(KBasicString&& other) noexcept
    : m_iCapacity(other.m_iCapacity), m_iLength(other.m_iLength), m_pBuffer(other.m_pBuffer) {
    other.m_iCapacity = 0;
    other.m_iLength = 0;
    other.m_pBuffer = nullptr;
}

KBasicString::~KBasicString() {
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
}

// --- assignment and appending ---------------------------------------------

KBasicString& KBasicString::operator=(const KBasicString& other) {
    if (this != &other) AssignUnits(other.c_str(), other.Length());
    return *this;
}

KBasicString& KBasicString::operator=(KBasicString&& other) noexcept {
    if (this != &other) {
        // Swapping needs no allocation, so it cannot throw. The old buffer lives on in the other
        // string and is freed along with it.
        std::swap(m_iCapacity, other.m_iCapacity);
        std::swap(m_iLength, other.m_iLength);
        std::swap(m_pBuffer, other.m_pBuffer);
    }
    return *this;
}

KBasicString& KBasicString::operator=(const char16_t* text) {
    // A longer text is cut rather than ignored, so the caller never keeps a
    // stale value without noticing.
    AssignUnits(text, static_cast<int32_t>(KWcsnlen(text, kMaxWideCStringLength)));
    return *this;
}

KBasicString& KBasicString::Assign(const char16_t* text, int32_t count) {
    AssignUnits(text, text && count > 0 ? count : 0);
    return *this;
}

void KBasicString::AssignUnits(const char16_t* text, int32_t count) {
    // One unit is held back for the terminator, so count + 1 stays within the limit of Resize.
    if (count > kMaxStringLength - 1) count = kMaxStringLength - 1;
    // Resize may free the buffer that text points into. The copy has a buffer of its own, so
    // building it does not come back to this branch.
    if (count > 0 && PointsInto(text, m_pBuffer, m_iCapacity)) {
        // Part of our own text: take a copy before the buffer may move.
        KBasicString copy(text, count);
        *this = std::move(copy);
        return;
    }
    Resize(count + 1);
    if (count > 0) std::memcpy(m_pBuffer, text, static_cast<size_t>(count) * sizeof(char16_t));
    m_pBuffer[count] = 0;
}

void KBasicString::AppendUnits(const char16_t* text, int32_t count) {
    if (count <= 0 || !text) {
        if (m_iLength <= 0) {  // the all-zero state becomes a real empty string
            Resize(1);
            m_pBuffer[0] = 0;
        }
        return;
    }
    const int32_t old = Length();
    // An append that would pass the limit is dropped whole, whereas AssignUnits cuts its text.
    // Subtracting keeps the test itself from overflowing.
    if (count > kMaxStringLength - 1 - old) return;
    if (PointsInto(text, m_pBuffer, m_iCapacity)) {
        KBasicString copy(text, count);
        AppendUnits(copy.m_pBuffer, count);
        return;
    }
    // Resize carries the old text over. With 14 units and 3 more it is asked for 18, which takes
    // two blocks; the new text starts at index 14, over the old terminator, and the new terminator
    // goes to index 17.
    Resize(old + count + 1);
    std::memcpy(m_pBuffer + old, text, static_cast<size_t>(count) * sizeof(char16_t));
    m_pBuffer[old + count] = 0;
}

KBasicString& KBasicString::operator+=(const KBasicString& other) {
    AppendUnits(other.c_str(), other.Length());
    return *this;
}

KBasicString& KBasicString::operator+=(const char16_t* text) {
    AppendUnits(text, static_cast<int32_t>(KWcsnlen(text, kMaxWideCStringLength)));
    return *this;
}

KBasicString& KBasicString::operator+=(char16_t unit) {
    AppendUnits(&unit, 1);
    return *this;
}

KBasicString& KBasicString::Append(const char16_t* text, int32_t count) {
    AppendUnits(text, count);
    return *this;
}

KBasicString operator+(const KBasicString& a, const KBasicString& b) {
    KBasicString result(a);
    result += b;
    return result;
}

// --- comparison -----------------------------------------------------------

bool KBasicString::operator==(const KBasicString& other) const {
    const int32_t n = Length();
    // Lengths are compared first, so memcmp never reads past the shorter text, and units after an
    // embedded zero count as well.
    return n == other.Length() && std::memcmp(c_str(), other.c_str(), static_cast<size_t>(n) * sizeof(char16_t)) == 0;
}

bool KBasicString::operator==(const char16_t* text) const {
    const auto n = static_cast<int32_t>(KWcsnlen(text, kMaxWideCStringLength));
    return n == Length() && (n == 0 || std::memcmp(c_str(), text, static_cast<size_t>(n) * sizeof(char16_t)) == 0);
}

// No length is handed on, so this comparison has only the zero unit to end on, while operator==
// goes by the stored length.
int KBasicString::Compare(const KBasicString& other) const { return KWcscmp(c_str(), other.c_str()); }

int KBasicString::CompareNoCase(const KBasicString& other) const { return KWcsicmp(c_str(), other.c_str()); }

// --- storage --------------------------------------------------------------

void KBasicString::Resize(int32_t n) {
    // Zero or less frees the storage and leaves the all-zero state, with no terminator to read in
    // m_pBuffer.
    if (n <= 0) {
        delete[] m_pBuffer;
        m_pBuffer = nullptr;
        m_iLength = 0;
        m_iCapacity = 0;
        return;
    }
    if (n > kMaxStringLength) n = kMaxStringLength;
    // Rounds up to whole blocks: 16 units need one block, 17 need two.
    const int32_t blocks = (n - 1) / kBlockUnits + 1;
    // A smaller block count reallocates just as a larger one does, so any change of length may
    // invalidate a pointer into the buffer.
    if (blocks != m_iCapacity || !m_pBuffer) {
        // Allocated before the old buffer is deleted: if new throws, the string is still intact.
        auto* buffer = new char16_t[static_cast<size_t>(blocks) * kBlockUnits];
        // Only units that exist and fit are copied. The rest stays uninitialised and no terminator
        // is added, so each caller must write its own after Resize.
        const int32_t keep = std::min(m_pBuffer ? m_iLength : 0, blocks * kBlockUnits);
        if (keep > 0) std::memcpy(buffer, m_pBuffer, static_cast<size_t>(keep) * sizeof(char16_t));
        delete[] m_pBuffer;
        m_pBuffer = buffer;
    }
    m_iCapacity = blocks;
    m_iLength = n;
}

void KBasicString::Empty() {
    Resize(1);
    m_pBuffer[0] = 0;
}

// --- text operations ------------------------------------------------------

KBasicString KBasicString::Mid(int32_t start, int32_t count) const {
    const int32_t length = Length();
    if (start < 0) start = 0;
    if (start >= length || count <= 0) return KBasicString();
    // Clipped by subtraction, because start + count could overflow. Mid(4, 10) on "abcdef" becomes
    // a count of 2 and gives "ef".
    if (count > length - start) count = length - start;
    return KBasicString(c_str() + start, count);
}

int32_t KBasicString::Find(const char16_t* pattern, int32_t start) const {
    // Measured to one unit past the limit, so a pattern that is too long can be told from one just
    // at it. Such a pattern, like an empty one, is reported as not found instead of being cut.
    const size_t patternLength = KWcsnlen(pattern, kMaxWideCStringLength + 1);
    if (patternLength == 0 || patternLength > static_cast<size_t>(kMaxWideCStringLength)) return -1;
    if (start < 0) start = 0;
    const int32_t length = Length();
    if (start >= length) return -1;
    const char16_t* text = c_str() + start;
    const int32_t textLength = length - start;
    const auto m = static_cast<int32_t>(patternLength);
    if (m > textLength) return -1;

    // Besides being quicker, this branch ensures that table has at least two entries below, where
    // table[1] is written without a test.
    if (m == 1) {
        for (int32_t i = 0; i < textLength; ++i) {
            if (text[i] == pattern[0]) return start + i;
        }
        return -1;
    }

    // Knuth-Morris-Pratt. table[k] is the length of the longest proper
    // border of pattern[0..k), with table[0] = -1.
    std::unique_ptr<int32_t[]> table(new int32_t[static_cast<size_t>(m)]);
    table[0] = -1;
    table[1] = 0;
    // On a mismatch the border falls back to the next shorter one before k moves on. For "abab"
    // the table becomes -1, 0, 0, 1.
    for (int32_t k = 2, border = 0; k < m;) {
        if (pattern[k - 1] == pattern[border]) {
            table[k++] = ++border;
        } else if (border > 0) {
            border = table[border];
        } else {
            table[k++] = 0;
        }
    }
    int32_t shift = 0;
    int32_t matched = 0;
    while (shift + m <= textLength) {
        if (text[shift + matched] == pattern[matched]) {
            if (++matched == m) return start + shift;
        } else {
            // Moves the pattern on and keeps the part known to match. Looking for "abab" in
            // "abaabab", the mismatch at matched = 3 shifts by 2 and keeps 1; the next shifts by 1
            // and keeps 0, and the match is found at 3. With nothing matched, table[0] = -1 makes
            // the shift 1.
            shift += matched - table[matched];
            matched = table[matched] > 0 ? table[matched] : 0;
        }
    }
    return -1;
}

void KBasicString::TrimChar(char16_t unit) {
    if (m_iLength < 2 || !m_pBuffer) return;
    // The tail is cut first, so the new terminator moves along with the text. Trimming spaces from
    // "  ab " gives end = 4 and begin = 2: three units move to the front and Resize gets 3.
    // Matching units inside the text stay.
    int32_t end = Length();
    while (end > 0 && m_pBuffer[end - 1] == unit) --end;
    m_pBuffer[end] = 0;
    int32_t begin = 0;
    while (begin < end && m_pBuffer[begin] == unit) ++begin;
    if (begin > 0) std::memmove(m_pBuffer, m_pBuffer + begin, static_cast<size_t>(end - begin + 1) * sizeof(char16_t));
    Resize(end - begin + 1);
}

void KBasicString::MakeUpper() {
    // Each unit is mapped to one unit in place, so the length cannot change, and the halves of a
    // surrogate pair are converted separately.
    for (int32_t i = 0; i < Length(); ++i) m_pBuffer[i] = KTowupper(m_pBuffer[i]);
}

int32_t KBasicString::ToInt() const { return KWtol(c_str()); }

float KBasicString::ToFloat() const { return static_cast<float>(KWtof(c_str())); }

int KBasicString::vsprintf(const char16_t* format, KWideFormatArgs args) {
    // The exception is a const char16_t pointer, not a std::exception, so a handler must catch
    // that type.
    if (format && format == m_pBuffer) throw static_cast<const char16_t*>(u"KBasicString::sprintf Error!! the same address");
    char16_t buffer[kWideSprintfBufferSize];
    // Formatting goes to a stack buffer first, so arguments may point into this string's present
    // text, which is replaced only afterwards.
    const int full = WideVsnprintf(buffer, kWideSprintfBufferSize, format, args);
    const int stored = full < kWideSprintfBufferSize - 1 ? full : kWideSprintfBufferSize - 1;
    AssignUnits(buffer, stored);
    // The length of the whole text, as snprintf answers: a result above 1023
    // tells the caller the string holds only the first 1023 characters.
    return full;
}

// --- KStringStream --------------------------------------------------------

KStringStream& KStringStream::operator<<(int32_t value) {
    IntToWideString(value, m_szScratch, 10);
    *this += m_szScratch;
    return *this;
}

// Every uint16_t value fits in int32_t, so 65535 is written as 65535 and not as a negative number.
KStringStream& KStringStream::operator<<(uint16_t value) { return *this << static_cast<int32_t>(value); }

KStringStream& KStringStream::operator<<(uint32_t value) { return AppendUInt64(value); }

KStringStream& KStringStream::AppendInt64(int64_t value) {
    Int64ToWideString(value, m_szScratch, 10);
    *this += m_szScratch;
    return *this;
}

KStringStream& KStringStream::AppendUInt64(uint64_t value) {
    UInt64ToWideString(value, m_szScratch, 10);
    *this += m_szScratch;
    return *this;
}

KStringStream& KStringStream::operator<<(float value) {
    FormatWideFloat(m_szScratch, 64, value, 14, 6, kWideFloatSign | kWideFloatLeft);
    *this += m_szScratch;
    return *this;
}

// --- free functions -------------------------------------------------------

int WideStringCopy(char16_t* dest, size_t destSize, const char16_t* src) {
    return static_cast<int>(KWcslcpy(dest, destSize, src));
}

// Writes exactly n + 1 units whatever the source length, so dest needs room for that many. With n
// = 4, "ab" becomes a, b and three zeros.
void WideStringNCopy(char16_t* dest, const char16_t* src, size_t n) {
    if (!dest) return;
    size_t i = 0;
    if (src) {
        for (; i < n && src[i]; ++i) dest[i] = src[i];
    }
    for (; i < n; ++i) dest[i] = 0;
    dest[n] = 0;
}

void NarrowToWideString(char16_t* dest, const char* src, size_t destSize) {
    if (!dest || destSize == 0) return;
    size_t i = 0;
    if (src) {
        // Each byte is one unit, zero-extended: a byte 0xE9 is U+00E9, never U+FFE9.
        for (; i + 1 < destSize && src[i]; ++i) dest[i] = static_cast<unsigned char>(src[i]);
    }
    dest[i] = 0;
}

void WideToNarrowString(char* dest, const char16_t* src, size_t destSize) {
    if (!dest || destSize == 0) return;
    size_t i = 0;
    if (src) {
        // Only the low byte survives, so units above 0xFF turn into other characters: U+0141
        // becomes 0x41, the letter A.
        for (; i + 1 < destSize && src[i]; ++i) dest[i] = static_cast<char>(src[i] & 0xFF);
    }
    dest[i] = 0;
}

int Utf8ToKBasicString(const char* utf8, KBasicString& out) {
    // A null input leaves out unchanged; it is the only case answered with -1, as a text cut to
    // the limit below still returns 0.
    if (!utf8) return -1;
    const std::u16string wide = Platform::Utf8ToUtf16(utf8);
    size_t n = wide.size() < kWideConvertBufferSize - 1 ? wide.size() : kWideConvertBufferSize - 1;
    // Never keep half of a surrogate pair at the cut.
    if (n < wide.size() && n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
    out.Assign(wide.data(), static_cast<int32_t>(n));
    return 0;
}

std::string KBasicStringToUtf8(const KBasicString& text) { return Platform::Utf16ToUtf8(text.View()); }

char16_t* WideFromMultiByte(char16_t* dest, const char* src, size_t destSize, unsigned codePage) {
    if (!dest || !src) return nullptr;
    if (destSize == 0) return nullptr;
    dest[0] = 0;
    const std::u16string wide = Platform::MultiByteToWide(codePage, src);
    // All or nothing: a text of 5 units needs a destSize of 6. If it does not fit, the answer is
    // null and dest holds the empty string set above.
    if (wide.size() + 1 > destSize) return nullptr;
    std::memcpy(dest, wide.data(), wide.size() * sizeof(char16_t));
    dest[wide.size()] = 0;
    return dest;
}

char* MultiByteFromWide(char* dest, const char16_t* src, size_t destSize, unsigned codePage) {
    if (!dest || !src) return nullptr;
    if (destSize == 0) return nullptr;
    dest[0] = 0;
    const std::string narrow = Platform::WideToMultiByte(codePage, std::u16string_view(src, KWcslen(src)));
    // Sizes are in bytes here, so a character that takes several bytes in the code page uses up
    // that much of destSize.
    if (narrow.size() + 1 > destSize) return nullptr;
    std::memcpy(dest, narrow.data(), narrow.size());
    dest[narrow.size()] = 0;
    return dest;
}

namespace {

// Digits come out lowest first in scratch and are then copied in reverse. No size is passed for
// dest, so the caller must provide room: the worst case, a negative 64-bit value in base 2, can
// take 64 digits, a sign and the terminator. A base outside 2 to 16 returns null and leaves dest
// untouched.
char16_t* DigitsToWide(uint64_t magnitude, bool negative, char16_t* dest, int base) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    if (!dest) return nullptr;
    if (base < 2 || base > 16) return nullptr;
    char16_t scratch[66];
    int n = 0;
    // The loop runs at least once, so zero is written as "0" and not as an empty text.
    do {
        scratch[n++] = kDigits[magnitude % static_cast<unsigned>(base)];
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude != 0);
    char16_t* p = dest;
    if (negative) *p++ = u'-';
    while (n > 0) *p++ = scratch[--n];
    *p = 0;
    return dest;
}

}  // namespace

char16_t* IntToWideString(int32_t value, char16_t* dest, int base) {
    // Widened before it is negated: -2147483648 has no positive int32_t, but its magnitude
    // 2147483648 fits here.
    const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
    return DigitsToWide(magnitude, value < 0, dest, base);
}

char16_t* Int64ToWideString(int64_t value, char16_t* dest, int base) {
    // Negated as unsigned, since negating the smallest int64_t as signed would overflow.
    const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return DigitsToWide(magnitude, value < 0, dest, base);
}

char16_t* UInt64ToWideString(uint64_t value, char16_t* dest, int base) { return DigitsToWide(value, false, dest, base); }

int32_t WideStringToInt(const char16_t* text) {
    // Accepts leading spaces and one minus sign, then reads up to the first non-digit: "-12x"
    // gives -12, while "+5" gives 0.
    if (!text) return 0;
    while (*text == u' ') ++text;
    bool negative = false;
    if (*text == u'-') {
        negative = true;
        ++text;
    }
    uint32_t value = 0;  // wraps as 32-bit arithmetic does
    for (; KIsWDigit(*text); ++text) value = value * 10u + static_cast<uint32_t>(*text - u'0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

uint64_t ParseUInt64(const char* text) {
    if (!text) return 0;
    uint64_t value = 0;
    // Neither spaces nor a sign are skipped, so " 7" gives 0. Values past 64 bits wrap.
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint64_t>(*text - '0');
    return value;
}

bool ParseBoolString(const KBasicString& text) {
    const std::u16string_view units = text.View();
    // Just these four spellings count as true; other mixed case, or a space around the word, gives
    // false.
    return units == u"1" || units == u"TRUE" || units == u"true" || units == u"True";
}

int KParseWideStringToToken(const char16_t* text, KBasicString* parts, char16_t delimiter, int maxParts) {
    // With nothing to split the answer is 0 and parts is left as it was, so callers must go by the
    // count, not by the contents.
    if (!text || !parts || !*text || maxParts < 1) return 0;
    int count = 0;
    parts[0].Empty();
    const char16_t* runStart = text;
    // Characters between delimiters are appended as one run, not one by one.
    for (const char16_t* p = text;; ++p) {
        if (*p == 0) {
            parts[count].Append(runStart, static_cast<int32_t>(p - runStart));
            break;
        }
        if (*p == delimiter) {
            parts[count].Append(runStart, static_cast<int32_t>(p - runStart));
            ++count;
            // Tested before the next part is cleared, which would otherwise write past the array.
            // The remaining text is dropped: "a,b,c" with maxParts 2 gives "a" and "b". Empty
            // fields are kept, so "a,,b" gives three parts.
            if (count >= maxParts) return maxParts;
            parts[count].Empty();
            runStart = p + 1;
        }
    }
    return count + 1;
}

// Counts parts as KParseWideStringToToken does but copies no text: the views point into the
// caller's text, which must outlive them. A zero unit is an ordinary character here, since the end
// is known from the size.
int KSplitWideStringView(std::u16string_view text, std::u16string_view* parts, char16_t delimiter, int maxParts) {
    if (text.empty() || !parts || maxParts < 1) return 0;
    int count = 0;
    size_t start = 0;
    for (size_t i = 0;; ++i) {
        if (i == text.size()) {
            parts[count] = text.substr(start);
            return count + 1;
        }
        if (text[i] != delimiter) continue;
        parts[count] = text.substr(start, i - start);
        if (++count >= maxParts) return maxParts;
        start = i + 1;
    }
}

namespace {

// Casting a NaN or an out-of-range double to int is undefined behaviour, so those values are
// settled before the cast.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2. The sum is made in
// double because in float 0.49999997 + 0.5 would round to 1.
int RoundToInt(float x) { return SaturateToInt(std::floor(static_cast<double>(x) + 0.5)); }
int FloorToInt(float x) { return SaturateToInt(std::floor(static_cast<double>(x))); }
int CeilToInt(float x) { return SaturateToInt(std::ceil(static_cast<double>(x))); }
// Measured from the floor, so -0.25 gives 0.75.
float FractionalPart(float x) { return x - std::floor(x); }

void* MemCopy(void* dest, const void* src, size_t size) {
    // memcpy requires valid pointers even for zero bytes; returning early allows null with a size
    // of 0.
    if (size == 0) return dest;
    return std::memcpy(dest, src, size);
}

void QuickSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
    if (!base || count < 2 || size == 0 || !compare) return;
    // qsort moves elements as raw bytes and promises no order among equals, so elements must be
    // trivially copyable and ties need settling in compare.
    std::qsort(base, count, size, compare);
}

void SplitStringAtToken(KBasicString& left, KBasicString& right, const KBasicString& text, const char16_t* separator) {
    // Splits at the first separator only: "a.b.c" at "." gives "a" and "b.c". With a null, empty
    // or absent separator the whole text goes left and right becomes empty.
    const int32_t at = separator && *separator ? text.Find(separator) : -1;
    if (&left != &text && &right != &text) {
        // The parts are written over their old texts: no new strings while
        // they keep their sizes (resource names are split every frame).
        if (at < 0) {
            left = text;
            right.Empty();
            return;
        }
        const int32_t rest = at + int32_t(KWcslen(separator));
        left.Assign(text.c_str(), at);
        right.Assign(text.c_str() + rest, text.Length() - rest);
        return;
    }
    // A part given as the text: the text is read whole before either is written.
    if (at < 0) {
        KBasicString whole(text);
        left = whole;
        right.Empty();
        return;
    }
    KBasicString before = text.Mid(0, at);
    // The full length is more than what remains, and Mid clips it to the end.
    KBasicString after = text.Mid(at + int32_t(KWcslen(separator)), text.Length());
    left = before;
    right = after;
}
