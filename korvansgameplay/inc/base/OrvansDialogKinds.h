#pragma once
// The dialog kinds of the game's windows. Every game window is found through
// its kind (KDialogBase's kind getter, KWindowManager::GetDialog and
// ShowDialog): group x 256 + index. Kinds 0 to 6 are the toolkit's own
// dialogs; 0xFF00 is what a window without a kind answers. A tutorial
// variant of a window answers the kind of the window it derives from, so the
// rest of the game finds whichever of the two the current layout holds.
//
// EOrvansDialogKinds is one type; its values are named "eDialog_" + the
// class name without "KOrvan". Each value has one home: the family file of
// the area whose window it is, base/OrvansDialogKinds_<Area>.h (the toolkit's
// kinds in OrvansDialogKinds_Toolkit.h), as a constant of this type:
//
//     inline constexpr EOrvansDialogKinds eDialog_StateDlg = EOrvansDialogKinds(0x0102);
//
// A window's header includes its family file only, so an edited row
// recompiles the users of that family and nothing else. The kind of a window
// not built yet is added to the family file of its area as that window is
// built.
#include <cstdint>

enum EOrvansDialogKinds : uint16_t {
    // What KDialogBase answers: the window has no kind (also the common base
    // of the backpack pages).
    eDialog_None = 0xFF00,
};
