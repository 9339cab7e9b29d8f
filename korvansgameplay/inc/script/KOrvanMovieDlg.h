#pragma once
// The movie dialog (dialog kind 512), in its least form: the full-screen
// black board the game states switch on when the player enters the world
// and a movie's first mode fades out. The typed texts, speaker lines and
// the movie commands come with the movie work.
#include <cstdint>

#include "engine/OrvansDialogKinds.h"
#include "ui/KDialogBase.h"

class KBoardTransition;

class KOrvanMovieDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMovieDlg)
public:
    static constexpr uint16_t kKind = eDialog_MovieDlg;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }

    // On: the black board ("SYS.007") fades in over 0.1 s and stays (made
    // once; again restarts its fade-in). Off: a board fades out over 1.2 s
    // and the transition manager destroys it; the dialog forgets it.
    void SetBlack(int32_t on);

    KBoardTransition* m_pBlackBoard = nullptr;
};
