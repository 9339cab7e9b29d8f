// The pawn's speech bubble. The head info over pawns draws it; a pawn
// without head info shows nothing.
#include "pawn/KPawnBase.h"

int KPawnBase::SetBubbleMsg(const KBasicString&, int32_t, int32_t) { return 0; }
