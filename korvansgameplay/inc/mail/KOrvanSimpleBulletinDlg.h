#pragma once
// KOrvanSimpleBulletinDlg: the simple bulletin writing window (dialog kind
// 0x0709): up to 80 plain characters, sent as bulletin kind 2 with the
// key of the server's answer (30/1); its text file is
// "SimpleBulletinText.txt" of the character's folder (the player's name,
// ",", the text).
//
// Children: 0 send, 1 cancel, 2 save, 3 load, 4 preview, 5 the text.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KOrvanRichEditorInput;

class KOrvanSimpleBulletinDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSimpleBulletinDlg)
public:
    static constexpr uint16_t kKind = eDialog_SimpleBulletinDlg;
    static constexpr int32_t kCounterLimit = 80;

    ~KOrvanSimpleBulletinDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    static KOrvanSimpleBulletinDlg* Find();
    void ResetData();
    void OnBtnSend();
    void OnBtnCancel() { OnCancel(); }
    void OnBtnPreview();
    void OnBtnSaveText();
    void OnBtnLoadText();

    // The key of the server's answer (30/1); -1 when none.
    uint32_t m_dwBulletinKey = 0xFFFFFFFFu;
    int32_t m_bPreviewLock = 0;
    double m_dPreviewTime = 0.0;
    KBasicString m_strCounter;
    KButtonBase* m_pButton[5] = {};
    KOrvanRichEditorInput* m_pInput = nullptr;
};
