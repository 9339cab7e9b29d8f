// The item dump: prints every record of item ids from a game tree's tables.
//
//   itemdump [--game DIR] [--region N] [--language N] [--edition N] ID...
//
// DIR is the tree's Game folder (default: the current folder); the tables
// are read from "..\RiriData" beside it as the client reads them (plain
// files). Region, language and edition default to 0, 0 and 1. Exit status 0
// when every id has an attribute row, 1 when one has none, 2 when the tables
// do not load.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformPath.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/DefenseManager.h"
#include "items/ItemDump.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "base/StringInfoManager.h"

namespace {

const char kUsage[] =
    "usage: itemdump [--game DIR] [--region N] [--language N] [--edition N] ID...\n"
    "  --game DIR      the game tree's Game folder (default: the current folder)\n"
    "  --region N      REGIONNO (default 0)\n"
    "  --language N    NOWLANGUAGE (default 0)\n"
    "  --edition N     OPENVERSION (default 1)\n";

}  // namespace

int main(int argc, char** argv) {
    std::string game = ".";
    int region = 0, language = 0, edition = 1;
    std::vector<uint32_t> ids;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if ((arg == "--region" && value(region)) || (arg == "--language" && value(language)) ||
                   (arg == "--edition" && value(edition))) {
        } else if (!arg.empty() && arg[0] != '-') {
            ids.push_back(uint32_t(std::strtoul(arg.c_str(), nullptr, 10)));
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (ids.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Platform::SetGameFolder(std::filesystem::absolute(game));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    KObject::SystemStaticInit();
    KSystemConfig* config = KSystemConfig::Instance();
    config->m_nRegionNo = region;
    config->m_nNowLanguage = language;
    config->m_nOpenVersion = edition;
    try {
        if (CStringInfoManager::Instance()->Init() != 0 || CItemManager::Instance()->Init() != 0 ||
            CWeaponManager::Instance()->Init() != 0 || CDefenseManager::Instance()->Init() != 0) {
            std::fputs("itemdump: the item tables do not load (run the client's start-up for the log line)\n", stderr);
            return 2;
        }
    } catch (const char16_t*) {
        std::fputs("itemdump: the item tables hold ids out of order\n", stderr);
        return 2;
    }
    int status = 0;
    for (const uint32_t id : ids) {
        const std::string text = DumpItemRecords(id);
        std::fputs(text.c_str(), stdout);
        const SITEMATTR* attr = nullptr;
        if (CItemManager::Instance()->GetItemData(id, attr) != 0) status = 1;
    }
    return status;
}
