#pragma once
// The dialog kinds of the game's windows. Every game window is found through
// its kind (KDialogBase's kind getter, KWindowManager::GetDialog and
// ShowDialog): group x 256 + index. Kinds 0 to 6 are the toolkit's own
// dialogs; 0xFF00 is what a window without a kind answers. A tutorial
// variant of a window answers the kind of the window it derives from, so the
// rest of the game finds whichever of the two the current layout holds.
//
// EOrvansDialogKinds is one type; its values are named "eDialog_" + the
// class name without "KOrvan". Each value has one home, a row file of this
// folder, as a constant of this type:
//
//     inline constexpr EOrvansDialogKinds eDialog_StateDlg = EOrvansDialogKinds(0x0102);
//
// The kinds of a window whose users are many have a file of their own,
// base/OrvansDialogKinds_<Area>_<Window>.h (OrvansDialogKinds_Hud_State.h);
// the others are in the file of their area, base/OrvansDialogKinds_<Area>.h
// (the toolkit's kinds in OrvansDialogKinds_Toolkit.h). A window's header
// includes the file of its own kinds only, and so does a source that names a
// kind, so an edited row recompiles the users of that window and nothing
// else; `scripts/include-cost --dialog-kinds --limit 20` checks that each
// row file stays within 20 sources. A new window's kind is added to the
// file of its area together with the window.
#include <cstdint>

enum EOrvansDialogKinds : uint16_t {
    // What KDialogBase answers: the window has no kind (also the common base
    // of the backpack pages).
    eDialog_None = 0xFF00,
};
