#pragma once
// KOrvanSocialMemberSelectDlg (dialog 1288): the member picker. Its two
// pages, the friends (KFriendSelectPage) and the guild members
// (KGuildSelectPage), fill their lists; the window that needs a name
// records itself as the requesting dialog kind before it shows the picker
// as a lock dialog, and the page's decide hands the chosen name to it
// (DeliverName).
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Mail.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KFriendSelectPage;
class KGuildSelectPage;

class KOrvanSocialMemberSelectDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSocialMemberSelectDlg)
public:
    static constexpr uint16_t kKind = eDialog_SocialMemberSelectDlg;
    static constexpr int32_t kNoRequest = 0xFFFF;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    void OnCancel() override { ShowWindow(eShow_Hide, 0); }
    static KOrvanSocialMemberSelectDlg* Find();

    // Kept only for the windows that ask for a member: 1798, 1804, 1806,
    // 1808, 2052, 2087; any other kind is a debug line.
    void SetRequestDlgKind(int32_t kind);
    int32_t GetRequestDlgKind() const { return m_nRequestDlgKind; }
    void OnSwitchPage1();
    void OnSwitchPage3();
    void RefreshSwitchBtnState();
    // Hands a chosen name to the asking window of the shown mail family (or
    // the chat room) and hides the picker: true when delivered.
    bool DeliverName(const KBasicString& name);

    int32_t m_nRequestDlgKind = kNoRequest;
    KPropertyPageManager m_PageManager;
    KFriendSelectPage* m_pFriendPage = nullptr;
    KPropertyPageBase* m_pGuildPage = nullptr;
    KButtonBase* m_pFriendBtn = nullptr;
    KButtonBase* m_pGuildBtn = nullptr;
};
