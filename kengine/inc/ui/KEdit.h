#pragma once
// KEdit: the toolkit's single-line text input (layout class "KEdit", window
// kind 3).
//
// It keeps the line being typed (entry 0) and, with history on, up to nine
// earlier lines (entries 1.., oldest first); shows a horizontally scrolled
// slice of the shown entry with a blinking "_" cursor, or one star per
// character in password mode; filters typed text by an input type (0 and 4
// any, 1 digits, 2 ASCII letters and digits, 3 the same lower-cased with the
// region's national letters); limits the text by a length that counts CJK
// ideographs (and in region 2 kana) twice; recolours money amounts; refuses
// typing that would make or break a backslash text code (ui/KTextCodes.h);
// and keeps one embedded item link intact while the user types around it
// (ui/KItemLinkText.h). A password edit in key-pad mode opens the shared key
// pad (dialog kind 6) when it gets the focus or a click.
//
// The owner (the parent) hears OnEditNotify: 0 when the text was replaced,
// 1 when Enter was pressed on a non-empty line.
//
// Main thread only.
#include <cstdint>

#include "core/KColor.h"
#include "ui/KItemLinkText.h"
#include "ui/KWindowBase.h"

class KEdit : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KEdit)
public:
    static constexpr int32_t kMaxLengthLimit = 1024;
    static constexpr int32_t kMaxEntries = 10;  // the line being edited and nine history lines
    static constexpr uint8_t kTextCursorType = 10;
    static constexpr int32_t kFontSize = 14;

    enum EInputType : int32_t {
        eInput_Any = 0,
        eInput_Number = 1,
        eInput_AlphabetNumber = 2,
        eInput_LowerAlphabetNumber = 3,
        eInput_AnyText = 4,
    };
    enum EAlign : int32_t { eAlign_Left = 0, eAlign_Right = 1, eAlign_Middle = 2 };
    enum EShowMode : int32_t { ShowLastCursor = 0, AlwaysShowFormStart = 1 };

    // Typed text, the replacement buffer and its capacity in units
    // (terminator included); nonzero: the buffer holds the replacement.
    using FilterCallback = int (*)(const char16_t* typed, char16_t* out, int32_t capacity);

    void class_PropertiesSetup() override;
    void Destroy() override;
    int32_t GetWindowKind() override { return eWindowKind_Edit; }
    int NeedIMEInput() override { return 1; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnChar(const char16_t* text) override;
    int OnKey(uint8_t key) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnObtainFocus() override;
    void OnLoseFocus() override;

    // ---- the edit's own operations ----
    virtual int OnBackspace();
    // Above 1024 from code: ERROR line and the fatal error "ERROR".
    virtual void SetMaxLength(int32_t nMaxLength);
    // Replaces the line being edited (cut to nMaxLength characters), shows
    // it and puts the cursor at `cursor` (clamped); the owner gets
    // OnEditNotify(0, this).
    virtual void SetWindowText(const KBasicString& text, int32_t cursor);
    virtual void InsertWindowText(const KBasicString& text);
    virtual void SetMinLength(int32_t wMinLength);
    virtual void OnEsc();
    virtual void MoveEditCursor(int32_t position);
    // x relative to the edit's left edge.
    virtual void MoveEditCursorInPixel(int32_t x);
    virtual void CalculateAllLength();

    void SetWindowText(int32_t number);
    // The shown entry (in password mode the real text); a shown index past
    // the entries is a fatal error.
    KBasicString GetWindowText();
    void SetLockInput(int32_t lock);
    int32_t IsInputLocked() const { return m_bLockInput; }
    void MoveEditCursor2End();
    int CheckMinLength();
    // The region-weighted length: ideographs count 2, in region 2 the kana
    // too, every other unit 1. The one home of the rule; the rich text input
    // counts with it as well.
    static int32_t CalculateLength(const KBasicString& text);
    static int32_t UnitWeight(char16_t unit);
    static int32_t UnitWeight(char16_t unit, int32_t region);
    // The column a click at pixel x lands on: the number of characters from
    // a start whose joined width (widthOf(n) for the first n) does not exceed
    // x; all `count` when they all fit. Both text inputs place their cursor
    // with it.
    template <class WidthOf>
    static int32_t ColumnAtPixel(int32_t count, int32_t x, WidthOf widthOf) {
        for (int32_t n = 1; n <= count; ++n)
            if (widthOf(n) > x) return n - 1;
        return count < 0 ? 0 : count;
    }
    // The start of a text whose weight stays at or below the limit: U+4E00
    // to U+9FA3, U+FF01 to U+FF5E and U+3001 to U+301E (in region 2 also the
    // kana U+3040 to U+30FF and U+31F0 to U+31FF) weigh 2, the rest 1. A new
    // text; the argument is left as it is.
    static KBasicString GetFixLength(const KBasicString& text, int32_t limit);
    static int32_t FixLengthWeight(char16_t unit, int32_t region);
    int32_t CalcTextWidthWithMode(const KBasicString& text);
    // The backslash-code guard: 1 allows the typed text at the cursor (or at
    // `cursor` in the text given), 0 refuses it.
    int CheckEscapeCodeInput(const char16_t* typed, const char16_t* text);
    int CheckEscapeCodeInput(const char16_t* typed, const char16_t* text, int32_t cursor);
    static int32_t InputTypeStringConvertEnum(const KBasicString& word);
    void MoneyAmountColorProcess();
    // The item link split and join (ui/KItemLinkText.h); the raw-text flag
    // makes the split answer 101. `span`, when given, gets where the link
    // stood.
    int SeparateItemPackdata4String(const KBasicString& text, KBasicString& plain, SItemLinkSplitRecord& record,
                                    KItemLinkText::SLinkSpan* span = nullptr);
    int ComposeItemPackdata2String(const KBasicString& plain, KBasicString& out, const SItemLinkSplitRecord& record);
    void SetFontColor(const KColor& color) { m_FontColor = color; }
    void SetCursorColor(const KColor& color) { m_CursorColor = color; }
    void SetPassword(int32_t on) { m_bPassword = on; }
    void SetKeyPadInput(int32_t on);
    void SetHistory(int32_t on) { m_bHistory = on; }
    void SetAlign(int32_t align) { m_eAlign = align; }
    void SetNumberOnly() { m_typeCharacter = eInput_Number; }
    void SetAlphabetNumberOnly() { m_typeCharacter = eInput_AlphabetNumber; }
    void SetFilterCallback(FilterCallback callback) { m_pfnFilter = callback; }
    int32_t GetCursorPixelX() const { return m_wCursorPixelX; }
    // The key pad calls it when it ties itself to or leaves this edit.
    void SetKeyPadCursor(int32_t on) { m_bKeyPadCursor = on; }
    const KBasicString& GetDisplayText() const { return m_strDisplay; }

    // ---- fields ----
    double m_dCursorTimer = 0.0;
    KOwnedPtrVector<KBasicString> m_vecEntries;  // entry 0 is the line being edited
    uint8_t m_byShowEntry = 0;
    uint16_t m_wCursorPos = 0;
    KColor m_FontColor{255, 0, 0, 0};
    KColor m_CursorColor{255, 0, 0, 0};
    KBasicString m_strDisplay;
    uint16_t nMaxLength = 256;
    uint16_t wMinLength = 1;
    int32_t m_nCountedLength = 0;
    int32_t m_bPassword = 0;
    int32_t m_bKeyPadInput = 0;
    int32_t m_bKeyPadCursor = 0;
    int32_t m_bHistory = 0;
    int32_t m_bCursorPhase = 1;
    uint16_t m_wCursorPixelX = 0;
    uint8_t m_byCursorWidth = 8;
    float m_fStarWidth = 8.0f;
    int32_t m_nTextEffect = 0;
    int32_t m_bLockInput = 0;
    int32_t m_typeCharacter = eInput_Any;
    FilterCallback m_pfnFilter = nullptr;
    int32_t m_eAlign = eAlign_Left;
    int32_t m_nShowMode = ShowLastCursor;
    int32_t m_bMoneyColor = 0;
    int32_t m_bClearOnInput = 0;  // the next edit key first empties the text
    int32_t m_bRawText = 0;       // no code guard, no link handling
    // The first character of the shown entry that the display text starts
    // with (kept so that a click measures from it).
    int32_t m_nFirstVisible = 0;

private:
    KBasicString* EnsureEntry();
    // A shown non-empty history entry becomes the line being edited.
    void TakeShownHistoryEntry();
    void OnEnter();
    void OpenKeyPad();
    int32_t TextOffsetX();
    void ClearForInput();
};
