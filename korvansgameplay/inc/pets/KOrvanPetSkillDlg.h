#pragma once
// KOrvanPetSkillDlg: the pet skill window (dialog kind 1043). For the pet
// the choice window (1042) picked it lists the skills of the pet's kind
// (the learned ones green), shows the chosen skill's current and next level
// (costs, cool-down, cast time, value range, description), the items the
// next level needs against the backpack's stock, and a learn button:
//
// - at the NPC (choice type 0) the button sends 82/10 with function code 0
//   (learn) or 1 (raise) for the learn state's pet;
// - with a skill book (choice type 5) it asks in box 59; Yes sends 82/16
//   with the book, the skill id and the pet the window kept. The skill id
//   is kept in the window's own field, and an id above 0xFFFF is refused
//   with a line (82/16 carries 16 bits).
//
// The learn state is the 132-byte record of 82/11 (the message from its pet
// id on), read field by field: a count above ten takes ten entries.
//
// Children by position: 0 and 1 unused, 2 the pet-name edit, 3 the list
// kind combo box, 4 the skill list, 5 the skill icon, 6 the skill-name
// editor, 7 the level label, 8 and 9 the two level editors, 10 the info
// frame, 11-15 the item pictures (the first three used), 16 the learn
// button. A shorter layout binds what is there and logs one line.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KComboBox;
class KEdit;
class KItemPicture;
class KListCtrl;
class KPictureBase;
class KRichEditorBase;
struct SSkillAttr;

// One 82/11 learn state, decoded.
struct SPetLearnState {
    static constexpr size_t kBytes = 132;
    static constexpr int32_t kMaxEntries = 10;
    static constexpr int32_t kNameUnits = 17;
    struct SEntry {
        uint32_t dwSkillID = 0;
        uint8_t byLevel = 0;
        bool operator==(const SEntry&) const = default;
    };

    uint64_t qwPetID = 0;
    uint8_t byFunctionCode = 0;
    uint8_t byCount = 0;  // at most kMaxEntries
    uint16_t wKindID = 0;
    char16_t szName[kNameUnits + 1] = {};
    SEntry aEntry[kMaxEntries] = {};

    // Reads the record (kBytes from `bytes`); false, the state untouched,
    // for a shorter buffer. A count above ten is logged and taken as ten.
    bool Read(const uint8_t* bytes, size_t size);
    KBasicString Name() const;
    // The pet's level of the skill, 0 when the state does not list it.
    int32_t LevelOf(uint32_t skillId) const;
    // Whether the state lists the skill among its entries (at any level).
    bool Has(uint32_t skillId) const;
};

class KOrvanPetSkillDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetSkillDlg)
public:
    static constexpr uint16_t kKind = 1043;
    static constexpr int32_t kItemPictures = 5;
    static constexpr int32_t kUsedItemPictures = 3;
    static constexpr int32_t kLearnParam = 2301;
    static constexpr int32_t kRowHeight = 22;
    static constexpr uint16_t kBookBoxCode = 59;
    static constexpr uint32_t kLearnedColour = 0x00C800FF;

    struct SSkillEntry {
        uint32_t dwSkillID = 0;
        int32_t nLevel = 1;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    // Tip ids 0-4: the item tip of the item that picture shows; -1 none.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    static KOrvanPetSkillDlg* Find();
    // Takes a learn state (the 82/11 record), shows the pet's name and
    // rebuilds the lists and the selection.
    void UpdatePetLearnState(const SPetLearnState& state);
    // Rebuilds from the stored learn state.
    void UpdatePetLearnState();
    void InitSkillCombo();
    void SetActiveSkillInfo();
    void SetPassiveSkillInfo();
    void InitSkillList(const SPetLearnState& state, int32_t kind);
    void SetSelListIndex(int32_t index);
    void SetHideSkillInfo(int32_t hide);
    void OnBtnLearn();
    // The answer of box 59: Yes sends 82/16 for the kept book, skill and
    // pet; a pet that went or a book no longer pending logs and sends
    // nothing.
    static void SkillBookAnswer(bool yes);

    // The cool-down text: string 1127 and the whole hours (1128), minutes
    // (1129) and seconds (1130) when it is a second or more, else 1131.
    static KBasicString CoolDownText(float seconds);
    // The three paragraphs of a level block: costs and cool-down, cast
    // time and value range, description.
    static void LevelBlock(const SSkillAttr& skill, KBasicString out[3]);

    const SPetLearnState& LearnState() const { return m_LearnState; }
    const std::vector<uint32_t>& ListedSkills() const { return m_vecListedSkill; }
    int32_t SelectedIndex() const { return m_nSelectedIndex; }
    int32_t SelectedLevel() const { return m_nSelectedLevel; }
    bool NextLevelMissing() const { return m_bNextMissing; }
    uint32_t BookSkillID() const { return m_dwBookSkillID; }

    KWindowBase* m_apUnused[2] = {};
    KEdit* m_pNameEdit = nullptr;
    KComboBox* m_pKindCombo = nullptr;
    KListCtrl* m_pSkillList = nullptr;
    KPictureBase* m_pSkillIcon = nullptr;
    KRichEditorBase* m_pSkillName = nullptr;
    KWindowBase* m_pLevelLabel = nullptr;
    KRichEditorBase* m_pLevelEdit[2] = {};
    KWindowBase* m_pInfoFrame = nullptr;
    KItemPicture* m_apItemPic[kItemPictures] = {};
    KButtonBase* m_pLearnBtn = nullptr;
    KOrvanTipReferenceData m_TipData;

private:
    // The choice window's function type (12 without it).
    static int32_t ChoiceType();
    void LearnButtonText();

    SPetLearnState m_LearnState;
    int32_t m_nSelectedLevel = 0;
    std::vector<SSkillEntry> m_vecActive;
    std::vector<SSkillEntry> m_vecPassive;
    std::vector<uint32_t> m_vecListedSkill;
    int32_t m_nSelectedIndex = -1;
    int32_t m_nUnused = -1;
    bool m_bNextMissing = false;
    // The skill-book confirmation: what box 59 acts on.
    uint64_t m_qwBookPetID = 0;
    uint32_t m_dwBookSkillID = 0;
    uint32_t m_dwBookItemID = 0;
    uint8_t m_byBookSlot = 0;
};
