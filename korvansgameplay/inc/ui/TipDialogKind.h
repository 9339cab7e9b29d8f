#pragma once
// What a window's tip query tells the tip manager before it answers: the
// dialog kind of the hovered window's root dialog (the tip belongs to it).
// Defined in src/ui/TipDialogKind.cpp, so that a window that only starts a
// query includes neither the tip nor the window manager.
#include <cstdint>

class KOrvanTipReferenceData;
class KWindowBase;

void NoteTipDialogKind(KWindowBase* hovered);

// The start of such a query: placement 3, style 0, the tip emptied and the
// tip manager told the dialog.
void BeginTipQuery(KOrvanTipReferenceData& tip, KWindowBase* hovered, int32_t* startMode, int32_t* direction);
