// The guild's files are outside input: the guild level table
// (GuildLevData.KDat) and the badge files ("..\Game\Badge\<uid>.gb"). Any
// bytes in either must load or be refused with a line, never read or write
// out of bounds; a badge that cannot be read is removed, and the look-ups
// after a load stay inside their tables.
//
// Input: one control byte (even: the level table, odd: a badge file), then
// the file.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "resources/KTexture.h"

namespace {

const FileFuzz::TextTables& Tables() {
    static const FileFuzz::TextTables tables = {
        {"RiriData/Common1/GuildLevData.KDat",
         "# levels\n1\ta\t10\t100\t5\t0\t3\t1001,10;1002,5;1003,1\n2\tb\t20\t200\t6\t1\t3\t1001,20;1002,10;1003,2\n"},
    };
    return tables;
}

GameTreeWriter::Bytes ValidBadge() {
    GameTreeWriter::Bytes b(CGuildManager::kBadgeFileBytes, 20);
    for (size_t i = 0; i < 8; ++i) b[i] = i == 0 ? 7 : 0;
    b[8] = 1;
    b[9] = 0;
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<GameTreeWriter::Bytes> seeds = FileFuzz::TableSeeds(Tables());
    seeds.push_back(FileFuzz::Prefixed(1, ValidBadge()));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("guildfiles");
    FileFuzz::WriteTable(root, Tables(), 0);
    std::filesystem::create_directories(root / "Game" / "Badge");
    KObject::SystemStaticInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("guildfiles");
    const bool badge = (data[0] & 1) != 0;
    const std::filesystem::path file = badge ? root / "Game" / "Badge" / "7.gb" : root / Tables()[0].first;
    FileFuzz::WriteFile(file, data + 1, size - 1);
    try {
        CGuildManager* guild = CGuildManager::Instance();
        if (badge) {
            guild->LoadAllGuildIcons();
            const SGuildIcon* icon = guild->GetGuildIcon(7);
            if (icon) {
                if (icon->wVersion == 0 || !icon->pTexture || icon->pTexture->m_nDataSize != 24 * 24 * 4)
                    __builtin_trap();
                KColor colour;
                icon->pTexture->GetPixelColor(23, 23, colour);
            }
            guild->ClearBadges();
        } else if (guild->LoadGuildLevTable() == 0) {
            for (int32_t level = -1; level <= 6; ++level)
                if (const SGuildLevData* row = guild->GetGuildLevData(level))
                    if (row->vecItems.size() != 3) __builtin_trap();
            guild->CheckDonateItemID(1001);
        }
    } catch (const char16_t*) {
        ResetExceptionHistory();
    }
    KObject::RoutineWork(1.0);
    if (badge) std::filesystem::remove(file);
    else FileFuzz::WriteTable(root, Tables(), 0);
    return 0;
}
