/*
 * Works out the success chance for the two hole-punching windows, picks the text id for a reply
 * code and empties two extra item slots. PunchRate turns an item's level into a band, has
 * RateEntry look up tenths of a percent, then adds the bonuses and clamps the sum. Both window
 * classes take these rules from one parent and differ here only in their dialog kind.
 */
#include <cmath>

#include "items/KOrvanItemMountDlg.h"
#include "base/OrvansDialogKinds_Crafting.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanItemPunchHoleVirClass, KOrvanItemSocketDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemPunchHoleDlg, KOrvanItemPunchHoleVirClass, 0)

const uint16_t KOrvanItemPunchHoleDlg::kKind = eDialog_ItemPunchHoleDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemPunchHoleExtendDlg, KOrvanItemPunchHoleVirClass, 0)

const uint16_t KOrvanItemPunchHoleExtendDlg::kKind = eDialog_ItemPunchHoleExtendDlg;

void KOrvanItemPunchHoleVirClass::class_PropertiesSetup() {}
void KOrvanItemPunchHoleDlg::class_PropertiesSetup() {}
void KOrvanItemPunchHoleExtendDlg::class_PropertiesSetup() {}

namespace {
// Tenths of a percent by level band and socket count, for every grade that
// punches at all; bands 8 to 11 share the last row.
constexpr int16_t kPunchRate[9][KOrvanItemPunchHoleVirClass::kSockets] = {
    {1000, 900, 700, 500, 300, 0}, {1000, 800, 600, 400, 200, 0}, {1000, 700, 500, 300, 200, 0},
    {1000, 600, 400, 200, 100, 0}, {1000, 500, 300, 100, 50, 0},  {1000, 400, 200, 50, 50, 0},
    {1000, 300, 100, 50, 50, 0},   {1000, 200, 100, 50, 50, 0},   {1000, 100, 100, 50, 50, 0},
};
}  // namespace

// Returns -1 for arguments outside the table but 0 for grades that never punch, so PunchRate
// refuses the first and still computes a rate for the second.
int32_t KOrvanItemPunchHoleVirClass::RateEntry(int32_t grade, int32_t band, int32_t sockets) {
    K_GUARD_BEGIN
    if (grade < 0 || grade >= kGrades || band < 0 || band >= kBands || sockets < 0 || sockets >= kSockets) return -1;
    // Grades 0 and 5 never open a socket.
    if (grade == 0 || grade == 5) return 0;
    return kPunchRate[band < 8 ? band : 8][sockets];
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::RateEntry")
}

bool KOrvanItemPunchHoleVirClass::PunchRate(int32_t grade, int32_t minLev, int32_t sockets, int32_t luckyRaise,
                                            int32_t prob, int32_t* rate) {
    K_GUARD_BEGIN
    // A level-0 item truncates to band 0 like levels 1 to 10.
    const int32_t entry = RateEntry(grade, LevelBand(minLev), sockets);
    if (entry < 0 || !rate) return false;
    const float sum = float(luckyRaise) / 10.0f + float(entry) / 10.0f;
    // Tenths become whole percent, rounded half up: entry 900 with luckyRaise 25 gives 92.5, so 93
    // when prob is 0. The clamp keeps the rate in 1 to 100, so even an entry of 0 without bonuses
    // comes out as 1.
    int32_t value = prob + int32_t(std::floor(sum + 0.5f));
    if (value > 100) value = 100;
    if (value < 1) value = 1;
    *rate = value;
    return true;
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::PunchRate")
}

// Code 0 has a text of its own; a returned 0 means the code has none.
uint32_t KOrvanItemPunchHoleVirClass::ResponseMessageId(int32_t code) {
    K_GUARD_BEGIN
    switch (code) {
        case 0: return 19345;
        case 6: return 19340;
        case 8: return 19342;
        case 9: return 19346;
        case 11: return 19356;
        case 12: return 19341;
        case 13: return 19343;
        case 15: return 51812;
        default: return 0;
    }
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::ResponseMessageId")
}

void KOrvanItemPunchHoleVirClass::ClearData() {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::ClearData();
    m_oAntiDestroyStone = m_oPunchHoleTool = SItemOpSlot{};
    K_GUARD_END(u"KOrvanItemPunchHoleVirClass::ClearData")
}
