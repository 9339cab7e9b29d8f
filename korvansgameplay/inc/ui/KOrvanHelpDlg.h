#pragma once
// The help book's windows: KOrvanHelpDlg (dialog kind 2055) and, in the
// English regions, KOrvanHelpExtendDlg (2085). Both show the topic tree of
// CHelpInfoManager (KHelpTreeCtrl, child 3) and the chosen item's page in a
// text-image viewer (child 4). ShowExposition shows an item's page (string
// 16604 for an index without text, 16603 for an empty text); GotoHelpTag
// opens the tree at a path of captions ("group\item", at most five parts).
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "ui/KTreeCtrl.h"

class KOrvanTextImageViewer;
class KHelpTreeCtrl;

// A node of the help tree: -1 for a group, the item's index for an item.
class CHelpTreeNode : public CTreeNode {
public:
    int32_t m_nIndex = 0;
};

class KHelpTreeCtrl : public KTreeCtrl {
    DECLARE_KRUNTIME_CLASS(KHelpTreeCtrl)
public:
    void class_PropertiesSetup() override;
    // The tree's own click, then a leaf's page in the region's help window.
    int OnClickNode(CTreeNode* node, const KPoint& point) override;
};

class KOrvanHelpVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanHelpVirClass)
public:
    static constexpr int32_t kTreePosition = 3;
    static constexpr int32_t kViewerPosition = 4;
    static constexpr uint32_t kNoTextString = 16604;
    static constexpr uint32_t kEmptyTextString = 16603;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    virtual void ShowExposition(int32_t index);
    // 0 when the tag's node was found and its page shown, else -1.
    virtual int32_t GotoHelpTag(const KBasicString& tag, char16_t separator);

    // The help window of the region: 2085 in the English regions, else 2055.
    static uint16_t RegionHelpKind();
    // The region's help window when a layout has it, else null (also while
    // there is no window manager).
    static KOrvanHelpVirClass* FindRegionHelp();
    // What a game window's help button does: the region's help window, when a
    // layout has it, is shown with focus (flags 18) and opens the item's page.
    // Either class will do, so the English regions' window gets its page too.
    // The window, or null when there is none (then nothing happens).
    static KOrvanHelpVirClass* OpenRegionExposition(int32_t index);
    // The same for a tag path (group title, backslash, item title): 0 when
    // the window found the tag, else -1.
    static int32_t OpenRegionHelpTag(const KBasicString& tag);

    KHelpTreeCtrl* m_pTree = nullptr;
    KOrvanTextImageViewer* m_pViewer = nullptr;

private:
    void BuildTree();
};

class KOrvanHelpDlg : public KOrvanHelpVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanHelpDlg)
public:
    static const uint16_t kKind;  // eDialog_HelpDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanHelpExtendDlg : public KOrvanHelpVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanHelpExtendDlg)
public:
    static const uint16_t kKind;  // eDialog_HelpExtendDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
