/*
 * Keeps one table of additive attributes and finds its rows by number or by English key. The table
 * is built from the key list on the first call of AdditiveTokens and then shared by both lookups.
 * Each lookup scans the rows, copies the hit to the caller and returns 0; a miss returns -1 and
 * shows a line when debug output is on. The order of the keys fixes both the attribute numbers and
 * the label ids, so a key put in the middle would shift those after it.
 */
#include "crafting/ItemMergeManager.h"

#include <string_view>

#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(CItemMergeManager);

namespace {

// The keys in table order: numbers 0-5, then 11-92.
constexpr const char16_t* kAdditiveKeys[CItemMergeManager::kAdditiveTokenCount] = {
    u"HP", u"MP", u"PHYATKVAL", u"PHYDEFVAL", u"MAGATKVAL", u"MAGDEFVAL", u"STR", u"CON", u"AGI", u"INT", u"SPR",
    u"PHYATK", u"PHYDEF", u"PHYACC", u"PHYAVO", u"CRITRATE", u"CRITINCRMULTI", u"MAGATK", u"MAGDEF", u"MAGACC",
    u"MAGAVO", u"MAGCRITRATE", u"MAGCRITIMULTI", u"MATATKEARTH", u"MATATKWATER", u"MATATKFIRE", u"MATATKWIND",
    u"MATATKLIGHT", u"MATATKDARK", u"MATATKSPRIT", u"MATATKPHY", u"MATDEFEARTH", u"MATDEFWATER", u"MATDEFFIRE",
    u"MATDEFWIND", u"MATDEFLIGHT", u"MATDEFDARK", u"MATDEFSPRIT", u"MATDEFPHY", u"RUNRATE", u"ATKRATE", u"BLOCKRATE",
    u"PHYDAMRANGE", u"MAGDAMRANGE", u"EXPRATE", u"JOBEXPRATE", u"DEITYKEYEXPRATE", u"MATERIALPROCEXPRATE",
    u"MOBLEGACY", u"HERBLEGACYRATE", u"MINELEGACYRATE", u"FISHLEGACYRATE", u"DECPHYCRITRATE", u"DECMAGCRITRATE",
    u"ACCMAXHPRATE", u"ACCMAXMPRATE", u"DEFSWOONRATE", u"DECSWOONPOW", u"DEFSLEEPRATE", u"DECSLEEPPOW",
    u"DEFFREEZERATE", u"DECFREEZEPOW", u"DEFPOISONRATE", u"DECPOISONPOW", u"DEFSPBLOODRATE", u"DECSPBLOODPOW",
    u"DEFSHAPERATE", u"DECSHAPEPOW", u"DEFFORBIDTALKRATE", u"DECFORBIDTALKPOW", u"DEFCUTTENDONRATE",
    u"DECCUTTENDONPOW", u"DEFPARALYRATE", u"DECPARALYPOW", u"DEFCURSERATE", u"DECCURSEPOW", u"DEFSHOCKRATE",
    u"DECSHOCKPOW", u"GROWWEAPONEXPRATE", u"MISSIONEXPRATE", u"MISSIONJOBEXPRATE", u"MISSIONGOLDRATE",
    u"MISSIONGCRATE", u"CANCELRIDEPROB", u"PHYACCRATEFINCALVAL", u"PHYAVORATEFINCALVAL", u"MAGACCRATEFINCALVAL",
    u"MAGAVORATEFINCALVAL",
};

// Meant to live in static storage, as in AdditiveTokens: memory there is zeroed before the
// constructor runs, which leaves a terminator after each copied name.
struct SAdditiveTable {
    SAdditiveToken rows[CItemMergeManager::kAdditiveTokenCount];
    SAdditiveTable() {
        for (int32_t k = 0; k < CItemMergeManager::kAdditiveTokenCount; ++k) {
            SAdditiveToken& row = rows[k];
            // Numbers skip 6-10, so a row's position is not its number: row 5 is number 5, row 6
            // is number 11 and row 87 is number 92. Number 83 sits in row 78 and takes label
            // 16882, while 84 in row 79 takes 16878; from 88 in row 83 the plain rule gives 16883
            // again, so no label is used twice.
            row.nType = k < 6 ? k : k + 5;
            const std::u16string_view key(kAdditiveKeys[k]);
            // At most 19 characters are copied. The longest keys, such as PHYACCRATEFINCALVAL,
            // have exactly 19; a longer one would be cut and its full name would no longer match
            // in GetAddiTokenDataByEngName.
            for (size_t i = 0; i < key.size() && i < 19; ++i) row.wszEngName[i] = key[i];
            // Labels 16800 + row, except numbers 83-87 (83 takes 16882, 84-87 16878-16881).
            if (row.nType == 83)
                row.nStringID = 16882;
            else if (row.nType >= 84 && row.nType <= 87)
                row.nStringID = 16878 + (row.nType - 84);
            else
                row.nStringID = 16800 + k;
        }
    }
};

void MergeDebugLine(const char16_t* text) {
    if (IsDebugOutputOn()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

const SAdditiveToken* CItemMergeManager::AdditiveTokens() {
    // Built once, on the first call. The rows live until the program ends, so callers may keep the
    // pointer but must not free it.
    static const SAdditiveTable table;
    return table.rows;
}

// Rows are compared by nType and not indexed, because of the gap in the numbers: 6 to 10 return -1
// just as 93 does. out is written only on a hit.
int32_t CItemMergeManager::GetAddiTokenDataByType(int32_t type, SAdditiveToken& out) const {
    const SAdditiveToken* rows = AdditiveTokens();
    for (int32_t k = 0; k < kAdditiveTokenCount; ++k)
        if (rows[k].nType == type) {
            out = rows[k];
            return 0;
        }
    MergeDebugLine(u"Debug:CItemMergeManager::GetAddiTokenDataByType() FindAttr");
    return -1;
}

int32_t CItemMergeManager::GetAddiTokenDataByEngName(const char16_t* name, SAdditiveToken& out) const {
    // A null name becomes an empty view, which matches no row because no key is empty. The
    // comparison takes the whole key and is case-sensitive, so "hp" does not find "HP".
    const std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
    const SAdditiveToken* rows = AdditiveTokens();
    for (int32_t k = 0; k < kAdditiveTokenCount; ++k)
        if (wanted == std::u16string_view(rows[k].wszEngName)) {
            out = rows[k];
            return 0;
        }
    MergeDebugLine(u"Debug:CItemMergeManager::GetAddiTokenDataByEngName() FindAttr");
    return -1;
}
