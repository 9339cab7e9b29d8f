#pragma once
// KOrvanStirPotentialDlg: the window that raises a potential with a
// potential stone. So far its request, which the stir, element and HP/MP
// potential windows send; the window itself comes with its layout.
#include <cstdint>

class KOrvanStirPotentialDlg {
public:
    // 50/kind (12 bytes): byte 4 the stone's item id, 8 the potential kind
    // again (25 general, 26 element attack, 27 element defence, 30 HP, 31
    // MP), 9 the element index (0 for the other kinds). The Send result.
    static int C2SStirPotential(uint8_t kind, uint32_t stoneItemId, uint8_t element);
};
