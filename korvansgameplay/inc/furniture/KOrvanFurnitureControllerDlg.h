#pragma once
// KOrvanFurnitureControllerDlg: the control window of the guild house's
// edit mode (dialog 2068). It shows the guild's pieces of one kind list,
// ten a page (stored pieces plain, placed ones marked), picks a stored piece
// for the next click in the house, changes a room's wallpaper on a double
// click, toggles the put-into-storage mode, moves the camera between the
// house's three rooms and ends the editing with agree (26/71 through the
// guild manager).
//
// Children by layout position: 0 agree, 1 previous page, 2 next page, 3 the
// storage toggle, 4-6 rooms 1-3, 7 the slot frame, 8-16 the kind tabs of
// lists 0-6, 8 and 9 (none for list 7), 17-26 the ten piece pictures.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "base/OrvansDialogKinds_Guild.h"
#include "core/KBasicString.h"
#include "core/KException.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanTipReferenceData;
struct SFurnitureInfo;

class KOrvanFurnitureControllerDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFurnitureControllerDlg)
public:
    static constexpr uint16_t kKind = eDialog_FurnitureControllerDlg;
    static constexpr int32_t kPieces = 10;
    static constexpr int32_t kKinds = 10;
    static constexpr int32_t kFirstPicture = 17;
    static constexpr int32_t kSlotFrameId = 7;
    static constexpr uint16_t kTabCommand = 46;
    static constexpr int32_t kEditPitch = -3900;
    // The picture of slot i sits at (234 + 47 column, 74 + 54 row).
    static constexpr int32_t PictureX(int32_t slot) { return 234 + 47 * (slot % 5); }
    static constexpr int32_t PictureY(int32_t slot) { return 74 + 54 * (slot / 5); }
    // The string of a control's one-line tip, 0 for none.
    static uint32_t TipStringId(int32_t controlId);
    // The room ids 3g - 2, 3g - 1, 3g of a house grade g (1-3); button 0-2.
    static constexpr int32_t RoomId(int32_t grade, int32_t button) { return 3 * grade - 2 + button; }

    KOrvanFurnitureControllerDlg();
    ~KOrvanFurnitureControllerDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override {
        KGuarded(u"KOrvanFurnitureControllerDlg::Destroy", [&] { KDialogBase::Destroy(); });
    }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanFurnitureControllerDlg* Find();

    void UpdateStorage();
    void RefreshSelectIcon();
    void RefreshStorageIcon();
    void UpdateBtnState();
    void UpdateRenderString();

    void OnAgree();
    void OnPrevPage();
    void OnNextPage();
    void OnPutFurnitureIntoStorage();
    // Each room button's handler reports a failure under its own name.
    void OnRoom1();
    void OnRoom2();
    void OnRoom3();
    // The common step of the three (button 0-2); unguarded.
    void OnRoom(int32_t button);

    KButtonBase* m_pAgree = nullptr;
    KButtonBase* m_pPrevPage = nullptr;
    KButtonBase* m_pNextPage = nullptr;
    KButtonBase* m_pStorageToggle = nullptr;
    KButtonBase* m_apRoom[3] = {};
    KButtonBase* m_apTab[kKinds] = {};  // list 7 has none
    KItemPicture* m_apPicture[kPieces] = {};
    int32_t m_nCategory = 0;
    int32_t m_nSelectIndex = -1;
    int32_t m_nPage = 0;
    int32_t m_nRoom = 1;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    KWindowBase* m_pSlotFrame = nullptr;
    KBasicString m_strSlash;
    KBasicString m_strStoredCount;
    KBasicString m_strStorageMax;
    // A wallpaper change waits for the server: no piece click is taken.
    int32_t m_bWaitWallPaper = 0;

private:
    bool Moving() const;
    // The selection of a picture click; the piece found, or null.
    SFurnitureInfo* SelectPicture(int32_t controlId);
};
