#pragma once
// Writers of the configuration files and the small engine tables, and the
// builder of the whole sample game tree from the readable sources in data/.
// The tree builder uses them, and so do the tests to make their fixtures:
//
//     GameTreeWriter::SampleTreeOptions options;
//     options.dataFolder = KORVANS_SOURCE_DIR "/data";
//     options.outFolder = tmp;
//     std::string error;
//     if (!GameTreeWriter::BuildSampleTree(options, &error)) ...
//
// Everything written follows the engine's readers: UTF-16 little-endian
// text with the mark FF FE, sectioned configuration files (KConfigTokenBase.h),
// their scrambled ".INC" form, tab-separated tables, and the binary tables.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GameTreeWriter.h"

namespace GameTreeWriter {

// --- sectioned configuration files ---------------------------------------------

// A configuration file in the order it will be written. Text is UTF-8 here
// and becomes UTF-16 when written.
class ConfigFile {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;  // key, value as written
    };

    // Reads the readable source form: the same syntax as the game's files
    // (";" comments, "[section]", "key=value"), in UTF-8. Blank lines and
    // comments are dropped; keys keep their case and lines repeat as given.
    static ConfigFile FromUtf8(std::string_view text);
    // The same from a file; nullopt when it cannot be read.
    static std::optional<ConfigFile> Load(const std::filesystem::path& file);

    // Replaces the first entry of the key in the section, or appends it
    // (creating the section at the end when needed).
    ConfigFile& Set(std::string_view section, std::string_view key, std::string_view value);
    // Appends an entry even when the key is there already (the package lists
    // of System.INI repeat their LOAD<name> keys).
    ConfigFile& Append(std::string_view section, std::string_view key, std::string_view value);
    // Removes every entry of the key; true when one was there.
    bool Remove(std::string_view section, std::string_view key);
    // The first value of the key, or null.
    const std::string* Get(std::string_view section, std::string_view key) const;
    // Every entry of 'overlay' Set over this file, section by section.
    ConfigFile& Overlay(const ConfigFile& overlay);
    // Adds an empty section (no entries) unless it exists.
    ConfigFile& AddSection(std::string_view section);

    const std::vector<Section>& Sections() const { return m_Sections; }
    size_t KeyCount(std::string_view section) const;

    // "[name]\n" and "key=value\n" lines.
    std::string Text() const;
    // The plain ".INI" form: UTF-16 little-endian with FF FE.
    Bytes Ini() const;
    // The scrambled ".INC" form of the same bytes (the single-file header
    // and scrambled words read by CEncryedIO).
    Bytes Inc() const;

private:
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;
    std::vector<Section> m_Sections;
};

// --- tables ----------------------------------------------------------------------

// A UTF-16 table: optional "#" comment lines, then one line per row with
// the columns joined by tabs. Lines end in "\r\n" as the game's data tools
// wrote them (the readers skip the carriage returns).
Bytes BuildTable(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& comments = {});

// One row of "..\RiriData\ClientSide1\FontInfo.KDat".
struct FontInfoRow {
    int region = 0;
    std::string latinFont;  // file name in EngineResource/Font
    std::string cjkFont;
    double scale = 1.0;
    int pixelSize = 12;
    int baselineOffset = 0;
    int verticalOffset = 0;
    int asciiAdvanceShift = 7;
    double advanceFactor = 1.0;
};
Bytes BuildFontInfoTable(const std::vector<FontInfoRow>& rows);

// One entry of a multi-row text file: "[NAME]", "[//START]", rows, "[//END]".
struct MultiRowEntry {
    std::string name;
    std::vector<std::string> rows;
};
Bytes BuildMultiRowFile(const std::vector<MultiRowEntry>& entries);
// The tree-relative path of multi-row file 0..4 (LoginNotice, GuildLevUpDes,
// BattleGroundDes, CountryWarDes, FootholdWarDes) of a region and language:
// "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/LoginNotice_R0_L0.dat".
std::string MultiRowFilePath(int index, int region, int language);
constexpr int kMultiRowFileCount = 5;

// "..\RiriData\ClientSide1\bbbClient.dat": a permutation of 1..100 000 as
// little-endian 32-bit integers, shuffled by a generator seeded with 'seed'.
Bytes BuildProbabilityTable(uint32_t seed = 20240601u);
constexpr size_t kProbabilityNumberCount = 100000;

// The transport's scramble table of the sample tree: 2048 little-endian
// 32-bit words from a generator seeded with 'seed' (8192 bytes). The sample
// tree writes it where [NETWORK] TRANSPORTSCRAMBLETABLE of Game/User.ini
// names it, so the client and the local test server read the same table.
Bytes BuildTransportScrambleTable(uint32_t seed = 20240602u);
constexpr size_t kTransportScrambleWordCount = 2048;

// --- the sample tree -------------------------------------------------------------

struct SampleTreeOptions {
    // The readable sources (the project's data/ folder):
    //   Game/INIDESC.ini, System.ini, User.ini, FunctionOption.ini, Option.ini
    //   Game/variants/R<region>/*.ini   keys applied over the plain ones
    //   RiriData/...                    UTF-8 text tables (.KDat .dat .txt .ini)
    std::filesystem::path dataFolder;
    // The tree's root: Game/, RiriData/, EngineResource/, Archives/ go in it.
    std::filesystem::path outFolder;
    // 0, or a region with a variants/R<region> folder (1, 2, 3 and 6 in the
    // sample set).
    int region = 0;
    // Empty, or a named folder of variants/ (e.g. "newui") whose keys apply
    // after the region's: a tree with some switches changed.
    std::string variant;
    // Writes the ".INC" forms of System, User and FunctionOption and says so
    // in INIDESC.INI (INIENCRYPTED=TRUE).
    bool scrambledConfig = false;
    // Sets DATAENCRYPTED=1 and writes "RiriData_pak" from the RiriData folder.
    bool dataPack = false;
    // Leaves the settings files the client writes (Game/Option.ini and
    // Game/User.INI or .INC, in any letter case) as they are when they exist,
    // so that building a tree into place keeps what the player set.
    bool keepPlayerSettings = false;
    // Where the fonts named by FontInfo.KDat are found (Debian's
    // fonts-dejavu-core and fonts-wqy-microhei).
    std::vector<std::filesystem::path> fontFolders = {"/usr/share/fonts/truetype/dejavu",
                                                      "/usr/share/fonts/truetype/wqy"};
};

// Converts every text table of a RiriData source folder into a tree's
// RiriData folder (UTF-16 with its mark); other files are copied as they
// are. False with a reason in *error.
// A layout file's elements may carry Switch="NAME" (kept only when the
// feature switch NAME of the tree's FunctionOption [OPTION] is on, "1") or
// Switch="!NAME" (kept only when it is off); the attribute itself is
// dropped from what is written. Without a switches file every switch is
// off.
bool WriteRiriData(const std::filesystem::path& source, const std::filesystem::path& target, std::string* error,
                   const ConfigFile* functionOption = nullptr);
// The layout text with every element whose Switch attribute does not hold
// removed (with its line), and the attribute removed from the others.
// nullopt when an element's end cannot be found.
std::optional<std::string> FilterLayoutSwitches(const std::string& text, const ConfigFile* functionOption);

// Writes the whole tree. False with a reason in *error when a source is
// missing or damaged or a file cannot be written.
bool BuildSampleTree(const SampleTreeOptions& options, std::string* error);
// The sample splash picture "Game/logo.tga": an uncompressed 32-bit TGA
// (image descriptor 8, rows bottom-up) of the size.
Bytes SampleSplashTga(uint16_t width, uint16_t height);

// Reads a configuration source of the data folder with its region overlay
// applied ("Game/User.ini" plus "Game/variants/R3/User.ini" for region 3),
// then a named variant's ("Game/variants/newui/User.ini") when given.
std::optional<ConfigFile> LoadSampleConfig(const std::filesystem::path& dataFolder, const std::string& gameFile,
                                           int region, const std::string& variant = {});
// A variant name the builder takes: letters, digits and dashes, not a region
// folder's "R<n>" form (so no path can be named through it).
bool IsVariantName(const std::string& name);

// Finds the data folder: 'hint' when given, else a "data" folder holding
// Game/INIDESC.ini in 'start' or one of its parents. Empty when none.
std::filesystem::path FindDataFolder(const std::filesystem::path& hint, const std::filesystem::path& start);

}  // namespace GameTreeWriter
