#pragma once
// A monster book with its thirty zone pages, each with its tree as the
// page's first child, and its monster panel (what the book's layout gives
// it), for the suites that
// drive the book's state without a window manager. The holder owns the book
// and its windows (a window's destructor may throw: they are held by
// pointer); Reset() gives a fresh book.
#include <array>
#include <memory>

#include "minigames/KOrvanMonsterCollectBookDlg.h"

class MonsterBookHolder {
public:
    MonsterBookHolder() { Reset(); }
    ~MonsterBookHolder() { Release(); }
    MonsterBookHolder(const MonsterBookHolder&) = delete;
    MonsterBookHolder& operator=(const MonsterBookHolder&) = delete;

    void Reset() {
        Release();
        m_pBook = std::make_unique<KOrvanMonsterCollectBookDlg>();
        for (int32_t i = 0; i < KOrvanMonsterCollectBookDlg::kZonePages; ++i) {
            auto page = std::make_unique<KOrvanMCollectBookZonePage>();
            auto tree = std::make_unique<KMobCollectTreeCtrl>();
            tree->m_pParent = page.get();
            tree->m_nWidth = 260, tree->m_nHeight = 400;
            page->m_vecChild.PushBack(tree.get());
            tree->InitWindow();
            page->InitWindow();
            page->m_nZoneIndex = i;
            page->ShowWindow(eShow_Hide, 0);
            m_pBook->m_aPages[size_t(i)] = page.get();
            m_apPages[size_t(i)] = std::move(page);
            m_apTrees[size_t(i)] = std::move(tree);
        }
        m_pPanel = std::make_unique<KOrvanMCollectBookMonsterInfo>();
        m_pBook->m_pPanel = m_pPanel.get();
        m_pBook->ShowWindow(eShow_Hide, 0);
    }
    KOrvanMonsterCollectBookDlg* operator->() { return m_pBook.get(); }
    KOrvanMonsterCollectBookDlg& operator*() { return *m_pBook; }
    KOrvanMonsterCollectBookDlg* Get() { return m_pBook.get(); }

private:
    void Release() {
        for (auto& tree : m_apTrees)
            if (tree && !tree->IsDestroyed()) tree->Destroy();
        for (auto& page : m_apPages)
            if (page) page->m_vecChild.Resize(0);
        if (m_pPanel && !m_pPanel->IsDestroyed()) m_pPanel->Destroy();
        m_pPanel.reset();
        m_apTrees = {};
        m_apPages = {};
        m_pBook.reset();
    }
    std::unique_ptr<KOrvanMonsterCollectBookDlg> m_pBook;
    std::unique_ptr<KOrvanMCollectBookMonsterInfo> m_pPanel;
    std::array<std::unique_ptr<KOrvanMCollectBookZonePage>, KOrvanMonsterCollectBookDlg::kZonePages> m_apPages;
    std::array<std::unique_ptr<KMobCollectTreeCtrl>, KOrvanMonsterCollectBookDlg::kZonePages> m_apTrees;
};
