/*
 * Keeps configuration text as a table of sections, each owning a map of key and value strings, and
 * moves it between memory and UTF-16 files. LoadFile reads a file line by line and passes each
 * non-blank line to ParseString, which fills the table through SetSectionValue and SetVarValue. A
 * serial load first sends the line through AutoAddNumber, which makes repeated list keys distinct
 * and stops on bad entries. Loads add to what the table already holds, so Reset must come first
 * when old settings should go. SaveFileData writes the table back, but refuses a file whose last
 * load broke off at an overlong line.
 */
#include "files/KConfigTokenBase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/FileIO.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "PlatformPath.h"
#include "PlatformText.h"

namespace {

constexpr const char16_t* kKConfigTokenBaseSource = u"Src\\KConfigTokenBase";
// The category the serial-load errors are logged under.
constexpr int kSerialLogCategory = 1;

// Chosen by the public load methods and turned into an EFileSource in LoadFile, where a value
// outside the list is read as plain.
enum ELoadSource { LOAD_PLAIN = 0, LOAD_SCRAMBLED = 1, LOAD_BY_DATA_SWITCH = 2 };

// Loads and saves resolve their paths against the game folder; one that is
// missing stands for a failure to make it current.
bool GameFolderUsable() {
    // The error_code overload reports a failed lookup as false instead of throwing, so loads and
    // saves can answer -1.
    std::error_code ec;
    return std::filesystem::is_directory(Platform::GetGameFolder(), ec);
}

}  // namespace

KConfigTokenBase::KConfigTokenBase() = default;

KConfigTokenBase::~KConfigTokenBase() {
    try {
        Reset();
    } catch (...) {
        // A destructor never throws; the history already holds the cause.
    }
}

// --- table -------------------------------------------------------------------

KConfigTokenBase::SectionMap* KConfigTokenBase::FindSection(const KBasicString& section) {
    // Loading and lookups tend to hit the same section many times in a row, so the last node found
    // is tried before the table is searched. The cached node belongs to m_Sections and must be
    // dropped whenever the table is cleared, as Reset does. A miss leaves the cache as it was.
    if (m_pLastSection && m_pLastSection->key == section) return m_pLastSection->value;
    SectionTable::Iterator it = m_Sections.Find(section);
    if (it.IsEnd()) return nullptr;
    m_pLastSection = it.GetNode();
    return m_pLastSection->value;
}

// Returns the existing map if the section is already there, so a section header seen twice, in one
// file or in two, adds to the same entries. A new map is owned by the table through a raw pointer
// until Reset deletes it.
KConfigTokenBase::SectionMap* KConfigTokenBase::AddSection(const KBasicString& section) {
    if (SectionMap* existing = FindSection(section)) return existing;
    SectionMap* map = new SectionMap();
    SectionTable::InsertResult r = m_Sections.InsertUnique(section, map);
    m_pLastSection = r.it.GetNode();
    return map;
}

int KConfigTokenBase::SetSectionValue(const KBasicString& section) {
    K_GUARD_BEGIN
    AddSection(section);
    return 0;
    K_GUARD_END(u"KConfigTokenBase::SetSectionValue")
}

// Replaces the value of a key that exists and inserts it otherwise, so the last one written wins.
// The section must have been added before: an unknown one gives -1 and is not created.
int KConfigTokenBase::SetVarValue(const KBasicString& section, const KBasicString& key, const KBasicString& value) {
    K_GUARD_BEGIN
    SectionMap* map = FindSection(section);
    if (!map) return -1;
    if (KBasicString* old = map->FindValue(key))
        *old = value;
    else
        map->InsertUnique(key, value);
    return 0;
    K_GUARD_END(u"KConfigTokenBase::SetVarValue")
}

// outValue is written only when the key is found, so a caller may preset it with a default.
// ParseString stores loaded keys in upper case, and the key is passed on here without any
// conversion.
int KConfigTokenBase::GetVarValue(const KBasicString& section, const KBasicString& key, KBasicString& outValue) {
    K_GUARD_BEGIN
    SectionMap* map = FindSection(section);
    if (!map) return KCONFIG_NOT_FOUND;
    KBasicString* value = map->FindValue(key);
    if (!value) return KCONFIG_NOT_FOUND;
    outValue = *value;
    return KCONFIG_FOUND;
    K_GUARD_END(u"KConfigTokenBase::GetVarValue")
}

// Compares values, not keys, by walking the whole section, so the cost grows with its size. An
// unknown section counts as holding no duplicate.
int KConfigTokenBase::CheckDuplVarValue(const KBasicString& section, const KBasicString& value) {
    K_GUARD_BEGIN
    SectionMap* map = FindSection(section);
    if (!map) return KCONFIG_NOT_FOUND;
    for (SectionMap::Node& entry : *map)
        if (entry.value == value) return KCONFIG_FOUND;
    return KCONFIG_NOT_FOUND;
    K_GUARD_END(u"KConfigTokenBase::CheckDuplVarValue")
}

// Tells an empty section (0) from one that does not exist (-1).
int KConfigTokenBase::GetSectionVarCount(const KBasicString& section) {
    K_GUARD_BEGIN
    SectionMap* map = FindSection(section);
    return map ? int(map->Count()) : -1;
    K_GUARD_END(u"KConfigTokenBase::GetSectionVarCount")
}

// Starts a walk that GetSectionEnumNext continues. There is one iterator per object, so starting
// another walk abandons the first; a call for an unknown section returns -1 and leaves a running
// walk in place.
int KConfigTokenBase::SetSectionEnumBegin(const KBasicString& section) {
    K_GUARD_BEGIN
    SectionMap* map = FindSection(section);
    if (!map) return -1;
    m_EnumIter = map->Begin();
    m_bEnumStarted = true;
    m_strCurSection = section;
    return 0;
    K_GUARD_END(u"KConfigTokenBase::SetSectionEnumBegin")
}

// Hands out the current entry and then steps on, so a loop can run until -1 comes back. The
// outputs are untouched at the end of the section or when no walk was started.
int KConfigTokenBase::GetSectionEnumNext(KBasicString& outKey, KBasicString& outValue) {
    K_GUARD_BEGIN
    if (!m_bEnumStarted || m_EnumIter.IsEnd()) return -1;
    outKey = m_EnumIter.Key();
    outValue = m_EnumIter.Value();
    m_EnumIter.Next();
    return 0;
    K_GUARD_END(u"KConfigTokenBase::GetSectionEnumNext")
}

// The table holds raw pointers, so the maps are deleted one by one before the nodes are cleared.
// The cached node and the enumeration iterator point into what was just freed and have to go with
// it. The list of kept files is left alone: emptying the table does not make a damaged file on
// disk writable again.
void KConfigTokenBase::Reset() {
    K_GUARD_BEGIN
    for (SectionTable::Node& section : m_Sections) {
        delete section.value;
        section.value = nullptr;
    }
    m_Sections.Clear();
    m_pLastSection = nullptr;
    m_EnumIter = SectionMap::Iterator();
    m_bEnumStarted = false;
    m_strCurSection.Empty();
    m_nSerialCount = 0;
    K_GUARD_END(u"KConfigTokenBase::Reset")
}

// --- errors ------------------------------------------------------------------

void KConfigTokenBase::ReportLoadError(const KBasicString& text) {
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(LOG_ERROR, kLogCategory, text);
    // Without an open log file the message would be easy to lose, so it is also written to stderr
    // as UTF-8.
    if (!log->IsFileOpen()) {
        std::fputs(Platform::Utf16ToUtf8(text.View()).c_str(), stderr);
        std::fflush(stderr);
    }
}

// Relies on m_pszLoadPath and m_nLoadLine, which LoadFile sets just around AutoAddNumber; outside
// that window the text says "(no file)".
void KConfigTokenBase::ReportBadLine(const char16_t* why) {
    KBasicString text;
    text.sprintf(u"%s: line %d: %s\n", m_pszLoadPath ? m_pszLoadPath : u"(no file)", m_nLoadLine, why);
    ReportLoadError(text);
    // The player is shown the exception history: it starts with the file.
    text.TrimChar(u'\n');
    AppendExceptionHistory(text.c_str(), nullptr);
}

// --- parsing -----------------------------------------------------------------

void KConfigTokenBase::ParseString(KBasicString& currentSection, const KBasicString& line) {
    K_GUARD_BEGIN
    const std::u16string_view text = line.View();
    if (text.empty() || text.front() == u';') return;
    if (text.front() == u'[' && text.back() == u']' && text.size() >= 2) {
        // "[]" gives an empty name: the section is added, but the entries after it are dropped by
        // the IsEmpty check below, just like entries before the first header.
        const KBasicString name(text.substr(1, text.size() - 2));
        SetSectionValue(name);
        currentSection = name;
        return;
    }
    if (currentSection.IsEmpty()) return;
    // Splits at the first '=' only, so "path=a=b" stores key "PATH" with value "a=b". Spaces
    // around the '=' are kept as part of the key and the value.
    const size_t eq = text.find(u'=');
    if (eq == std::u16string_view::npos) return;
    KBasicString key(text.substr(0, eq));
    key.MakeUpper();
    const KBasicString value(text.substr(eq + 1));
    SetVarValue(currentSection, key, value);
    K_GUARD_END(u"KConfigTokenBase::ParseString")
}

// Rewrites a list line in place before ParseString sees it. Without the number, repeated keys such
// as LOADITEM would overwrite one another in SetVarValue. For example, in section "ITEMLIST" the
// lines "LOADITEM=a" and "LOADITEM=b" become "LOADITEM0000=a" and "LOADITEM0001=b".
void KConfigTokenBase::AutoAddNumber(KBasicString& line) {
    K_GUARD_BEGIN
    const std::u16string_view text = line.View();
    if (text.empty() || text.front() == u';') return;
    if (text.front() == u'[') {
        // Numbering restarts at each header. m_strCurSection still names the previous section
        // here; ParseString changes it when it gets this same line next.
        m_nSerialCount = 0;
        return;
    }
    CLogManager* log = CLogManager::Instance();
    if (m_strCurSection.IsEmpty()) {
        log->LogMessage(LOG_ERROR, kSerialLogCategory,
                        u"In the groups of  FILE 'system.ini', the name of section is null string, where sec = %s\n",
                        m_strCurSection);
        ReportBadLine(u"a list entry before any [section]");
        K_FATAL_ASSERT(kKConfigTokenBaseSource, 412, u"Fatal Error!!");
    }
    // The test is case-sensitive and runs before ParseString makes keys upper case, so other keys,
    // "load" in lower case included, pass through unnumbered.
    if (!text.starts_with(u"LOAD")) return;
    const size_t eq = text.find(u'=');
    if (eq == std::u16string_view::npos) {
        // Nothing to number: the line has no value, and the parser will
        // skip it as it skips every line without '='.
        log->LogMessage(LOG_WARNING, kSerialLogCategory,
                        u"KConfigTokenBase::AutoAddNumber line without '=' skipped, where sec = %s, line = %s\n",
                        m_strCurSection, line);
        return;
    }
    // The line starts with "LOAD", so eq is at least 4 and the subtraction cannot wrap. "LOAD=x"
    // gives an empty name, which is refused below.
    const KBasicString name(text.substr(4, eq - 4));
    // The section name must begin with the key's name: "LOADITEM" fits section "ITEMLIST", while
    // "LOADITEM5" does not, as its name is "ITEM5".
    if (name.IsEmpty() || !m_strCurSection.View().starts_with(name.View())) {
        log->LogMessage(LOG_ERROR, kSerialLogCategory,
                        u"In the groups of FILE 'system.ini', there are different Names, where sec = %s, name = %s\n",
                        m_strCurSection, name);
        ReportBadLine(u"a LOAD key whose name does not begin its section's name");
        K_FATAL_ASSERT(kKConfigTokenBaseSource, 425, u"Fatal Error!!");
    }
    // Serials run from 0000 to 9999, which keeps them four digits wide; the 10001st entry of a
    // list is an error.
    if (m_nSerialCount >= 10000) {
        log->LogMessage(LOG_ERROR, kSerialLogCategory,
                        u"In the group of FILE 'system.ini', there are over 1000 objects, where sec = %s\n",
                        m_strCurSection);
        ReportBadLine(u"more than 10000 entries in one list");
        K_FATAL_ASSERT(kKConfigTokenBaseSource, 441, u"Fatal Error!!");
    }
    KBasicString serial;
    serial.sprintf(u"%04d", m_nSerialCount);
    ++m_nSerialCount;
    const KBasicString value(text.substr(eq + 1));
    // Must run before the line is stored, or the value would be found as its own duplicate.
    if (CheckDuplVarValue(m_strCurSection, value) == KCONFIG_FOUND) {
        log->LogMessage(LOG_ERROR, kSerialLogCategory,
                        u"There are repeating values in FILE 'system.ini', where sec = %s, value = %s\n",
                        m_strCurSection, value);
        ReportBadLine(u"a value the list already holds");
        K_FATAL_ASSERT(kKConfigTokenBaseSource, 455, u"Fatal Error!!");
    }
    KBasicString rewritten(u"LOAD");
    rewritten += name;
    rewritten += serial;
    rewritten += u'=';
    rewritten += value;
    line = rewritten;
    K_GUARD_END(u"KConfigTokenBase::AutoAddNumber")
}

// --- files -------------------------------------------------------------------

int KConfigTokenBase::LoadFile(const char16_t* path, int source, bool bSerial, const char16_t* functionName) {
    if (!path || !*path || !GameFolderUsable()) return -1;
    CIOBase* io = nullptr;
    switch (source) {
        case LOAD_SCRAMBLED: io = CreateFileSource(EFileSource::Scrambled); break;
        case LOAD_BY_DATA_SWITCH: io = CreateFileSource(EFileSource::DataTable); break;
        default: io = CreateFileSource(EFileSource::Plain); break;
    }
    CU16TextFileIO file(io);
    if (file.Open(path, u"rb") != 0) return -1;

    KBasicString localSection;
    // A serial load tracks its section in the member because AutoAddNumber reads it there. Other
    // loads use a local, so they do not disturb m_strCurSection.
    KBasicString& section = bSerial ? m_strCurSection : localSection;
    std::vector<char16_t> buffer(KCONFIG_LINE_UNITS);
    int lineNumber = 0;
    for (;;) {
        int length = 0;
        const int rc = file.Read(buffer.data(), int(buffer.size() * sizeof(char16_t)), &length);
        // A result of 1 means there are no more lines. The count is raised after this test, so it
        // starts at 1 and includes blank and comment lines, matching what an editor shows.
        if (rc == 1) break;
        ++lineNumber;
        if (rc != 0) {
            // A cut configuration must not pass as a good one: the load
            // fails, naming the file and line.
            KBasicString text;
            text.sprintf(u"%s %s: line %d is longer than %d characters\n", functionName, path, lineNumber,
                         KCONFIG_LINE_UNITS - 1);
            ReportLoadError(text);
            // Cleared on each way out of the read loop, so the next serial load does not start
            // inside this file's last section.
            if (bSerial) m_strCurSection.Empty();
            KeepFile(path);
            return -1;
        }
        // Every line of a configuration ends with a line end; a last one
        // without is where a cut file stops. It is still read: the cut may
        // have left it whole.
        if (file.LastLineUnended() && buffer[0] != 0) {
            KBasicString text;
            text.sprintf(u"%s %s: line %d ends the file without a line end (the file may be cut)\n", functionName, path,
                         lineNumber);
            CLogManager* log = CLogManager::Instance();
            log->LogMessage(LOG_WARNING, kLogCategory, text);
            // The system configuration is read before the log opens.
            if (!log->IsFileOpen()) std::fputs(Platform::Utf16ToUtf8(text.View()).c_str(), stderr);
        }
        KBasicString line(buffer.data());
        line.TrimChar(u' ');
        if (line.IsEmpty()) continue;
        if (bSerial) {
            // The path is borrowed from the caller, so the pointer is set to null again both after
            // a normal return and before an exception is passed on.
            m_pszLoadPath = path;
            m_nLoadLine = lineNumber;
            try {
                AutoAddNumber(line);
            } catch (...) {
                m_pszLoadPath = nullptr;
                m_strCurSection.Empty();
                throw;
            }
            m_pszLoadPath = nullptr;
        }
        ParseString(section, line);
    }
    file.Close();
    if (bSerial) m_strCurSection.Empty();
    if (!m_KeptFiles.empty()) std::erase(m_KeptFiles, KeptFileKey(path));  // read whole now: saves may replace it
    return 0;
}

// Brings different spellings of a path to one form, so "cfg/../a.ini" and "a.ini" match in the
// kept list. The normalising works on the text alone and does not follow links on disk. Null is
// treated as an empty path.
std::filesystem::path KConfigTokenBase::KeptFileKey(const char16_t* path) {
    return Platform::ResolveGamePath(std::u16string_view(path ? path : u"")).lexically_normal();
}

// Marks a file so that SaveFileData will not replace it with the partial table. Repeated failures
// add one entry and log one warning; a later complete load through LoadFile removes the mark.
void KConfigTokenBase::KeepFile(const char16_t* path) {
    const std::filesystem::path key = KeptFileKey(path);
    if (std::find(m_KeptFiles.begin(), m_KeptFiles.end(), key) != m_KeptFiles.end()) return;
    m_KeptFiles.push_back(key);
    CLogManager::Instance()->LogMessage(
        LOG_WARNING, kSerialLogCategory,
        u"FILE %s was not read whole: the settings read before the bad line are used, and the file will not be "
        u"rewritten this run\n",
        path);
}

bool KConfigTokenBase::IsKeptFile(const char16_t* path) const {
    if (!path || !*path || m_KeptFiles.empty()) return false;
    const std::filesystem::path key = KeptFileKey(path);
    return std::find(m_KeptFiles.begin(), m_KeptFiles.end(), key) != m_KeptFiles.end();
}

int KConfigTokenBase::LoadFileData(const char16_t* path, int bScrambled) {
    K_GUARD_BEGIN
    return LoadFile(path, bScrambled ? LOAD_SCRAMBLED : LOAD_PLAIN, false, u"KConfigTokenBase::LoadFileData");
    K_GUARD_END(u"KConfigTokenBase::LoadFileData")
}

// The caller does not choose between plain and scrambled here; the DataTable source takes the
// place of that flag.
int KConfigTokenBase::LoadDescData(const char16_t* path) {
    K_GUARD_BEGIN
    return LoadFile(path, LOAD_BY_DATA_SWITCH, false, u"KConfigTokenBase::LoadDescData");
    K_GUARD_END(u"KConfigTokenBase::LoadDescData")
}

int KConfigTokenBase::LoadFileDataByAutoSerial(const char16_t* path, int bScrambled) {
    K_GUARD_BEGIN
    return LoadFile(path, bScrambled ? LOAD_SCRAMBLED : LOAD_PLAIN, true,
                    u"KConfigTokenBase::LoadFileDataByAutoSerial");
    K_GUARD_END(u"KConfigTokenBase::LoadFileDataByAutoSerial")
}

// Sections and entries come out in the table's own order, and comments from a loaded file are
// gone, as ParseString never stored them. Each line ends with a line end, which LoadFile expects
// of a whole file. Text is written as stored, so names or values that may contain '=' , brackets
// or line ends should go through EscapeToken before they are set.
std::u16string KConfigTokenBase::BuildFileText() {
    K_GUARD_BEGIN
    std::u16string text;
    for (SectionTable::Node& section : m_Sections) {
        text += u'[';
        text += section.key.View();
        text += u"]\n";
        if (!section.value) continue;
        for (SectionMap::Node& entry : *section.value) {
            text += entry.key.View();
            text += u'=';
            text += entry.value.View();
            text += u'\n';
        }
    }
    return text;
    K_GUARD_END(u"KConfigTokenBase::BuildFileText")
}

int KConfigTokenBase::SaveFileData(const char16_t* path) {
    K_GUARD_BEGIN
    if (!path || !*path || !GameFolderUsable()) return -1;
    if (IsKeptFile(path)) return -1;  // damaged on disk: kept as it is (logged at the load)
    const std::u16string text = BuildFileText();
    std::vector<uint8_t> bytes;
    bytes.reserve(2 + text.size() * 2);
    // Byte order mark for little-endian UTF-16. The units follow low byte first, so 'A' (0x0041)
    // is written as 41 00 whatever the byte order of the machine.
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (char16_t unit : text) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    const std::filesystem::path target = Platform::ResolveGamePath(std::u16string_view(path));
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return -1;
    return Platform::WriteFileAtomically(target, bytes.data(), bytes.size()) ? 0 : -1;
    K_GUARD_END(u"KConfigTokenBase::SaveFileData")
}

namespace {

// Characters that could be read as a separator, a header bracket or a line end. '%' is included
// because it starts an escape; left bare, a literal "%41" would come back as "A".
bool ConfigTokenNeedsEscape(char16_t unit) {
    return unit == u'=' || unit == u'[' || unit == u']' || unit == u'\r' || unit == u'\n' || unit == u'%';
}

int ConfigTokenHexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return -1;
}

}  // namespace

// Writes each reserved character as '%' and two hex digits, so "a=b" becomes "a%3Db". Two digits
// are enough because each reserved character is below 0x80.
KBasicString KConfigTokenBase::EscapeToken(const KBasicString& text) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (char16_t unit : text.View()) {
        if (!ConfigTokenNeedsEscape(unit)) {
            out.push_back(unit);
            continue;
        }
        out.push_back(u'%');
        out.push_back(kHex[(unit >> 4) & 0xF]);
        out.push_back(kHex[unit & 0xF]);
    }
    return KBasicString(out.c_str());
}

// Reverses EscapeToken and accepts hex digits in either case. A '%' not followed by two hex digits
// is kept as it is, so "50%" and "%zz" come back unchanged.
KBasicString KConfigTokenBase::UnescapeToken(const KBasicString& text) {
    const std::u16string_view in = text.View();
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'%' && i + 2 < in.size()) {
            const int high = ConfigTokenHexValue(in[i + 1]);
            const int low = ConfigTokenHexValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char16_t(high * 16 + low));
                // Together with the loop's own step this passes the whole escape, so decoded text
                // is not decoded again: "%253D" gives "%3D", not "=".
                i += 2;
                continue;
            }
        }
        out.push_back(in[i]);
    }
    return KBasicString(out.c_str());
}
