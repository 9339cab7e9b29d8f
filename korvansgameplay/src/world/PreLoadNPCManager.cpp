/*
 * Reads the NPCs placed in a level from text files named after the level and region, and answers
 * whether an NPC is among them and where it stands. LoadNPC drops the previous level's entries,
 * picks the file, and has LoadFileData append one entry per accepted NPC line. The lines after an
 * NPC line fill in that newest entry, so their order in the file matters. The lookups walk the
 * same vector, which owns its entries, and therefore answer only for the level loaded last.
 */
#include "world/PreLoadNPCManager.h"

#include "PlatformPath.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "base/PvpHooks.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(PreLoadNPCManager);

namespace {

// Strips blanks only, no tabs, and only at the ends of the line. A blank before the equals sign
// stays part of the name, so "NPC =5" matches no known name.
void TrimSpaces(std::u16string_view& text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
}

// A position from a file cut toward zero; values outside the integers
// (and NaN) have no integer position.
int32_t TruncatePosition(float v) {
    // Written as a negated range so that NaN, which fails every comparison, also lands on 0. The
    // check must come before the cast, which is undefined for values that do not fit. 12.9 becomes
    // 12 and -12.9 becomes -12.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return int32_t(v);
}

}  // namespace

PreLoadNPCManager::~PreLoadNPCManager() { DeleteAllPreLoadNPCData(); }

void PreLoadNPCManager::Destroy() {
    K_GUARD_BEGIN
    DeleteAllPreLoadNPCData();
    // Must stay last: no member may be used after it.
    DeleteSelf();
    K_GUARD_END(u"PreLoadNPCManager::Destroy")
}

void PreLoadNPCManager::DeleteAllPreLoadNPCData() { K_GUARD_BEGIN WorldTables::DeleteAll(m_vecPreLoadNPC);  K_GUARD_END(u"PreLoadNPCManager::DeleteAllPreLoadNPCData") }

// 1 means spawn, 0 means leave out. Only spawn type 1 depends on the PvP switch, and the switch is
// read while the file loads, so a later change shows only after the next LoadNPC.
int PreLoadNPCManager::CheckFunctionOptionSpawn(int32_t spawnType) const {
    K_GUARD_BEGIN
    if (spawnType != 1) return 1;
    return SPvpHooks::PvpSwitchOn() ? 1 : 0;
    K_GUARD_END(u"PreLoadNPCManager::CheckFunctionOptionSpawn")
}

int PreLoadNPCManager::LoadNPC(const KBasicString& levelName, int32_t levelVersion) {
    K_GUARD_BEGIN
    DeleteAllPreLoadNPCData();
    // The level name becomes part of a file name: nothing that leaves the folder.
    if (!Platform::IsSafePathComponent(levelName.View())) {
        WorldTables::Log(LOG_ERROR, u"PreLoadNPCManager::LoadNPC refuses the level name \"%s\"\n", levelName);
        return -1;
    }
    KBasicString base(kFolder);
    base += levelName;
    const int32_t region = WorldTables::Region();
    // Builds the file name and loads it. A negative number leaves the number out: for a level X,
    // region 4 gives X-PreLoadMob_R4.dat, while -1 gives X-PreLoadMob.dat.
    auto load = [&](const char16_t* suffix, int32_t number) {
        KBasicString name;
        if (number >= 0) name.sprintf(u"%s%s%d.dat", base, suffix, number);
        else name.sprintf(u"%s%s.dat", base, suffix);
        return LoadFileData(name, levelVersion);
    };
    int rc = load(u"-PreLoadMob_R", region);
    // Only a file that could not be opened (-1) leads to the fallbacks. A read error (-2) does
    // not, as entries read so far would then be mixed with those of a second file.
    if (rc == -1) {
        const int32_t baseRegion = WorldTables::BaseTableRegion();
        if (baseRegion == 0) {
            rc = load(u"-PreLoadMob", -1);
        } else if (baseRegion == 4) {
            rc = load(u"-PreLoadMob_R", 4);
            if (rc == -1) rc = load(u"-PreLoadMob", -1);
        }
    }
    if (rc != 0) return -1;
    // The extra file is optional: missing is fine, but a read error in it fails the whole load.
    // Its entries are added behind those of the main file.
    return load(u"-PreLoadMobExt_R", region) == -2 ? -1 : 0;
    K_GUARD_END(u"PreLoadNPCManager::LoadNPC")
}

// Returns 0 when read, -1 when the file cannot be opened and -2 on a read error. Entries added
// before an error stay in the vector.
int PreLoadNPCManager::LoadFileData(const KBasicString& fileName, int32_t expectedVersion) {
    K_GUARD_BEGIN
    CU16TableReader file(1024);
    if (file.Open(fileName.c_str()) != 0) return -1;
    bool skipNextBlock = false;
    bool skipping = false;
    for (;;) {
        const int rc = file.ReadLine(false);
        if (rc == 1) break;
        if (rc != 0) return -2;
        std::u16string_view line(file.Line(), size_t(file.LineLength()));
        TrimSpaces(line);
        if (line.empty()) continue;
        const size_t eq = line.find(u'=');
        // Without an equals sign eq is npos, so the whole line is the name and the value is empty.
        const std::u16string_view name = line.substr(0, eq);
        const KBasicString value(eq == std::u16string_view::npos ? std::u16string_view() : line.substr(eq + 1));
        SPreLoadNPCData* last = m_vecPreLoadNPC.IsEmpty() ? nullptr : m_vecPreLoadNPC[m_vecPreLoadNPC.Count() - 1];
        if (name == u"LevelVersionNo") {
            const int32_t version = value.ToInt();
            // A different version is only reported, and only while debug messages are on; the file
            // is loaded either way.
            if (DebugMessageLevel != kDebugMessageLevelOff && version != expectedVersion) {
                KBasicString format;
                WorldTables::GetStringText(kVersionMismatchText, format);
                // The text is data: formatted with the two typed integers only.
                KBasicString text;
                text.sprintf(format.c_str(), version, expectedVersion);
                WorldTables::Log(LOG_ERROR, u"%s\n", text);
                CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
            }
        } else if (name == u"FunctionOptionSpawnType") {
            if (CheckFunctionOptionSpawn(value.ToInt()) == 0) {
                // skipNextBlock ignores the lines from here on, and skipping records that the NPC
                // line of the unwanted block has been passed. Clearing skipping matters when two
                // unwanted blocks follow each other, or the second one would be loaded.
                skipNextBlock = true;
                skipping = false;
            } else {
                skipNextBlock = false;
            }
        } else if (name == u"NPC") {
            // A second NPC line after a skipped one starts a new block, so skipping ends and this
            // NPC is loaded, unless another option line in between asked for a skip again.
            if (skipping) {
                skipping = skipNextBlock = false;
            } else if (skipNextBlock) {
                skipping = true;
                continue;
            }
            KBasicString id[1];
            KParseWideStringToToken(value.c_str(), id, u',', 1);
            auto* entry = new SPreLoadNPCData;
            entry->nNpcID = id[0].ToInt();
            m_vecPreLoadNPC.PushBack(entry);
        } else if (skipNextBlock) {
            // Drops the attributes of a skipped NPC, which would otherwise overwrite those of the
            // last accepted entry.
            continue;
        } else if (name == u"ClassType") {
            if (last) last->byClassType = uint8_t(value.ToInt());  // before the first NPC: ignored
        } else if (name == u"GamePlayType") {
            if (last) last->byGamePlayType = uint8_t(value.ToInt());
        } else if (name == u"Position") {
            if (!last) break;
            // The first and the last character go; a value of fewer than
            // two characters leaves nothing, which reads as 0, 0, 0.
            const KBasicString inner = value.Length() < 2 ? KBasicString() : value.Mid(1, value.Length() - 2);
            KBasicString parts[3];
            KParseWideStringToToken(inner.c_str(), parts, u',', 3);
            for (int k = 0; k < 3; ++k) last->fPos[k] = parts[k].ToFloat();
        } else if (name == u"Active Type") {
            if (!last) break;
            last->byActiveType = uint8_t(value.ToInt());
        }
    }
    return 0;
    K_GUARD_END(u"PreLoadNPCManager::LoadFileData")
}

int PreLoadNPCManager::IsPreLoadNPC(int32_t npcId) const {
    K_GUARD_BEGIN
    for (const SPreLoadNPCData* entry : m_vecPreLoadNPC)
        if (entry && entry->nNpcID == npcId) return 1;
    return 0;
    K_GUARD_END(u"PreLoadNPCManager::IsPreLoadNPC")
}

// Gives the first entry's position when an id is placed more than once. With no entry it returns 0
// and leaves x and y untouched.
int PreLoadNPCManager::GetPreLoadNPCPos(int32_t npcId, int32_t& x, int32_t& y) const {
    K_GUARD_BEGIN
    for (const SPreLoadNPCData* entry : m_vecPreLoadNPC)
        if (entry && entry->nNpcID == npcId) {
            x = TruncatePosition(entry->fPos[0]);
            y = TruncatePosition(entry->fPos[1]);
            return 1;
        }
    return 0;
    K_GUARD_END(u"PreLoadNPCManager::GetPreLoadNPCPos")
}
