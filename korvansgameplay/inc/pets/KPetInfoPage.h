#pragma once
// KPetInfoPage: the pet page of the character window (page id 4 of window
// 256, or of 286 with the extended interface).
//
// It lists the player's pets (four lines, a scroll bar, "n / 3+slots"),
// shows the selected pet's name, kind type, HP, MP, experience, level,
// familiarity, hunger, step value, eight attribute values, twelve element
// values and up to six skill icons, and a turnable doll of the pet's NPC
// model drawn into its own 218 x 110 render texture. Its buttons summon,
// put away or revive the selected pet (one click per five seconds of
// ticks), rename it through the pop-up input (517) and ask for its skill
// list. The page never changes a pet record: the pet messages do, and
// their handlers call RefreshUI.
//
// The selected pet is kept by its pet id as well as its list index: every
// action resolves the id again and, when the pet is gone, logs and does
// nothing, so a list shortened or reordered under the page never sends a
// request for another pet.
//
// The children are bound by their position in the layout (the table in
// docs/pets.md, "The pet page"); a shorter layout binds what is there.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "minigames/KMCBookDoll.h"
#include "skills/ConstSet.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KPawnBase;
class KScrollBarBase;
class KTextButton;
struct SPetAttrInfo;

class KPetInfoPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KPetInfoPage)
public:
    static constexpr int32_t kChildren = 89;
    static constexpr int32_t kLines = 4;
    static constexpr int32_t kSkillCells = 6;
    static constexpr int32_t kAttributes = 8;
    static constexpr int32_t kElements = 12;
    static constexpr double kForbidSummonSeconds = 5.0;
    static constexpr int32_t kDollWidth = 218;
    static constexpr int32_t kDollHeight = 110;
    static constexpr int32_t kDollX = 10;
    static constexpr int32_t kDollY = 32;
    static constexpr int32_t kLeftColumnX = 131;   // where the "/" of the HP, MP and experience texts starts
    static constexpr int32_t kRightColumnX = 339;  // the same for familiarity, hunger and step
    static constexpr int32_t kLongBar = 180;
    static constexpr int32_t kShortBar = 100;
    static constexpr int32_t kBaseSlots = 3;
    // The picture of a skill slot the pet has room for but no skill in.
    static constexpr const char16_t* kEmptySkillSlotPicture = u"PET.PETSKICON";
    static constexpr int32_t kEmptySkillSlotSize = 32;
    static constexpr int32_t kEmptySkillSlotOffset = 10;  // from the cell's place
    // The five bars, in the order of BarColour.
    enum EBar : int32_t { eBar_HP, eBar_MP, eBar_Exp, eBar_Familiar, eBar_Hunger, eBarCount };
    // The list lines' command word ("ItemManufact" in the layout).
    static constexpr uint16_t kLineCommand = 6;
    // The buttons' parameters (their layout "Param"); the page tells its
    // buttons apart by them.
    enum EButtonParam : int32_t {
        eParam_Rename = 1001,
        eParam_TurnUp = 1002,
        eParam_TurnDown = 1003,
        eParam_Fuse = 1004,
        eParam_Summon = 1005,
        eParam_SkillList = 1006,
    };

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The page of the character window the game uses, or null.
    static KPetInfoPage* Find();

    // List, texts and buttons again, then a redraw.
    void RefreshUI();
    void UpdatePetListData();
    void UpdateRenderString();
    void UpdateAllBtnState();
    // Changes nothing the page shows (the comparison view is not built).
    void SetPetContrastUI(uint64_t petId) { (void)petId; }

    // Selection: the pet at a list index (-1 none). The pet id is kept.
    void SelectPet(int32_t index);
    // The selected pet's record: the kept id resolved in the player's list
    // (the index follows it); null when none is selected or it is gone.
    SPetAttrInfo* SelectedPet();
    uint64_t SelectedPetID() const { return m_qwSelectedPetID; }

    // The actions.
    void OnBtnSummonPet();
    void OnBtnChangePetName();
    void OnBtnSkillList();
    void OnBtnStopTurn() { m_Doll.m_byRotateMode = 0; }
    // The rename pop-up's answer (SPopupCallbackData).
    static void InputPetName(void* owner, const void* data, int32_t size);
    void StartForbidSummon() {
        m_bForbidSummon = 1;
        m_dForbidSummonTimer = 0.0;
    }
    void TickForbidSommonBtn(double elapsed);

    // The doll.
    void CreateNPCDoll();
    // Loads the NPC model of a pet kind; an id without NPC data leaves the
    // doll unloaded (and not drawn).
    void LoadNPCDoll(uint16_t npcId);
    void RenderNPCDoll(const KPoint& origin);
    // One tick's turn of a pet doll: 1024 of the 65536 units of a turn on
    // (modulo 65536) or back (65536 added below 0), whatever the tick's
    // length.
    static void TurnDollPlus(KMCBookDoll& doll);
    static void TurnDollMinus(KMCBookDoll& doll);
    // The pet windows' doll tick (the page's and the information window's):
    // a turn button held inside starts its turn (2 on, 3 back) while the
    // doll is not turning, the turn of the mode runs (TurnDollPlus or
    // TurnDollMinus), then the doll and its attachments tick.
    static void TickDoll(KMCBookDoll& doll, double elapsed, KButtonBase* turnOn, KButtonBase* turnBack,
                         const KPoint& cursor);
    // The camera by hand ("!PetBotCamAdj"): kept for every later load, and
    // the next load reloads.
    void SetDollCamera(float height, float distance);
    bool DollLoaded() const { return m_bDollLoaded != 0; }

    // The bonuses of a pet that is out: its pawn's states, the first values
    // (first value column) of the pact's group talents of kinds 2 and 3,
    // type 45 clamped to 0..200 and 44 to -100..100.
    static void CollectPetBonus(SConstSet& set, KPawnBase* pawn);
    // The growth factor's star level: 0, 5, ..., 50.
    static int32_t GetPetGrowStarLevel(float growth);
    // The three star pictures of a star level.
    static const char16_t* StarPicture(int32_t level, int32_t star);
    // An element value's colour: green above 0, white at 0, red below.
    static KColor ElementColour(int32_t value);
    // Element value i (0-11): "%d" of v and its colour (ElementColour).
    void UpdateElementInfo(int32_t i, int32_t v);
    // A bar's own colour (opaque): HP red, MP blue, experience purple,
    // familiarity pink, hunger green.
    static KColor BarColour(int32_t bar);
    // Draws a bar child's picture at (x, y), its width as set, in `colour`
    // (nothing for a bar of width 0 or without a picture). The bars are
    // hidden children: their owner draws them in its colours.
    static void DrawBar(KWindowBase* bar, int32_t x, int32_t y, const KColor& colour);
    // The value text of attribute k (0-7) and whether its bonus counts as
    // none (|bonus| <= 0.001: white), above 0 (green) or below (red).
    struct SAttrText {
        KBasicString strText;
        KColor colour;
    };
    static SAttrText AttributeText(int32_t k, const SPetAttrInfo& pet, const SConstSet& bonus, const float caps[10]);
    // The bonus part of attribute k's text (the step, feed and additive
    // terms); the accuracy and avoidance rows (2, 3, 6, 7) are rates.
    static float AttributeBonus(int32_t k, const SPetAttrInfo& pet, const SConstSet& bonus, const float caps[10]);
    static bool IsRateRow(int32_t k) { return k == 2 || k == 3 || k == 6 || k == 7; }
    // Row k's growth factor (the growth order swaps accuracy and avoidance).
    static float RowGrowthFactor(int32_t k, const SPetAttrInfo& pet);
    // The head of attribute k's tip, shared with the pet information
    // window: caption 80200 + 2k, for the attack and defence rows in
    // region 4 the five stars of the row's growth factor, caption 80201 + 2k.
    static void AddAttributeTipHead(KOrvanTipReferenceData& tip, int32_t k, const SPetAttrInfo& pet);
    // In region 4: an empty line, then the five 24 x 24 star pictures of a
    // star level (StarPicture).
    static void AddTipStarImage(KOrvanTipReferenceData& tip, int32_t level);
    // With debug texts on: "(Debug)fPhyAtkGrow = " ... and row k's growth
    // factor, and the closing "(DEBUG)TIP Index=" line.
    static void AddGrowthDebugLine(KOrvanTipReferenceData& tip, int32_t k, const SPetAttrInfo& pet);
    static void AddTipIndexDebugLine(KOrvanTipReferenceData& tip, int32_t index);
    // The fuse talent tip's lines for one additive type's name and total:
    // "%s: + %d" for types 0-5, "%s: + %d%%" for type 44 and "%s: + %2.1f%%"
    // of the total in tenths for the rest (each ends with a percent sign).
    static KBasicString FuseTalentLine(int32_t type, const KBasicString& name, int32_t total);
    // HP (or MP) bar width: 0 when the maximum with its bonus is 0 or
    // less, full (180) when the value reaches it.
    static int32_t PoolBarWidth(int32_t value, float maximum, int32_t bonus);

    // What the page drew last (the texts with their colours), for checks.
    const KBasicString& ElementText(int32_t i) const { return m_astrElement[i]; }
    KColor ElementTextColour(int32_t i) const { return m_aElementColour[i]; }

    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pNameLabel = nullptr;
    KButtonBase* m_pRenameBtn = nullptr;
    KButtonBase* m_apTurnBtn[2] = {};
    KButtonBase* m_pFuseBtn = nullptr;
    KWindowBase* m_pCountLabel = nullptr;
    KTextButton* m_apLine[kLines] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    KButtonBase* m_pSummonBtn = nullptr;
    KWindowBase* m_pTypeLabel = nullptr;
    KWindowBase* m_pHPLabel = nullptr;
    KWindowBase* m_pHPBar = nullptr;
    KWindowBase* m_pMPLabel = nullptr;
    KWindowBase* m_pMPBar = nullptr;
    KWindowBase* m_pExpLabel = nullptr;
    KWindowBase* m_pExpBar = nullptr;
    KWindowBase* m_pLevelLabel = nullptr;
    KWindowBase* m_apExtHidden[3] = {};
    KWindowBase* m_pFamiliarLabel = nullptr;
    KWindowBase* m_pFamiliarBar = nullptr;
    KWindowBase* m_pHungerLabel = nullptr;
    KWindowBase* m_pHungerBar = nullptr;
    KWindowBase* m_pStepLabel = nullptr;
    KWindowBase* m_apSkillCell[kSkillCells] = {};
    KButtonBase* m_pSkillListBtn = nullptr;
    KWindowBase* m_apAttrAnchor[kAttributes] = {};
    KWindowBase* m_apElementAnchor[kElements] = {};

    int32_t m_nTopIndex = 0;
    int32_t m_nSelectedIndex = -1;
    uint64_t m_qwSelectedPetID = 0;
    KBasicString m_strQuality;
    KColor m_QualityColour{255, 0, 0, 0};
    KBasicString m_astrElement[kElements];
    KColor m_aElementColour[kElements] = {};
    SAttrText m_aAttrText[kAttributes];

    // The doll (shared with the monster book's panels), its NPC id and the
    // camera.
    KMCBookDoll m_Doll;
    uint16_t m_wDollNpcID = 0;
    int32_t m_bDollLoaded = 0;
    int32_t m_bCameraByHand = 0;
    float m_fDollCameraHeight = 0.0f;
    float m_fDollCameraDistance = 0.0f;

    int32_t m_bForbidSummon = 0;
    double m_dForbidSummonTimer = 0.0;

private:
    SPetAttrInfo* PetAt(int32_t index);
    void BonusOf(const SPetAttrInfo& pet, SConstSet& set);
    void PlaceAt(KWindowBase* label, int32_t column, const KBasicString& firstNumber);
    void ShowFuseButtonFor(const SPetAttrInfo* pet);
};
