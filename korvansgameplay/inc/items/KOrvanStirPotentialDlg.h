#pragma once
// The potential windows: a potential is a level the server keeps for the
// character (stir 273, HP/MP 278, element 275) or a pet (277) and raises a
// step when the player spends a potential stone. Each window shows the
// level as ten stars, what it gives, the first held stone of its list with
// its count, and OK, which asks once an opening and then sends at once.
//
// KOrvanPotentialDlgBase holds what the four share (children 2-6, the
// skip-confirmation flag, the cached drawing); PotentialRules the tables
// (stars, level limit). The window operations read the player, the
// backpack and the item-function lists, so the windows are the item area's
// (items/KOrvanPotentialDlgs.cpp, KOrvanHpMpPotentialDlg.cpp and
// KOrvanElemAtkPotentialDlg.cpp, the stir request in
// items/KOrvanStirPotentialDlg.cpp; the pet window with the pets,
// pets/KOrvanPetPotentialDlg.cpp). Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KAcceleratePicture;
class KButtonBase;
class KLabel;
class KRichEditorBase;
class KRadioButtonBox;

namespace PotentialRules {

// Which star picture star k takes: 0 none, 'A', 'B', 'C'; and whose size.
struct SStar {
    char cPicture = 0;
    char cSize = 0;
};
using StarPlan = std::array<SStar, 10>;
// The tiered stars of the stir, HP/MP and element windows.
StarPlan TieredStars(int32_t level);
// The pet window's stars: level stars of A, the rest of B.
StarPlan PetStars(int32_t level);
// The character-level limit of a stir or element potential: 0 when none
// applies (switch off, or level 100 and above).
int32_t LevelLimit(bool enabled, int32_t characterLevel);
// True when a potential level is refused by the limit.
bool Limited(bool enabled, int32_t characterLevel, int32_t potentialLevel);
// The first item id of an item-function list that the player holds, with
// its number (over all its stacks); 0 when none or no list. requireRow: the
// item's table row must exist too.
uint32_t FirstHeldStone(int32_t listType, int32_t& count, bool requireRow = false);
// The first id of a list, held or not (0 when none).
uint32_t FirstStone(int32_t listType);
// A highest-level switch, at least 10.
int32_t HighestLevel(int32_t option);

}  // namespace PotentialRules

class KOrvanPotentialDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPotentialDlgBase)
public:
    static constexpr uint32_t kMaxLevelText = 19006;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnCancel() override;

    // Drawn during a cache rebuild with the cache's origin.
    virtual void RenderCached(const KPoint& origin) {}
    virtual void OnUpdate() {}
    virtual void UpdateButtonState() {}

    // Draws a star plan at the origin plus the window's positions.
    void DrawStars(const KPoint& origin, const PotentialRules::StarPlan& plan, const int32_t* xs, const int32_t* ys);
    void SetOK(bool enabled);
    void SetStoneIcon(uint32_t itemId, int32_t count, bool withCount);

    KButtonBase* m_pOKButton = nullptr;
    KAcceleratePicture* m_pStoneIcon = nullptr;
    KWindowBase* m_apStar[3] = {};  // A, B, C
    int32_t m_bSkipConfirm = 0;
    // The stars drawn last and how often the cache was rebuilt.
    PotentialRules::StarPlan m_aDrawnStars{};
    int32_t m_nCacheRebuilds = 0;
};

class KOrvanStirPotentialDlg : public KOrvanPotentialDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStirPotentialDlg)
public:
    static constexpr uint16_t kKind = 273;
    static constexpr int32_t kStoneList = 72;
    static constexpr uint32_t kStone = 100042;  // the request's stone, whatever is held
    static constexpr uint32_t kConfirmText = 19005;

    // 50/kind (12 bytes): byte 4 the stone's item id, 8 the potential kind
    // again (25 general, 26 element attack, 27 element defence, 30 HP, 31
    // MP), 9 the element index (0 for the other kinds). The Send result.
    static int C2SStirPotential(uint8_t kind, uint32_t stoneItemId, uint8_t element);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnUpdate() override;
    void UpdateButtonState() override;
    void RenderCached(const KPoint& origin) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    int32_t GetStirPotentialStoneNum() const;
    void RefreshStirPotentialStonePic();
    void UpdateStirPotentialStoneNum();
    void RenderPotentialStar(const KPoint& origin);
    void RenderPotentialBaseConst(const KPoint& origin);
    int32_t GetPotentialBonus() const;
    static void OnConfirmUseItemFunction(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The five rows' sums (career base plus invested points) as drawn.
    struct SBaseRows {
        int16_t anSum[5] = {};
    };
    static SBaseRows BaseRows();

    KWindowBase* m_apRow[5] = {};
    SBaseRows m_oDrawnRows;
};

// The window that shows a stir window's rows, positions of its stars.
namespace PotentialRules {
inline constexpr int32_t kStirStarX[10] = {140, 163, 186, 209, 232, 140, 163, 186, 209, 232};
inline constexpr int32_t kHpMpStarX[10] = {142, 165, 188, 211, 234, 142, 165, 188, 211, 234};
inline constexpr int32_t kStarY[10] = {78, 78, 78, 78, 78, 99, 99, 99, 99, 99};
}  // namespace PotentialRules
