// SStallItem (pawn/StallItem.h): emptying an entry.
#include "pawn/StallItem.h"

void SStallItem::Clear() {
    bySlot = 255;
    unPrice = 0;
    sItem.Clear();
    strText = KBasicString();
    unTextLength = 0;
    unExtra = 0;
}
