#pragma once
// KSimpleLabel: the toolkit's one-line text window. One text in one colour,
// font size and style (0 plain, 1 shadow, 2 outline), placed by the window's
// "HAlign" ("right": W - w; "center": W - w / 2, the text's middle on the
// label's right edge, as layouts made for it expect), optionally coloured by
// the size of the money amount it shows.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KSimpleLabel : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSimpleLabel)
public:
    static constexpr int32_t kDefaultFontSize = 14;

    void class_PropertiesSetup() override;
    // The window's Init, then the text record (empty, white, at 0, 0).
    void Init() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;

    void SetText(const SStaticText& record);
    void SetText(const KBasicString& text);
    void SetTextSize(int32_t size);
    void SetFontColor(const KColor& color);
    void SetFontType(uint8_t style);
    void SetTextAlphaWrite(int32_t flag) { m_bTextAlphaWrite = flag; }
    void AdjustAlign();
    // With the money-colour flag: the text's colour by its digit count.
    // 0 when the flag is clear.
    int MoneyAmountColorProcess();

    SStaticText* m_pText = nullptr;  // one of the window's static texts
    int32_t m_bTextAlphaWrite = 0;   // "TextAlphaWrite"
    int32_t m_bMoneyColor = 0;       // "MoneyColor"
    int32_t m_nFontSize = kDefaultFontSize;
};
