#pragma once
// KOrvanMonsterCollectBookInfoDlg (dialog 2054): one page of text about the
// monster book (text 17401 under the title 17405), opened by the state
// window's book button while the book is not activated yet; the book's
// activation message hides it. It sends nothing.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Minigames_MonsterBookInfo.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KRichEditorBase;

class KOrvanMonsterCollectBookInfoDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMonsterCollectBookInfoDlg)
public:
    static constexpr uint16_t kKind = eDialog_MonsterCollectBookInfoDlg;

    static KOrvanMonsterCollectBookInfoDlg* Find();

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    uint16_t GetDialogKind() override { return kKind; }
    // Escape: nothing while the close button is disabled, else the window hides.
    void OnCancel() override;

    KButtonBase* m_pCloseBtn = nullptr;
    KRichEditorBase* m_pEditor = nullptr;
};
