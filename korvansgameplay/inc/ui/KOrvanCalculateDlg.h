#pragma once
// The number-entry dialogs: KOrvanCalculatorBase (the behaviour: the number
// between 0 and the maximum, digit, Clear, Inc, Dec, Max and Min buttons and
// keys, money mode, OK and cancel) and KOrvanCalculateDlg, the one shared
// calculator window of the game (dialog kind 518), which takes its children
// from its layout and draws the number and the maximum hint.
//
// Callers: GetDialog(518); set m_pCallbackOwner / m_pfnCallback (and
// m_pNotifyWindow, SetCanCancel when wanted); SetPromptString;
// SetMaximumValue; SetMoneyMode; LockDialog(518, 0, 1, 0); SetScreenNumber.
// OK and cancel hide the dialog and call the owner once with an
// SPopupCallbackData (number = the amount after OK, 0 after cancel; text
// zeroed); the notify window hears OnCommand(15, (number & 0xFFFF) << 16 | 1)
// after OK and OnCommand(15, 2) after a cancel.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include <vector>
#include "ui/KDialogBase.h"

class KButtonBase;

class KOrvanCalculatorBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCalculatorBase)
public:
    static constexpr uint32_t kCalculatorCommand = 15;
    enum EButton : int32_t {
        eBtn_1 = 0,  // .. eBtn_9 = 8
        eBtn_0 = 9,
        eBtn_Clear = 10,
        eBtn_Inc = 11,
        eBtn_Dec = 12,
        eBtn_Max = 13,
        eBtn_Min = 14,
        eBtn_Sixteenth = 15,
        eBtn_Count = 16,
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnCancel() override;

    void SetScreenNumber(int32_t number);
    void SetMaximumValue(int32_t maximum);
    void SetPromptString(const KBasicString& text);
    void SetMoneyMode(int32_t on) { m_bMoneyMode = on; }
    void SetCanCancel(int32_t on);
    void OnNumButtonDown(int32_t digit);
    void OnBtn_Inc();
    void OnBtn_Dec();
    void OnBtn_Max();
    void OnBtn_Min();
    void OnBtn_Clear();
    // The digit buttons' handlers: each types its digit (Onbtn_0 only past 0).
    void Onbtn_1();
    void Onbtn_2();
    void Onbtn_3();
    void Onbtn_4();
    void Onbtn_5();
    void Onbtn_6();
    void Onbtn_7();
    void Onbtn_8();
    void Onbtn_9();
    void Onbtn_0();

    int32_t GetValue() const { return m_nValue; }

    KWindowBase* m_pSpareChild = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KButtonBase* m_apButton[eBtn_Count] = {};
    KBasicString m_strScreenNumber;
    KBasicString m_strMaxValueHint;
    int32_t m_bMoneyMode = 0;
    int32_t m_nMaxValue = 1;
    int32_t m_nValue = 0;
    int32_t m_bCanCancel = 1;
    int32_t m_bTyping = 0;
    KWindowBase* m_pNotifyWindow = nullptr;

protected:
    // Cuts a text with "..." to fit the room at the font size (English
    // regions only).
    KBasicString FitToWidth(const KBasicString& text, int32_t room, int32_t fontSize);
    void Close(int32_t ok);
};

class KOrvanCalculateDlg : public KOrvanCalculatorBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCalculateDlg)
public:
    static const uint16_t kKind;  // eDialog_CalculateDlg, defined in its source

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
};

// The runs of '$', ',' and digits of a text, and the text with them blanked.
struct SMoneyStringRun {
    KBasicString m_strRun;
    int32_t m_nPosition = 0;
};
void SeparateMoneyString(const KBasicString& text, KBasicString& remainder, std::vector<SMoneyStringRun>& runs);
// Draws a text whose amounts take their money colour (GetMoneyAmountDifferColor).
void DrawMoneyString(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t effect,
                     int32_t blend, int32_t fontSize);
// The widgets' form of it (the price of a stall line, the postage of a gift
// mail): no effect, alpha blending, font size 14 unless given.
void DrawMoneyColorText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t fontSize = 14);
