#pragma once
// KOrvanTutorialNPCTradeDlg: the NPC shop of the tutorial layout (lesson 7).
// It shows the goods of the lesson's shop NPC from the client's own trade
// tables and trades without a server: a purchase checks the tutorial
// player's gold (string 2100 when short), puts the goods into the tutorial
// backpack through the backpack's simulation (nothing happens when it is
// full), takes the gold and tells the tutorial manager; a backpack item
// dropped on the window is sold through the tutorial backpack. Only the
// ordinary gold mode (0) trades; nothing is ever sent.
//
// Main thread only.
#include <cstdint>

#include "trade/KOrvanNPCTradeDlg.h"

class KPlayerBase;

class KOrvanTutorialNPCTradeDlg : public KOrvanNPCTradeDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialNPCTradeDlg)
public:
    static constexpr uint32_t kNoGoldMessage = 2100;
    static constexpr uint32_t kBuyCaption = 18811;
    static constexpr uint32_t kPracticeItem = 11;
    static constexpr uint16_t kBackpackKind = 775;

    KOrvanTutorialNPCTradeDlg();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The title and, in the gold mode, the money label and amount, drawn
    // into the window's cached picture.
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnDrop(SDragData* data) override;
    void OnCancel() override;
    void OnAgree() override;
    // The amount texts from the tutorial player.
    virtual void UpdateRenderString();

    static KOrvanTutorialNPCTradeDlg* FindTutorial();

    void ClearTutorialData();
    void UpdateTutorialData_Lesson7();
    void UpdateTutorialData_Lesson7_Practice();
    // 0 bought, -1 not (no player, no page, index past the goods, short of
    // gold, backpack full).
    int32_t BuyNpcItem4Tutorial(int32_t index, uint8_t count);

    static KPlayerBase* TutorialPawn();
};
