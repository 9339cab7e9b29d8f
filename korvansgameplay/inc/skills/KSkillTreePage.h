#pragma once
// The three pages of the skill tree window:
// - KSkillTreePage: a career's talent tree on a grid of 32-pixel squares,
//   one KSkillInfo cell per open talent and one link picture per link
//   square; a link picture is lit while at least one of the link groups
//   that use it is lit (a group is lit while its target talent is open).
// - KExtraSkillPage: the extra skills the player holds now, in two groups
//   (skill page 1 first, then all others but husband-and-wife skills).
// - KHusbandWifeSkillPage: every husband-and-wife skill of the skill table.
// The two skill pages are grids of plain cells, 50 pixels a step.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "ui/KPropertyPage.h"

class KSkillInfo;
class KSimplePicture;
struct SAddPointEntry;
struct SSkillTreeData;

struct SSkillTreeLinkPic {
    int32_t nCellIndex = -1;  // the square in the tree data's cells
    uint8_t byPicIndex = 0;   // 1 to 15
    uint8_t byLitCount = 0;   // the lit groups using the picture
    KSimplePicture* pPicture = nullptr;
};

struct SSkillTreeLinkGroup {
    uint16_t wTalentKey = 0;  // the talent the links lead to
    KVector<SSkillTreeLinkPic*> vecLinkPic;
};

class KSkillTreePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KSkillTreePage)
public:
    static constexpr int32_t kSquare = 32;
    static constexpr int32_t kMaxPasses = 10000;

    ~KSkillTreePage() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;

    void Construct(uint16_t career);
    void ConstructRequest();
    KSkillInfo* FindSkillInfo(uint16_t talentKey) const;
    void RefreshLink(uint16_t talentKey, bool light);
    void ResetSkillLv();
    void ResetAddPoint();
    void ShowPointReductionUI();
    // The added levels of every cell, prerequisites before the cells that
    // need them; the cells in the same order.
    void GetAddPointInfo(KVector<SAddPointEntry>& entries, KVector<KSkillInfo*>& cells) const;
    // The page starts no link effects: nothing to end.
    void CompleteRunnungEffect() {}
    // The lit or unlit picture name of a link index; empty when the skill
    // table has none.
    static KBasicString LinkPicName(uint8_t index, bool lit);

    KVector<KSkillInfo*> m_vecSkillInfo;
    KVector<SSkillTreeLinkPic> m_vecLinkPic;
    KVector<SSkillTreeLinkGroup*> m_vecLinkGroup;  // owned
    SSkillTreeData* m_pTreeData = nullptr;

private:
    void FreeLinkGroups();
};

// The grid both skill pages share: usable width a = page width - 30.
struct SSkillPageGrid {
    int32_t nColumns = 0;  // 0: a below 50, no cell
    int32_t nMargin = 0;
    static SSkillPageGrid For(int32_t pageWidth);
    int32_t X(int32_t k) const { return (k % nColumns) * 50 + 15 + nMargin; }
    int32_t Y(int32_t k, int32_t offset) const { return (k / nColumns) * 50 + 28 + offset; }
};

class KExtraSkillPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KExtraSkillPage)
public:
    void class_PropertiesSetup() override;
    int OnShowWindow(int32_t shown) override;
    void Construct(KSkillTreePage* treePage);

    KVector<KSkillInfo*> m_vecSkillInfo;
};

class KHusbandWifeSkillPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KHusbandWifeSkillPage)
public:
    void class_PropertiesSetup() override;
    int OnShowWindow(int32_t shown) override;
    void Construct(KSkillTreePage* treePage);

    KVector<KSkillInfo*> m_vecSkillInfo;
};
