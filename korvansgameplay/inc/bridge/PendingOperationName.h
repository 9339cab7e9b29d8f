#pragma once
// The name a seam gives the operation it stands for: "Class::Method", the
// method that is not built yet, so that the change which builds it finds
// the seam by that name and removes it (docs/architecture.md, "Seams").
//
//     GameClientBridge::PendingOperation(u"KOrvanStateDlg::UpdateDNAKeyEffect", n);
//
// The name is checked when the call is compiled: a literal of another form
// (free text, a space, no "::", two of them) or a name that is not a
// literal does not compile. tests/korvansgameplay/bridge/PendingOperationSeamTest.cpp
// lists every seam of the sources and fails when its method is defined.
#include <cstddef>
#include <string_view>

class CPendingOperationName {
public:
    // One identifier, "::", one identifier.
    static constexpr bool IsClassMethodName(std::u16string_view name) {
        const size_t colons = name.find(u"::");
        if (colons == std::u16string_view::npos) return false;
        return IsIdentifier(name.substr(0, colons)) && IsIdentifier(name.substr(colons + 2));
    }

    template <size_t N>
    consteval CPendingOperationName(const char16_t (&name)[N]) : m_pszName(name) {
        if (!IsClassMethodName(std::u16string_view(name, N - 1))) NotAClassMethodName();
    }

    const char16_t* c_str() const { return m_pszName; }

private:
    static constexpr bool IsIdentifier(std::u16string_view text) {
        if (text.empty() || (text[0] >= u'0' && text[0] <= u'9')) return false;
        for (char16_t c : text)
            if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
                return false;
        return true;
    }
    // Not constexpr: a name that reaches it stops the compilation there.
    static void NotAClassMethodName() {}

    const char16_t* m_pszName;
};
