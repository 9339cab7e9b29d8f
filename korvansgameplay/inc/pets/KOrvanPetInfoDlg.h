#pragma once
// KOrvanPetInfoDlg: the pet information window (dialog kind 1048), a
// read-only view of one pet the server describes in a pet update of reason
// 7 (often not one of the player's). It keeps its own record built from
// that block, never the player's list, and shows the pet page's values
// without any bonus (no pawn's states add to them), its skills and a
// turnable doll drawn at (30, 80). The first reason-7 update shows it as the
// lock dialog, the next hides it; Escape hides it.
//
// Children by position (108): 0 close, 1 name, 2 hidden, 3 and 4 the turn
// buttons, 6-12 the page's list and summon (hidden), 14 type, 16-17 HP,
// 19-20 MP, 22-23 experience, 25 level, 27-28 familiarity, 30-31 hunger,
// 33 step, 35-40 skill slots, 41 hidden, 44, 47, 50, 53, 57, 60, 63, 66 the
// attribute anchors, 70-80 (even) the element labels.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "minigames/KMCBookDoll.h"
#include "base/PetAttrInfo.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

struct SPetBlock;
class KButtonBase;
class KScrollBarBase;
class KTextButton;

class KOrvanPetInfoDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetInfoDlg)
public:
    static constexpr uint16_t kKind = 1048;
    static constexpr int32_t kChildren = 108;
    static constexpr int32_t kLeftColumnX = 152;
    static constexpr int32_t kRightColumnX = 354;
    static constexpr int32_t kLongBar = 189;
    static constexpr int32_t kShortBar = 109;
    static constexpr int32_t kDollX = 30;
    static constexpr int32_t kDollY = 80;
    static constexpr int32_t kTurnParam = 3001;  // the turn buttons' parameters
    static constexpr int32_t kSkillListCaption = 21107;  // the position-12 button's caption
    static constexpr const char16_t* kEmptySkillSlotPicture = u"PET.PETSKICON";
    // The back picture of the layout's two forms (ENABLEEXTNEWGAMEUI on, off).
    static constexpr const char16_t* kExtBackPicture = u"TK.PET030";
    static constexpr const char16_t* kBackPicture = u"PET.PET030";

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    // The cache (back picture, the record's bars, empty skill slots and
    // attribute values, then the children), the doll and the quality text.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    // The doll and, with ENABLEPETRANK, the quality text over the cached
    // picture and under the children.
    void RenderOverCache(const KPoint& at, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    // The wheel moves the (hidden) list's scroll bar one line, down for a
    // negative delta, within 0 to its range; the bar's notice keeps the
    // top index and refreshes the texts, as the pet page does.
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    // By the hovered child's tip index: 0-7 the attribute tips (with a
    // record; the values only when the step and feed bonus is above 0),
    // 20-25 the skill tips of the skill slots, 120-122 texts 21114, 21115
    // and 21158; 0 and the tip, or 1.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    static KOrvanPetInfoDlg* Find();
    // Builds the window's record from a block (a name of 1-16 units, at most
    // ten skills) and refreshes.
    void RefreshUI(const SPetBlock& block);
    void RefreshUI();
    void UpdateRenderString();
    // The window has no actions: only the position-12 button, disabled.
    void UpdateAllBtnState();
    // Loads the doll of the block's kind; the camera from the kind's display
    // values.
    void LoadNPCDoll(const SPetBlock& block);
    // The page's doll set-up (a 218 x 110 target), drawn at (30, 80).
    void CreateNPCDoll();
    // The doll rendered into its target and drawn at (at + 30, at + 80).
    void RenderNPCDoll(const KPoint& at);
    const SPetAttrInfo* Pet() const { return m_pPet.get(); }
    bool DollLoaded() const { return m_bDollLoaded != 0; }
    // The reason-7 update: shown, it hides; hidden, it takes the block and
    // shows as the lock dialog.
    static void ToggleFromBlock(const SPetBlock& block);

    KButtonBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pNameLabel = nullptr;
    KButtonBase* m_apTurnBtn[2] = {};
    KWindowBase* m_pTypeLabel = nullptr;
    KWindowBase* m_pHPLabel = nullptr;
    KWindowBase* m_pHPBar = nullptr;
    KWindowBase* m_pMPLabel = nullptr;
    KWindowBase* m_pMPBar = nullptr;
    KWindowBase* m_pExpLabel = nullptr;
    KWindowBase* m_pExpBar = nullptr;
    KWindowBase* m_pLevelLabel = nullptr;
    KWindowBase* m_pFamiliarLabel = nullptr;
    KWindowBase* m_pFamiliarBar = nullptr;
    KWindowBase* m_pHungerLabel = nullptr;
    KWindowBase* m_pHungerBar = nullptr;
    KWindowBase* m_pStepLabel = nullptr;
    KWindowBase* m_apSkillSlot[6] = {};
    KWindowBase* m_apAttrAnchor[8] = {};
    KWindowBase* m_apElementLabel[6] = {};
    KScrollBarBase* m_pScrollBar = nullptr;  // position 11: the hidden list's bar
    int32_t m_nTopIndex = 0;                 // top line of the hidden list
    KTextButton* m_pSkillListBtn = nullptr;  // position 12: hidden, disabled by every refresh

    KOrvanTipReferenceData m_TipData;
    std::unique_ptr<SPetAttrInfo> m_pPet;
    KBasicString m_strQuality;
    KColor m_QualityColour{255, 255, 255, 255};
    KMCBookDoll m_Doll;
    uint16_t m_wDollNpcID = 0;
    int32_t m_bDollLoaded = 0;
};
