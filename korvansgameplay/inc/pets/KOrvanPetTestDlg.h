#pragma once
// KOrvanPetTestDlg: the pet test window (dialog kind 1047), the quiz between
// the pet evolution window and the evolution request. The evolution window
// hands it the chosen pet (its index and its pet id) and the two stones and
// opens it as the lock dialog. It shows a start question drawn from the
// pet test table, walks by the Yes and No answers, and at a path's end
// shows the closing text 13743; Yes there sends one 82/12 with the pet id,
// the stones and the path's end value, and both buttons stay disabled until
// the server's answer (82/13, or 82/1 codes 16 and 45) hides the window.
//
// The pet is found again by its id when the request is built: a pet that
// went sends nothing and the window closes with a line. Without any start
// question the window logs once and keeps Yes and No disabled.
//
// Children by position: 0 the question text box, 1 the close button, 2 Yes,
// 3 No.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"

class KButtonBase;
class KRichEditorBase;
struct SPetEvoQuestData;

class KOrvanPetTestDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetTestDlg)
public:
    static constexpr uint16_t kKind = 1047;
    static constexpr uint32_t kClosingText = 13743;
    static constexpr int32_t kYesParam = 2471;
    static constexpr int32_t kNoParam = 2472;
    static constexpr int32_t kCloseParam = 2473;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // No tip: the tip record is cleared, the start mode 3 and the direction
    // 0 are handed out, and the answer is 1.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    static KOrvanPetTestDlg* Find();
    // What the evolution window hands over before it opens the test.
    void SetPet(int32_t index, uint64_t petId) {
        m_nPetIndex = index;
        m_qwPetID = petId;
    }
    void SetStones(uint32_t first, uint32_t second) {
        m_unFirstStone = first;
        m_unSecondStone = second;
    }
    void SetQuestionString(const KBasicString& text);
    void OnAnswerQuestion(int32_t id);
    void OnBtnYes();
    void OnBtnNo();
    // The closing of the server's answer: the sent flag cleared.
    void ServerClosed() { m_bSent = 0; }

    KRichEditorBase* m_pQuestion = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pYesBtn = nullptr;
    KButtonBase* m_pNoBtn = nullptr;
    uint32_t m_unFirstStone = 0;
    uint32_t m_unSecondStone = 0;
    int32_t m_bClosing = 0;
    int32_t m_bSent = 0;
    int32_t m_nEndValue = 0;
    const SPetEvoQuestData* m_pCurrent = nullptr;
    int32_t m_nPetIndex = -1;
    uint64_t m_qwPetID = 0;
    bool m_bNoStartLogged = false;
    KBasicString m_strShown;  // the text the box shows now
    KFormattedTextData m_TipRecord;  // only ever cleared
};
