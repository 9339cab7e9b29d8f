#include <algorithm>

#include "pawn/PlayerBattle.h"

void SortBattleEntries(std::vector<std::array<uint8_t, 100>>& entries) {
    auto key = [](const std::array<uint8_t, 100>& e) { return uint16_t(e[0] | (e[1] << 8)); };
    // A stable sort: an ordering that called equal keys greater would leave
    // their order to the sort's partitioning.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const std::array<uint8_t, 100>& a, const std::array<uint8_t, 100>& b) { return key(a) < key(b); });
}
