#pragma once
// The window tree as the session driver sees it: the text of
// KWindowManager::DumpWindowTree read back into nodes, and the control
// paths of the step list resolved against it.
//
// A path names a top-level dialog by its layout class and then, step by
// step, a child of the one before:
//
//     KOrvanVerIDDlg                      the dialog (Class#1: the second of that class)
//     KOrvanVerIDDlg/KEdit#1              its second shown KEdit child (from 0, in
//                                         reading order: top to bottom, then left to
//                                         right; hidden children do not count)
//     KOrvanSelectVWDlg/"OK"              the first window below it that shows the text OK
//     KOrvanSelectVWDlg/KListCtrl#0/row#2 the third row of its first list
//     KOrvanSelectVWDlg/KListCtrl#0/row"Sample"   the first row that shows Sample
//
// Main thread or any: it only reads text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SSessionWindow {
    std::string strClass;       // "row" for a list row
    bool bRow = false;
    int32_t nRow = -1;
    int32_t nDumpIndex = -1;    // a window's line among the dump's window lines (rows not counted)
    bool bShown = false;        // its own flag
    bool bVisible = false;      // shown, and every window above it too
    bool bFocus = false;
    bool bSelected = false;     // a selected row
    bool bDisabled = false;     // a button that takes no click
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::vector<std::string> vecTexts;
    SSessionWindow* pParent = nullptr;
    std::vector<std::unique_ptr<SSessionWindow>> vecChildren;

    // A text equal to 'text', or with 'part' one that holds it.
    bool HasText(const std::string& text, bool part = false) const;
    // The text here or on any shown window or row below (what the player
    // can see of it).
    bool HasTextBelow(const std::string& text, bool part = false) const;
    int32_t RowCount() const;
};

class CSessionWindowTree {
public:
    // Reads a dump; lines it does not understand are skipped.
    void Read(const std::string& dump);
    const std::vector<std::unique_ptr<SSessionWindow>>& TopLevel() const { return m_vecTop; }
    // The window a path names, or null (with the first segment that matched
    // nothing in *why).
    // hiddenToo: a class-and-index segment counts the hidden children too
    // (a drag's target: an empty item slot is hidden, the window's
    // background shows there).
    const SSessionWindow* Find(const std::string& path, std::string* why = nullptr, bool hiddenToo = false) const;

private:
    std::vector<std::unique_ptr<SSessionWindow>> m_vecTop;
};

// Splits a path at its slashes (not inside quotes); false for a bad path.
bool SplitSessionPath(const std::string& path, std::vector<std::string>* segments);
