// SStallItem (pawn/StallItem.h): emptying an entry.
#include "pawn/StallItem.h"

#include "core/KException.h"

// The slot goes to 255, not 0, so a cleared entry doesn't point at slot 0.
void SStallItem::Clear() {
    K_GUARD_BEGIN
    bySlot = 255;
    unPrice = 0;
    sItem.Clear();
    strText = KBasicString();
    unTextLength = 0;
    unExtra = 0;
    K_GUARD_END(u"SStallItem::Clear")
}
