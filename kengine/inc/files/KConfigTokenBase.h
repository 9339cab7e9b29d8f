#pragma once
// KConfigTokenBase: a configuration file held as named sections of named
// string values, read from and written to UTF-16 text:
//
//     ; a comment
//     [SYSTEMOPTION]
//     REGIONNO=0
//     GAMESERVERIP=127.0.0.1
//
// Lines are trimmed of blanks (U+0020 only) at both ends; empty lines and
// lines starting with ';' are skipped; "[name]" names a section exactly as
// written (case included); any other line with an '=' inside a section is a
// key (text before the first '=', upper-cased) and a value (the rest, as
// written). Blanks next to the '=' stay part of the key or value. Lines
// without '=' and lines before the first section are ignored. A line may
// hold at most 1023 characters.
//
// The system configuration, the feature switches, the user option file and
// the interface settings files derive from it; SetVarValue and
// SetSectionValue are the two hooks a derived class overrides to filter or
// redirect what is stored.
//
// Paths are game paths resolved against the engine's game folder
// (Platform::SetGameFolder); nothing here changes the process's working
// folder, so loader threads that resolve paths at the same time are safe.
//
// Lookups answer 100 (found) or 101 (not found); keys are looked up in upper
// case, because they are stored so. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KHashMap.h"

// Answers of the lookups.
constexpr int KCONFIG_FOUND = 100;
constexpr int KCONFIG_NOT_FOUND = 101;
// The line buffer of a load holds this many units, terminator included.
constexpr int KCONFIG_LINE_UNITS = 1024;

class KConfigTokenBase {
public:
    // One section: key -> value.
    using SectionMap = KHashMap<KBasicString, KBasicString>;
    using SectionTable = KHashMap<KBasicString, SectionMap*>;

    KConfigTokenBase();
    virtual ~KConfigTokenBase();
    KConfigTokenBase(const KConfigTokenBase&) = delete;
    KConfigTokenBase& operator=(const KConfigTokenBase&) = delete;

    // Stores value under key in an existing section (replacing an old
    // value): 0, or -1 when the section does not exist.
    virtual int SetVarValue(const KBasicString& section, const KBasicString& key, const KBasicString& value);
    // Adds the section when it is missing (empty), so that SetVarValue can
    // store into it; 0.
    int EnsureSection(const KBasicString& section) {
        AddSection(section);
        return 0;
    }
    // Creates an empty section unless it exists. 0.
    virtual int SetSectionValue(const KBasicString& section);

    // Parses one line (already trimmed) as the syntax above; currentSection
    // is the section the line is in and becomes the new one on "[name]".
    void ParseString(KBasicString& currentSection, const KBasicString& line);

    // Reads a file into the table: through the scrambled single-file source
    // when bScrambled is set, else as a plain file. 0 when read; -1 when the
    // game folder does not exist, the file cannot be opened, or a line is
    // longer than 1023 characters (logged; the lines before it stay loaded).
    int LoadFileData(const char16_t* path, int bScrambled);
    // The same with the source chosen by the data-pack switch of the system
    // configuration (the data pack when it is on, else a plain file); used
    // for description files that travel with the data tables.
    int LoadDescData(const char16_t* path);
    // The same as LoadFileData, but every "LOAD<name>=<value>" line gets a
    // serial key "LOAD<name>0000", "LOAD<name>0001", ... within its section
    // (AutoAddNumber). A section name that does not start with <name>, a
    // line outside any section, a repeated value or more than 9999 serials
    // log an error and raise the fatal assertion; the file and line are
    // named in the log (see ReportLoadError) and at the head of the
    // exception history.
    int LoadFileDataByAutoSerial(const char16_t* path, int bScrambled);
    // Writes every section: FF FE, then "[name]\n" and "KEY=value\n" lines in
    // table order. The file is written under a temporary name and renamed
    // over the old one, so a failed save keeps the old file. 0 or -1.
    int SaveFileData(const char16_t* path);
    // The whole table as the text SaveFileData writes (without FF FE).
    std::u16string BuildFileText();

    // A file whose load stopped part way (a line longer than 1023
    // characters) is kept as it is for the rest of the run: the keys read
    // before the bad line stay in the table, one WARNING says the file will
    // not be rewritten, and SaveFileData refuses that path (-1, nothing
    // written) until a later load of it succeeds. So a damaged settings file
    // is never replaced by the part of it that could be read.
    bool IsKeptFile(const char16_t* path) const;

    // 100 and the value when the section and key exist (both compared
    // exactly), 101 otherwise (out is then left unchanged).
    int GetVarValue(const KBasicString& section, const KBasicString& key, KBasicString& outValue);
    // 100 when some entry of the section holds exactly this value, 101
    // otherwise (also when the section does not exist).
    int CheckDuplVarValue(const KBasicString& section, const KBasicString& value);
    // Entries of the section, -1 when it does not exist.
    int GetSectionVarCount(const KBasicString& section);
    // Number of sections.
    int GetSectionCount() const { return int(m_Sections.Count()); }
    // Starts enumerating a section's entries (table order) and makes it the
    // current section name. 0, or -1 when the section does not exist.
    int SetSectionEnumBegin(const KBasicString& section);
    // The entry at the enumeration position, then advances. 0, or -1 at the
    // end or when no enumeration was started.
    int GetSectionEnumNext(KBasicString& outKey, KBasicString& outValue);
    // Deletes every section and entry; empties the current section name and
    // the serial counter.
    void Reset();

    // The serial-load rewrite of one (trimmed) line; see
    // LoadFileDataByAutoSerial.
    void AutoAddNumber(KBasicString& line);

    const KBasicString& GetCurrentSectionName() const { return m_strCurSection; }
    int32_t GetSerialCounter() const { return m_nSerialCount; }

    // Text that comes from a player or a server and becomes part of a key
    // or a value (an account name after "LASTPATCHVERSION", a remembered
    // account) could end the line or start a section or a key early: every
    // '=', '[', ']', line break and '%' becomes '%' and two upper-case hex
    // digits ("%3D"). Other text is unchanged, so ordinary names read and
    // write as before; UnescapeToken turns it back.
    static KBasicString EscapeToken(const KBasicString& text);
    static KBasicString UnescapeToken(const KBasicString& text);

    // Logs a load error and, while no log file is open yet (the system
    // configuration is read before the log starts), writes it to standard
    // error too, so a start-up that stops on a bad file always says which.
    static void ReportLoadError(const KBasicString& text);

protected:
    // The section's map, or null. Remembers the last section found.
    SectionMap* FindSection(const KBasicString& section);
    // Adds an empty section (a key map of 193 buckets) unless it exists;
    // the section's map.
    SectionMap* AddSection(const KBasicString& section);

private:
    // bSerial selects the serial load; source: 0 plain, 1 scrambled, 2 by
    // the data-pack switch.
    int LoadFile(const char16_t* path, int source, bool bSerial, const char16_t* functionName);
    // Before a serial-load rule stops the load: names the file and line
    // being read and the rule it breaks.
    void ReportBadLine(const char16_t* why);
    // The kept-file list's key of a game path (resolved, normalised), and
    // the entry made (with its one log line) when a load stops part way.
    static std::filesystem::path KeptFileKey(const char16_t* path);
    void KeepFile(const char16_t* path);

    SectionTable m_Sections;
    SectionTable::Node* m_pLastSection = nullptr;  // last lookup
    SectionMap::Iterator m_EnumIter;
    bool m_bEnumStarted = false;
    KBasicString m_strCurSection;
    int32_t m_nSerialCount = 0;
    const char16_t* m_pszLoadPath = nullptr;  // the file a load is reading, and its line
    std::vector<std::filesystem::path> m_KeptFiles;  // loads that stopped part way (IsKeptFile)
    int m_nLoadLine = 0;
};
