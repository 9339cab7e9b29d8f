#pragma once
// KOptionBox: keeps exactly one of a list of check boxes on. InitWindow takes
// the box's check-box children, in order, as its items (an item's index is
// its position; one without "ID" takes its position as its ID). A change
// command 7 from an item chooses the item carrying the reported ID and sends
// the parent command 8 with box ID << 16 | chosen index; an ID no item
// carries is logged and ignored.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "ui/KWindowBase.h"

class KCheckBox;

class KOptionBox : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOptionBox)
public:
    static constexpr uint32_t kItemCommand = 7;
    static constexpr uint32_t kChoiceCommand = 8;

    void class_PropertiesSetup() override;
    // Takes the check-box children as items (once; a later call adds the
    // children not taken yet).
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // Every item off, item index on. An index outside the items is a fatal
    // error.
    void SetSelectIndex(int32_t index);
    void AddCheckBox(KCheckBox* box) { m_vecItem.PushBack(box); }
    int32_t GetSelectIndex() const { return m_nSelectIndex; }
    int32_t GetItemCount() const { return m_vecItem.Count(); }
    int32_t FindItemByID(uint16_t id) const;

    uint16_t m_wBoxID = 0xFFFF;
    KVector<KCheckBox*> m_vecItem;  // child windows, not owned here
    int32_t m_nSelectIndex = -1;
};
