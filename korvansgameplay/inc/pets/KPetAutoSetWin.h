#pragma once
// KPetAutoSetWin: the automatic-use settings panel folded out below the
// second pet-bot window. Three items from the backpack (an HP potion, an MP
// potion, a pet food), each with a switch bar for a threshold in percent.
// Every 1.3 s of window ticks (the frame's step, never the wall clock) it
// uses an item through the backpack for the pet on duty whose HP, MP or
// hunger share fell below the threshold, and asks the server (82/37) to use
// the other pets' items, at most one request per kind and pass. An item is
// used once per change of the value; every sixth pass (the pass counter is
// shared by every panel) forces a new look.
//
// It also sums the states on a pet pawn (`CalcStateConst`) for the bars'
// maxima of the pet-bot windows.
//
// Children by position: 0, 1 the one-pet and several-pet backgrounds,
// 2-4 the HP, MP and food switch bars, 5-7 their item icons, 8-10 their hint
// areas.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pets/PetItemSlot.h"
#include "skills/ConstSet.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KAcceleratePicture;
class KPawnBase;
class KSlider;
struct SPetAttrInfo;

// The settings of a pet that is out but not shown in the panel.
struct SPetAutoUseInfo {
    int32_t nHpItemID = 0;  // 0 or below: none
    float fHpPercent = 0.0f;  // 0 to 100
    int32_t nMpItemID = 0;
    float fMpPercent = 0.0f;
    int32_t nFoodItemID = 0;
    float fFoodPercent = 0.0f;
    uint64_t qwPetID = 0;
    bool operator==(const SPetAutoUseInfo&) const = default;
};

class KPetAutoSetWin : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KPetAutoSetWin)
public:
    static constexpr double kPassSeconds = double(1.3f);  // 1.2999999523162842
    // The item classes (`wClassify`) of the three settings.
    enum EItemClassify : uint16_t { EIC_PetHpPot = 212, EIC_PetMpPot = 213, EIC_PetFood = 214 };
    static constexpr uint16_t kClassHp = EIC_PetHpPot, kClassMp = EIC_PetMpPot, kClassFood = EIC_PetFood;
    static constexpr uint16_t kDragKind = 26;
    enum EKind : int32_t { eKind_Hp = 0, eKind_Mp = 1, eKind_Food = 2, eKind_Count = 3 };
    enum EPosition : int32_t {
        ePos_Back1 = 0,
        ePos_BackN = 1,
        ePos_Bar0 = 2,
        ePos_Icon0 = 5,
        ePos_Hint0 = 8,
        ePos_Count = 11,
    };

    void class_PropertiesSetup() override {}
    void Init() override;
    // The panel ticks among the window manager's tick windows (its pet-bot
    // window does not tick); the passes count only while it is shown.
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void ResetWindowInfo();
    // 0 the item is ready, 1 no item (the icon hidden), -1 an error.
    int32_t UpdatePicHpItem() { return UpdatePicItem(eKind_Hp); }
    int32_t UpdatePicMpItem() { return UpdatePicItem(eKind_Mp); }
    int32_t UpdatePicFoodItem() { return UpdatePicItem(eKind_Food); }
    int32_t UpdatePicItem(int32_t kind);
    void UpdateWinTip();
    void UpdateRefreshFlags(int32_t force);
    void AddOtherPetAutoWinInfo(const SPetAutoUseInfo& record) { m_vecOtherPet.push_back(record); }
    // The attribute sums of the states on a pet pawn (zeroed first; nothing
    // for a missing or destroyed pawn). Type 45 is kept within 0..200, type
    // 44 within -100..100.
    static void CalcStateConst(SConstSet& out, KPawnBase* pawn);
    // The item use request for a pet that is out but not on duty (82/37).
    // The request names the backpack index in one byte: an index outside
    // 0..255 is not sent (a log line, -1).
    static int SendOtherPetUse(int32_t slot, uint32_t itemId, uint64_t petId);

    // The threshold of a kind, 0.0 to 1.0 (0 without its bar).
    float Threshold(int32_t kind) const;
    KSlider* Bar(int32_t kind) const { return kind >= 0 && kind < eKind_Count ? m_apBar[kind] : nullptr; }
    KAcceleratePicture* Icon(int32_t kind) const { return kind >= 0 && kind < eKind_Count ? m_apIcon[kind] : nullptr; }

    // The item setting of a kind (HP, MP, food); callers pass a kind 0-2
    // (any other gives the HP setting).
    SPetItemSlot& Item(int32_t kind) { return kind == eKind_Mp ? m_oMpItem : kind == eKind_Food ? m_oFoodItem : m_oHpItem; }
    const SPetItemSlot& Item(int32_t kind) const {
        return kind == eKind_Mp ? m_oMpItem : kind == eKind_Food ? m_oFoodItem : m_oHpItem;
    }

    SPetItemSlot m_oHpItem;
    SPetItemSlot m_oMpItem;
    SPetItemSlot m_oFoodItem;
    KSlider* m_apBar[eKind_Count] = {};
    int32_t m_abRefresh[eKind_Count] = {1, 1, 1};
    uint16_t m_awLastSeen[eKind_Count] = {};  // HP, MP, hunger
    KWindowBase* m_apBack[2] = {};
    KAcceleratePicture* m_apIcon[eKind_Count] = {};
    KWindowBase* m_apHint[eKind_Count] = {};
    KOrvanTipReferenceData m_Tip;
    uint64_t m_qwSettingPetID = 0;
    double m_dCheckCountdown = kPassSeconds;
    std::vector<SPetAutoUseInfo> m_vecOtherPet;
    double m_dOtherAccum = 0.0;
    // Shared by every panel: with two ticking panels it advances twice a pass.
    static inline uint8_t s_byPassCounter = 0;

private:
    void EmptyIcon(int32_t kind);
    void UseForDuty(SPetAttrInfo& pet);
    void UseForOthers();
    int32_t IconAtCursor() const;
};
