/*
 * Builds a runnable sample game tree from a folder of plain UTF-8 sources. BuildSampleTree drives
 * the work: it layers the configuration files, writes them plain or scrambled, converts the
 * RiriData tables, adds generated binary files, copies fonts and can pack the result. ConfigFile
 * is the in-memory form the configurations pass through, an ordered list of sections with ordered
 * key entries, so its output order follows its input. Order matters: FunctionOption has to be
 * loaded before the layouts are filtered by its switches, and packing comes last because it reads
 * the finished output folder. Errors travel back as false plus a message, and files written before
 * a failure stay on disk.
 */
#include "ConfigTreeWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

#include "KByteOrder.h"
#include "SniperTrackWriter.h"
#include "PlatformPath.h"
#include "PlatformText.h"
#include "CursorWriter.h"
#include "TerrainWriter.h"

namespace fs = std::filesystem;

namespace GameTreeWriter {

namespace {

// Strips spaces and carriage returns only; a tab counts as content. The result is a view into the
// argument, so the caller's text must outlive it.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Binary mode keeps line ends as they are in the file, so SplitLines has to cope with both forms.
// An empty file gives an empty string; nullopt is kept for a file that does not open.
std::optional<std::string> ReadTextFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A UTF-8 mark from an editor is not part of the text.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

// Accepts LF and CRLF line ends. Empty lines in the middle are kept, but a final line end opens no
// further line: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Keeps empty columns so that column numbers stay true: "a\t\tb" gives "a", "" and "b", and an
// empty line still gives one empty part.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

// The result is false in every case, so that a caller can record the reason and leave in one
// statement. A null error pointer just drops the message.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The text files of the data folder that the game reads as UTF-16.
bool IsTextTable(const fs::path& file) {
    // The extension is compared in lower case, so "FontInfo.KDat" matches ".kdat".
    std::string ext = file.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".kdat" || ext == ".dat" || ext == ".txt" || ext == ".ini" || ext == ".tran" || ext == ".des" ||
           ext == ".sav" || ext == ".scp" || ext == ".gsd";
}

// A small, fixed generator so the sample tree is the same on every machine.
struct SplitMix32 {
    // The whole state is this one number, so equal seeds give equal sequences. The additions and
    // multiplications rely on unsigned 64-bit wraparound.
    uint64_t state;
    uint32_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The upper half of the mixed 64-bit value is the result.
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
};

}  // namespace

// --- ConfigFile ------------------------------------------------------------------

ConfigFile ConfigFile::FromUtf8(std::string_view text) {
    // Comments, blank lines, lines without "=" and keys ahead of the first section are dropped, so
    // Text() does not give back the source word for word.
    ConfigFile file;
    std::string section;
    // A flag of its own, because "[]" opens a section whose name is empty; testing the name would
    // take that for no section at all.
    bool inSection = false;
    for (const std::string& raw : SplitLines(text)) {
        const std::string_view line = TrimBlanks(raw);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            section = std::string(line.substr(1, line.size() - 2));
            file.AddSection(section);
            inSection = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        // The first "=" splits the line, so "A=B=C" is key "A" with value "B=C". Blanks beside the
        // "=" stay part of key and value. Append, not Set, keeps repeated keys as separate entries
        // in file order.
        file.Append(section, line.substr(0, eq), line.substr(eq + 1));
    }
    return file;
}

std::optional<ConfigFile> ConfigFile::Load(const fs::path& file) {
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) return std::nullopt;
    return FromUtf8(*text);
}

// Names match exactly, letter case included. The pointer leads into m_Sections, so take it anew
// after a section has been added.
ConfigFile::Section* ConfigFile::Find(std::string_view section) {
    for (Section& s : m_Sections)
        if (s.name == section) return &s;
    return nullptr;
}

const ConfigFile::Section* ConfigFile::Find(std::string_view section) const {
    for (const Section& s : m_Sections)
        if (s.name == section) return &s;
    return nullptr;
}

// A name that is already there changes nothing, so a section opened twice in a file gathers its
// entries in one place, where it first stood.
ConfigFile& ConfigFile::AddSection(std::string_view section) {
    if (!Find(section)) m_Sections.push_back(Section{std::string(section), {}});
    return *this;
}

// Replaces the first entry with the key, or adds one at the end. Later duplicates keep their old
// values, but Get also takes the first entry and therefore sees the new one.
ConfigFile& ConfigFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    AddSection(section);
    // AddSection has just made sure that the section exists, so Find cannot give null here.
    Section* s = Find(section);
    for (auto& entry : s->entries) {
        if (entry.first == key) {
            entry.second = std::string(value);
            return *this;
        }
    }
    s->entries.emplace_back(std::string(key), std::string(value));
    return *this;
}

// Adds an entry even when the key exists already; this is how lists written as repeated keys
// survive loading.
ConfigFile& ConfigFile::Append(std::string_view section, std::string_view key, std::string_view value) {
    AddSection(section);
    Find(section)->entries.emplace_back(std::string(key), std::string(value));
    return *this;
}

// Takes out every entry with the key, not just the first, and tells whether there was one. The
// section itself stays, even when it is left empty.
bool ConfigFile::Remove(std::string_view section, std::string_view key) {
    Section* s = Find(section);
    if (!s) return false;
    const size_t before = s->entries.size();
    std::erase_if(s->entries, [&](const auto& entry) { return entry.first == key; });
    return s->entries.size() != before;
}

// Null means that the section or key is missing; a key with nothing after its "=" gives a pointer
// to an empty string. The pointer is good only while the entries stay unchanged.
const std::string* ConfigFile::Get(std::string_view section, std::string_view key) const {
    const Section* s = Find(section);
    if (!s) return nullptr;
    for (const auto& entry : s->entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// Goes through Set, so repeated keys do not pile up: K=1, K=2 overlaid with K=3, K=4 ends as K=4,
// K=2, since both overlay values land on the first entry. Keys that the overlay does not name
// stay.
ConfigFile& ConfigFile::Overlay(const ConfigFile& overlay) {
    for (const Section& s : overlay.m_Sections) {
        AddSection(s.name);
        for (const auto& entry : s.entries) Set(s.name, entry.first, entry.second);
    }
    return *this;
}

// Counts entries, so a repeated key counts each time. A missing section and an empty one both give
// 0.
size_t ConfigFile::KeyCount(std::string_view section) const {
    const Section* s = Find(section);
    return s ? s->entries.size() : 0;
}

std::string ConfigFile::Text() const {
    std::string text;
    for (const Section& s : m_Sections) {
        text += '[' + s.name + "]\n";
        for (const auto& entry : s.entries) text += entry.first + '=' + entry.second + '\n';
    }
    return text;
}

Bytes ConfigFile::Ini() const { return Utf16TextFromUtf8(Text(), true); }

// Scrambles the very bytes that Ini() gives, so both forms carry the same UTF-16 text.
Bytes ConfigFile::Inc() const { return BuildScrambledFile(Ini()); }

// --- tables ----------------------------------------------------------------------

Bytes BuildTable(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& comments) {
    // Cells are joined as they are, without quoting: a tab or line end inside a cell would shift
    // the columns or split the row.
    std::string text;
    for (const std::string& c : comments) text += "#" + c + "\r\n";
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) text += '\t';
            text += row[i];
        }
        text += "\r\n";
    }
    return Utf16TextFromUtf8(text, true);
}

Bytes BuildFontInfoTable(const std::vector<FontInfoRow>& rows) {
    std::vector<std::vector<std::string>> table;
    char scale[32], advance[32];
    for (const FontInfoRow& r : rows) {
        // "%g" drops trailing zeros, so 1.0 is written as "1" and 0.85 as "0.85", with at most six
        // significant digits.
        std::snprintf(scale, sizeof scale, "%g", r.scale);
        std::snprintf(advance, sizeof advance, "%g", r.advanceFactor);
        // The nine columns must keep this order; WriteFonts expects at least nine in the source
        // table and takes the font names from columns 1 and 2, counted from 0.
        table.push_back({std::to_string(r.region), r.latinFont, r.cjkFont, scale, std::to_string(r.pixelSize),
                         std::to_string(r.baselineOffset), std::to_string(r.verticalOffset),
                         std::to_string(r.asciiAdvanceShift), advance});
    }
    return BuildTable(table, {"region\tLatin\tCJK\tscale\tpixel\tbaseline\tvertical\tascii shift\tadvance"});
}

Bytes BuildMultiRowFile(const std::vector<MultiRowEntry>& entries) {
    std::string text;
    for (const MultiRowEntry& e : entries) {
        // Each entry is its name in brackets, then its rows between the start and end marks. An
        // entry without rows still gets both marks, one right after the other.
        text += "[" + e.name + "]\r\n[//START]\r\n";
        for (const std::string& row : e.rows) text += row + "\r\n";
        text += "[//END]\r\n";
    }
    return Utf16TextFromUtf8(text, true);
}

std::string MultiRowFilePath(int index, int region, int language) {
    // The position in this list is the file's index, so reordering the names changes which file an
    // index means.
    static const char* const kNames[kMultiRowFileCount] = {"LoginNotice", "GuildLevUpDes", "BattleGroundDes",
                                                           "CountryWarDes", "FootholdWarDes"};
    if (index < 0 || index >= kMultiRowFileCount) return std::string();
    // Region and language appear both in the folders and in the file name: index 1, region 6,
    // language 2 gives ".../R6/L2/GuildLevUpDes_R6_L2.dat". An index out of range gives an empty
    // string.
    const std::string r = std::to_string(region), l = std::to_string(language);
    return "RiriData/ClientSide2/MultiLangData_ClientSide/R" + r + "/L" + l + "/" + kNames[index] + "_R" + r + "_L" +
           l + ".dat";
}

Bytes BuildProbabilityTable(uint32_t seed) {
    std::vector<uint32_t> numbers(kProbabilityNumberCount);
    // Starts from 1, 2, 3 and so on, and only swaps from here, so each number up to the count
    // stands in the table exactly once.
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = uint32_t(i + 1);
    SplitMix32 rng{seed};
    // A Fisher-Yates shuffle from the end: place i trades with one of the places 0 to i, itself
    // included, and is then settled. The fixed generator makes the order depend on the seed alone.
    for (size_t i = numbers.size() - 1; i > 0; --i) std::swap(numbers[i], numbers[rng.Next() % (i + 1)]);
    Bytes out;
    out.reserve(numbers.size() * 4);
    KByteWriter w(out);
    for (uint32_t v : numbers) w.WriteU32(v);
    return out;
}

// The words are the generator's plain output in sequence, so unlike in the probability table
// values may repeat. The same seed gives the same table.
Bytes BuildTransportScrambleTable(uint32_t seed) {
    SplitMix32 rng{seed};
    Bytes out;
    out.reserve(kTransportScrambleWordCount * 4);
    KByteWriter w(out);
    for (size_t i = 0; i < kTransportScrambleWordCount; ++i) w.WriteU32(rng.Next());
    return out;
}

// --- the sample tree -------------------------------------------------------------

bool IsVariantName(const std::string& name) {
    // The name becomes one folder name under Game/variants, so only 1 to 32 letters, digits and
    // "-" pass; separators and dots do not. "R6" is refused as a region form, while "R" and "R6a"
    // are allowed.
    if (name.empty() || name.size() > 32) return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    // "R1", "R6", ...: the region folders, chosen by --region alone.
    const bool regionForm = name.size() > 1 && name[0] == 'R' &&
                            std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    return !regionForm;
}

std::optional<ConfigFile> LoadSampleConfig(const fs::path& dataFolder, const std::string& gameFile, int region,
                                           const std::string& variant) {
    // Three layers, each laid over the one before: the base file, the region's keys, the variant's
    // keys. Where region and variant both set a key, the variant wins.
    std::optional<ConfigFile> file = ConfigFile::Load(dataFolder / "Game" / gameFile);
    if (!file) return std::nullopt;
    auto overlay = [&](const std::string& folder) {
        const fs::path path = dataFolder / "Game" / "variants" / folder / gameFile;
        std::error_code ec;
        // An overlay folder need not hold every file, so a missing one counts as success and
        // changes nothing. One that exists but cannot be read fails the whole load.
        if (!fs::exists(path, ec)) return true;
        std::optional<ConfigFile> keys = ConfigFile::Load(path);
        if (!keys) return false;
        file->Overlay(*keys);
        return true;
    };
    // Region 0 stands for the base file alone.
    if (region != 0 && !overlay("R" + std::to_string(region))) return std::nullopt;
    if (!variant.empty() && (!IsVariantName(variant) || !overlay(variant))) return std::nullopt;
    return file;
}

fs::path FindDataFolder(const fs::path& hint, const fs::path& start) {
    std::error_code ec;
    // A hint names the data folder itself and is final: if INIDESC.ini is not in it the result is
    // empty, with no search from start.
    if (!hint.empty()) return fs::exists(hint / "Game" / "INIDESC.ini", ec) ? hint : fs::path();
    // Climbs from start towards the root and looks for a "data" folder at each level, so the
    // nearest one wins.
    for (fs::path p = fs::absolute(start, ec); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "data" / "Game" / "INIDESC.ini", ec)) return p / "data";
        // The root is its own parent; without this test the loop would never end there.
        if (p == p.parent_path()) break;
    }
    return fs::path();
}

namespace {

bool WriteConfig(const fs::path& path, const ConfigFile& file, bool scrambled, std::string* error) {
    if (!WriteFileBytes(path, scrambled ? file.Inc() : file.Ini()))
        return Fail(error, "cannot write " + path.string());
    return true;
}


// The scramble table where the configuration's [NETWORK]
// TRANSPORTSCRAMBLETABLE names it (a game path, relative to Game/); nothing
// when the configuration names none.
bool WriteTransportScrambleTable(const fs::path& game, const ConfigFile& user, std::string* error) {
    const std::string* table = user.Get("NETWORK", "TRANSPORTSCRAMBLETABLE");
    if (!table) return true;
    // Checked before the path is joined, because joining an absolute path would replace the game
    // folder instead of extending it.
    if (!Platform::IsSafeRelativeGamePath(Platform::Utf8ToUtf16(*table)))
        return Fail(error, "[NETWORK] TRANSPORTSCRAMBLETABLE must be a game path inside the tree: " + *table);
    std::string relative = *table;
    // Game paths may use backslashes, which are ordinary name characters on some systems and would
    // end up in one odd file name.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Folds "." and ".." steps by text alone, so the folders need not exist yet.
    const fs::path out = (game / relative).lexically_normal();
    if (!WriteFileBytes(out, BuildTransportScrambleTable())) return Fail(error, "cannot write " + out.string());
    return true;
}

// The faces FontInfo.KDat names, copied from the system's font folders.
bool WriteFonts(const SampleTreeOptions& options, std::string* error) {
    const fs::path table = options.dataFolder / "RiriData" / "ClientSide1" / "FontInfo.KDat";
    const std::optional<std::string> text = ReadTextFile(table);
    if (!text) return Fail(error, "cannot read " + table.string());
    // A set, since several rows may name the same face; each is looked up and copied once.
    std::set<std::string> names;
    for (const std::string& line : SplitLines(*text)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cols = SplitTabs(line);
        if (cols.size() < 9) return Fail(error, "FontInfo.KDat: a row without 9 columns: " + line);
        names.insert(cols[1]);
        names.insert(cols[2]);
    }
    const fs::path fontFolder = options.outFolder / "EngineResource" / "Font";
    std::error_code ec;
    fs::create_directories(fontFolder, ec);
    for (const std::string& name : names) {
        // The name is joined to both the source and the target folder, so it has to be a bare file
        // name.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            return Fail(error, "FontInfo.KDat: not a plain file name: " + name);
        fs::path found;
        // The folders are tried in the given order and the first that holds the font wins.
        for (const fs::path& folder : options.fontFolders) {
            if (fs::is_regular_file(folder / name, ec)) {
                found = folder / name;
                break;
            }
        }
        if (found.empty())
            return Fail(error, "font " + name + " not found (install fonts-dejavu-core and fonts-wqy-microhei)");
        fs::copy_file(found, fontFolder / name, fs::copy_options::overwrite_existing, ec);
        if (ec) return Fail(error, "cannot copy " + found.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace

namespace {

// A file of the folder whose name matches, in any letter case (the client
// resolves its paths so).
bool HasFileInAnyCase(const fs::path& folder, const std::string& name) {
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = lower(name);
    std::error_code ec;
    // A folder that cannot be opened gives an empty listing through ec, hence false rather than an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && lower(entry.path().filename().string()) == wanted) return true;
    return false;
}

}  // namespace

Bytes SampleSplashTga(uint16_t width, uint16_t height) {
    // The 18-byte TGA header comes first and zero suits the fields not set below. Width and height
    // are little-endian 16-bit values at bytes 12 and 14. A 64 by 48 picture takes 18 + 64 * 48 *
    // 4 = 12306 bytes.
    Bytes out(18, 0);
    out[2] = 2;  // uncompressed true-colour
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = 32;
    // The low bits give eight alpha bits; the origin bits stay zero, which means that the first
    // row is the bottom one.
    out[17] = 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // A dark blue field with a lighter band, opaque except the border.
            const bool border = x == 0 || y == 0 || x + 1 == width || y + 1 == height;
            // The middle third by whole-number division: at height 48 it is rows 16 to 31.
            const bool band = y >= uint32_t(height) / 3 && y < uint32_t(height) * 2 / 3;
            out.push_back(band ? 200 : 90);   // blue
            out.push_back(band ? 160 : 40);   // green
            out.push_back(band ? 120 : 20);   // red
            out.push_back(border ? 0 : 255);  // alpha
        }
    return out;
}

// Converts every text table of data/RiriData into the tree (UTF-16 with
// its mark); other files are copied as they are.
std::optional<std::string> FilterLayoutSwitches(const std::string& text, const ConfigFile* functionOption) {
    // The leading blank belongs to the match: it keeps attributes that merely end in "Switch" from
    // matching, and it goes with the attribute, so the tag is left without a double blank.
    static constexpr std::string_view kAttribute = " Switch=\"";
    auto switchOn = [functionOption](const std::string& name) {
        // Only the exact value "1" turns a switch on. A missing key, another value or no option
        // file at all means off.
        const std::string* value = functionOption ? functionOption->Get("OPTION", name) : nullptr;
        return value && *value == "1";
    };
    std::string out = text;
    size_t from = 0;
    while (true) {
        const size_t at = out.find(kAttribute, from);
        if (at == std::string::npos) break;
        // Comments are text, not elements.
        const size_t comment = out.rfind("<!--", at);
        // The nearest comment opening before the match decides: if its end lies beyond the match,
        // or is missing, the attribute is inside the comment and the search goes on behind it.
        if (comment != std::string::npos) {
            const size_t commentEnd = out.find("-->", comment);
            if (commentEnd == std::string::npos || commentEnd > at) {
                from = commentEnd == std::string::npos ? out.size() : commentEnd + 3;
                continue;
            }
        }
        const size_t valueStart = at + kAttribute.size();
        const size_t valueEnd = out.find('"', valueStart);
        const size_t open = out.rfind('<', at);
        if (valueEnd == std::string::npos || open == std::string::npos) return std::nullopt;
        std::string name = out.substr(valueStart, valueEnd - valueStart);
        const bool negated = !name.empty() && name[0] == '!';
        if (negated) name.erase(0, 1);
        // The element stays when the switch is on, or off for a name with "!"; then only the
        // attribute is cut. Its children are still ahead of the search, so their own switches are
        // judged in turn.
        if (switchOn(name) != negated) {
            out.erase(at, valueEnd + 1 - at);
            from = at;
            continue;
        }
        // The element's end: its own "/>", or the close tag that matches it.
        size_t nameEnd = open + 1;
        while (nameEnd < out.size() && std::isalnum(static_cast<unsigned char>(out[nameEnd]))) ++nameEnd;
        const std::string tag = out.substr(open + 1, nameEnd - open - 1);
        const size_t tagEnd = out.find('>', valueEnd);
        if (tag.empty() || tagEnd == std::string::npos) return std::nullopt;
        size_t end = tagEnd + 1;
        // An element closed in its own tag ends here; for others the matching close tag has to be
        // found.
        if (out[tagEnd - 1] != '/') {
            // Counts open elements of the same name. Inside a switched-off A, the pieces <A>,
            // <A/>, </A>, </A> take the depth from 1 to 2, 2, 1 and 0, and the last one ends the
            // element.
            int depth = 1;
            size_t scan = end;
            while (depth > 0) {
                const size_t next = out.find('<', scan);
                if (next == std::string::npos) return std::nullopt;
                const size_t close = out.find('>', next);
                if (close == std::string::npos) return std::nullopt;
                const std::string_view piece(out.data() + next, close + 1 - next);
                auto named = [&](size_t offset) {
                    // The character after the name must not be a letter or digit, so that "Item"
                    // does not match "Items".
                    const size_t after = next + offset + tag.size();
                    return out.compare(next + offset, tag.size(), tag) == 0 && after < out.size() &&
                           !std::isalnum(static_cast<unsigned char>(out[after]));
                };
                if (piece.substr(0, 2) == "</" && named(2)) --depth;
                else if (piece[1] != '/' && piece[1] != '!' && named(1) && piece[piece.size() - 2] != '/') ++depth;
                scan = close + 1;
                end = scan;
            }
        }
        // The whole lines the element stands on.
        size_t lineStart = out.rfind('\n', open);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (out.find_first_not_of(" \t", lineStart) != open) lineStart = open;
        if (end < out.size() && out[end] == '\n') ++end;
        out.erase(lineStart, end - lineStart);
        // What followed the element has moved up to this place, so the search resumes here and
        // misses no later switch.
        from = lineStart;
    }
    return out;
}

bool WriteRiriData(const fs::path& source, const fs::path& target, std::string* error,
                   const ConfigFile* functionOption) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return Fail(error, "no RiriData folder in " + source.parent_path().string());
    // The list is complete and sorted before the first write, so the order of work, and which
    // error comes first, does not hang on how the system lists folders.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(source, ec), end; it != end && !ec; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) return Fail(error, "cannot list " + source.string());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path out = target / fs::relative(file, source, ec);
        std::optional<std::string> text = ReadTextFile(file);
        if (!text) return Fail(error, "cannot read " + file.string());
        std::string ext = file.extension().string();
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".xml") {
            // The layouts are filtered while still UTF-8. Without an option file each plain switch
            // counts as off, and the elements marked "!" stay.
            text = FilterLayoutSwitches(*text, functionOption);
            if (!text) return Fail(error, "an element with a Switch attribute has no end in " + file.string());
        }
        // ".xml" is no text table by extension, so the filtered layouts are written as 8-bit text,
        // not UTF-16.
        const Bytes bytes = IsTextTable(file) ? Utf16TextFromUtf8(*text, true) : Bytes(text->begin(), text->end());
        if (!WriteFileBytes(out, bytes)) return Fail(error, "cannot write " + out.string());
        // The renewed layouts of a tree with ENABLERENEWXML on (the region-6
        // variant): the sample's plain ones where the data has no renewed
        // form of its own.
        const std::string name = file.filename().string();
        const std::string* renew = functionOption ? functionOption->Get("OPTION", "ENABLERENEWXML") : nullptr;
        if ((name == "WindowState2.xml" || name == "WindowState3.xml") && renew && *renew == "1") {
            const std::string renewed = file.stem().string() + "_Renew.xml";
            // Looks in the source folder, not the target: a renewed layout that the data brings
            // itself is written by its own turn of this loop and must not be replaced by the plain
            // one.
            if (!fs::exists(file.parent_path() / renewed, ec) &&
                !WriteFileBytes(out.parent_path() / renewed, bytes))
                return Fail(error, "cannot write " + (out.parent_path() / renewed).string());
        }
    }
    return true;
}

bool BuildSampleTree(const SampleTreeOptions& options, std::string* error) {
    if (options.dataFolder.empty() || options.outFolder.empty())
        return Fail(error, "the data folder and the output folder must be given");
    const fs::path game = options.outFolder / "Game";
    std::error_code ec;
    fs::create_directories(game, ec);
    if (ec) return Fail(error, "cannot create " + game.string() + ": " + ec.message());

    // Game/: INIDESC.INI is always plain; it says which form the others take.
    std::optional<ConfigFile> desc = LoadSampleConfig(options.dataFolder, "INIDESC.ini", options.region, options.variant);
    if (!desc) return Fail(error, "cannot read Game/INIDESC.ini in " + options.dataFolder.string());
    // Set after the overlays, so that the flag agrees with the form written below whatever the
    // data says.
    desc->Set("INIFILEDESC", "INIENCRYPTED", options.scrambledConfig ? "TRUE" : "FALSE");
    if (!WriteConfig(game / "INIDESC.INI", *desc, false, error)) return false;

    const std::string ext = options.scrambledConfig ? ".INC" : ".INI";
    struct Source {
        const char* data;
        const char* name;
    };
    // Filled in the loop's last pass and needed later by WriteRiriData for the layout switches.
    std::optional<ConfigFile> switches;
    for (const Source& s : {Source{"System.ini", "System"}, Source{"User.ini", "User"},
                            Source{"FunctionOption.ini", "FunctionOption"}}) {
        std::optional<ConfigFile> file = LoadSampleConfig(options.dataFolder, s.data, options.region, options.variant);
        if (!file) return Fail(error, std::string("cannot read Game/") + s.data);
        if (std::string_view(s.name) == "FunctionOption") switches = *file;
        const bool user = std::string_view(s.name) == "User";
        if (user) {
            file->Set("SYSTEMOPTION", "DATAENCRYPTED", options.dataPack ? "1" : "0");
            // Comes before the test for kept settings, so the table is written even when the
            // player's own User file stays.
            if (!WriteTransportScrambleTable(game, *file, error)) return false;
        }
        // Looks for the file with this run's extension, in any letter case; a file in the other
        // form does not count as kept settings.
        if (user && options.keepPlayerSettings && HasFileInAnyCase(game, std::string(s.name) + ext)) continue;
        if (!WriteConfig(game / (std::string(s.name) + ext), *file, options.scrambledConfig, error)) return false;
    }
    // The option file is the player's and always plain.
    std::optional<ConfigFile> option = LoadSampleConfig(options.dataFolder, "Option.ini", options.region, options.variant);
    if (!option) return Fail(error, "cannot read Game/Option.ini");
    if (!(options.keepPlayerSettings && HasFileInAnyCase(game, "Option.ini")) &&
        !WriteConfig(game / "Option.ini", *option, false, error))
        return false;

    // The client data version the login compares with the program's (1048),
    // one little-endian 32-bit integer beside Game/.
    if (!WriteFileBytes(options.outFolder / "PatchVersion.dat", Bytes{0x18, 0x04, 0x00, 0x00}))
        return Fail(error, "cannot write PatchVersion.dat");
    // The splash picture: an uncompressed 32-bit TGA with eight alpha bits,
    // rows bottom-up.
    if (!WriteFileBytes(game / "logo.tga", SampleSplashTga(64, 48))) return Fail(error, "cannot write logo.tga");

    // RiriData/: the tables, then the generated binary ones.
    const fs::path riri = options.outFolder / "RiriData";
    if (!WriteRiriData(options.dataFolder / "RiriData", riri, error, switches ? &*switches : nullptr)) return false;
    // Generated files follow the copied ones, so they replace a source file of the same name.
    if (!WriteFileBytes(riri / "ClientSide1" / "bbbClient.dat", BuildProbabilityTable()))
        return Fail(error, "cannot write bbbClient.dat");
    // The jewel sniper's track: a spiral of 10,000 points with their angles.
    if (!WriteFileBytes(riri / "ClientSide1" / "JewelSniperMap.smf", SniperTrackFile(SniperSpiral(10000))))
        return Fail(error, "cannot write JewelSniperMap.smf");
    if (!WriteTerrainSamples(options.outFolder)) return Fail(error, "cannot write the terrain code book");
    if (!WriteCarrierPointSample(options.outFolder)) return Fail(error, "cannot write the carrier-point table");
    if (!WriteSampleCursors(options.outFolder)) return Fail(error, "cannot write the cursors");

    if (!WriteFonts(options, error)) return false;

    fs::create_directories(options.outFolder / "Archives", ec);
    if (ec) return Fail(error, "cannot create Archives: " + ec.message());

    if (options.dataPack) {
        // Packs the output folder, not the sources, so the pack holds the converted tables and the
        // generated files above. Anything added to RiriData has to be written before this point.
        const std::vector<DataPackSource> entries = CollectDataPackFolder(riri, "..\\RiriData\\");
        if (entries.empty()) return Fail(error, "nothing to pack in " + riri.string());
        if (!WriteDataPack(options.outFolder / "RiriData_pak", entries))
            return Fail(error, "cannot write RiriData_pak (a name too long or too many entries?)");
    }
    return true;
}

}  // namespace GameTreeWriter
