/*
 * Translates layout words into numeric command codes and gives a tab button its sub-command and
 * its tip. The three word functions share one table search, and each has its own code for an
 * unknown word. XMLSetProperties stores a recognised sub-command in m_wSubCommand. QueryTipData
 * leaves the tip to KButtonBase outside the English region and otherwise builds it from the
 * button's static texts.
 */
#include "ui/KTabButton.h"

#include "core/KException.h"

#include <tinyxml.h>

#include "files/KSystemConfig.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTabButton, KButton, 0)

namespace {

struct STabWord {
    const char16_t* m_pszWord;
    int32_t m_nCode;
};

// Searches from the front and returns the first match. The fallback must be a number that the
// table does not use, or a caller could not tell an unknown word from a real one: 30 lies outside
// 7 to 19, 60 lies above 59, and 3 is neither 0 nor 1.
int32_t TabWordLookup(const KBasicString& word, const STabWord* table, size_t count, int32_t fallback) {
    for (size_t i = 0; i < count; ++i)
        if (word == table[i].m_pszWord) return table[i].m_nCode;
    return fallback;
}

}  // namespace

namespace KOrvanWords {

int32_t GetWindowSubCommandEnum(const KBasicString& word) {
    static constexpr STabWord kWords[] = {
        {u"UseSelf", 7},        {u"UseLink", 8},       {u"HyperLinkNone", 9}, {u"HyperLinkItem", 10},
        {u"HyperLinkName", 11}, {u"HyperLinkMap", 12}, {u"HyperLinkNPC", 13}, {u"HyperLinkNormalColor", 14},
        {u"ChannelTab", 17},    {u"PackPageBtn", 18},  {u"StoragePageBtn", 19}};
    return TabWordLookup(word, kWords, std::size(kWords), 30);
}

// These codes are separate from the sub-command codes and overlap them: 17 is MissionCatalog here
// but ChannelTab there, and 30 is a real command here, so 60 marks the unknown word.
int32_t GetWindowCommandEnum(const KBasicString& word) {
    static constexpr STabWord kWords[] = {
        {u"Calculator", 15},        {u"MissionSelect", 16},        {u"MissionCatalog", 17},
        {u"MissionName", 18},       {u"MissionTip", 19},           {u"ItemMergeName", 20},
        {u"ItemManufact", 21},      {u"HideSubDice", 22},          {u"HideSubDistribute", 23},
        {u"StallItemSelect", 24},   {u"StallItemDoublClickBuy", 25}, {u"NPCTradItemDown", 26},
        {u"NPCTradItemUp", 27},     {u"NPCTradItemClickBuy", 28},  {u"FriendLineSelect", 29},
        {u"FriendMenuTrigger", 30}, {u"WarpRecord", 31},           {u"MiscSkillSelect", 32},
        {u"ViewDNAData", 33},       {u"DNAChangeKey", 34},         {u"DNAInstance", 45},
        {u"MarriageInstance", 59}};
    return TabWordLookup(word, kWords, std::size(kWords), 60);
}

int32_t GetMissionCompleteFlagEnum(const KBasicString& word) {
    static constexpr STabWord kWords[] = {{u"Inprogress", 0}, {u"Complete", 1}};
    return TabWordLookup(word, kWords, std::size(kWords), 3);
}

}  // namespace KOrvanWords

void KTabButton::class_PropertiesSetup() {}

int KTabButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KButton::XMLSetProperties(element);
    KBasicString word;
    if (LayoutReadText(element, "SubCmd", word)) {
        const int32_t code = KOrvanWords::GetWindowSubCommandEnum(word);
        // An unknown word comes back as 30 and leaves the earlier m_wSubCommand in place;
        // PackPageBtn, for example, stores 18.
        if (code != 30) m_wSubCommand = uint16_t(code);
    }
    return 1;
    K_GUARD_END(u"KTabButton::XMLSetProperties")
}

void KTabButton::OnIntoWindow() {
    K_GUARD_BEGIN
    KButton::OnIntoWindow();
    CTipManager::Instance()->HideTip2();
    K_GUARD_END(u"KTabButton::OnIntoWindow")
}

// In the English region the result is 0 when *data has been given text and 1 when there is nothing
// to show; startMode and direction are not written on that path.
int KTabButton::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!KSystemConfig::Instance()->IsEnglishRegion())
        return KButtonBase::QueryTipData(hovered, data, startMode, direction, index);
    if (!hovered) return 1;
    const int32_t kind = hovered->GetWindowKind();
    if (kind != eWindowKind_Button && kind != eWindowKind_PageSwitchButton) return 1;
    // The content is a member that outlives the call, since *data points at it. Clearing it first
    // keeps the lines of an earlier query out of this one.
    m_TipContent.Clear();
    int32_t lines = 0;
    for (int32_t i = 0; i < GetStaticTextCount(); ++i) {
        SStaticText* text = m_vecStaticText[i];
        if (!text || text->m_strOriginal.IsEmpty()) continue;
        m_TipContent.AddNewLineString(text->m_strOriginal, 290, 290, KColor(255, 255, 255, 255), 1, 0);
        ++lines;
    }
    if (!lines) return 1;
    if (data) *data = &m_TipContent;
    return 0;
    K_GUARD_END(u"KTabButton::QueryTipData")
}
