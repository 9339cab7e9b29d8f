#pragma once
// KOrvanShortcutDlg: the shortcut bar (dialog kind 0x020F).
//
// So far the least the game window manager needs: it is created from the
// layouts by name, answers its kind and is cached by the window manager;
// its contents come with its subsystem.
#include <cstdint>

#include "base/OrvansDialogKinds_Skills.h"
#include "ui/KDialogBase.h"

class KOrvanShortcutDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanShortcutDlg)
public:
    static constexpr uint16_t kKind = eDialog_ShortcutDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // The icon of the bar widget showing page at position icon, or null (no
    // bar widget shows the page). The bar widgets are not made yet: none
    // shows a page, so the shortcut set keeps its states for itself.
    class KAcceleratePicture* GetShortcutIcon(int32_t page, int32_t icon) const {
        (void)page, (void)icon;
        return nullptr;
    }
    // Whether a visible bar widget shows page.
    int32_t IsShortcutPageShown(int32_t page) const {
        (void)page;
        return 0;
    }
};
