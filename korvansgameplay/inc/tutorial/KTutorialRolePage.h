#pragma once
// KTutorialRolePage: the role page of the tutorial's character window
// (KOrvanTutorialCharStateDlg, dialog 256). It shows the tutorial player's
// worn equipment in the game page's cells and takes equipment on and off
// locally: a backpack item dropped on the page is put on through the
// tutorial backpack (dialog 775), a worn item double-clicked, chosen from
// its slot command or dragged out of the page is taken off through dialog
// 256. Nothing reaches a server.
//
// While the demo picture is on (a lesson shows the page as a picture) the
// page shows "NEWBORN2.CREA001" instead of its normal background
// "NSTATE.CREA01" and showing it refreshes nothing.
//
// The doll is the game page's (KRolePage: its actor, light, texture and
// camera) on the tutorial player: copied once the player holds its
// resources, its camera by the player's height over its z scale, 245 x 246
// of its texture drawn at the page's (43, 29).
//
// Main thread only.
#include <cstdint>

#include "character/KRolePage.h"

class KTutorialRolePage : public KRolePage {
    DECLARE_KRUNTIME_CLASS(KTutorialRolePage)
public:
    static constexpr const char16_t* kDemoPicture = u"NEWBORN2.CREA001";
    static constexpr const char16_t* kNormalPicture = u"NSTATE.CREA01";
    // Drags of worn items are the game page's (view 11, real slot 5, and
    // cells from 14 on give none), read from this page's player.
    static constexpr int32_t kLastEquipClass = 116;

    void class_PropertiesSetup() override;
    // The game page's set-up, then the normal picture.
    void InitWindow() override;
    // Showing without the demo picture refreshes the cells and the two
    // header lines from the tutorial player.
    int OnShowWindow(int32_t shown) override;
    // Sub-command 8 left click: take off the real slot in the second word;
    // sub-command 7 double click: take off the cell's slot. Everything else
    // is swallowed.
    int OnCommand(uint32_t command, intptr_t param) override;
    // A backpack item: equipment (class 0-116) is put on through dialog 775
    // (1); another class is taken without action (1); a slot past the
    // backpack, an empty slot or an item without a row is refused (0).
    int OnDrop(SDragData* data) override;
    // A worn item released outside the page where nothing took it is taken
    // off through dialog 256.
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // No tips on the tutorial page.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The cells from the tutorial player's worn equipment (view cells 0-13).
    void UpdateActiveEquipment() override;
    // The game page's doll on the tutorial player: a reload is asked (unless
    // the player's foreign model keeps the doll waiting) and the camera
    // follows the player's height over its z scale (x 1.2, x 1.1 for the
    // character types 8 and 9).
    void UpdatePlayerDoll(int32_t unused) override;
    // The doll texture's region (363, 278, 245 x 246) at the page's (43, 29).
    void RenderPlayerDoll(const KPoint& at) override;
    // Cache pass: the background at the owner window's size, the two header
    // lines centred on x 192 (y -15 and 5) and the eleven value rows;
    // normal pass: the doll; then the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    static constexpr SDollTile kTutorialDollTile{363.0f, 278.0f, 43, 29, 245.0f, 246.0f};
    static constexpr int32_t kStandMotion = 105;

    // 1: the demo picture, 0: the normal background; marks the page dirty.
    void SetShowDemoPic(int32_t on);
    int32_t IsShowDemoPic() const { return m_bShowDemoPic; }
    // The background picture last set.
    const KBasicString& BackPicture() const { return m_strBackPicture; }

    int32_t m_bShowDemoPic = 1;

protected:
    KPlayerBase* Player() const override;
    const char16_t* EmptyDragNote() const override { return u"DEBUG.KTutorialRolePage::AskDragData()"; }
    // Once the tutorial player holds its resources: its look, the stand
    // motion (code 105) at the player's key frame.
    void LoadingPlayerDoll() override;

private:
    void UpdateTutorialHeaders(KPlayerBase* player);
    KBasicString m_strBackPicture;
};
