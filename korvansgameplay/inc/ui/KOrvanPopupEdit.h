#pragma once
// The two layout widgets whose value the player changes through a pop-up:
//
// - KOrvanPopupEdit: a single-line field; a click opens the text pop-up
//   (517, kind "String" 0), or the calculator (518, kind "Count" 1 or
//   "Money" 2, drawn with "$" and the money colour).
// - KOrvanPopupRichEditor: a multi-line view; a click opens the rich input
//   (2048) sized like the view.
//
// Neither changes its own value: the pop-up calls the owner's callback
// (SPopupCallbackData) and the owner sets the new text.
//
// Bad layout values never end the game: an unknown "PopupKind" word, an
// "Align" outside 0..2, a "MaxLength" or "TotalLength" outside 1..1024 (or
// no "TotalLength") are logged when the layout is read and the default
// kept (kind "String", left, 256 characters).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KEdit.h"
#include "ui/KRichEditor.h"

// "String" 0, "Count" 1, "Money" 2, any other word 3 (exact comparison).
int32_t GetPopupInputKindEnum(const KBasicString& word);

class KOrvanPopupEdit : public KEdit {
    DECLARE_KRUNTIME_CLASS(KOrvanPopupEdit)
public:
    enum EPopupKind : int32_t { ePopup_String = 0, ePopup_Count = 1, ePopup_Money = 2, ePopup_None = 3 };
    static constexpr int32_t kDefaultMaxLength = 256;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;

    void SetPopupCallBack(void* owner, KDialogCallback callback) {
        m_pPopupCallBackOwner = owner;
        m_pfnPopupCallBack = callback;
    }
    void SetMaxValue(int32_t maximum) { m_nMaxValue = maximum; }
    void SetPromptString(const KBasicString& text) { m_strPromptString = text; }
    void SetPopupKind(int32_t kind);
    int OnPopupInput();

    KDialogCallback m_pfnPopupCallBack = nullptr;
    void* m_pPopupCallBackOwner = nullptr;
    int32_t m_ePopupKind = ePopup_String;
    KBasicString m_strPromptString;
    int32_t m_nMaxValue = 0;
    int32_t m_bMoneyShow = 0;
    int32_t m_bLockSingleInputSpace = 0;
    int32_t m_bDoubleInputNoSpace = 0;
    int32_t m_bPopupFirstClear = 0;
    int32_t m_nReportedAlign = eAlign_Left;  // the last bad alignment logged
};

class KOrvanPopupRichEditor : public KRichEditor {
    DECLARE_KRUNTIME_CLASS(KOrvanPopupRichEditor)
public:
    static constexpr int32_t kDefaultTotalLength = 256;

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    // Takes the press while its pop-up is on, so that a movable window
    // around it does not start a move and keep the release from it.
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;

    void SetPopupCallBack(void* owner, KDialogCallback callback) {
        m_pPopupCallBackOwner = owner;
        m_pfnPopupCallBack = callback;
    }
    void SetPopupDisable(int32_t disable) { m_bPopupDisable = disable; }
    void SetPromptString(const KBasicString& text) { m_strPromptString = text; }
    int OnPopupInput();

    KDialogCallback m_pfnPopupCallBack = nullptr;
    void* m_pPopupCallBackOwner = nullptr;
    KBasicString m_strPromptString;
    int32_t m_bPopupDisable = 0;
    int32_t m_nTotalLength = kDefaultTotalLength;
};
