#pragma once
// KOrvansWindowManager: the game's layer over the toolkit's window manager.
// When a game state begins it builds that state's windows from the layout
// files (main game, login screens, tutorial) and closes them again when the
// state ends; it also refreshes the windows that show a pawn.
//
// This is the least form the game states need: Init records the layout and
// builds nothing yet, CloseAllDialog closes the toolkit's dialogs, and the
// refresh operations do nothing while the windows they refresh do not exist.
#include <cstdint>

#include "core/KSingleton.h"

class KDialogBase;
class KPlayerBase;

// The layouts Init builds.
enum EOrvansWindowState : int32_t {
    eWindowState_None = 0,
    eWindowState_Main = 1,
    eWindowState_Login = 2,
    eWindowState_Tutorial = 3,
};

class KOrvansWindowManager : public KSingleton<KOrvansWindowManager> {
    friend class KSingleton<KOrvansWindowManager>;

public:
    // Builds the dialog set of a layout (eWindowState_Main, _Login or
    // _Tutorial); 0 on success.
    int32_t Init(int32_t layout);
    // Closes all dialogs and forgets the cached pointers of the frequently
    // used dialogs.
    void CloseAllDialog();
    // Frees the UI string table and deletes the singleton.
    static void Destroy();

    // The layout Init was given (eWindowState_None before).
    int32_t GetLayoutType() const { return m_nLayoutType; }

    // Plays the show sound of a dialog that is being opened.
    void PlayShowDlgSound(KDialogBase* dialog);
    // Refresh the windows that show the given player.
    void UpdateBackpackUI(KPlayerBase* player);
    void UpdatePlayerDollUI(KPlayerBase* player);
    void UpdateCharStateUI(KPlayerBase* player, int32_t mode);
    void UpdateEquipmentUI(KPlayerBase* player);
    void UpdateSkillStateUI(KPlayerBase* player);

private:
    KOrvansWindowManager() = default;

    int32_t m_nLayoutType = eWindowState_None;
};
