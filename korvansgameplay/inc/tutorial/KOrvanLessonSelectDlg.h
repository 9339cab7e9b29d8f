#pragma once
// KOrvanLessonSelectDlg: the tutorial's lesson list (dialog kind 0x900), and
// KLessonSelectLine, one line of it.
//
// The list shows every finished lesson and the first unfinished one, each
// line with its finished mark; a click on a line selects it, and the start
// button (OnOK) starts the selected lesson, asking first (string 17605) when
// it is finished already. Escape (OnCancel) asks whether to give up the
// tutorial (string 17603). In its question mode the same window asks a
// lesson's closing question: two options and a confirm button that goes on
// (option A) or takes the lesson again (option B).
//
// Children by position: 0 unused, 1 start button, 2 confirm button (command
// 50 from the layout), 3 unused, 4 the description editor, 5-12 the eight
// lines (line i stands for lesson index i), 13 option A, 14 option B. A
// shorter layout leaves the later members empty.
//
// A line's children: 0 its select button (command 47, the line number as its
// parameter), 1 its finished mark (a check box the mouse does not change).
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Tutorial.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KNPCBase;
class KRichEditorBase;

class KLessonSelectLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KLessonSelectLine)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    // Command 47 goes on to the list with its parameter; others are dropped.
    int OnCommand(uint32_t command, intptr_t param) override;

    // The select button pressed (1) or released (0); nothing without both
    // children.
    void SetSelected(int32_t on);
    void UpdateMemberData(int32_t finished);

    KButtonBase* m_pSelectBtn = nullptr;
    KCheckBox* m_pFinishedMark = nullptr;
};

class KOrvanLessonSelectDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanLessonSelectDlg)
public:
    static constexpr uint16_t kKind = eDialog_LessonSelectDlg;
    static constexpr int32_t kLineCount = 8;
    static constexpr uint32_t kCmdSelectLine = 47;
    static constexpr uint32_t kCmdOptionA = 48;
    static constexpr uint32_t kCmdOptionB = 49;
    static constexpr uint32_t kCmdConfirm = 50;
    static constexpr int32_t kNoChoice = 60;
    enum EMode : int32_t { eMode_List = 0, eMode_Question = 1, eMode_None = 2 };
    // The message-box commands the tutorial's answer callback acts on.
    static constexpr uint16_t kGiveUpCommand = 2;
    static constexpr uint16_t kStartFinishedCommand = 4;
    static constexpr uint32_t kStartFinishedText = 17605;
    static constexpr uint32_t kGiveUpText = 17603;
    static constexpr int32_t kQuestNpcDescribed = 52052;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnCancel() override;

    static KOrvanLessonSelectDlg* Find();

    void SwitchMode(int32_t mode);
    void SetDescript(const KBasicString& text);
    // The NPC's "DESCRIBETEXTID" text; a missing key or string changes
    // nothing.
    void SetNPCDescription(KNPCBase* npc);
    void SetItemSelect(int32_t index);
    void RefreshButtonState();
    void RefreshButtonState(int32_t option);
    void RefreshLessonLines();

    int32_t GetSelect() const { return m_nSelect; }
    int32_t GetChoice() const { return m_nChoice; }
    int32_t GetMode() const { return m_nMode; }
    KLessonSelectLine* GetLine(int32_t index) const {
        return index >= 0 && index < kLineCount ? m_arrpLines[size_t(index)] : nullptr;
    }

    KRichEditorBase* m_pDescript = nullptr;
    std::array<KLessonSelectLine*, kLineCount> m_arrpLines{};
    KButtonBase* m_pOptionABtn = nullptr;
    KButtonBase* m_pOptionBBtn = nullptr;
    KButtonBase* m_pStartBtn = nullptr;
    KButtonBase* m_pConfirmBtn = nullptr;

private:
    int32_t m_nSelect = -1;
    int32_t m_nChoice = kNoChoice;
    int32_t m_nMode = eMode_None;
};
