#pragma once
// KTabButton: a button used as a tab or page switch. Its layout may name the
// sub-command it sends with a game word ("ChannelTab", "PackPageBtn",
// "StoragePageBtn", the hyperlink words); in English regions its tip lists
// its captions.
//
// The game's sub-command, command and completion-flag words are in
// KOrvanWords: the toolkit has word tables of its own (ui/KLayoutReader.h)
// and the game's are different tables over one numbering.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KButton.h"

namespace KOrvanWords {
// "UseSelf" 7, "UseLink" 8, "HyperLinkNone" 9 ... "StoragePageBtn" 19; 30 for any other text.
int32_t GetWindowSubCommandEnum(const KBasicString& word);
// "Calculator" 15 ... "MarriageInstance" 59; 60 for any other word.
int32_t GetWindowCommandEnum(const KBasicString& word);
// "Inprogress" 0, "Complete" 1; 3 for any other word.
int32_t GetMissionCompleteFlagEnum(const KBasicString& word);
}  // namespace KOrvanWords

class KTabButton : public KButton {
    DECLARE_KRUNTIME_CLASS(KTabButton)
public:
    void class_PropertiesSetup() override;
    // The button's keys, then "SubCmd" as a game word (the fallback 30
    // keeps what the button's keys set).
    int XMLSetProperties(TiXmlElement* element) override;
    void OnIntoWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
};
