#pragma once
// KMissionReward: the child view that lists what a mission gives (layout
// class "KMissionReward"): the items of which the player chooses one, the
// deity-key pairs of which the player chooses one, what is always given
// (items, money, experience, job experience, deity-key chips and keys, guild
// money and dedication, the monster-book level-up, bonus amounts that depend
// on how the mission was done) and, while ENABLENEWRANDOMMISSION is on, the
// extra bonus of the current random-mission round. The quest log's detail
// view and the NPC talk window own one each; the owner writes the mission
// id, calls ClearReward and then the setters and adders, each of which ends
// with CalcHeight.
//
// Picture indexes: every reward picture reports clicks and asks tips with
// its item index. Each picture kind has an index range of its own
// (kAlwaysIndexBase, kChoiceIndexBase, ...; at most kIndexRange pictures of
// a kind), so an always item never shares an index with a choice item or a
// key picture however many there are (docs/missions.md, "Quest log"). What the server
// is told about a choice is its position in the choice list, never the
// picture index.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KItemPicture;
class KLabel;

class KMissionReward : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMissionReward)
public:
    // One reward item.
    struct SRewardItem {
        uint32_t dwItemID = 0;
        KBasicString strName;
        KItemPicture* pPicture = nullptr;  // child, 32 x 32 at x 8
        int32_t bHasCondition = 0;
        int32_t nConditionKind = 0;
        int32_t nConditionValue = 0;
    };
    // One choosable deity-key pair.
    struct SRewardKeyPair {
        int32_t nKeyID1 = 0;
        int32_t nKeyID2 = 0;
        KBasicString strName1;
        KLabel* pLabel1 = nullptr;
        KItemPicture* pPicture1 = nullptr;
        KBasicString strName2;
        KLabel* pLabel2 = nullptr;
        KItemPicture* pPicture2 = nullptr;
    };
    // One conditional amount.
    struct SBonusAmount {
        int32_t nKind = 0;
        int32_t nValue = 0;
        int32_t nAmount = 0;
    };
    // A bonus condition (kind, value).
    struct SBonusCondition {
        int32_t nKind = 0;
        int32_t nValue = 0;
    };

    // Item index ranges, one per picture kind.
    static constexpr int32_t kIndexRange = 32;
    static constexpr int32_t kAlwaysIndexBase = 0;
    static constexpr int32_t kChoiceIndexBase = 32;
    static constexpr int32_t kRandomIndexBase = 64;
    static constexpr int32_t kKey1IndexBase = 96;
    static constexpr int32_t kKey2IndexBase = 128;

    // Layout numbers.
    static constexpr int32_t kTextCutWidth = 210;
    static constexpr int32_t kHeaderWidth = 250;
    static constexpr int32_t kKeyPicture2X = 160;

    KMissionReward();
    ~KMissionReward() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    virtual int32_t GetHeight() { return m_nHeight; }

    // ---- filling (each ends with CalcHeight) ----
    void SetMoney(int32_t amount, int32_t moneyKind);
    void SetExp(int32_t amount);
    void SetJobExp(int32_t amount);
    void SetGuildMoney(int32_t amount);
    void SetGuildDedication(int32_t amount);
    void SetDeityKeyChip(int32_t count);
    // Fills key 1, then key 2; a third id changes nothing.
    void AddDeityKeyID(int32_t keyId);
    void SetBonusMonsterBookLevelUp(int32_t value);
    void SetMargin(int32_t amount, int32_t conditionKind, int32_t conditionValue);
    void SetBonusMoneyKind(int32_t moneyKind);
    // Each adds a row when IsAddShowBonus allows its condition.
    void SetBonusMoney(int32_t amount, int32_t conditionKind, int32_t conditionValue);
    void SetBonusExp(int32_t amount, int32_t conditionKind, int32_t conditionValue);
    void SetBonusJobExp(int32_t amount, int32_t conditionKind, int32_t conditionValue);
    // Note the argument orders: the flag before the condition here, after it
    // in AddSelectGetItem.
    void AddAlwaysGetItem(uint32_t itemId, uint16_t count, int32_t hasCondition, int32_t conditionKind,
                          int32_t conditionValue);
    void AddSelectGetItem(uint32_t itemId, uint16_t count, int32_t conditionKind, int32_t conditionValue,
                          int32_t hasCondition);
    void AddSelectGetKey(int32_t keyId1, int32_t keyId2);
    // Empties the view; the money kinds, the margin condition and the chosen
    // key pair stay.
    void ClearReward();
    void CalcHeight();

    // ---- bonus conditions ----
    // 1 when the condition holds now for the player's current quest.
    int32_t IsAddShowBonus(int32_t kind, int32_t value);
    // Fills m_strBonusText with the words of the condition (the view's
    // mission's quest data; empty without).
    void ComposeBonusText(const SBonusCondition& condition);

    // ---- the choice ----
    // The chosen choice item's position, or -1.
    int32_t GetSelectedItemIndex();
    // The chosen choice item's id, or 0.
    uint32_t GetSelectedItemID();
    // The chosen key pair, or null.
    SRewardKeyPair* GetSelectedKey();
    // (KMissionReward_Choice.cpp) A click on a choice picture chooses its
    // item, on either picture of a key pair that pair; the highlight follows
    // SetSelectedItemIndex only (-1 clears it, the choice stays).
    int OnCommand(uint32_t command, intptr_t param) override;
    void SetSelectedItemIndex(int32_t index);
    // The tip of a reward picture by its item index: the item's tip (with
    // the comparison tip of what the player wears, for equipment of the
    // player's race, when the second tip is asked), or a deity key's name
    // and texts in regions above 2; either picture of a key pair tips its
    // own key. 0 with the tip handed out, 1 none.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // 1 when the chosen item's bonus condition holds (or it has none); 0
    // after game message 7052 or 7053.
    int32_t IsRightSelectedItemIDBonus();
    // The random mission's next-round bonus (ENABLENEWRANDOMMISSION).
    void SetRandomMissionExBonus(int32_t group, uint32_t talkValue);
    void SetRandomMissionExBonusByMission(int32_t group, uint32_t unused);
    bool HasSelectItems() const { return m_vecSelectItem.Count() > 0; }
    bool HasSelectKeys() const { return m_vecKeyPair.Count() > 0; }
    void SetMissionID(uint16_t missionId) { m_wMissionID = missionId; }
    void SetHighlight(int32_t on) { m_bHighlight = on ? 1 : 0; }

    // Whether any general reward (the always block) exists.
    bool HasGeneralReward() const;
    bool HasRandomReward() const;
    // The texts the view drew in its last static pass, in order (tests and
    // the window-tree dump).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    KVector<SRewardItem*> m_vecAlwaysItem;
    KVector<SRewardItem*> m_vecSelectItem;
    KVector<SRewardKeyPair*> m_vecKeyPair;
    uint16_t m_wMissionID = 0;
    int32_t m_nMoney = 0;
    int32_t m_nMoneyKind = 2;
    int32_t m_nExp = 0;
    int32_t m_nJobExp = 0;
    int32_t m_nGuildMoney = 0;
    int32_t m_nGuildDedication = 0;
    int32_t m_nRandomMoneyKind = 2;
    int32_t m_nRandomMoney = 0;
    int32_t m_nRandomExp = 0;
    int32_t m_nRandomJobExp = 0;
    int32_t m_nRandomValueA = 0;
    int32_t m_nRandomValueB = 0;
    KVector<SRewardItem*> m_vecRandomItem;
    int32_t m_nRandomRoundLimit = 0;
    int32_t m_nRandomRound = 0;
    SBonusCondition m_MarginCondition;
    int32_t m_nMargin = 0;
    int32_t m_nBonusMoneyKind = 2;
    KVector<SBonusAmount*> m_vecBonusExp;
    KVector<SBonusAmount*> m_vecBonusJobExp;
    KVector<SBonusAmount*> m_vecBonusMoney;
    int32_t m_nSelectItem = -1;
    int32_t m_nSelectKey = -1;
    int32_t m_bHighlight = 0;
    int32_t m_nDeityKeyChip = 0;
    int32_t m_nDeityKey1 = 0;
    int32_t m_nDeityKey2 = 0;
    int32_t m_nDeityKeyCount = 0;
    int32_t m_nMonsterBookLevelUp = 0;
    int32_t m_nClipHeight = 0;
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_CompareTipData;
    KBasicString m_strRoundFormat;      // 7007
    KBasicString m_strRoundsFormat;     // 7027
    KBasicString m_strIntervalFormat;   // 7028
    KBasicString m_strBonusText;
    KBasicString m_strCountFormat;      // 7057
    KBasicString m_strRoundNumFormat;   // 7056
    KBasicString m_strChoiceHeader;     // 7023, broken for 250 pixels
    int32_t m_nHeaderRows = 0;

protected:
    // A new picture child at (8, 0), 32 x 32, with the icon, count, index
    // and id; null when it cannot be made.
    KItemPicture* MakePicture(const KBasicString& icon, uint16_t count, int32_t index, uint32_t itemId);
    void AddBonus(KVector<SBonusAmount*>& list, int32_t amount, int32_t kind, int32_t value);
    void FreeItems(KVector<SRewardItem*>& list);

private:
    KVector<KBasicString> m_vecDrawnTexts;
};
