#pragma once
// Names the game tree lacks: pictures, meshes, sounds and other resources
// asked for by their full name ("PACKAGE.OBJECT"), and text ids that a
// layout or code asks the string tables for.
//
// The first report of a name logs one WARNING line and remembers the name;
// later reports of the same name (the same kind) log nothing, however often
// a window draws it:
//
//   Missing from the game tree: picture UI01.FRAME (asked by KOrvanVerIDDlg)
//
// Who asks is the innermost KMissingNameAsker of the reporting thread (a
// dialog's class while the window manager draws or reads it, a table's
// name); without one the line ends "(asked by code)".
//
// Lookups whose failure is normal (optional files, a picture tried before
// its fallback, a probe for "is there one") run inside a KMissingNameProbe:
// nothing they fail to find is reported. docs/errors-and-logging.md
// ("Names the tree lacks") has the rule for which lookups report.
//
// Tests and tools read the reported names (Reported, WasReported) and start
// afresh with Reset.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KBasicString.h"

enum EMissingNameKind : int32_t {
    eMissingName_Picture = 0,  // a material or texture
    eMissingName_Mesh,         // a static, animated or skeletal mesh, a skeleton or an animation
    eMissingName_Sound,
    eMissingName_Resource,     // any other resource kind (emitters, ...)
    eMissingName_UIText,       // a UI string id of the window manager's table (layouts' "UIStrID")
    eMissingName_Text,         // a string id of the game's string table
    eMissingName_KindCount
};

struct SMissingName {
    EMissingNameKind m_eKind = eMissingName_Resource;
    std::u16string m_strName;   // "PKG.OBJ", or the id in decimal
    std::u16string m_strAsker;  // "code" when nobody said
};

class CMissingNames {
public:
    // Reports a name the tree lacks. Inside a KMissingNameProbe nothing is
    // reported (false). Otherwise the first report of a kind and name logs
    // the WARNING line and answers true; a repeated one answers false.
    // asker null: the innermost KMissingNameAsker, else "code". Any thread.
    static bool Report(EMissingNameKind kind, std::u16string_view name, const char16_t* asker = nullptr);
    static bool ReportId(EMissingNameKind kind, int64_t id, const char16_t* asker = nullptr);

    // Every name reported since the start (or the last Reset), in report order.
    static std::vector<SMissingName> Reported();
    static bool WasReported(EMissingNameKind kind, std::u16string_view name);
    static void Reset();

    // The word of a kind in the log line: "picture", "mesh", "sound",
    // "resource", "UI text id", "text id".
    static const char16_t* KindWord(EMissingNameKind kind);
    // The innermost asker of this thread (null when none).
    static const char16_t* CurrentAsker();
    // True inside a KMissingNameProbe on this thread.
    static bool IsProbing();
};

// Names who asks for the lookups made while it lives (this thread only).
// The text must outlive the scope (class names and literals do).
class KMissingNameAsker {
public:
    explicit KMissingNameAsker(const char16_t* asker);
    ~KMissingNameAsker();
    KMissingNameAsker(const KMissingNameAsker&) = delete;
    KMissingNameAsker& operator=(const KMissingNameAsker&) = delete;

private:
    const char16_t* m_pPrevious;
};

// Marks the lookups made while it lives (this thread only) as speculative:
// what they do not find is normal and not reported.
class KMissingNameProbe {
public:
    KMissingNameProbe();
    ~KMissingNameProbe();
    KMissingNameProbe(const KMissingNameProbe&) = delete;
    KMissingNameProbe& operator=(const KMissingNameProbe&) = delete;
};
