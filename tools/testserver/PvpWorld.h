#pragma once
// The test server's PvP corner: the billboard keeper, the billboard's pages
// and a branch-instance offer.
//
//   the say line "billboard"    -> the billboard keeper (NPC 51,
//                                  kKeeperId) beside the player and the
//                                  begin of his talk (54/0): his menu lists
//                                  the PvP billboard (NPC function 37)
//   61/2 page 0 of list A        -> 61/2 the page: three players, one page
//   61/2 any other page or list  -> 61/2 an empty page of one page
//   the say line "branches"     -> 34/45 an offer of five branches of map 0
//                                  in the states 0, 1, 0, 2, 2, of branch
//                                  code 44: the player chooses (code 45 is
//                                  taken at once for a player whose option
//                                  leaves the choice to the game, as the
//                                  sample's is)
//   34/4 (another branch of the map, the system menu's Change branch)
//                                -> the same offer
//   34/44 choice 1 of an offered -> 34/33 the move to that branch of map 0
//   branch                         (its number at 33), at the sample spawn
//                                  (server 106, 106) facing east; the
//                                  client's arrival (34/43) ends the warp
//   34/44 choice 1 of another     -> 34/0 code 10 (refused), which
//   entry                            releases the warp's lock
//   34/44 choice 2               -> kept in the record only
//   74/1 a ranking page          -> 74/2 that type's page (page 0: the
//                                  three entries of the PvP page)
//
// The player's PvP switch comes with the spawn (flag bit 15). Written from
// the protocol (no client records).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class PvpWorld {
public:
    static constexpr uint64_t kKeeperId = 0x3000000000000084ull;
    static constexpr uint16_t kKeeperNpcId = 51;
    static constexpr float kKeeperServerX = 70.0f;
    static constexpr float kKeeperServerY = 362.0f;
    static constexpr uint16_t kBranchCarrierPoint = 0x0101;
    static constexpr uint32_t kBranchMapId = 0;
    static constexpr uint8_t kBranchCode = 44;
    // Where a change of branch puts the player: the sample spawn.
    static constexpr float kBranchArrivalX = 106.0f;
    static constexpr float kBranchArrivalY = 106.0f;
    static constexpr int32_t kBranchArrivalYaw = 0x8000;
    static constexpr uint8_t kBranchRefused = 10;

    struct SBillboardEntry {
        uint8_t byValue = 0;
        int16_t nPrestige = 0;
        std::u16string strName;
    };
    struct SBranch {
        uint8_t byState = 0;
        uint8_t byNumber = 0;
        uint32_t dwFirst = 0;
        uint32_t dwSecond = 0;
    };

    // Answers the messages above; false for one it does not handle.
    static bool React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies);

    // 61/2: the page, its list, the entries and the list's page count.
    static std::vector<uint8_t> BillboardPage(uint8_t page, uint8_t listA, const std::vector<SBillboardEntry>& entries,
                                              uint8_t pages);
    static std::vector<SBillboardEntry> SampleEntries();
    // 34/45: the offer's carrier point, branch code, map and branches.
    static std::vector<uint8_t> BranchOffer(uint16_t carrierPoint, uint32_t mapId, const std::vector<SBranch>& branches);
    static std::vector<SBranch> SampleBranches();
    // The answer to a branch choice (34/44, choice 1) of the entry with
    // these two values: the move to that branch (34/33), or the refusal
    // (34/0, kBranchRefused) for an entry the offer did not hold.
    static std::vector<uint8_t> BranchWarp(uint64_t mainId, uint32_t first, uint32_t second);
    // 74/2: a ranking page of the type asked (74/1 type, kind, page): page
    // 0 the sample's three entries (44 bytes each: value, place, the
    // number, the name in 18 units), another page none.
    static constexpr size_t kRankEntryBytes = 44, kRankNameUnits = 18;
    static std::vector<uint8_t> RankPage(uint8_t type, uint8_t page);
};

}  // namespace testserver
