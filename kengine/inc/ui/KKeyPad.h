#pragma once
// The on-screen key pad (dialog kind 6): ten digit keys, a block of letter
// keys and a back-space key with which the player types a password by
// mouse into an edit box (the owner). The digit keys can show their digits
// in any order (SetRandomNumberSequence, the order the servers send), while
// each key keeps typing its position: whoever chose the order maps the
// positions back.
//
// - KKeyPadBase: the behaviour (keys, owner, typed flag).
// - KKeyPad: the pad with 26 letters (QWERTY), pictures "NCREATE.CRE014"
//   to "NCREATE.CRE051" and their "P" (pressed) forms.
// - KKeyPad_TR: the Turkish pad with 32 letters, the "TK" pictures.
// The window manager creates one per layout state ("KKeyPad_TR" in region
// 6, else "KKeyPad"); an edit in password and key-pad mode opens it as a
// lock dialog under its parent dialog.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButton;

class KKeyPadBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KKeyPadBase)
public:
    static constexpr uint16_t kKeyPadDialogKind = 6;
    static constexpr int32_t kDigitKeys = 10;
    static constexpr int32_t kMaxLetterKeys = 32;
    // Key types in the low 16 bits of a key's identifier.
    enum EKeyType : int32_t { eKey_Digit = 0, eKey_Letter = 1, eKey_BackSpace = 2 };

    struct SKeyRecord {
        KBasicString m_strNormal;
        KBasicString m_strPressed;
        int32_t m_nCharacter = 0;
    };

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The pad holds the key focus while it is shown (it is the lock dialog):
    // Enter and the keypad's Enter go to the dialog of the window it types
    // into, which confirms as its OK does; the other keys as a dialog's.
    int OnKey(uint8_t key) override;

    // Ties the pad to a window (an edit gets its key-pad cursor); null is
    // ignored.
    void SetOwnerWindow(KWindowBase* window);
    KWindowBase* GetOwnerWindow() const { return m_pOwner; }
    // Forgets a window that goes away (the window manager calls it).
    void ForgetWindow(KWindowBase* window);
    void SetDefaultNumberSequence();
    // Digit key i shows digit digits[i]. Every value must be a digit 0 to
    // 9; otherwise the default order stays and an ERROR line is logged.
    void SetRandomNumberSequence(const uint8_t digits[kDigitKeys]);
    int32_t OnClear();
    // The digit digit key i shows (0..9).
    int32_t GetShownDigit(int32_t key) const { return key >= 0 && key < kDigitKeys ? m_abyShownDigit[key] : -1; }
    int32_t LetterCount() const { return m_nLetterCount; }

    KButton* m_apDigitKey[kDigitKeys] = {};
    KButton* m_apLetterKey[kMaxLetterKeys] = {};
    KButton* m_pBackSpaceKey = nullptr;
    SKeyRecord m_aDigitRecord[kDigitKeys];
    SKeyRecord m_aLetterRecord[kMaxLetterKeys];
    int32_t m_bTyped = 0;
    KWindowBase* m_pOwner = nullptr;

protected:
    void FillDigitRecords();
    // A "KButton" child with the pictures of a record for states 0 to 3.
    KButton* AddKey(int32_t x, int32_t y, int32_t width, const KBasicString& normal, const KBasicString& pressed);
    void SetBackPicture(const char16_t* name);
    int32_t m_nLetterCount = 0;

private:
    void ShowDigitPictures(int32_t key, int32_t digit);
    // The owner when it takes keys: not a locked edit.
    KWindowBase* TypingOwner();
    uint8_t m_abyShownDigit[kDigitKeys] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

class KKeyPad : public KKeyPadBase {
    DECLARE_KRUNTIME_CLASS(KKeyPad)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    uint16_t GetDialogKind() override { return kKeyPadDialogKind; }
    virtual void InitNumberKeyPadInfo();
    virtual void InitAlphabetKeyPadInfo();

protected:
    // Where a pad's keys stand: the digit row's first key, the first key of
    // each letter row and how many letters the first two rows hold, and the
    // back-space key.
    struct SKeyPadGeometry {
        const char16_t* m_pBackPicture;
        int32_t m_nDigitX;
        int32_t m_nFirstRowX, m_nOtherRowX;
        int32_t m_nFirstRowLetters, m_nSecondRowLetters;
        int32_t m_nBackSpaceX;
    };
    // Fills the key records and adds the keys (the common part of InitWindow).
    void BuildKeys(const SKeyPadGeometry& geometry);
};

class KKeyPad_TR : public KKeyPad {
    DECLARE_KRUNTIME_CLASS(KKeyPad_TR)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void InitAlphabetKeyPadInfo() override;
};
