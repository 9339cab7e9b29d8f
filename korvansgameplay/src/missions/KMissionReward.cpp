#include "missions/KMissionReward.h"

#include <algorithm>

#include "core/KException.h"
#include "deity/DeityKeyManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "MissionViewText.h"
#include "missions/PlayerMissionState.h"
#include "base/KPlayerFace.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMissionReward, KWindowBase, 0)

namespace {

constexpr uint32_t kTitleString = 7024;
constexpr uint32_t kChoiceHeaderString = 7023;
constexpr uint32_t kGeneralString = 7025;
constexpr uint32_t kMarginString = 7006;
constexpr uint32_t kExpString = 7002;
constexpr uint32_t kJobExpString = 7011;
constexpr uint32_t kChipString = 7048;
constexpr uint32_t kKeyString = 7049;
constexpr uint32_t kMonsterBookString = 7054;
constexpr uint32_t kDedicationString = 50829;
constexpr uint32_t kRandomTitleString = 51618;
constexpr uint32_t kRandomRoundString = 51619;

const KBasicString& RewardEllipsis() {
    static const KBasicString text(u"...");
    return text;
}

KBasicString RewardCut(const KBasicString& text) {
    KBasicString out;
    int32_t shortened = 0;
    StringTooLongProcess1(out, KMissionReward::kTextCutWidth, 14, shortened, RewardEllipsis(), text);
    return out;
}

template <class T>
void RewardFreeList(KVector<T*>& list) {
    for (T* entry : list) delete entry;
    list.Resize(0);
}

}  // namespace

KMissionReward::KMissionReward() {
    m_strRoundFormat = MissionViews::Text(7007);
    m_strRoundsFormat = MissionViews::Text(7027);
    m_strIntervalFormat = MissionViews::Text(7028);
    m_strRoundNumFormat = MissionViews::Text(7056);
    m_strCountFormat = MissionViews::Text(7057);
    m_strChoiceHeader = MissionViews::Text(kChoiceHeaderString);
    m_nHeaderRows = KWindowManager::BreakLine(m_strChoiceHeader, kHeaderWidth, 14);
}

KMissionReward::~KMissionReward() noexcept(false) {
    RewardFreeList(m_vecBonusExp);
    RewardFreeList(m_vecBonusJobExp);
    RewardFreeList(m_vecBonusMoney);
    // The children went with the window tree; only the records are left.
    RewardFreeList(m_vecAlwaysItem);
    RewardFreeList(m_vecSelectItem);
    RewardFreeList(m_vecRandomItem);
    RewardFreeList(m_vecKeyPair);
}

void KMissionReward::class_PropertiesSetup() {}

void KMissionReward::Destroy() {
    K_GUARD_BEGIN
    ClearReward();
    KWindowBase::Destroy();
    K_GUARD_END(u"KMissionReward::Destroy")
}

// ---- filling ----

void KMissionReward::SetMoney(int32_t amount, int32_t moneyKind) {
    K_GUARD_BEGIN
    m_nMoney = amount;
    m_nMoneyKind = moneyKind;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetMoney")
}

void KMissionReward::SetExp(int32_t amount) {
    K_GUARD_BEGIN
    m_nExp = amount;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetExp")
}

void KMissionReward::SetJobExp(int32_t amount) {
    K_GUARD_BEGIN
    m_nJobExp = amount;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetJobExp")
}

void KMissionReward::SetGuildMoney(int32_t amount) {
    K_GUARD_BEGIN
    m_nGuildMoney = amount;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetGuildMoney")
}

void KMissionReward::SetGuildDedication(int32_t amount) {
    K_GUARD_BEGIN
    m_nGuildDedication = amount;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetGuildDedication")
}

void KMissionReward::SetDeityKeyChip(int32_t count) {
    K_GUARD_BEGIN
    m_nDeityKeyChip = count;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetDeityKeyChip")
}

void KMissionReward::AddDeityKeyID(int32_t keyId) {
    K_GUARD_BEGIN
    if (m_nDeityKeyCount == 0) {
        m_nDeityKey1 = keyId;
        m_nDeityKeyCount = 1;
    } else if (m_nDeityKeyCount == 1) {
        m_nDeityKey2 = keyId;
        m_nDeityKeyCount = 2;
    } else {
        MissionViews::Debug(u"Debug: KMissionReward::AddDeityKeyID() ERROR");
    }
    CalcHeight();
    K_GUARD_END(u"KMissionReward::AddDeityKeyID")
}

void KMissionReward::SetBonusMonsterBookLevelUp(int32_t value) {
    K_GUARD_BEGIN
    m_nMonsterBookLevelUp = value;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetBonusMonsterBookLevelUp")
}

void KMissionReward::SetMargin(int32_t amount, int32_t conditionKind, int32_t conditionValue) {
    K_GUARD_BEGIN
    m_nMargin = amount;
    m_MarginCondition = {conditionKind, conditionValue};
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetMargin")
}

void KMissionReward::SetBonusMoneyKind(int32_t moneyKind) {
    K_GUARD_BEGIN
    m_nBonusMoneyKind = moneyKind;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetBonusMoneyKind")
}

void KMissionReward::AddBonus(KVector<SBonusAmount*>& list, int32_t amount, int32_t kind, int32_t value) {
    K_GUARD_BEGIN
    if (IsAddShowBonus(kind, value)) {
        list.PushBack(new SBonusAmount{kind, value, amount});
        // Equal amounts keep the order they came in: a strict comparison
        // in a stable sort.
        std::stable_sort(list.begin(), list.end(),
                         [](const SBonusAmount* a, const SBonusAmount* b) { return a->nAmount < b->nAmount; });
    }
    CalcHeight();
    K_GUARD_END(u"KMissionReward::AddBonus")
}

void KMissionReward::SetBonusMoney(int32_t amount, int32_t conditionKind, int32_t conditionValue) {
    K_GUARD_BEGIN
    AddBonus(m_vecBonusMoney, amount, conditionKind, conditionValue);
    K_GUARD_END(u"KMissionReward::SetBonusMoney")
}

void KMissionReward::SetBonusExp(int32_t amount, int32_t conditionKind, int32_t conditionValue) {
    K_GUARD_BEGIN
    AddBonus(m_vecBonusExp, amount, conditionKind, conditionValue);
    K_GUARD_END(u"KMissionReward::SetBonusExp")
}

void KMissionReward::SetBonusJobExp(int32_t amount, int32_t conditionKind, int32_t conditionValue) {
    K_GUARD_BEGIN
    AddBonus(m_vecBonusJobExp, amount, conditionKind, conditionValue);
    K_GUARD_END(u"KMissionReward::SetBonusJobExp")
}

KItemPicture* KMissionReward::MakePicture(const KBasicString& icon, uint16_t count, int32_t index, uint32_t itemId) {
    K_GUARD_BEGIN
    KWindowBase* window = AddClientWindow(u"KItemPicture", 8, 0, 32, 32, 0, 1);
    if (!window || !window->IsKindOf(KRUNTIME_CLASS(KItemPicture))) {
        if (window) DelClientWindow(window);
        return nullptr;
    }
    auto* picture = static_cast<KItemPicture*>(window);
    picture->SetItemPic(icon, count);
    picture->SetItemIndex(index);
    picture->SetItemID(itemId);
    return picture;
    K_GUARD_END(u"KMissionReward::MakePicture")
}

void KMissionReward::AddAlwaysGetItem(uint32_t itemId, uint16_t count, int32_t hasCondition, int32_t conditionKind,
                                      int32_t conditionValue) {
    K_GUARD_BEGIN
    if (hasCondition && !IsAddShowBonus(conditionKind, conditionValue)) return;
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) {
        MissionViews::Debug(u"DEBUG: KMissionReward::AddAlwaysGetItem() GetItemData");
        return;
    }
    if (m_vecAlwaysItem.Count() >= kIndexRange) {
        MissionViews::Debug(u"DEBUG: KMissionReward::AddAlwaysGetItem() too many items");
        return;
    }
    KItemPicture* picture = MakePicture(attr->strIconName, count, kAlwaysIndexBase + m_vecAlwaysItem.Count(), itemId);
    if (!picture) return;
    m_vecAlwaysItem.PushBack(
        new SRewardItem{itemId, attr->strItemName, picture, hasCondition, conditionKind, conditionValue});
    CalcHeight();
    K_GUARD_END(u"KMissionReward::AddAlwaysGetItem")
}

void KMissionReward::AddSelectGetItem(uint32_t itemId, uint16_t count, int32_t conditionKind, int32_t conditionValue,
                                      int32_t hasCondition) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) {
        MissionViews::Debug(u"DEBUG: KMissionReward::AddSelectGetItem() GetItemData");
        return;
    }
    if (m_vecSelectItem.Count() >= kIndexRange) {
        MissionViews::Debug(u"DEBUG: KMissionReward::AddSelectGetItem() too many items");
        return;
    }
    KItemPicture* picture = MakePicture(attr->strIconName, count, kChoiceIndexBase + m_vecSelectItem.Count(), itemId);
    if (!picture) return;
    m_vecSelectItem.PushBack(
        new SRewardItem{itemId, attr->strItemName, picture, hasCondition, conditionKind, conditionValue});
    m_nSelectItem = -1;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::AddSelectGetItem")
}

void KMissionReward::AddSelectGetKey(int32_t keyId1, int32_t keyId2) {
    K_GUARD_BEGIN
    SDeityKeyAttr* key1 = nullptr;
    SDeityKeyAttr* key2 = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(keyId1, key1) != 0 || !key1 ||
        CDeityKeyManager::Instance()->GetKeyAttr(keyId2, key2) != 0 || !key2)
        return;
    if (m_vecKeyPair.Count() >= kIndexRange) return;
    auto* pair = new SRewardKeyPair;
    pair->nKeyID1 = keyId1;
    pair->nKeyID2 = keyId2;
    pair->strName1 = key1->strName;
    pair->strName2 = key2->strName;
    auto makeLabel = [this](const KBasicString& text, int32_t width) -> KLabel* {
        KWindowBase* window = AddClientWindow(u"KLabel", 8, 0, width, 16, 0, 1);
        if (!window || !window->IsKindOf(KRUNTIME_CLASS(KLabel))) {
            if (window) DelClientWindow(window);
            return nullptr;
        }
        auto* label = static_cast<KLabel*>(window);
        label->SetLabelWidth(width);
        label->SetText(text);
        return label;
    };
    pair->pLabel1 = makeLabel(pair->strName1, 105);
    pair->pLabel2 = makeLabel(pair->strName2, 70);
    const int32_t n = m_vecKeyPair.Count();
    pair->pPicture1 = MakePicture(key1->strText + u"S", 1, kKey1IndexBase + n, uint32_t(keyId1));
    pair->pPicture2 = MakePicture(key2->strText + u"S", 1, kKey2IndexBase + n, uint32_t(keyId2));
    m_vecKeyPair.PushBack(pair);
    m_nSelectKey = -1;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::AddSelectGetKey")
}

void KMissionReward::FreeItems(KVector<SRewardItem*>& list) {
    K_GUARD_BEGIN
    for (SRewardItem* item : list) {
        if (item->pPicture) DelClientWindow(item->pPicture);
        delete item;
    }
    list.Resize(0);
    K_GUARD_END(u"KMissionReward::FreeItems")
}

void KMissionReward::ClearReward() {
    K_GUARD_BEGIN
    FreeItems(m_vecAlwaysItem);
    FreeItems(m_vecSelectItem);
    for (SRewardKeyPair* pair : m_vecKeyPair) {
        if (pair->pPicture1) DelClientWindow(pair->pPicture1);
        if (pair->pPicture2) DelClientWindow(pair->pPicture2);
        if (pair->pLabel1) DelClientWindow(pair->pLabel1);
        if (pair->pLabel2) DelClientWindow(pair->pLabel2);
        delete pair;
    }
    m_vecKeyPair.Resize(0);
    if (MissionViews::SwitchOn(FO_ENABLENEWRANDOMMISSION)) FreeItems(m_vecRandomItem);
    RewardFreeList(m_vecBonusExp);
    RewardFreeList(m_vecBonusJobExp);
    RewardFreeList(m_vecBonusMoney);
    m_nMoney = m_nMargin = m_nExp = m_nJobExp = m_nGuildMoney = m_nGuildDedication = 0;
    m_nDeityKeyChip = m_nDeityKey1 = m_nDeityKey2 = m_nDeityKeyCount = m_nMonsterBookLevelUp = 0;
    m_nRandomMoney = m_nRandomExp = m_nRandomJobExp = m_nRandomValueA = m_nRandomValueB = 0;
    m_nRandomRound = m_nRandomRoundLimit = 0;
    m_bHighlight = 0;
    m_nSelectItem = -1;
    CalcHeight();
    K_GUARD_END(u"KMissionReward::ClearReward")
}

// ---- height ----

bool KMissionReward::HasGeneralReward() const {
    K_GUARD_BEGIN
    return m_vecAlwaysItem.Count() > 0 || m_nMoney > 0 || m_nMargin > 0 || m_nExp > 0 || m_nJobExp > 0 ||
           m_nDeityKeyChip > 0 || m_nDeityKey1 > 0 || m_nDeityKey2 > 0 || m_nGuildMoney > 0 ||
           m_nGuildDedication > 0 || m_vecBonusExp.Count() > 0 || m_vecBonusJobExp.Count() > 0 ||
           m_vecBonusMoney.Count() > 0 || m_nMonsterBookLevelUp != 0;
    K_GUARD_END(u"KMissionReward::HasGeneralReward")
}

bool KMissionReward::HasRandomReward() const {
    K_GUARD_BEGIN
    return MissionViews::SwitchOn(FO_ENABLENEWRANDOMMISSION) &&
           (m_vecRandomItem.Count() > 0 || m_nRandomMoney > 0 || m_nRandomExp > 0 || m_nRandomJobExp > 0 ||
            m_nRandomValueA > 0 || m_nRandomValueB > 0);
    K_GUARD_END(u"KMissionReward::HasRandomReward")
}

void KMissionReward::CalcHeight() {
    K_GUARD_BEGIN
    int32_t h = 0;
    if (m_vecSelectItem.Count() > 0) h = 16 * (m_nHeaderRows + 2 * m_vecSelectItem.Count()) + 20;
    if (m_vecKeyPair.Count() > 0) h += 32 * m_vecKeyPair.Count() + 36;
    if (HasGeneralReward()) {
        h += 26;
        if (m_vecAlwaysItem.Count() > 0) h += 32 * m_vecAlwaysItem.Count() + 10;
        for (int32_t v : {m_nMoney, m_nMargin, m_nExp, m_nJobExp, m_nDeityKeyChip})
            if (v > 0) h += 26;
        if (m_nDeityKey1 != 0) h += 26;
        if (m_nDeityKey2 != 0) h += 26;
        if (m_nMonsterBookLevelUp != 0) h += 26;
        if (m_nGuildMoney > 0) h += 26;
        if (m_nGuildDedication > 0) h += 26;
        for (const KVector<SBonusAmount*>* list : {&m_vecBonusMoney, &m_vecBonusExp, &m_vecBonusJobExp})
            if (list->Count() > 0) h += 16 * list->Count() + 10;
    }
    if (HasRandomReward()) {
        h += 26;
        if (m_vecRandomItem.Count() > 0) h += 32 * m_vecRandomItem.Count() + 10;
        for (int32_t v : {m_nRandomMoney, m_nRandomExp, m_nRandomJobExp, m_nRandomValueA, m_nRandomValueB})
            if (v > 0) h += 26;
        h += 52;
    }
    if (h != 0) h += 30;
    m_nHeight = h;
    OnDirtyNotify();
    K_GUARD_END(u"KMissionReward::CalcHeight")
}

// ---- bonus conditions ----

int32_t KMissionReward::IsAddShowBonus(int32_t kind, int32_t value) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return 0;
    const uint16_t questId = player.MissionState()->m_wCurrentQuestID;
    const SMISSIONATTR* attr = nullptr;
    if (CMissionManager::GetMissionAttrByID(questId, attr) != 0 || !attr) return 0;
    if ((attr->nFlags & SMISSIONATTR::kFlagBonus) == 0) return 0;
    switch (kind) {
        case 0: {
            const SQuestMsgData* quest = nullptr;
            if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestData(questId, quest) != 0 ||
                !quest)
                return 0;
            const int32_t n = quest->sBonus.nMaxCount;
            if (n <= 0) return 0;
            return player.GetBonusRounds() == value / n && player.GetBonusCount() == value % n ? 1 : 0;
        }
        case 1: return player.GetBonusRounds() == value ? 1 : 0;
        case 2: return player.GetMissionBonusInterval() == int64_t(value) ? 1 : 0;
        default: return 0;
    }
    K_GUARD_END(u"KMissionReward::IsAddShowBonus")
}

void KMissionReward::ComposeBonusText(const SBonusCondition& condition) {
    K_GUARD_BEGIN
    m_strBonusText = KBasicString();
    const SQuestMsgData* quest = nullptr;
    if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestData(m_wMissionID, quest) != 0 ||
        !quest)
        return;
    const int32_t n = quest->sBonus.nMaxCount;
    const int32_t value = condition.nValue;
    switch (condition.nKind) {
        case 0:
            if (value < n) {
                m_strBonusText.sprintf(m_strRoundFormat.c_str(), value + 1, n);
            } else {
                const int32_t remainder = n > 0 ? value % n : value;
                const int32_t quotient = n > 0 ? value / n : value;
                KBasicString count, round;
                count.sprintf(m_strCountFormat.c_str(), remainder + 1, n);
                round.sprintf(m_strRoundNumFormat.c_str(), quotient);
                m_strBonusText = count + round;
            }
            break;
        case 1: m_strBonusText.sprintf(m_strRoundsFormat.c_str(), value + 1, n); break;
        case 2: m_strBonusText.sprintf(m_strIntervalFormat.c_str(), value, quest->sBonus.nTimerParagraph); break;
        default: break;
    }
    K_GUARD_END(u"KMissionReward::ComposeBonusText")
}

// ---- the choice ----

int32_t KMissionReward::GetSelectedItemIndex() {
    K_GUARD_BEGIN
    if (m_nSelectItem == -1) return -1;
    if (m_nSelectItem >= 0 && m_nSelectItem < m_vecSelectItem.Count()) return m_nSelectItem;
    MissionViews::Debug(u"Debug\xFF1AKMissionReward::GetSelectedItemIndex()");
    return -1;
    K_GUARD_END(u"KMissionReward::GetSelectedItemIndex")
}

uint32_t KMissionReward::GetSelectedItemID() {
    K_GUARD_BEGIN
    if (m_nSelectItem == -1) return 0;
    if (m_nSelectItem >= 0 && m_nSelectItem < m_vecSelectItem.Count()) return m_vecSelectItem[m_nSelectItem]->dwItemID;
    MissionViews::Debug(u"Debug\xFF1AKMissionReward::GetSelectedItemID()");
    return 0;
    K_GUARD_END(u"KMissionReward::GetSelectedItemID")
}

KMissionReward::SRewardKeyPair* KMissionReward::GetSelectedKey() {
    K_GUARD_BEGIN
    if (m_nSelectKey == -1) return nullptr;
    if (m_nSelectKey >= 0 && m_nSelectKey < m_vecKeyPair.Count()) return m_vecKeyPair[m_nSelectKey];
    MissionViews::Debug(u"Debug\xFF1AKMissionReward::GetSelectedItemID()");
    return nullptr;
    K_GUARD_END(u"KMissionReward::GetSelectedKey")
}

// ---- drawing ----

void KMissionReward::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& text : m_vecDrawnTexts) out.PushBack(text);
    K_GUARD_END(u"KMissionReward::GetDrawnTexts")
}

void KMissionReward::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_nHeight == 0) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    if (mode != 1 && m_bCached) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    m_vecDrawnTexts.Resize(0);
    m_nClipHeight = m_pParent ? m_pParent->m_nHeight : m_nHeight;
    const int32_t x = origin.x + m_nX;
    const int32_t y = origin.y + m_nY;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor title{alpha, 255, 202, 140};
    const KColor white{alpha, 255, 255, 255};
    const KColor red{255, 255, 0, 0};
    auto visible = [this](int32_t r, int32_t h) { return m_nY + r >= 0 && m_nY + r + h <= m_nClipHeight; };
    auto draw = [this](int32_t px, int32_t py, const KBasicString& text, const KColor& color, int32_t size) {
        MissionViews::DrawText(px, py, text, color, size);
        m_vecDrawnTexts.PushBack(text);
    };
    const KBasicString space(u" ");
    const int32_t spaceWidth = MissionViews::TextWidth(space);
    // " ", the amount in its money colour, then the rest.
    auto drawAmount = [&](int32_t py, int32_t amount, const KBasicString& rest, bool money) {
        const KBasicString number = MissionViews::Number(amount);
        draw(x, py, space, white, 14);
        const int32_t ax = x + spaceWidth;
        draw(ax, py, number, money ? GetMoneyAmountDifferColor(number) : white, 14);
        if (!rest.IsEmpty()) draw(ax + MissionViews::TextWidth(number), py, rest, white, 14);
    };
    auto moneyName = [](int32_t kind) {
        KBasicString name;
        CMissionManager::GetMissionGoldTypeString(kind, name);
        return name;
    };
    auto placeItems = [&](KVector<SRewardItem*>& list, int32_t& r, bool highlight, bool cut) {
        for (int32_t i = 0; i < list.Count(); ++i) {
            SRewardItem* item = list[i];
            const bool show = visible(r, 35);
            if (item->pPicture) {
                item->pPicture->MoveToY(r, 0);
                item->pPicture->ShowWindow(show ? eShow_Display : eShow_Hide, 0);
            }
            if (show) {
                KBasicString text = item->strName;
                if (item->bHasCondition) {
                    ComposeBonusText({item->nConditionKind, item->nConditionValue});
                    text += m_strBonusText;
                }
                if (cut) text = RewardCut(text);
                draw(x + 56, y + r + 8, text, highlight && m_bHighlight && i == m_nSelectItem ? red : white, 14);
            }
            r += 32;
        }
    };

    // 1. Title.
    KBasicString heading = MissionViews::Text(kTitleString);
    if (MissionViews::TextWidth(heading) > kTextCutWidth) heading = RewardCut(heading);
    if (visible(0, 20)) draw(x, y, heading, title, 18);

    // 2. Choice block.
    int32_t r = 30;
    if (m_vecSelectItem.Count() > 0) {
        const std::u16string_view header = m_strChoiceHeader.View();
        size_t start = 0;
        for (int32_t i = 0; start <= header.size(); ++i) {
            size_t end = header.find(u'\n', start);
            if (end == std::u16string_view::npos) end = header.size();
            if (visible(30 + 16 * i, 16))
                draw(x, y + 30 + 16 * i, KBasicString(header.substr(start, end - start)), white, 14);
            start = end + 1;
        }
        r = 16 * m_nHeaderRows + 40;
        placeItems(m_vecSelectItem, r, true, true);
        r += 10;
    }

    // 3. Key block.
    if (m_vecKeyPair.Count() > 0) {
        if (visible(r, 16)) draw(x, y + r, MissionViews::Text(kChoiceHeaderString), white, 14);
        r += 26;
        for (int32_t i = 0; i < m_vecKeyPair.Count(); ++i) {
            SRewardKeyPair* pair = m_vecKeyPair[i];
            const bool show = visible(r, 35);
            const int32_t flag = show ? eShow_Display : eShow_Hide;
            const KColor labelColor = m_bHighlight && i == m_nSelectKey ? red : KColor{255, 255, 255, 255};
            if (pair->pPicture1) {
                pair->pPicture1->MoveToY(r, 0);
                pair->pPicture1->ShowWindow(flag, 0);
            }
            if (pair->pPicture2) {
                pair->pPicture2->MoveTo(kKeyPicture2X, r, 0);
                pair->pPicture2->ShowWindow(flag, 0);
            }
            auto placeLabel = [&](KLabel* label, KItemPicture* picture) {
                if (!label) return;
                const int32_t px = picture ? picture->m_nX : 8;
                const int32_t py = picture ? picture->m_nY : r;
                label->MoveTo(px + 34, py + 11, 0);
                label->SetFontColor(labelColor);
                label->ShowWindow(flag, 0);
            };
            placeLabel(pair->pLabel1, pair->pPicture1);
            placeLabel(pair->pLabel2, pair->pPicture2);
            r += 32;
        }
        r += 10;
    }

    // 4. General block.
    if (HasGeneralReward()) {
        if (visible(r, 16)) draw(x, y + r, MissionViews::Text(kGeneralString), white, 14);
        r += 26;
        if (m_vecAlwaysItem.Count() > 0) {
            placeItems(m_vecAlwaysItem, r, false, true);
            r += 10;
        }
        auto bonusRows = [&](KVector<SBonusAmount*>& list, int32_t height, auto&& rest, bool money) {
            if (list.Count() == 0) return;
            for (SBonusAmount* bonus : list) {
                if (visible(r, height)) {
                    ComposeBonusText({bonus->nKind, bonus->nValue});
                    drawAmount(y + r, bonus->nAmount, rest() + m_strBonusText, money);
                }
                r += 16;
            }
            r += 10;
        };
        if (m_nMoney > 0) {
            if (visible(r, 16)) drawAmount(y + r, m_nMoney, space + moneyName(m_nMoneyKind), true);
            r += 26;
        }
        // Only the money row itself (and the random money, which copies it)
        // takes the money colours; the bonus and guild money amounts are
        // white like every other amount.
        bonusRows(m_vecBonusMoney, 16, [&] { return space + moneyName(m_nBonusMoneyKind); }, false);
        if (m_nMargin > 0) {
            if (visible(r, 16)) {
                ComposeBonusText(m_MarginCondition);
                drawAmount(y + r, m_nMargin, MissionViews::Text(kMarginString) + m_strBonusText, false);
            }
            r += 26;
        }
        if (m_nExp > 0) {
            if (visible(r, 16)) drawAmount(y + r, m_nExp, MissionViews::Text(kExpString), false);
            r += 26;
        }
        bonusRows(m_vecBonusExp, 35, [&] { return MissionViews::Text(kExpString); }, false);
        if (m_nJobExp > 0) {
            if (visible(r, 16)) drawAmount(y + r, m_nJobExp, MissionViews::Text(kJobExpString), false);
            r += 26;
        }
        bonusRows(m_vecBonusJobExp, 16, [&] { return MissionViews::Text(kJobExpString); }, false);
        if (m_nDeityKeyChip > 0) {
            if (visible(r, 16)) draw(x, y + r, MissionViews::Text(kChipString) + MissionViews::Number(m_nDeityKeyChip), white, 14);
            r += 26;
        }
        for (int32_t keyId : {m_nDeityKey1, m_nDeityKey2}) {
            if (keyId <= 0) continue;
            SDeityKeyAttr* key = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(keyId, key) != 0 || !key) {
                // A key without a record takes no row; the rest is drawn.
                MissionViews::Debug(u"DEBUG: KMissionReward::RenderWindow() GetKeyAttr");
                continue;
            }
            if (visible(r, 16)) {
                KBasicString text = space + MissionViews::Text(kKeyString) + u" [" + key->strName + u" ]";
                if (IsDebugOutputOn()) text += KBasicString(u"(Debug:") + MissionViews::Number(keyId) + u")";
                draw(x, y + r, text, white, 14);
            }
            r += 26;
        }
        if (m_nMonsterBookLevelUp != 0) {
            if (visible(r, 16)) draw(x, y + r, MissionViews::Text(kMonsterBookString), white, 14);
            r += 26;
        }
        if (m_nGuildMoney > 0) {
            if (visible(r, 16)) drawAmount(y + r, m_nGuildMoney, space + moneyName(0), false);
            r += 26;
        }
        if (m_nGuildDedication > 0) {
            if (visible(r, 16))
                draw(x, y + r, MissionViews::Text(kDedicationString) + space + MissionViews::Number(m_nGuildDedication),
                     white, 14);
            r += 26;
        }
    }

    // 5. Random block.
    if (HasRandomReward()) {
        if (visible(r, 16)) draw(x, y + r, MissionViews::Text(kRandomTitleString), KColor{255, 192, 0, 76}, 14);
        r += 26;
        if (visible(r, 16)) {
            KBasicString text = MissionViews::Text(kRandomRoundString);
            text += KBasicString(u"(") + MissionViews::Number(m_nRandomRound) + u"/" +
                    MissionViews::Number(m_nRandomRoundLimit) + u")";
            draw(x, y + r, text, KColor{255, 192, 0, 0}, 14);
        }
        r += 26;
        auto row = [&](int32_t amount, const KBasicString& rest, bool money) {
            if (amount == 0) return;
            if (visible(r, 16)) drawAmount(y + r, amount, rest, money);
            r += 26;
        };
        row(m_nRandomExp, MissionViews::Text(kExpString), false);
        row(m_nRandomJobExp, MissionViews::Text(kJobExpString), false);
        row(m_nRandomMoney, space + moneyName(m_nRandomMoneyKind), true);
        row(m_nRandomValueA, MissionViews::Text(7056), false);
        row(m_nRandomValueB, MissionViews::Text(7057), false);
        placeItems(m_vecRandomItem, r, false, false);
    }

    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMissionReward::RenderWindow")
}
