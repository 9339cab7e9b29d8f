#pragma once
// KOrvanBulletinDlg: the full bulletin writing window (dialog kind 0x0708).
//
// The server opens it with a key (30/1), which every send (30/2) and
// cancel (30/4) carries back. The player types up to 100 characters
// (the counter), colours, blinks and brightens selected characters
// through the three combo boxes, previews the bulletin in the top panel
// for 10 seconds, keeps the text in "BulletinText.txt" of the character's
// folder and sends it. In GM mode ("!Broadcast") the text goes out as GM
// command 3 instead.
//
// Children: 0 send, 1 cancel, 2 save, 3 load, 4 preview, 5 the text
// (KOrvanRichEditorInput), 6 colour, 7 blink, 8 brightness (KComboBox).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KComboBox;
class KOrvanRichEditorInput;

class KOrvanBulletinDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBulletinDlg)
public:
    static constexpr uint16_t kKind = eDialog_BulletinDlg;
    static constexpr int32_t kCounterLimit = 100;
    static constexpr double kPreviewSeconds = 10.0;

    ~KOrvanBulletinDlg() noexcept(false) override;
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

    static KOrvanBulletinDlg* Find();
    // Key -1, the text emptied, the boxes on entry 0, the counter at 0, the
    // preview over, GM mode and the kind-3 flag cleared.
    void ResetData();
    void SetGMMode(int32_t on);
    void SetKind3Flag(int32_t on) { m_nSendTypeFlag = on ? 1 : 0; }
    void OnBtnSend();
    void OnBtnCancel() { OnCancel(); }
    void OnBtnPreview();
    void OnBtnSaveText();
    void OnBtnLoadText();

    // The key of the server's answer (30/1); -1 when none.
    uint32_t m_dwBulletinKey = 0xFFFFFFFFu;
    // 1: the bulletin goes out with kind 3 instead of 1.
    int32_t m_nSendTypeFlag = 0;
    int32_t m_bGMMode = 0;
    int32_t m_bPreviewLock = 0;
    double m_dPreviewTime = 0.0;
    KBasicString m_strCounter;
    uint8_t m_byCounterWidth = 0;
    KButtonBase* m_pButton[5] = {};
    KOrvanRichEditorInput* m_pInput = nullptr;
    KComboBox* m_pCombo[3] = {};

private:
    void SetCounter(int32_t length);
};
