#pragma once
// The engine's own wide printf.
//
// One formatter serves the whole program: KBasicString::sprintf, the log
// manager, exception messages and every table or server text that is a
// format. Many formats come from data, so the formatter never trusts the
// format: it is given the arguments as a typed list (KWideFormatArg) and
// knows how many there are and what each one is. A conversion that has no
// argument left, or whose argument is of the wrong kind, prints its own text
// from the format (for example "%d") and reads nothing.
//
// Ordinary code just passes arguments; the list is built for it:
//
//     char16_t buf[64];
//     WideSnprintf(buf, 64, u"%s has %d items", name, count);
//     str.sprintf(tableFormat, level, name);           // KBasicString
//
// A function of your own that takes a format and arguments forwards them as
// a KWideFormatPack (see the end of this header):
//
//     template <class... A>
//     void LogMessage(int level, int category, const char16_t* fmt, const A&... args)
//     { LogMessageArgs(level, category, fmt, KWideFormatPack<A...>(args...)); }
//
// Conversions: %% c s S d i u o x X p n f e E g G with the flags "-+ #0",
// width and precision (digits or "*"), and the lengths h, l, L, ll, Z.
//   - integers are 32-bit, as the engine's texts expect (h narrows to 16 bits);
//     "ll" / "L" print the full 64 bits of the argument.
//   - %c takes an integer (its low byte is the character) or a char16_t (the
//     whole unit).
//   - %s and %S take a wide text (char16_t pointer, u"" literal, KBasicString,
//     std::u16string, std::u16string_view) or an 8-bit text (char pointer,
//     "" literal, std::string; each byte one unit, zero-extended); a null
//     pointer prints "<NULL>".
//   - %p prints a pointer with all its digits (16 here) unless a width is given.
//   - %n consumes a pointer argument and prints nothing. It never writes.
//   - %f takes float or double and rounds by the engine's own rule: the
//     fraction is multiplied by ten once per digit and the last digit goes up
//     only when what remains is above one half (%.0f of 3.5 is "3", %.2f of
//     0.375 is "0.37"); only a value below zero gets a minus sign (-0.0
//     prints "0.000000"). The flags do not apply to f, and the width is
//     reduced by the precision a second time (the engine's texts were laid
//     out against this). NaN prints "NaN" and either infinity "+Inf".
//   - %e %E %g %G follow the C library fully (flags, width, precision).
//   - %* width and precision take an integer argument.
//   - any other character after "%" prints "%" and the character.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

enum class EWideFormatArg : uint8_t {
    None,         // no value (never built for a real argument)
    Signed,       // any signed integer, bool, enum
    Unsigned,     // any unsigned integer
    Char16,       // one UTF-16 unit (char16_t)
    Double,       // float or double
    WideText,     // char16_t text; m_iTextLength < 0 means zero-terminated
    NarrowText,   // 8-bit text, zero-terminated
    Pointer,      // any other pointer (also nullptr)
};

// One argument of a format, with its kind.
struct KWideFormatArg {
    EWideFormatArg m_eKind = EWideFormatArg::None;
    int32_t m_iTextLength = -1;  // WideText only: counted length, or -1
    union {
        int64_t m_i64;
        uint64_t m_u64;
        double m_dValue;
        const char16_t* m_pWide;
        const char* m_pNarrow;
        const void* m_pPointer;
    };
    constexpr KWideFormatArg() : m_i64(0) {}
};

// The arguments a formatter call was given: a view of an array.
struct KWideFormatArgs {
    const KWideFormatArg* m_pArgs = nullptr;
    int m_iCount = 0;
};

namespace KWideFormatDetail {
template <class T> inline constexpr bool kAlwaysFalse = false;
template <class T>
concept HasU16CStr = requires(const T& t) {
    { t.c_str() } -> std::convertible_to<const char16_t*>;
};
template <class T>
concept HasCharCStr = requires(const T& t) {
    { t.c_str() } -> std::convertible_to<const char*>;
};
}  // namespace KWideFormatDetail

// Builds the typed argument for one value. Types that cannot be formatted
// (wchar_t text, class objects other than strings) do not compile.
template <class T>
constexpr KWideFormatArg KMakeWideFormatArg(const T& value) {
    using U = std::remove_cv_t<T>;
    KWideFormatArg a;
    if constexpr (std::is_same_v<U, bool>) {
        a.m_eKind = EWideFormatArg::Signed;
        a.m_i64 = value ? 1 : 0;
    } else if constexpr (std::is_same_v<U, char16_t>) {
        a.m_eKind = EWideFormatArg::Char16;
        a.m_u64 = value;
    } else if constexpr (std::is_same_v<U, wchar_t> || std::is_same_v<U, const wchar_t*> ||
                         std::is_same_v<U, wchar_t*>) {
        static_assert(KWideFormatDetail::kAlwaysFalse<T>, "wide text is char16_t, not wchar_t");
    } else if constexpr (std::is_enum_v<U>) {
        return KMakeWideFormatArg(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        a.m_eKind = EWideFormatArg::Signed;
        a.m_i64 = static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<U>) {
        a.m_eKind = EWideFormatArg::Unsigned;
        a.m_u64 = static_cast<uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        a.m_eKind = EWideFormatArg::Double;
        a.m_dValue = static_cast<double>(value);
    } else if constexpr (std::is_null_pointer_v<U>) {
        a.m_eKind = EWideFormatArg::Pointer;
        a.m_pPointer = nullptr;
    } else if constexpr (std::is_array_v<U>) {
        using E = std::remove_cv_t<std::remove_extent_t<U>>;
        if constexpr (std::is_same_v<E, char16_t>) {
            a.m_eKind = EWideFormatArg::WideText;
            a.m_pWide = value;
        } else if constexpr (std::is_same_v<E, char>) {
            a.m_eKind = EWideFormatArg::NarrowText;
            a.m_pNarrow = value;
        } else {
            static_assert(KWideFormatDetail::kAlwaysFalse<T>, "only char16_t and char arrays format as text");
        }
    } else if constexpr (std::is_pointer_v<U>) {
        using E = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<E, char16_t>) {
            a.m_eKind = EWideFormatArg::WideText;
            a.m_pWide = value;
        } else if constexpr (std::is_same_v<E, char>) {
            a.m_eKind = EWideFormatArg::NarrowText;
            a.m_pNarrow = value;
        } else if constexpr (std::is_same_v<E, wchar_t>) {
            static_assert(KWideFormatDetail::kAlwaysFalse<T>, "wide text is char16_t, not wchar_t");
        } else {
            a.m_eKind = EWideFormatArg::Pointer;
            a.m_pPointer = reinterpret_cast<const void*>(value);
        }
    } else if constexpr (std::is_same_v<U, std::u16string_view>) {
        a.m_eKind = EWideFormatArg::WideText;
        a.m_pWide = value.data();
        a.m_iTextLength = value.size() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(value.size());
    } else if constexpr (KWideFormatDetail::HasU16CStr<U>) {
        // KBasicString, std::u16string
        a.m_eKind = EWideFormatArg::WideText;
        a.m_pWide = value.c_str();
    } else if constexpr (KWideFormatDetail::HasCharCStr<U>) {
        // std::string: 8-bit text
        a.m_eKind = EWideFormatArg::NarrowText;
        a.m_pNarrow = value.c_str();
    } else {
        static_assert(KWideFormatDetail::kAlwaysFalse<T>, "this type cannot be formatted");
    }
    return a;
}

// The typed argument list of one call. Keep it alive for the call only: it
// points at the caller's texts.
template <class... A>
struct KWideFormatPack {
    KWideFormatArg m_aArgs[sizeof...(A) + 1];
    constexpr explicit KWideFormatPack(const A&... args) : m_aArgs{KMakeWideFormatArg(args)..., KWideFormatArg{}} {}
    constexpr operator KWideFormatArgs() const { return KWideFormatArgs{m_aArgs, static_cast<int>(sizeof...(A))}; }
};

// The engine's wide printf. Writes at most size - 1 characters and a
// terminator (nothing at all when size is 0); returns the length of the
// complete output, so a result >= size means the text was cut.
// A null format prints nothing.
int WideVsnprintf(char16_t* out, size_t size, const char16_t* format, KWideFormatArgs args);

template <class... A>
int WideSnprintf(char16_t* out, size_t size, const char16_t* format, const A&... args) {
    return WideVsnprintf(out, size, format, KWideFormatPack<A...>(args...));
}

// Formats into a buffer of the given size (or a char16_t array, size taken
// from its type); the text is cut to fit. Returns the characters stored.
// Used for the short exception messages.
int FormatWideStringArgs(char16_t* out, size_t size, const char16_t* format, KWideFormatArgs args);

template <class... A>
int FormatWideString(char16_t* out, size_t size, const char16_t* format, const A&... args) {
    return FormatWideStringArgs(out, size, format, KWideFormatPack<A...>(args...));
}
template <size_t N, class... A>
int FormatWideString(char16_t (&out)[N], const char16_t* format, const A&... args) {
    return FormatWideStringArgs(out, N, format, KWideFormatPack<A...>(args...));
}

// Convenience for code that wants a std::u16string (tools, tests).
std::u16string WideFormatToString(const char16_t* format, KWideFormatArgs args);
template <class... A>
std::u16string WideFormat(const char16_t* format, const A&... args) {
    return WideFormatToString(format, KWideFormatPack<A...>(args...));
}

// The f conversion on its own (used by KStringStream): flags are the
// engine's float flag bits; returns the characters the output has and stores
// at most size - 1 of them plus a terminator.
enum : int {
    kWideFloatZeroPad = 1,
    kWideFloatSign = 2,
    kWideFloatPlus = 4,
    kWideFloatSpace = 8,
    kWideFloatLeft = 16,
    kWideFloatAlternate = 32,
};
int FormatWideFloat(char16_t* out, size_t size, double value, int width, int precision, int flags);
