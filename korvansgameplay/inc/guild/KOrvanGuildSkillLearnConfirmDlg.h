#pragma once
// KOrvanGuildSkillLearnConfirmDlg: the guild skill learn confirmation
// (dialog kind 0x061A). The guild skill page hands it a requirement panel's
// content and a confirm callback, locks the input on it and shows it; OK
// runs the callback (the page sends its learn request) and closes, cancel
// closes. The window is the panel's height + 180 pixels high, its buttons
// 50 pixels above its bottom. Hiding gives the key focus back to the guild
// setup window when that is shown.
//
// Children: 0 the requirement panel, 1 and 2 the OK and cancel buttons.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Guild.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KGuildSkillRequire;

class KOrvanGuildSkillLearnConfirmDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildSkillLearnConfirmDlg)
public:
    static constexpr uint16_t kKind = eDialog_GuildSkillLearnConfirmDlg;
    static constexpr int32_t kBaseHeight = 180;
    static constexpr int32_t kButtonsFromBottom = 50;
    using FConfirm = void (*)(KWindowBase* owner);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanGuildSkillLearnConfirmDlg* Find();
    void SetConfirmCallback(KWindowBase* owner, FConfirm callback) {
        m_pOwner = owner;
        m_pfnConfirm = callback;
    }
    // Sizes the window to the panel and places the buttons.
    void RefreshUI();

    KGuildSkillRequire* m_pRequire = nullptr;
    KButtonBase* m_pOkBtn = nullptr;
    KButtonBase* m_pCancelBtn = nullptr;
    KWindowBase* m_pOwner = nullptr;
    FConfirm m_pfnConfirm = nullptr;
};
