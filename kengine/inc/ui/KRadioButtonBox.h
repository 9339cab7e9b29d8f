#pragma once
// KRadioButtonBox: a window holding a group of radio buttons made from its
// layout element; exactly one of them is on. A click on an item makes it the
// only one on and sends the box's parent command 56 with
// box ID << 16 | chosen index. With "IsShowOutLine" the box draws a frame
// over its dialog's cache (never into it) that leaves a gap for its title.
//
// An item's index is its position. An item read without "ID" takes its
// position as its ID; a click maps the ID it reports to the item carrying
// it, and an ID no item carries is logged and ignored, so layouts whose IDs
// are not positions still choose the clicked item.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "core/KMath.h"
#include "ui/KWindowBase.h"

class KRadioButton;

class KRadioButtonBox : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRadioButtonBox)
public:
    static constexpr uint32_t kChoiceCommand = 56;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnDirtyNotify() override;
    // Command 55 from an item: choose it and tell the parent (56); every
    // other command stops here.
    int OnCommand(uint32_t command, intptr_t param) override;

    // Every item off, item index on. An index outside the items is a fatal
    // error.
    void SetSelectIndex(int32_t index);
    // The same; an index outside the items is ignored.
    void SetNowSelectIndex(int32_t index);
    void AddRadioButton(KRadioButton* button) { m_vecItem.PushBack(button); }
    int32_t GetSelectIndex() const { return m_nSelectIndex; }
    int32_t GetItemCount() const { return m_vecItem.Count(); }
    KRadioButton* GetItem(int32_t index) const {
        return index >= 0 && index < m_vecItem.Count() ? m_vecItem[index] : nullptr;
    }
    // The index of the first item carrying the ID; -1 when none does.
    int32_t FindItemByID(uint16_t id) const;

    uint16_t m_wBoxID = 0xFFFF;
    KVector<KRadioButton*> m_vecItem;  // child windows, not owned here
    int32_t m_nSelectIndex = -1;
    int32_t m_bShowOutLine = 0;          // "IsShowOutLine"
    KColor m_OutLineColor{255, 0, 0, 0};  // "OutLineColorR", "G", "B"
    KVector<KVector3> m_vecOutLine;      // rebuilt on every frame the frame is drawn
};
