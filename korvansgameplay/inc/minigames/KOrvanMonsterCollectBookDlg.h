#pragma once
// The monster book (dialog 2053), least form: the pages the mission
// conditions read. Thirty zone pages; each page holds its monsters (a tree
// node per monster with the registered count) and the collected flags by
// monster type and index. The window registers itself in s_pBook while it
// exists; its drawing comes with the book's feature.
#include <array>
#include <cstdint>
#include <vector>

class KOrvanMCollectBookZonePage {
public:
    struct SNode {
        int32_t nMonster = 0;
        int32_t nRegistered = 0;
        int32_t nNpcID = 0;  // the NPC the monster is
    };
    // Makes the monster's node the current one: true when it exists.
    bool FindTreeNode(int32_t monster);
    const SNode* GetCurrentNode() const { return m_pCurrent; }

    std::vector<SNode> m_vecNodes;
    bool m_bZoneCollected = false;
    std::vector<int32_t> m_vecCollectedTypes;                    // 0-based types
    std::vector<std::pair<int32_t, int32_t>> m_vecCollected;     // (type, index), 0-based

private:
    const SNode* m_pCurrent = nullptr;
};

class KOrvanMonsterCollectBookDlg {
public:
    static constexpr int32_t kDialogKind = 2053;
    static constexpr int32_t kZonePages = 30;
    // The open book, or null.
    static KOrvanMonsterCollectBookDlg* s_pBook;

    // The page 0-29, or null.
    KOrvanMCollectBookZonePage* GetZonePage(int32_t page);
    // Collection states of a page: the whole zone, a type, one monster.
    int32_t CheckMonsterCollectFlagByZone(int32_t page) const;
    int32_t CheckMonsterCollectFlagByType(int32_t page, int32_t type) const;
    int32_t CheckMonsterCollectFlag(int32_t page, int32_t type, int32_t index) const;

    std::array<KOrvanMCollectBookZonePage, kZonePages> m_aPages;
};
