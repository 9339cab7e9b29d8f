#pragma once
// KOrvanSocialMemberSelectDlg (dialog 1288): the member picker that holds
// KFriendSelectPage. The window that needs a name records itself as the
// requesting dialog kind before it shows the picker.
//
// The least form: the requesting kind and the page. The window's own
// frame comes with the mail windows.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Mail.h"
#include "ui/KDialogBase.h"

class KFriendSelectPage;

class KOrvanSocialMemberSelectDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSocialMemberSelectDlg)
public:
    static constexpr uint16_t kKind = eDialog_SocialMemberSelectDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    static KOrvanSocialMemberSelectDlg* Find();

    void SetRequestDlgKind(int32_t kind) { m_nRequestDlgKind = kind; }
    int32_t GetRequestDlgKind() const { return m_nRequestDlgKind; }

    int32_t m_nRequestDlgKind = 0;
    KFriendSelectPage* m_pFriendPage = nullptr;
};
