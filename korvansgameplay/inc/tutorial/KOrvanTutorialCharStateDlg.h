#pragma once
// KOrvanTutorialCharStateDlg: the character window of the offline lessons
// (the tutorial layout's form of KOrvanCharStateDlg, same dialog kind 256).
// It holds three pages (the tutorial role page first), its tabs switch
// nothing and it always opens on the role page. Taking equipment off puts
// the piece into any free slot of the tutorial backpack through one
// item-change record, simulated first: a full backpack refuses and nothing
// changes. Nothing is sent to a server.
//
// Children by position: three pages, one unused child, the close button,
// five tabs, the help button (shown for region settings 1 and 2).
//
// Main thread only.
#include <cstdint>

#include "character/KOrvanCharStateDlg.h"

class KTutorialRolePage;

class KOrvanTutorialCharStateDlg : public KOrvanCharStateDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialCharStateDlg)
public:
    static constexpr int32_t kPages = 3;
    static constexpr int32_t kTabs = 5;
    static constexpr int32_t kEquipSlots = 17;

    KOrvanTutorialCharStateDlg() { m_bNeedKeyFocus = 0; }
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    // The window takes no commands.
    int OnCommand(uint32_t command, intptr_t param) override;

    // The role page's normal picture, the tutorial player's equipment
    // attachments off its model and equipment slots 0-16 empty.
    void ClearTutorialData();
    // Takes off what is worn in an equipment slot into a free backpack
    // slot: 0 done, -1 refused (no tutorial player, nothing worn, no item
    // row, no room in the backpack); a refusal changes nothing.
    int32_t UnuseEquip4Tutorial(int32_t slot);

    // The tutorial role page (the first page), or null.
    KTutorialRolePage* TutorialRolePage() const;

protected:
    const char16_t* DebugName() const override { return u"KOrvanTutorialCharStateDlg"; }
};
