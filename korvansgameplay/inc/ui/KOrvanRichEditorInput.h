#pragma once
// KOrvanRichEditorInput: the multi-line rich input of the windows that
// write player messages (the bulletin writing windows 1800 and 1801, the
// chat window; layout class "KOrvanRichEditorInput"). Over the toolkit's
// rich input it carries one item link: the link shows as one element (its
// display text), the packed item goes to the chat manager, and the bulletin
// manager holds the link's index, which typing, Backspace and Delete keep
// right.
//
// The link index counts the elements in front of the link that are not
// line breaks, so it matches the text of GetTextParsedContent with its line
// breaks left out; a line break typed or deleted never moves it.
//
// Main thread only.
#include <cstdint>

#include "base/HyperLinkData.h"
#include "ui/KRichEditorInput.h"

class KOrvanRichEditorInput : public KRichEditorInput {
    DECLARE_KRUNTIME_CLASS(KOrvanRichEditorInput)
public:
    // The attribute code of a link element.
    static constexpr char16_t kLinkCode = 20;

    void class_PropertiesSetup() override;
    int OnChar(const char16_t* text) override;
    int OnBackspace() override;
    void OnDelete() override;
    // The text of every element, line breaks as "\r\n", the link as its
    // display text.
    virtual void GetTextParsedContent(KBasicString& out);

    // Empties the text and drops its item link (the bulletin manager's
    // index with it).
    void ClearContent();
    // Inserts an item link at the cursor; nothing while the text holds one.
    void InsertHyperLink(const KBasicString& linkText);
    bool HasItemLink() const { return m_HyperLink.m_wKind == HyperLinkPackedItem; }
    const SHyperLinkData& GetHyperLink() const { return m_HyperLink; }

    SHyperLinkData m_HyperLink;

private:
    bool IsLineBreak(int32_t index) const;
    bool IsLinkElement(int32_t index) const;
    // Elements in front of `index` that are not line breaks.
    int32_t NonBreakIndex(int32_t index) const;
    // The counted length of the whole text (the link by its display text).
    int32_t CountWholeText() const;
    int32_t ElementLength(int32_t index) const;
    void RemoveElement(int32_t index);
    void PlaceAfterEdit(int32_t index, bool scrollDown);
};
