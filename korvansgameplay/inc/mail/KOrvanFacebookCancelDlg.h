#pragma once
// KOrvanFacebookCancelDlg (dialog kind 1556): the box that ends the link of
// the character with its social-network account. The confirm button sends
// the link cancel message (main type 0x51, sub-command 1, to the game
// server) and hides the box; the close button, Escape and cancelling only
// hide it. The top panel's social-network button shows it while linked.
//
// Children: 0 confirm, 1 and 2 texts of the layout, 3 close.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KButtonBase;

class KOrvanFacebookCancelDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFacebookCancelDlg)
public:
    static constexpr uint16_t kKind = 1556;
    static constexpr uint8_t kSocialNetworkMain = 0x51;
    static constexpr uint8_t kEscapeKey = 1;

    ~KOrvanFacebookCancelDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override { ShowWindow(eShow_Hide, 0); }

    static KOrvanFacebookCancelDlg* Find();
    void OnCancelFacebook();
    void OnClose() { ShowWindow(eShow_Hide, 0); }

    KButtonBase* m_pConfirm = nullptr;
    KButtonBase* m_pClose = nullptr;
};
