#pragma once
// KOrvanPetStoneDlgBase: the two evolution stones of the pet evolution
// windows (KOrvanPetEvolutionDlg and KOrvanPetEvolutionTypeDlg_CN): the
// stones' item-mall guide triggers (children 0 and 1) and pictures, the
// slots that keep each stone's full backpack index, and taking a stone by
// dragging it from the backpack, dropping it on its picture and dragging it
// out again.
//
// A window gives its pictures' sub ids (its constructor), whether stones
// are taken by hand at all (not while the auto-put widgets take them),
// whether a pet is chosen and the chosen pet's evolution record (the second
// stone needs a record with an evolution item value). A stone taken or
// given back redraws the pictures (UpdateStoneIcon) and the window's lines
// (RefreshUI).
//
// Main thread only.
#include <cstdint>

#include "pets/PetItemSlot.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KItemPicture;
class KOrvanTriggerTipWindow;
struct SPetEvoData;

class KOrvanPetStoneDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetStoneDlgBase)
public:
    static constexpr uint16_t kFirstStoneClass = 215;
    static constexpr uint16_t kSecondStoneClass = 216;

    KOrvanPetStoneDlgBase() = default;
    void class_PropertiesSetup() override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    // A backpack stone dropped over a stone picture goes into that slot when
    // it is of the slot's class; a drop anywhere else on the window takes
    // nothing.
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // The guide triggers' own tip (index -1) while ENABLEIBITEMGUIDEINFO is
    // on: the text of their guide record (guide type 0 or 1). No other tip.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    virtual void RefreshUI() {}
    virtual void UpdateStoneIcon() {}
    virtual void OnPetEvolution() {}
    // Empties both slots and redraws the pictures.
    void CleanStoneData();
    // Puts a backpack item into a stone slot (the drop's steps): false when
    // refused (no pet chosen: message 21006; another sub id, an item not at
    // that backpack place, a wrong class, a second stone the record takes
    // not).
    bool PutStone(int32_t subId, uint32_t itemId, int32_t index);
    // Each guide trigger shown while its stone's picture is hidden.
    void UpdateTriggerTip();

    KOrvanTriggerTipWindow* m_apGuide[2] = {};
    KItemPicture* m_apStonePic[2] = {};
    SPetItemSlot m_oOriginAssureValueStone;
    SPetItemSlot m_oDevineBeastStone;
    KOrvanTipReferenceData m_TipData;

protected:
    // A window whose stone pictures take these sub ids.
    KOrvanPetStoneDlgBase(int32_t firstSubId, int32_t secondSubId) : m_anStoneSubId{firstSubId, secondSubId} {}

    virtual bool StonesByHand() const { return true; }
    virtual bool StonePetChosen() const { return false; }
    virtual const SPetEvoData* StonePetRecord() const { return nullptr; }

    // The guide triggers (children 0 and 1: hidden, clickable, their command
    // value their position) and the stone pictures (children 'firstPicture'
    // and the next), which take the stones' sub ids.
    void BindStoneWindows(int32_t firstPicture);
    // The stones on their pictures and the guide triggers over the empty ones.
    void ShowStonePictures();
    // The commands the stone windows share: a double click (the backpack's
    // item-mall guide time, while stones are taken by hand), a click on a
    // guide trigger over an empty slot (its item-mall guide), the evolve and
    // the close button. False for another command.
    bool OnStoneCommand(uint32_t word, intptr_t param, int32_t evolveParam, int32_t closeParam);
    // The backpack shown beside the window, or hidden with its drag counts
    // cleared and the stones given back.
    void AttachBackpack(bool shown);

    const int32_t m_anStoneSubId[2] = {-1, -1};
};
