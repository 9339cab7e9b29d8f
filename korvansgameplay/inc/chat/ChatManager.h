#pragma once
// The manager of chat. So far its receiver of server messages exists (the
// messages themselves are applied once the feature is built) and the least
// of the item-link and hyperlink handling that game messages go through:
// no link is ever pending, a text holds no item marker (101) and hyperlinks
// are left as written.
#include <cstdint>

#include "core/KBasicString.h"

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CChatManager : public CManagerBase, public KSingleton<CChatManager> {
    friend class KSingleton<CChatManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // Applies a chat message (main type 20): 0 when applied, -1 when dropped.
    int CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message);

    // An item link waiting to be put into the next shown line.
    bool HasPendingItemLink() const { return m_bPendingItemLink != 0; }
    void ClearPendingItemLink() { m_bPendingItemLink = 0; }
    // Rebuilds a text around its item marker with the pending link.
    void ComposeItemPackdata2String(KBasicString& text) { (void)text; }
    // Splits the item marker off a text: 0 split, 101 no marker, other
    // values refuse the text.
    int32_t SeparateItemPackdata4String(KBasicString& text) { (void)text; return 101; }
    // Replaces every hyperlink of a text by its display text.
    void ReplaceHyperLinkString(KBasicString& text) { (void)text; }
    // Shows a text on a channel of the chat window as a received line.
    void ShowChannelMessage(const KBasicString& text, uint8_t channel);

    // The name filter of the name input fields (a KEdit text filter): copies
    // only the characters a name may hold (digits and ASCII letters; the
    // region's national letters and ideographs) into out, cut to the
    // capacity less the terminator. 1.
    static int NameFilterCallback(const char16_t* typed, char16_t* out, int32_t capacity);

    int32_t m_bPendingItemLink = 0;

private:
    CChatManager() = default;
};
