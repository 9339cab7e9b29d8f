#pragma once
// KOrvanSingleLifeSkillForgetDlg (276): forgetting one learned life skill
// with a forgetting item (item function kind 71). The window shows the
// learned life skills in five slots (0-1 the group-1 types 0, 1, 2; 2-4 the
// group-2 types 17-21), the player selects one, confirms (string 2398) and
// the window sends 50/28 with the used item and the chosen type. The answer
// (GameClientBridge::ProcessItemFunctionCommand, 28) shows 18894/18895 and
// closes the window. Skills that do not fit their group's slots close the
// window as it opens.
//
// The window reads the player's flags and the backpack's pending item, so
// it is defined with the item area (items/KOrvanSingleLifeSkillForgetDlg.cpp).
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanTipReferenceData;

class KOrvanSingleLifeSkillForgetDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSingleLifeSkillForgetDlg)
public:
    static constexpr uint16_t kKind = 276;
    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kEmptyType = 22;
    static constexpr int32_t kFirstSubId = 10;
    static constexpr int32_t kItemFunction = 71;
    static constexpr uint32_t kNoSkillText = 8162, kConfirmText = 2398;

    // One row of the type table: group 0 for an unknown type.
    struct SLifeSkillType {
        int32_t nType;
        int32_t nGroup;
        const char16_t* pszIcon;
        uint32_t unName, unMemo;
    };
    static const SLifeSkillType* TypeRow(int32_t type);

    KOrvanSingleLifeSkillForgetDlg();
    ~KOrvanSingleLifeSkillForgetDlg() noexcept override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The learned types in the order 0, 1, 2, 17, 18, 19, 20, 21.
    static void GetLearnedLivingSkills(KVector<int32_t>& out);
    // Where learned types go: slot types (22 for empty), -1 when a group
    // holds more than its slots.
    static int32_t PlaceSkills(const KVector<int32_t>& learned, int32_t (&slots)[kSlots]);
    int32_t UpdateLifeSkillPic();
    void RefreshUI();
    static KBasicString GetLivingSkillIconName(int32_t type);
    static KBasicString GetLivingSkillName(int32_t type);
    KItemPicture* GetSlotIcon(int32_t slot) const { return slot >= 0 && slot < kSlots ? m_apIcon[slot] : nullptr; }
    int32_t GetSlotSkillType(int32_t slot) const { return slot >= 0 && slot < kSlots ? m_anType[slot] : kEmptyType; }
    // The selected slot, -1 for none, -2 for several.
    int32_t SelectedSlot() const;
    void OnConfirm();
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    void OnClose();

    KWindowBase* m_pChild0 = nullptr;
    KButtonBase* m_pOkButton = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KItemPicture* m_apIcon[kSlots] = {};
    int32_t m_anType[kSlots] = {kEmptyType, kEmptyType, kEmptyType, kEmptyType, kEmptyType};
    KVector<int32_t> m_vecLearned;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
};
