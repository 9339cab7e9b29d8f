/*
 * Registers KTutorialPlayer with the runtime class system, with KPlayerBase as its base.
 */
#include "pawn/KTutorialPlayer.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialPlayer, KPlayerBase, 0)
