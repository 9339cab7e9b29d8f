#pragma once
// The engine's own string: a growable, owned buffer of UTF-16 code units.
//
// Storage comes in blocks of 16 units. The length counts the terminator, so
// an empty string has length 1; unit length - 1 is always the terminator.
// The all-zero state (no buffer, length 0, capacity 0) is valid too: the
// slots of a vector of strings start in it, and every operation accepts it.
// Strings hold no pointer into themselves, so they may be moved bytewise.
//
// Zero-terminated wide texts (C strings) are read at most 4095 characters
// far; a longer text is cut to its first 4095 characters when it is
// constructed, assigned or appended.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/KWideChar.h"
#include "core/KWideFormat.h"

// The longest C string the string reads, and the longest search pattern.
constexpr int kMaxWideCStringLength = 4095;
// KBasicString::sprintf formats into a buffer of this many units, so at most
// 1023 characters reach the string.
constexpr int kWideSprintfBufferSize = 1024;

class KBasicString {
public:
    int32_t m_iCapacity = 0;         // 16-unit blocks allocated
    int32_t m_iLength = 0;           // units in use, terminator included
    char16_t* m_pBuffer = nullptr;   // capacity x 16 units

    KBasicString();
    KBasicString(const char16_t* text);                 // at most 4095 characters
    KBasicString(const char16_t* text, int32_t count);  // count units (no limit, stops at none)
    explicit KBasicString(std::u16string_view text);
    KBasicString(const KBasicString& other);
    KBasicString(KBasicString&& other) noexcept;
    ~KBasicString();

    KBasicString& operator=(const KBasicString& other);
    KBasicString& operator=(KBasicString&& other) noexcept;
    KBasicString& operator=(const char16_t* text);      // cut to 4095 characters
    KBasicString& Assign(const char16_t* text, int32_t count);

    KBasicString& operator+=(const KBasicString& other);
    KBasicString& operator+=(const char16_t* text);     // cut to 4095 characters
    KBasicString& operator+=(char16_t unit);
    KBasicString& Append(const char16_t* text, int32_t count);
    KBasicString& operator<<(const char16_t* text) { return *this += text; }
    KBasicString& operator<<(const KBasicString& other) { return *this += other; }

    friend KBasicString operator+(const KBasicString& a, const KBasicString& b);

    bool operator==(const KBasicString& other) const;
    bool operator==(const char16_t* text) const;        // as against KBasicString(text)
    bool operator!=(const KBasicString& other) const { return !(*this == other); }
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    // Ordinal comparison of the units: <0, 0, >0.
    int Compare(const KBasicString& other) const;
    // The same with A-Z folded to a-z.
    int CompareNoCase(const KBasicString& other) const;
    bool operator<(const KBasicString& other) const { return Compare(other) < 0; }

    // Sets the length to n units (terminator included) and keeps the first
    // min(old, n) units; nothing is zero-filled. 0 frees the buffer.
    void Resize(int32_t n);
    // Length 1, terminator only.
    void Empty();

    // Characters from start, at most count of them, never past the end.
    KBasicString Mid(int32_t start, int32_t count) const;
    // Index of the first occurrence of pattern at or after start, or -1.
    int32_t Find(const char16_t* pattern, int32_t start = 0) const;
    // Removes every trailing, then every leading occurrence of unit.
    void TrimChar(char16_t unit);
    // a-z to A-Z.
    void MakeUpper();

    // _wtol / _wtof of the text.
    int32_t ToInt() const;
    float ToFloat() const;

    // Formats with the engine's wide printf and assigns the result (at most
    // 1023 characters). Returns the length of the whole formatted text, which
    // is more than was stored when the text was cut (Length() is what the
    // string holds). Throws
    // "KBasicString::sprintf Error!! the same address" when the format is
    // this string's own buffer.
    template <class... A>
    int sprintf(const char16_t* format, const A&... args) {
        return vsprintf(format, KWideFormatPack<A...>(args...));
    }
    int vsprintf(const char16_t* format, KWideFormatArgs args);

    // Characters, terminator not counted.
    int32_t Length() const { return m_iLength > 0 ? m_iLength - 1 : 0; }
    bool IsEmpty() const { return Length() == 0; }
    // The text; never null (the all-zero state gives an empty text).
    const char16_t* c_str() const { return m_pBuffer && m_iLength > 0 ? m_pBuffer : u""; }
    const char16_t* GetBuffer() const { return c_str(); }
    // Writable units; null in the all-zero state.
    char16_t* GetBuffer() { return m_pBuffer; }
    std::u16string_view View() const { return std::u16string_view(c_str(), static_cast<size_t>(Length())); }
    operator std::u16string_view() const { return View(); }
    // Unit at index; the index must be below the length (terminator included).
    char16_t operator[](int32_t index) const { return m_pBuffer[index]; }
    char16_t& operator[](int32_t index) { return m_pBuffer[index]; }

private:
    void AssignUnits(const char16_t* text, int32_t count);
    void AppendUnits(const char16_t* text, int32_t count);
};

inline bool operator==(const char16_t* text, const KBasicString& s) { return s == text; }
inline bool operator!=(const char16_t* text, const KBasicString& s) { return !(s == text); }

// A string with a 64-unit scratch buffer that formats numbers. One object,
// so the log manager queues a whole line as one allocation.
class KStringStream : public KBasicString {
public:
    char16_t m_szScratch[64] = {};

    KStringStream() = default;
    KStringStream(const char16_t* text) : KBasicString(text) {}

    KStringStream& operator<<(const char16_t* text) { *this += text; return *this; }
    KStringStream& operator<<(const KBasicString& other) { *this += other; return *this; }
    KStringStream& operator<<(char16_t unit) { *this += unit; return *this; }
    // Integers in decimal (an 8-bit number too: 'A' appends "65").
    KStringStream& operator<<(int32_t value);
    KStringStream& operator<<(uint16_t value);
    KStringStream& operator<<(int8_t value) { return *this << static_cast<int32_t>(value); }
    KStringStream& operator<<(uint8_t value) { return *this << static_cast<int32_t>(value); }
    KStringStream& operator<<(char value) { return *this << static_cast<int32_t>(value); }
    KStringStream& operator<<(int16_t value) { return *this << static_cast<int32_t>(value); }
    KStringStream& operator<<(uint32_t value);
    KStringStream& operator<<(long value) { return AppendInt64(value); }
    KStringStream& operator<<(long long value) { return AppendInt64(value); }
    KStringStream& operator<<(unsigned long value) { return AppendUInt64(value); }
    KStringStream& operator<<(unsigned long long value) { return AppendUInt64(value); }
    // The f conversion, width 14, precision 6, sign flag, left justified
    // (which never pads): 3.5f appends "3.500000".
    KStringStream& operator<<(float value);
    KStringStream& operator<<(double value) { return *this << static_cast<float>(value); }

private:
    KStringStream& AppendInt64(int64_t value);
    KStringStream& AppendUInt64(uint64_t value);
};

// --- free functions -------------------------------------------------------

// Bounded copies: at most destSize - 1 units plus a terminator. Return the
// length stored. The array forms take the size from the array.
int WideStringCopy(char16_t* dest, size_t destSize, const char16_t* src);
template <size_t N>
int WideStringCopy(char16_t (&dest)[N], const char16_t* src) { return WideStringCopy(dest, N, src); }
// Copies n units (stopping at the source's terminator, zero-filling the rest
// as wcsncpy does) and stores a terminator at dest[n]: dest holds n + 1 units.
void WideStringNCopy(char16_t* dest, const char16_t* src, size_t n);

// Widens byte by byte (no code page; bytes 0x80-0xFF become U+0080-U+00FF),
// at most destSize units including the terminator.
constexpr size_t kWideConvertBufferSize = 1024;
void NarrowToWideString(char16_t* dest, const char* src, size_t destSize = kWideConvertBufferSize);
// Keeps the low byte of each unit, at most destSize bytes including the terminator.
void WideToNarrowString(char* dest, const char16_t* src, size_t destSize = kWideConvertBufferSize);
// UTF-8 to the string, at most 1023 units. -1 for a null input, else 0.
int Utf8ToKBasicString(const char* utf8, KBasicString& out);
// UTF-16 to UTF-8 (for paths and the C library).
std::string KBasicStringToUtf8(const KBasicString& text);

// Multi-byte text in a code page (0 = the process's page, 65001 = UTF-8,
// 936, 949, 950, 1252, ...) to UTF-16. The destination is made empty first;
// returns dest, or null when a pointer is null or the text does not fit in
// destSize units with its terminator.
char16_t* WideFromMultiByte(char16_t* dest, const char* src, size_t destSize, unsigned codePage);
// The reverse: UTF-16 to a code page (characters the page lacks become '?').
char* MultiByteFromWide(char* dest, const char16_t* src, size_t destSize, unsigned codePage);

// Digits of value in base 2 to 16 ("0123456789abcdef"), "-" for negative
// signed values; dest must hold 66 units. Null for any other base.
char16_t* IntToWideString(int32_t value, char16_t* dest, int base);
char16_t* Int64ToWideString(int64_t value, char16_t* dest, int base);
char16_t* UInt64ToWideString(uint64_t value, char16_t* dest, int base);
// Skips blanks, takes one optional "-", then decimal digits.
int32_t WideStringToInt(const char16_t* text);
// Leading decimal digits of 8-bit text; 0 when it does not start with one.
uint64_t ParseUInt64(const char* text);
// True for exactly "1", "TRUE", "true" or "True".
bool ParseBoolString(const KBasicString& text);

// Splits text at delimiter into parts[0..], at most maxParts of them; the
// delimiter that would start part maxParts + 1 ends the split (the rest of
// the text is ignored) and maxParts is returned. Otherwise returns the part
// count. Null or empty text (or maxParts < 1) returns 0 and touches nothing.
// Parts after the last one reached keep their values.
int KParseWideStringToToken(const char16_t* text, KBasicString* parts, char16_t delimiter, int maxParts);
// The same split over a view, into views of it (nothing is copied: table
// rows with hundreds of numbers are read this way). The whole view is split,
// a NUL inside it included; an empty view (or maxParts < 1) returns 0.
int KSplitWideStringView(std::u16string_view text, std::u16string_view* parts, char16_t delimiter, int maxParts);

// Splits text at the first occurrence of the separator: left gets what is
// before it, right what is after. Without the separator left gets the whole
// text and right is empty.
void SplitStringAtToken(KBasicString& left, KBasicString& right, const KBasicString& text, const char16_t* separator);

// floor(x + 0.5), floor(x), ceil(x); NaN gives 0 and values beyond the int
// range saturate.
int RoundToInt(float x);
int FloorToInt(float x);
int CeilToInt(float x);
float FractionalPart(float x);

void* MemCopy(void* dest, const void* src, size_t size);
void QuickSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
