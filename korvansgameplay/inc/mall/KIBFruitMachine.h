#pragma once
// The lucky-bar page of the mall windows and its machines.
//
// KIBFruitMachinePage (child 9 of the base mall window 768): child 0 a
// window shown while no machine is expanded, children 1-3 the machines of
// bars 1, 2 and 3. The page places the offered machines side by side (one
// bar at 213; two at 80 and 340; three at 3, 213 and 423) and holds the
// ready flag the three machines share: a play may start only while it is
// set; a sent request clears it, every delivery and RefreshShowPage set it.
//
// KIBFruitMachine: collapsed, a tile with the bar's title; its tile button
// expands it over the whole page, where a doll (KFruitMachineMeshActor)
// drawn into a 625 x 450 render texture, the cost, a start button, a back
// button and the result board (KIBFruitMachineItemBoard) show. The layout
// attribute "Type" is its bar number (1-3; 0 without it, and then it never
// plays). Children, by position: 0 tile button, 1 start button, 2 back
// button, 3 unused, 4 cost label, 5 result board.
//
// A play: Start sends 28/14 (24 bytes) with the bar's 64-bit check value;
// the server's 28/15 reaches UpdateFruitMachineItem, which plays "W0ID02";
// the hit event of that motion fades the result board in (3 alpha a frame,
// 85 frames in and 85 out); "W0ID02" ends into "W0ID03", whose end puts the
// prize into the holding area (base mall) and sets the ready flag again.
// The client never picks a result. A hit index above 1 from the animation
// data is logged and ignored; an unknown prize plays nothing and frees the
// machine at once.
//
// KIBFruitMachineItemBoard: child 0 the won item's picture, child 1 the
// label that takes the part of a long name past its first 7 characters.
//
// What the page needs of higher areas comes through hooks set when the
// program loads (null: the step is skipped). Main thread only.
#include <cstdint>

#include "actors/KSkeletalMeshActor.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "mall/IBShopMessages.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KDialogBase;
class KIBFruitMachine;
class KLight;
class KRenderTexture;
class KSimpleLabel;
class KViewport;

// The doll of a machine: its motion ends and hit events drive the play.
class KFruitMachineMeshActor : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KFruitMachineMeshActor)
public:
    void class_PropertiesSetup() override;
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;
    void PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override;
    // "NONE" plays nothing (-1); PACKAGE.OBJECT plays as a 2-D sound (0).
    int PlaySound(const KBasicString& name) override;

    // The machine that owns the doll (set by CreateNPCDoll).
    KIBFruitMachine* m_pOwner = nullptr;
    // How the 2-D sound is played: the audio manager (tests put a recorder
    // here).
    static int PlayThroughAudioManager(const KBasicString& package, const KBasicString& object);
    static inline int (*s_pfnPlay2DSound)(const KBasicString& package, const KBasicString& object) =
        &PlayThroughAudioManager;
};

class KIBFruitMachineItemBoard : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBFruitMachineItemBoard)
public:
    static constexpr int32_t kFadeStep = 3;
    static constexpr int32_t kChildAlpha = 30;
    static constexpr int32_t kShortName = 7;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetItemPic(const KBasicString& picture, uint8_t count, uint32_t itemId);

    int32_t m_nAlpha = 0;
    int32_t m_bFadeIn = 0;
    int32_t m_bFadeOut = 0;
    KBasicString m_strItemName;
    KWindowBase* m_pItemPic = nullptr;
    KSimpleLabel* m_pOverflow = nullptr;
    uint32_t m_unItemID = 0;
    KFormattedTextData m_TipData;
    KFormattedTextData m_CompareTipData;
};

class KIBFruitMachine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBFruitMachine)
public:
    static constexpr int32_t kTargetWidth = 625;
    static constexpr int32_t kTargetHeight = 450;
    static constexpr int32_t kDrawX = 12;
    static constexpr int32_t kDrawY = 17;
    static constexpr float kFieldOfView = 0.17452885f;  // 10 degrees across
    static constexpr int32_t kDollYaw = -500;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void RefreshShowPage(int32_t expand);
    void OnStartPlay();
    // 1 when the request was sent.
    int C2SPlayLuckyBarReq();
    void UpdateFruitMachineItem(const SIBCartTempData& prize);
    void RefreshButtonState(int32_t enable);
    void ShowItemBoard(int32_t show);
    // Ends the doll's one-shot motion: back to the idle motion.
    void StopFruitMachine();
    void CreateNPCDoll();
    void LoadNPCDoll();
    void RenderNPCDoll(const KPoint& at);

    // The page this machine sits on, or null.
    class KIBFruitMachinePage* Page() const;
    // The doll's resources for a bar and a region: animation, second material.
    static bool DollResources(int32_t bar, int32_t region, KBasicString& animation, KBasicString& material);

    int32_t m_nSavedX = 0;
    int32_t m_nSavedY = 0;
    int32_t m_bOffered = 0;
    int32_t m_bExpanded = 0;
    int32_t m_nBar = 0;
    KButtonBase* m_pTileBtn = nullptr;
    int32_t m_nSavedWidth = 0;
    int32_t m_nSavedHeight = 0;
    int32_t m_nTitleX = 0;
    KButtonBase* m_pBackBtn = nullptr;
    KButtonBase* m_pStartBtn = nullptr;
    KWindowBase* m_pChild3 = nullptr;
    KSimpleLabel* m_pCostLabel = nullptr;
    KIBFruitMachineItemBoard* m_pBoard = nullptr;
    KFruitMachineMeshActor* m_pDoll = nullptr;
    KVector<KLight*> m_vecpLight;
    KRenderTexture* m_pRenderTexture = nullptr;
    KMatrix m_matProjection;
    int32_t m_bProjectionBuilt = 0;
    int32_t m_bDollShown = 0;
    uint8_t m_byDollAlpha = 255;
    KViewport* m_pCamera = nullptr;
    KBasicString m_strTitle;
    KBasicString m_strCost;
    // How many times the doll was drawn into the texture (tests, benchmark).
    int32_t m_nDollRenders = 0;

    // What the machine asks of higher areas (null: skipped).
    // Free backpack slots of the main player for the region mall's check,
    // the item-mall backpack pages' free slots taken off; -1 without one.
    static inline int32_t (*s_pfnFreeBackpackSlots)() = nullptr;
    // The item list dialog (1289) lists the bar's items for a right click.
    static inline void (*s_pfnShowCanObtainItemData)(KDialogBase* list, KIBFruitMachine* machine,
                                                     const KPoint& cursor) = nullptr;
};

class KIBFruitMachinePage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBFruitMachinePage)
public:
    static constexpr int32_t kMachines = 3;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override { KWindowBase::TickWindow(viewport, elapsed); }

    KIBFruitMachine* GetFruitMachine(int32_t index) const {
        return index >= 0 && index < kMachines ? m_apMachine[index] : nullptr;
    }
    void InitFruitMachineLayout();
    void RefreshShowPage();
    void StopFruitMachine();

    // The page of the active edition's mall window, or null.
    static KIBFruitMachinePage* Find();

    KWindowBase* m_pChild0 = nullptr;
    KIBFruitMachine* m_apMachine[kMachines] = {};
    KIBFruitMachine* m_pCurrent = nullptr;
    int32_t m_bReady = 1;
};
