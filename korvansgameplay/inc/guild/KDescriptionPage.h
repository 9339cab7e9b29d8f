#pragma once
// KDescriptionPage: the text page of the castle-attack window: one country
// war's description, line by line, from the country-war manager's table,
// 25 lines at a time with a scroll bar and the mouse wheel. The window
// writes the war's serial id into the description key when its data come;
// the page reads the text each time it is shown, from the first line.
//
// Children: 0 the text box (a rich editor), 1 kept, 2 the scroll bar.
//
// Main thread only.
#include <cstdint>

#include "ui/KPropertyPage.h"

class KRichEditorBase;
class KScrollBarBase;

class KDescriptionPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KDescriptionPage)
public:
    static constexpr int32_t kShownLines = 25;
    static constexpr uint8_t kNoKey = 255;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    using KPropertyPageBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // Fills the text box with the war's lines; a key without an entry
    // leaves it empty (and the scroll bar as it was).
    void ShowCountryWarDescription(uint8_t key);
    // The scroll range: the box's lines less the 25 shown, at least 0.
    int32_t ScrollRange() const;

    KRichEditorBase* m_pTextBox = nullptr;
    KWindowBase* m_pKeptChild = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    uint8_t m_byDescriptionKey = kNoKey;
};
