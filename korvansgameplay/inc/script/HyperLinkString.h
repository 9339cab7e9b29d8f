#pragma once
// A typed text of the movie dialog: a speaker name, a speech line or a
// caption. The text carries a small markup (a backslash, a code letter and,
// for F/A/R/G/B/S, a number closed by a second backslash; "\n" breaks the
// line). CalcString turns it into one record per visible character and a
// list of lines; each DrawString advances the clocks by the frame time,
// reveals characters one after another, fades each in, keeps it and fades
// it out again, staggered from the first character to the last.
//
//     CHyperLinkString name;
//     name.m_fShowInterval = 0.05f;  ... (the owner sets every timing)
//     name.SetString(u"\\R0\\Ayla");
//     name.DrawString(dt, x, y);      // each frame
//     if (name.IsOver()) ...
//
// Parsing and measuring run once per text; each frame issues one DrawText
// per revealed character, handing the character record's own two-unit text.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"

enum EHyperLinkCharPhase : uint8_t {
    eHyperLinkChar_FadeIn = 0,
    eHyperLinkChar_Shown = 1,
    eHyperLinkChar_FadeOut = 2,
    eHyperLinkChar_Gone = 3,
};

struct SHyperLinkChar {
    // The character and a zero: the record starts with a one-character
    // zero-terminated text that goes to the renderer as it is.
    char16_t m_szText[2] = {0, 0};
    uint8_t m_byAlpha = 255, m_byRed = 255, m_byGreen = 255, m_byBlue = 255;
    int32_t m_nFontSize = 14;
    float m_fWidth = 0.0f;
    uint8_t m_byEffect = 0;
    float m_fAge = 0.0f;
    uint8_t m_byPhase = eHyperLinkChar_FadeIn;
    uint8_t m_byDrawAlpha = 0;  // the alpha it was last drawn with
};

struct SHyperLinkLine {
    int32_t m_nX = 0;      // offset from the alignment
    int32_t m_nWidth = 0;  // pixels
    int32_t m_nFirst = 0;  // first character index
    int32_t m_nEnd = 0;    // end character index (exclusive)
};

class CHyperLinkString {
public:
    CHyperLinkString() = default;
    ~CHyperLinkString();
    CHyperLinkString(const CHyperLinkString&) = delete;
    CHyperLinkString& operator=(const CHyperLinkString&) = delete;

    // Trims leading and trailing spaces (U+0020); a different text replaces
    // the current one and is parsed and measured again on next use.
    void SetString(const KBasicString& text);
    void CalcString();
    float CalcStringWidth();
    void DrawString(float dt, int32_t x, int32_t y);
    int IsOver() const;
    int IsWaitInput() const;

    int32_t GetCharCount() const { return m_vChars.Num(); }
    const SHyperLinkChar& GetChar(int32_t i) const { return *m_vChars[i]; }
    int32_t GetLineCount() const { return m_vLines.Num(); }
    const SHyperLinkLine& GetLine(int32_t i) const { return m_vLines[i]; }
    const KBasicString& GetString() const { return m_strText; }

    int32_t m_nFontSize = 14;
    int32_t m_bParsed = 0;
    int32_t m_bMeasured = 0;
    KBasicString m_strText;
    int32_t m_bFast = 0;
    float m_fShowInterval = 0.0f;  // seconds between two characters; <= 0 shows all at once
    float m_fHideStagger = 0.0f;   // character k restarts at -k x this when all are in
    float m_fFadeInTime = 0.0f;
    float m_fKeepTime = 0.0f;
    float m_fFadeOutTime = 0.0f;   // <= 0 removes a character at once
    int32_t m_nAlignment = 0;      // 0 left, 1 right, 4 centre
    int32_t m_nLineHeight = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    KVector<SHyperLinkChar*> m_vChars;  // owned
    KVector<SHyperLinkLine> m_vLines;
    float m_fRevealRemainder = 0.0f;
    int32_t m_nShown = 0;
    int32_t m_bAllShown = 0;
    int32_t m_bWaitInput = 0;
    int32_t m_bReleased = 0;
    float m_fVerticalPos = 0.0f;  // caption placement: a fraction of the screen height, 0 centred

    // Back-buffer size the texts are laid out on (the active window, else
    // the window manager's screen); never below 1 pixel, so nothing divides
    // by zero on a tiny or absent window.
    static void GetBackBufferSize(int32_t& width, int32_t& height);

private:
    void ClearChars();
};
