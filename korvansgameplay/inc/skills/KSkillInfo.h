#pragma once
// KSkillInfo: one cell of a skill window. A talent cell of the career tree
// (frame, icon slot, plus and minus button) knows the cells it requires
// (its prerequisites, each with the level they must reach) and the cells
// that require it; it stays locked (learned level 255) while a
// prerequisite's learned plus added levels are too low, and counts the
// levels the player adds before submitting. A plain cell (an extra,
// husband-and-wife, guild or pet skill) has no buttons: hovering it opens
// its owner's level selector.
//
// KSkillLvSelector: the row of level icons over a learned skill; the player
// drags one level onto the shortcut bar (drag type 3). Near the right edge
// of the screen the row is mirrored, highest level at the right.
//
// Talent keys are the talent table's ids: base id << 4 | (level - 1).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KWindowBase.h"

struct STalentData;
class KAcceleratePicture;
class KPlusMinusButton;
class KOrvanSkillTreeDlg;
class KOrvanTipReferenceData;

// One entry of the skill upgrade request 42/7 (its wire form): the talent
// key of the new top level and the number of levels added.
struct SAddPointEntry {
    uint16_t wTalentKey = 0;
    uint16_t wCount = 0;
    uint32_t Packed() const { return uint32_t(wTalentKey) | (uint32_t(wCount) << 16); }
};

class KSkillInfo : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSkillInfo)
public:
    static constexpr uint8_t kLocked = 255;
    static constexpr uint16_t kSkillTreeOwner = 260;
    static constexpr uint16_t kDragSkill = 3;
    static constexpr uint16_t kDragMacro = 15;
    // The macro command of a guild member's own skill (kind 1).
    static constexpr uint32_t kMacroGuildSkill = 9;
    static constexpr uint32_t kCountWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kCountRed = 0x0000FFFFu;

    struct SSkillParentInfo {
        KSkillInfo* pCell = nullptr;
        uint8_t byLevel = 0;  // the level the prerequisite must reach
    };

    KSkillInfo();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    virtual void SetMaxLv(uint8_t level);
    virtual void SetMinLv(uint8_t level);
    virtual void ResetAddPoint();

    // Stores the talent's level-1 record and the owner; a null one is a
    // program error (fatal).
    void SetSkill(STalentData* talent, KWindowBase* owner);
    void UpdateIconInfo();
    void UpdateIconInfo(uint16_t skillId, KWindowBase* owner);
    void SetIconSubID(uint8_t id);
    // Links to the prerequisite cells and sets the initial lock.
    void ConstructRequest();
    void RegChildSkill(KSkillInfo* cell);
    void RefreshSkillState();
    void RefreshChildSkillState();
    void RefreshBtnState();
    void ShowPointReductionUI(const KVector<KSkillInfo*>* cells);
    bool IsAddable() const;
    // The highest level the player's career line may learn of this talent
    // (0 when none), or -1 when the career line is unknown.
    int32_t GetNowCareerCanLearnSkillTopLev() const;
    // The cap the buttons use: a career line that cannot be had caps at 0,
    // with one log line per tree.
    int32_t CareerCapForButtons() const;
    bool GetAddPointEntry(SAddPointEntry& out) const;
    // The tip of a level into the owner's builder; null when none.
    KOrvanTipReferenceData* GenerateTipData(uint8_t level, bool top);

    bool IsLearned() const { return m_byMaxLv != 0 && m_byMaxLv != kLocked; }
    bool IsLocked() const { return m_byMaxLv == kLocked; }
    uint8_t GetLv() const { return m_byMaxLv == kLocked ? 0 : m_byMaxLv; }
    uint8_t GetNowLv() const { return m_byMaxLv == kLocked ? 0 : uint8_t(m_byMaxLv + m_byAddLv); }
    uint16_t GetTalentKey() const;
    bool CheckChildSkill(const KSkillInfo* cell) const;
    bool CheckParentSkill(const KSkillInfo* cell) const;
    // The skill tree dialog when it owns the cell, else null.
    KOrvanSkillTreeDlg* TreeOwner() const;
    uint16_t OwnerKind() const;
    // The macro command of a talent key that can be dragged as a macro, or 0.
    static int32_t MacroOfTalentKey(uint16_t key);

    KAcceleratePicture* m_pIcon = nullptr;
    KPlusMinusButton* m_pAddBtn = nullptr;
    KPlusMinusButton* m_pSubBtn = nullptr;
    STalentData* m_pTalent = nullptr;
    uint16_t m_wSkillID = 0;
    KVector<KSkillInfo*> m_vecChildSkill;      // not owned
    KVector<SSkillParentInfo> m_vecParentSkill;
    uint8_t m_byMinLv = 0;
    uint8_t m_byMaxLv = 0;
    uint8_t m_byAddLv = 0;
    KBasicString m_strFrameSkillBtn;    // 62 x 48, a talent giving a skill, with buttons
    KBasicString m_strFrameSkill;       // 48 x 48, the same without buttons
    KBasicString m_strFrameTalentBtn;   // 62 x 48, a talent without skill, with buttons
    KBasicString m_strFrameTalent;      // 48 x 48, the same without buttons
    KBasicString m_strLockPic;          // 48 x 48
    KWindowBase* m_pOwnerDlg = nullptr;
    KBasicString m_strShownFrame;  // the frame the last drawing used (empty: none)

private:
    void SetIconLook();
    void SetCount(int32_t count, uint32_t colour);
    void SetGreyed();
};

class KSkillLvSelector : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSkillLvSelector)
public:
    static constexpr int32_t kIconStep = 35;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnLeaveWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override { return 0; }
    int AskDragData(int32_t element, SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Shows the levels of a cell above it, for an owner dialog.
    void SetSkill(KSkillInfo* cell, KWindowBase* owner);
    // Whether the row runs leftwards (it would pass the screen's right edge).
    bool IsFlipped() const { return m_bFlipped; }

    KSkillInfo* m_pSkillInfo = nullptr;
    int32_t m_bDragging = 0;
    KVector<KAcceleratePicture*> m_vecLvIcon;  // highest level first; children
    KWindowBase* m_pOwnerDlg = nullptr;
    KWindowBase* m_pIconHighlight[4] = {};
    KWindowBase* m_pUnused = nullptr;
    bool m_bFlipped = false;

private:
    void FadeShade(uint8_t fade);
    static void DebugLine(const char16_t* text);
};
