// A header and its sources live in one area of the game library, so the
// folder of either tells where a class lives. A source is a header's when
// its name is the header's or starts with the header's name and '_'
// (`KOrvanSocialDlg_Pages.cpp` is `KOrvanSocialDlg.h`'s; the longest such
// header name decides), and its area is its folder under `inc/` or `src/`.
// The hook setters (`..._Set.cpp`) are the rule's one general exception:
// they fill a face of a lower area from the area that answers it. The few
// others are listed below, each with its reason (docs/architecture.md,
// "Areas").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SourceScan.h"
#include "TestPaths.h"

namespace {

// A file of the game library: its area and its name without the extension.
struct SAreaFile {
    std::string path;
    std::string area;
    std::string stem;
    bool header = false;
};

// "korvansgameplay/inc/<area>/.../Name.h" or "korvansgameplay/src/<area>/.../
// Name.cpp" (a header of a source folder too); false for any other path.
bool ReadAreaFile(const std::string& path, SAreaFile& out) {
    const std::string library = "korvansgameplay/";
    if (path.compare(0, library.size(), library) != 0) return false;
    const size_t side = library.size();
    if (path.compare(side, 4, "inc/") != 0 && path.compare(side, 4, "src/") != 0) return false;
    const size_t areaBegin = side + 4;
    const size_t areaEnd = path.find('/', areaBegin);
    if (areaEnd == std::string::npos) return false;  // a file beside the areas
    const size_t nameBegin = path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameBegin) return false;
    const std::string ext = path.substr(dot);
    if (ext != ".h" && ext != ".cpp") return false;
    out.path = path;
    out.area = path.substr(areaBegin, areaEnd - areaBegin);
    out.stem = path.substr(nameBegin, dot - nameBegin);
    out.header = ext == ".h";
    return true;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The sources of a header that live in another area on purpose. 'header'
// is the header's path below the library ("inc/bridge/GameClientBridge.h"),
// 'area' the source's area (null: any area).
struct SAreaException {
    const char* header;
    const char* area;
    const char* why;
};

// One source whose header lives in another area.
struct SAreaFault {
    std::string source;
    std::string header;
    std::string area;
    std::string text;
};

const SAreaException* FindException(const std::vector<SAreaException>& exceptions, const std::string& header,
                                    const std::string& area) {
    for (const SAreaException& e : exceptions)
        if (header == std::string("korvansgameplay/") + e.header && (!e.area || area == e.area)) return &e;
    return nullptr;
}

// The sources of 'paths' whose header (a header of that name in any area)
// lives in none of the source's area, leaving out the hook setters and the
// listed exceptions; 'used' gets the exceptions that left a source out.
std::vector<SAreaFault> SourceAreaFaults(const std::vector<std::string>& paths,
                                         const std::vector<SAreaException>& exceptions,
                                         std::set<const SAreaException*>* used = nullptr) {
    std::map<std::string, std::vector<SAreaFile>> headers;  // by name
    std::vector<SAreaFile> sources;
    for (const std::string& path : paths) {
        SAreaFile file;
        if (!ReadAreaFile(path, file)) continue;
        (file.header ? headers[file.stem] : sources).push_back(file);
    }
    std::vector<SAreaFault> out;
    for (const SAreaFile& source : sources) {
        if (EndsWith(source.stem, "_Set")) continue;
        const std::vector<SAreaFile>* owner = nullptr;
        size_t ownerLength = 0;
        for (const auto& [name, list] : headers) {
            const bool whole = source.stem == name;
            const bool part = source.stem.size() > name.size() && source.stem.compare(0, name.size(), name) == 0 &&
                              source.stem[name.size()] == '_';
            if ((whole || part) && name.size() > ownerLength) {
                owner = &list;
                ownerLength = name.size();
            }
        }
        if (!owner) continue;
        if (std::any_of(owner->begin(), owner->end(), [&](const SAreaFile& h) { return h.area == source.area; }))
            continue;
        const std::string& header = owner->front().path;
        if (const SAreaException* e = FindException(exceptions, header, source.area)) {
            if (used) used->insert(e);
            continue;
        }
        out.push_back({source.path, header, source.area,
                       source.path + " is a source of " + header + " but lives in the area '" + source.area +
                           "': move the header or the source so that both share one area (the one whose code the "
                           "class reads), or make the part a class of its own area"});
    }
    return out;
}

std::vector<std::string> FaultTexts(const std::vector<SAreaFault>& faults) {
    std::vector<std::string> out;
    for (const SAreaFault& fault : faults) out.push_back(fault.text);
    return out;
}

// The game library's exceptions. The list only shrinks: a line that no
// source needs any more fails the tree test until it goes.
const std::vector<SAreaException>& GameExceptions() {
    static const std::vector<SAreaException> list = {
        {"inc/bridge/GameClientBridge.h", nullptr,
         "the bridge's handlers of a subsystem (GameClientBridge_<Area>.cpp) live in the area whose managers they "
         "call, and the bridge declares them all"},
        {"inc/pawn/KPlayerBase.h", "missions",
         "the player's mission and monster-book queries read only the mission area's tables, so they are defined "
         "beside them"},
        {"inc/pawn/KPlayerBase.h", "pets",
         "the pet revival, the pet messages and the monster control read only the pet area's tables and windows"},
        {"inc/pawn/KPlayerBase.h", "deity", "the deity-key messages read only the deity area's tables and windows"},
        {"inc/pawn/KPlayerBase.h", "mail", "the guide (mentor) messages show only the mail area's guide windows"},
        {"inc/pawn/KPlayerBase.h", "trade",
         "the player's stall and trade methods read the trade area's state (trade/PlayerTradeState.h), its "
         "records and windows"},
        {"inc/npc/KOrvanNpcMenuDlg.h", "missions",
         "the NPC menu's mission lines read the mission tables and windows; they leave when the menu asks them "
         "through a face"},
    };
    return list;
}

TEST(SourceAreasTest, TheCheckFindsASourceOfAHeaderOfAnotherArea) {
    const std::vector<SAreaException> exceptions = {
        {"inc/bridge/CBridge.h", nullptr, "any area"},
        {"inc/pawn/CPlayer.h", "missions", "one area"},
    };
    struct SCase {
        const char* name;
        std::vector<std::string> paths;
        const char* fault;  // null: none
    };
    const SCase cases[] = {
        {"one area", {"korvansgameplay/inc/items/CFoo.h", "korvansgameplay/src/items/CFoo.cpp"}, nullptr},
        {"a part in one area", {"korvansgameplay/inc/items/CFoo.h", "korvansgameplay/src/items/CFoo_Tips.cpp"}, nullptr},
        {"a planted source in another area",
         {"korvansgameplay/inc/crafting/CFoo.h", "korvansgameplay/src/items/CFoo.cpp"},
         "korvansgameplay/src/items/CFoo.cpp is a source of korvansgameplay/inc/crafting/CFoo.h but lives in the "
         "area 'items'"},
        {"a planted part in another area",
         {"korvansgameplay/inc/guild/CFoo.h", "korvansgameplay/src/guild/CFoo.cpp",
          "korvansgameplay/src/chat/CFoo_Pages.cpp"},
         "src/chat/CFoo_Pages.cpp is a source of korvansgameplay/inc/guild/CFoo.h"},
        {"a header of a source folder",
         {"korvansgameplay/src/guild/Support.h", "korvansgameplay/src/chat/Support_Pages.cpp"},
         "is a source of korvansgameplay/src/guild/Support.h"},
        {"a hook setter", {"korvansgameplay/inc/base/FooHooks.h", "korvansgameplay/src/chat/FooHooks_Set.cpp"}, nullptr},
        {"_Set only at the end",
         {"korvansgameplay/inc/base/FooHooks.h", "korvansgameplay/src/chat/FooHooks_Settings.cpp"},
         "FooHooks_Settings.cpp"},
        {"the longest header name decides",
         {"korvansgameplay/inc/bridge/CFoo.h", "korvansgameplay/inc/team/CFoo_Team.h",
          "korvansgameplay/src/team/CFoo_Team.cpp"},
         nullptr},
        {"the longest header name decides, against",
         {"korvansgameplay/inc/team/CFoo.h", "korvansgameplay/inc/bridge/CFoo_Team.h",
          "korvansgameplay/src/team/CFoo_Team.cpp"},
         "is a source of korvansgameplay/inc/bridge/CFoo_Team.h"},
        {"one of two headers of the name in the source's area",
         {"korvansgameplay/inc/base/Wire.h", "korvansgameplay/inc/chat/Wire.h", "korvansgameplay/src/chat/Wire.cpp"},
         nullptr},
        {"a name that only begins the same",
         {"korvansgameplay/inc/items/CFoo.h", "korvansgameplay/src/team/CFooBar.cpp"}, nullptr},
        {"a source without a header", {"korvansgameplay/src/team/Lonely.cpp"}, nullptr},
        {"another library",
         {"kengine/inc/ui/CFoo.h", "korvansgameplay/src/items/CFoo.cpp", "tests/korvansgameplay/items/CFoo_Test.cpp"},
         nullptr},
        {"a file beside the areas", {"korvansgameplay/inc/CFoo.h", "korvansgameplay/src/items/CFoo.cpp"}, nullptr},
        {"an exception of any area",
         {"korvansgameplay/inc/bridge/CBridge.h", "korvansgameplay/src/team/CBridge_Team.cpp",
          "korvansgameplay/src/pets/CBridge_Pets.cpp"},
         nullptr},
        {"an exception of one area", {"korvansgameplay/inc/pawn/CPlayer.h", "korvansgameplay/src/missions/CPlayer_M.cpp"},
         nullptr},
        {"an exception holds for its own area only",
         {"korvansgameplay/inc/pawn/CPlayer.h", "korvansgameplay/src/missions/CPlayer_M.cpp",
          "korvansgameplay/src/trade/CPlayer_T.cpp"},
         "src/trade/CPlayer_T.cpp is a source of korvansgameplay/inc/pawn/CPlayer.h"},
    };
    for (const SCase& c : cases) ExpectOneFaultOrNone(FaultTexts(SourceAreaFaults(c.paths, exceptions)), c.name, c.fault);
}

TEST(SourceAreasTest, EveryHeaderAndItsSourcesShareOneArea) {
    namespace fs = std::filesystem;
    const fs::path root = KorvansSourceDir();
    std::vector<std::string> paths;
    for (const char* side : {"korvansgameplay/inc", "korvansgameplay/src"})
        for (const auto& entry : fs::recursive_directory_iterator(root / side))
            if (entry.is_regular_file()) paths.push_back(fs::relative(entry.path(), root).generic_string());
    ASSERT_GT(paths.size(), 500u) << "no sources under " << root;
    std::set<const SAreaException*> used;
    for (const SAreaFault& fault : SourceAreaFaults(paths, GameExceptions(), &used)) ADD_FAILURE() << fault.text;
    for (const SAreaException& e : GameExceptions())
        if (!used.count(&e))
            ADD_FAILURE() << "no source of " << e.header << " lives in " << (e.area ? e.area : "another area")
                          << " now (" << e.why << "): take the exception off the list";
}

}  // namespace
