#pragma once
// CHelpInfoManager: the help book. Topic groups with their items (the help
// windows' tree), each item's help text (a page of the text-image viewer's
// markup) and the help links that take a tip or a text to a help item.
//
// Tables (UTF-16, tab-separated, "#" comments):
//   "..\RiriData\ClientSide2\MultiLangData_ClientSide\R<r>\L<l>\HelpInfo_R<r>_L<l>.KDat"
//     9 columns: group key, -, group title, item index (increasing), item
//     title, help text, visible for open version 3, 4, 5-6;
//   "..\RiriData\ClientSide1\LinkHelpInfo.KDat"
//     19 columns: -, then per region 0..8 the string ids of key and link;
//     a key id of 0 ends the table.
//
// A help-table line longer than 4095 characters, like a link-table line
// longer than 255, fails Init (logged by the table reader) instead of
// quietly ending the table.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SHelpItem {
    int32_t m_nIndex = 0;
    KBasicString m_strTitle;
    int32_t m_bVisible = 0;
};

struct SHelpGroup {
    KBasicString m_strTitle;
    int32_t m_bVisible = 0;
    std::vector<std::unique_ptr<SHelpItem>> m_vecItems;  // file order
};

class CHelpInfoManager : public CManagerBase, public KSingleton<CHelpInfoManager> {
    friend class KSingleton<CHelpInfoManager>;

public:
    static constexpr const char16_t* kHelpTableFormat =
        u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\HelpInfo_R%d_L%d.KDat";
    static constexpr const char16_t* kLinkTablePath = u"..\\RiriData\\ClientSide1\\LinkHelpInfo.KDat";
    static constexpr int kHelpLineUnits = 4096;  // 8192 bytes
    static constexpr int kLinkLineUnits = 256;   // 512 bytes
    static constexpr int kHelpColumns = 9;
    static constexpr int kLinkColumns = 19;

    // Reads both tables: 0, or -1 after a logged line (what was read stays).
    int Init() override;
    // Frees every item and group, then deletes the singleton.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The help text of an item index: 0 and the text, or -1.
    int32_t GetHelpText(int32_t index, KBasicString& out) const;
    // The link text (a help tag) of a key text: 0 and the link, or -1.
    int32_t GetHelpLink(const KBasicString& key, KBasicString& out) const;

    std::vector<std::unique_ptr<SHelpGroup>> m_vecGroups;  // file order

private:
    CHelpInfoManager() = default;
    ~CHelpInfoManager() override = default;

    int32_t LoadHelpTable();
    int32_t LoadLinkTable();

    std::unordered_map<int32_t, KBasicString> m_mapHelpText;
    std::unordered_map<std::u16string, KBasicString> m_mapHelpLink;
};
