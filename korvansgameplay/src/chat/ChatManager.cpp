/*
 * Turns chat text with codes between backslashes into link records or plain shown text, and
 * supports the chat area with channel labels, debug lines, name menus and a name filter.
 * ReplaceHyperLinkString resets the parser state, then hands each body between two backslashes to
 * ParseSingleHyperLink, which fills a record or refuses the code. Colour and bracket codes change
 * members that later codes in the same text read, so codes must be parsed in order. An item's
 * packed data travels apart from its code: SeparateItemPackdata4String stores it as pending, and
 * the next "T" code uses it up.
 */
#include "chat/ChatManager.h"

#include "core/KException.h"

#include <string>
#include <string_view>

#include "audio/KAudioManager.h"
#include "base/GamePlaySettings.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/EngineFeatureSwitches.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/MotionManager.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "files/KSystemConfig.h"

REGISTER_KSINGLETON(CChatManager);

namespace {
// The head bubbles' text goes through the running chat manager's parser.
int32_t PrepareBubbleText(KBasicString& text) {
    // Without a chat manager the text stays as it is and the result is 0.
    if (!CChatManager::Exists()) return 0;
    CChatManager* chat = CChatManager::Instance();
    // The item pack has to be split off first, because the replacing step reads it when it meets a
    // "T" code.
    const int32_t split = chat->SeparateItemPackdata4String(text);
    // Results other than 0 and 101 go back to the caller before any link code is replaced.
    if (split != 0 && split != 101) return split;
    chat->ReplaceHyperLinkString(text);
    return split;
}
// Installed while the program loads; the callback itself checks whether the manager exists.
[[maybe_unused]] const bool s_bBubbleTextHookInstalled = (SBubbleTextHook::Install({&PrepareBubbleText}), true);
}  // namespace

namespace {

// Colours of the links that have their own (alpha, red, green, blue).
constexpr KColor kChatLinkStringColor{255, 0, 0, 255};
constexpr KColor kChatMapInfoColor{255, 255, 140, 255};

// A decimal number as the code bodies write them: leading white space and
// a sign, digits up to the first other character; no digits read as 0.
int32_t ChatReadNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // Clamping after each digit keeps the value far inside 64 bits however long the number is. The
    // lowest result is therefore -2147483647.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;  // a longer number saturates
    }
    return int32_t(negative ? -value : value);
}

// The number after position `at` (the letter) of a body; 0 past its end.
int32_t ChatNumberAfter(std::u16string_view body, size_t at) {
    // A letter at the very end of the body is allowed: the view after it is empty and reads as 0.
    return at + 1 <= body.size() ? ChatReadNumber(body.substr(at + 1)) : 0;
}

// Starting at 1 passes over the code's own letter. A start at or past the end finds nothing.
size_t ChatFind(std::u16string_view body, char16_t letter, size_t from = 1) {
    return from < body.size() ? body.find(letter, from) : std::u16string_view::npos;
}

// Reads "R" nnn "G" nnn "B" nnn into a colour's red, green and blue: false
// when a letter is missing (the colour unchanged).
bool ChatReadRGB(std::u16string_view body, KColor& color) {
    // The three letters are looked up separately, so their order does not matter. "CR255G128B0"
    // gives 255, 128 and 0.
    const size_t r = ChatFind(body, u'R'), g = ChatFind(body, u'G'), b = ChatFind(body, u'B');
    if (r == std::u16string_view::npos || g == std::u16string_view::npos || b == std::u16string_view::npos)
        return false;
    // At most three characters are read, and a following letter ends the number sooner: in "G12B7"
    // green is 12.
    auto three = [&](size_t at) { return uint8_t(ChatReadNumber(body.substr(at + 1, 3))); };
    color.r = three(r);
    color.g = three(g);
    color.b = three(b);
    return true;
}

KBasicString ChatString(std::u16string_view text) { return KBasicString(text); }

}  // namespace

// Loads the channel labels from the string table. It returns 0 even when the string manager does
// not exist yet, and the labels then stay as they were, so it has to run after that manager is
// created.
int CChatManager::Init() {
    K_GUARD_BEGIN
    if (!CStringInfoManager::Exists()) return 0;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    for (int32_t i = 0; i < kChannelLabels; ++i) strings->GetStringInfoData(kChannelLabelIds[i], m_strChannelLabel[i]);
    return 0;
    K_GUARD_END(u"CChatManager::Init")
}

const KBasicString& CChatManager::GetChannelLabel(int32_t position) const {
    K_GUARD_BEGIN
    if (position < 0 || position >= kChannelLabels) return m_strSpareLabel;
    return m_strChannelLabel[position];
    K_GUARD_END(u"CChatManager::GetChannelLabel")
}

void CChatManager::SetChannelLabel(int32_t position, const KBasicString& label) {
    K_GUARD_BEGIN
    if (position >= 0 && position < kChannelLabels) m_strChannelLabel[position] = label;
    K_GUARD_END(u"CChatManager::SetChannelLabel")
}

int CChatManager::IsCountryWarMap() const {
    K_GUARD_BEGIN
    const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
    // Being on no map counts as 0.
    return map && map->m_eInstanceType == 12 ? 1 : 0;
    K_GUARD_END(u"CChatManager::IsCountryWarMap")
}

void CChatManager::SetItemLinkHooks(const SItemLinkHooks& hooks) { K_GUARD_BEGIN SItemLinkHooks::Install(hooks);  K_GUARD_END(u"CChatManager::SetItemLinkHooks") }

const SItemLinkHooks& CChatManager::GetItemLinkHooks() { K_GUARD_BEGIN return SItemLinkHooks::Installed();  K_GUARD_END(u"CChatManager::GetItemLinkHooks") }

// ---- debug lines -------------------------------------------------------------

void CChatManager::ShowDebugText(const char16_t* text) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString line(text);
    line += u"\n";
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    K_GUARD_END(u"CChatManager::ShowDebugText")
}

void CChatManager::ShowDebugString(uint32_t stringId) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(stringId, text);
    // The text goes through ShowDebugText, which adds the line break.
    ShowDebugText(text.c_str());
    K_GUARD_END(u"CChatManager::ShowDebugString")
}

// ---- the parser ----------------------------------------------------------------

void CChatManager::BeginTextParse() {
    // Clears what an earlier text left behind, so its colour or bracket mode cannot leak into the
    // next one. The override colour itself is not reset because it is read only while its flag is
    // set.
    m_bColorOverride = 0;
    m_bBracketMode = 0;
    m_nBracketValue = 0;
}

int CChatManager::ParseSingleHyperLink(const KBasicString& body, SHyperLinkData* link, const KColor& defaultColor) {
    K_GUARD_BEGIN
    return ParseSingleHyperLink(body.View(), link, defaultColor);
    K_GUARD_END(u"CChatManager::ParseSingleHyperLink")
}

// Fills the link from the battle message whose name or code equals the text. It works only on maps
// of instance type 1 or 12, and each false return comes before the link is touched. The colour is
// left to the caller.
bool CChatManager::ParseBattleMessage(std::u16string_view name, SHyperLinkData* link, bool brackets) {
    K_GUARD_BEGIN
    const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
    if (!map) return false;
    const int32_t type = map->m_eInstanceType;
    if (type != 1 && type != 12) return false;
    if (!CMotionManager::Exists()) return false;
    const CMotionManager* motions = CMotionManager::Instance();
    const SMotionData* row = nullptr;
    // The loop ends at the first match, so an earlier row wins when two share a name or code.
    for (int32_t i = 0; i < motions->GetMotionCount() && !row; ++i) {
        const SMotionData* candidate = motions->GetMotionDataByIndex(i);
        if (candidate && candidate->m_byKind == eMotionKind_BattleMessage &&
            (candidate->m_strName.View() == name || candidate->m_strCode.View() == name))
            row = candidate;
    }
    if (!row) return false;
    link->m_wKind = HyperLinkSocialMotion;
    link->m_nValue = int32_t(row->m_unMotionID);
    // With brackets the link shows the row's message text as "[S...]"; without them it shows the
    // row's name.
    if (brackets) {
        KBasicString message;
        if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(row->m_nMessageID), message);
        link->m_strText = KBasicString(u"[S");
        link->m_strText += message;
        link->m_strText += u"]";
    } else {
        link->m_strText = row->m_strName;
    }
    // The flag allows one sound: it is cleared once a row with a sound has been handled, and a row
    // without one leaves it set for a later code.
    if (m_bPlayBattleMessageSound && row->m_strSound != u"NONE" && !row->m_strSound.IsEmpty()) {
        const std::u16string_view sound = row->m_strSound.View();
        const size_t dot = sound.find(u'.');
        // "Pack.Hit" gives package "Pack" and object "Hit". Without a dot the whole text is the
        // package and the object is empty. The region suffix below goes on the package alone, so
        // region 2 plays from "PackJP".
        KBasicString package = ChatString(sound.substr(0, dot));
        const KBasicString object = dot == std::u16string_view::npos ? KBasicString() : ChatString(sound.substr(dot + 1));
        const int32_t region = KSystemConfig::LoadedRegionNo();
        if (region == 2) package += u"JP";
        if (region == 3) package += u"EN";
        if (KAudioManager::Exists()) KAudioManager::Instance()->Play2DSound(nullptr, package, object, 1, nullptr, nullptr, 0.0, 0);
        m_bPlayBattleMessageSound = 0;
    }
    return true;
    K_GUARD_END(u"CChatManager::ParseBattleMessage")
}

// Parses one body, without its backslashes. Returns 1 when the code was understood, 0 when it was
// refused and -1 for a null link. A refused code may already have written part of the record, so
// use the link only after 1. Codes that look up game data are refused when their manager, hook or
// row is missing.
int CChatManager::ParseSingleHyperLink(std::u16string_view body, SHyperLinkData* link, const KColor& defaultColor) {
    K_GUARD_BEGIN
    if (!link) return -1;
    if (body.empty()) return 0;
    const bool open = body[0] != u'/';
    const char16_t letter = open ? body[0] : (body.size() > 1 ? body[1] : char16_t(0));
    // Brackets are the normal case. "X0" turns them off, "X1" keeps them on, and "/X" returns to
    // the normal case whatever digit came before.
    const bool brackets = m_bBracketMode == 0 || m_nBracketValue != 0;
    // A colour code still in force wins over the caller's default. The item, numbered text and map
    // position codes below have their own default instead.
    const KColor linkColor = m_bColorOverride ? m_dwOverrideColor : defaultColor;
    // The display text is built in place: the record's buffer is reused.
    auto setShown = [&](std::u16string_view name, bool bracket) {
        if (!bracket) {
            link->m_strText.Assign(name.data(), int32_t(name.size()));
            return;
        }
        m_strScratch.assign(u"[");
        m_strScratch.append(name);
        m_strScratch += u']';
        link->m_strText.Assign(m_strScratch.data(), int32_t(m_strScratch.size()));
    };
    auto bracketed = [&](std::u16string_view name) { setShown(name, brackets); };
    const std::u16string_view rest = body.size() > 1 ? body.substr(1) : std::u16string_view();

    switch (letter) {
    case u'C': {
        // "C" changes parser state for the links that follow and shows nothing: its empty text
        // makes the code vanish when links are replaced.
        link->m_wKind = HyperLinkNone;
        link->m_strText.Empty();
        m_bColorOverride = open ? 1 : 0;
        if (!open) return 1;
        if (ChatReadRGB(body, m_dwOverrideColor)) return 1;
        ShowDebugString(kColorFormatStringId);
        return 0;
    }
    case u'c': {
        // Unlike "C", this code leaves the parser state alone. The colour and its on or off value
        // go into the record, for whoever reads the links.
        link->m_wKind = HyperLinkNormalColor;
        link->m_strText.Empty();
        link->m_nValue = open ? 1 : 0;
        if (!open) return 1;
        if (ChatReadRGB(body, link->m_Color)) return 1;
        ShowDebugString(kColorFormatStringId);
        return 0;
    }
    case u'X':
        link->m_wKind = HyperLinkNone;
        link->m_strText.Empty();
        m_bBracketMode = open ? 1 : 0;
        // A missing or non-digit character counts as 0, so a bare "X" hides brackets just as "X0"
        // does.
        if (open) m_nBracketValue = body.size() > 1 && body[1] >= u'0' && body[1] <= u'9' ? body[1] - u'0' : 0;
        return 1;
    default:
        break;
    }
    if (!open) return 0;  // only the state codes have a closing form

    switch (letter) {
    case u'N': {
        link->m_wKind = HyperLinkName;
        std::u16string_view name = rest;
        // "N" with no name after it stands for the main player's own name.
        if (name.empty() && KPlayerFace::MainPlayer()) name = KPlayerFace::MainPlayer().GetName().View();
        bracketed(name);
        link->m_Color = linkColor;
        return 1;
    }
    case u'M':
        link->m_wKind = HyperLinkMap;
        bracketed(rest);
        link->m_Color = linkColor;
        return 1;
    case u'P': {
        // NPC ids are 16 bits: the number's low 16 bits name the NPC.
        const int32_t id = int32_t(uint16_t(ChatNumberAfter(body, 0)));
        SNPCData* npc = nullptr;
        if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(id, npc) != 0 || !npc) return 0;
        link->m_wKind = HyperLinkNPC;
        bracketed(npc->m_strName.View());
        link->m_nValue = int32_t(uint16_t(id));
        link->m_Color = linkColor;
        return 1;
    }
    case u'I': {
        const int32_t id = ChatNumberAfter(body, 0);
        SItemLinkInfo& item = m_ItemScratch;
        const SItemLinkHooks& hooks = SItemLinkHooks::Installed();
        // Item data comes through installed hooks; until they are set, item codes are refused.
        if (!hooks.LookUpItem || !hooks.LookUpItem(uint32_t(id), item)) return 0;
        link->m_wKind = HyperLinkItem;
        bracketed(item.m_strName.View());
        link->m_nValue = id;
        // The count is optional: "I100C5" is item 100 with count 5, and "I100" gets count 0.
        const size_t count = ChatFind(body, u'C');
        link->m_wCount = count == std::u16string_view::npos ? 0 : uint16_t(ChatNumberAfter(body, count));
        // An item link takes the item's own colour, not the caller's default.
        link->m_Color = m_bColorOverride ? m_dwOverrideColor : item.m_Color;
        return 1;
    }
    case u'T': {
        if (m_PendingItemPack.IsEmpty()) return 0;
        // The loop below writes two bytes for each 16-bit unit, so the two arrays must have the
        // same size.
        static_assert(sizeof(link->m_abyItemPack) == sizeof(m_PendingItemPack.m_awPackData));
        for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i) {
            // Low byte first: the unit 0x1234 is stored as 0x34, 0x12.
            link->m_abyItemPack[2 * i] = uint8_t(m_PendingItemPack.m_awPackData[i]);
            link->m_abyItemPack[2 * i + 1] = uint8_t(m_PendingItemPack.m_awPackData[i] >> 8);
        }
        // The pack is used up before the hooks run, so a pack that fails to unpack is not tried
        // again by the next "T" code. Only its first unit is cleared; the forge name and lower
        // level read further down are still there.
        m_PendingItemPack.m_awPackData[0] = 0;  // each pack serves one "T" code
        uint32_t itemId = 0;
        const SItemLinkHooks& hooks = SItemLinkHooks::Installed();
        if (!hooks.UnpackItem || !hooks.UnpackItem(link->m_abyItemPack.data(), itemId)) return 0;
        SItemLinkInfo& item = m_ItemScratch;
        if (!hooks.LookUpItem || !hooks.LookUpItem(itemId, item)) return 0;
        link->m_dwItemId = itemId;
        link->m_wKind = HyperLinkPackedItem;
        bracketed(item.m_strName.View());
        link->m_Color = m_bColorOverride ? m_dwOverrideColor : item.m_Color;
        if (EngineFeatureSwitches().bForgeName) {
            // The stored length is checked before it is used to read the fixed buffer. A length
            // out of range empties the name, so a reused record keeps no old one.
            const int32_t length = m_PendingItemPack.m_nForgeNameLength;
            if (length >= 1 && length <= SItemLinkSplitRecord::kMaxForgeNameUnits)
                link->m_strForgeName = KBasicString(m_PendingItemPack.m_awForgeName, length);
            else
                link->m_strForgeName.Empty();
        }
        if (EngineFeatureSwitches().bEquipLowerLevel) link->m_nLowerLevel = m_PendingItemPack.m_nLowerLevel;
        return 1;
    }
    case u'L': {
        const size_t s = ChatFind(body, u'S');
        // Text directly after the letter, as in "LSabc", is refused because the number is missing.
        // "L7Shello" gives the value 7 and the text "hello".
        if (s == std::u16string_view::npos || s == 1) return 0;
        link->m_wKind = HyperLinkNumberedText;
        link->m_nValue = int32_t(uint16_t(ChatNumberAfter(body, 0)));
        bracketed(body.substr(s + 1));
        link->m_Color = m_bColorOverride ? m_dwOverrideColor : kChatLinkStringColor;
        return 1;
    }
    case u'm': {
        // "m12X100Y200STown" is map 12 at 100, 200, shown as "Town". Without the S part the map's
        // own name is shown.
        const size_t x = ChatFind(body, u'X'), y = ChatFind(body, u'Y'), s = ChatFind(body, u'S');
        const int32_t mapId = ChatNumberAfter(body, 0);
        SMapData* map = nullptr;
        if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(uint32_t(mapId), map) != 0 || !map)
            return 0;
        link->m_wKind = HyperLinkMapPosition;
        // Map positions are shown without brackets, whatever the bracket mode says.
        setShown(s != std::u16string_view::npos ? body.substr(s + 1) : map->m_strMapName.View(), false);
        link->m_nValue = mapId;
        link->m_Color = m_bColorOverride ? m_dwOverrideColor : kChatMapInfoColor;
        // The record is already partly filled at this point; the 0 returned tells the caller not
        // to use it.
        if (x == std::u16string_view::npos || y == std::u16string_view::npos) {
            link->m_nX = link->m_nY = 0;
            ShowDebugText(u"Chat MapInfo m Format ERROR!");
            return 0;
        }
        link->m_nX = ChatNumberAfter(body, x);
        link->m_nY = ChatNumberAfter(body, y);
        return 1;
    }
    case u'S':
        if (!ParseBattleMessage(rest, link, brackets)) return 0;
        link->m_Color = linkColor;
        return 1;
    default:  // "n" among them: a line break of the rich text editor, no code
        ShowDebugString(kUnknownCodeStringId);
        return 0;
    }
    K_GUARD_END(u"CChatManager::ParseSingleHyperLink")
}

void CChatManager::ReplaceHyperLinkString(KBasicString& text, int32_t withBrackets) {
    K_GUARD_BEGIN
    BeginTextParse();
    // This has to follow BeginTextParse, which resets the mode. Mode 1 with the value 0 set there
    // means no brackets, as if the text began with "X0".
    m_bBracketMode = withBrackets ? 0 : 1;
    std::u16string out(text.View());
    const KColor defaultColor{255, 0, 0, 0};
    size_t a = out.find(u'\\');
    while (a != std::u16string::npos) {
        const size_t b = out.find(u'\\', a + 1);
        // A last backslash without a partner opens no code and stays in the text.
        if (b == std::u16string::npos) break;
        SHyperLinkData link;
        const std::u16string body = out.substr(a + 1, b - a - 1);
        if (ParseSingleHyperLink(std::u16string_view(body), &link, defaultColor) != 0) {
            const std::u16string_view shown = link.m_strText.View();
            out.replace(a, b - a + 1, shown);
            // The search goes on behind the inserted text, so a backslash inside a name is not
            // parsed as a new code.
            a = out.find(u'\\', a + shown.size());
        } else {
            a = b;  // the closing backslash opens the next attempt
        }
    }
    EndTextParse();
    // The result is cut to 4095 units, counted after the replacing, when the text may have grown.
    text = KBasicString(std::u16string_view(out).substr(0, std::min<size_t>(out.size(), 4095)));
    K_GUARD_END(u"CChatManager::ReplaceHyperLinkString")
}

// Wraps the text in "X0" and "/X" codes so that links inside it are shown without brackets.
void CChatManager::AddFormatTxt_AttachNoBrackets(KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    // Text that already starts with an "X" code is left alone, so a second call changes nothing.
    if (view.size() >= 2 && view[0] == u'\\' && view[1] == u'X') return;
    static constexpr std::u16string_view kLetters = u"TIPSNMCcXn/";
    KBasicString out(u"\\X0\\");
    // The space keeps a first letter such as the T of "Town" from standing right behind a
    // backslash, where it would look like the start of a code.
    if (!view.empty() && kLetters.find(view[0]) != std::u16string_view::npos) out += u" ";
    out += text;
    out += u" \\/X\\";
    text = out;
    K_GUARD_END(u"CChatManager::AddFormatTxt_AttachNoBrackets")
}

void CChatManager::RemoveBrackets(KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    const size_t open = view.find(u'['), close = view.find(u']');
    if (open == std::u16string_view::npos || close == std::u16string_view::npos) return;
    if (close < open) return;  // "]" before "[": no bracketed part
    // What stands outside the brackets is dropped too: "a[b]c" becomes "b". Text without both
    // brackets is returned unchanged above.
    text = ChatString(view.substr(open + 1, close - open - 1));
    K_GUARD_END(u"CChatManager::RemoveBrackets")
}

// Opens the popup menu for a clicked name. The menu opens even when no actor of that name is
// found; the request then carries the name without a target.
void CChatManager::ShowNameLinkMenu(KWindowBase* owner, KMenuItemData* menu, const KBasicString& linkText) {
    K_GUARD_BEGIN
    KBasicString name = linkText;
    RemoveBrackets(name);
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 6;
    request.m_pOwner = owner;
    request.m_nPopupKind = 0;
    request.m_pMenuData = menu;
    request.m_strTargetName = name;
    // The menu opens where the player clicked the name.
    if (CInputManager::Exists()) {
        request.m_nX = CInputManager::Instance()->m_ptCursor.x;
        request.m_nY = CInputManager::Instance()->m_ptCursor.y;
    }
    SGamePlaySettings* game = GamePlaySettings();
    // A missing settings object or bridge just skips the actor lookup.
    if (GameClientBridge* bridge = game ? game->GetGameBridge() : nullptr) {
        KActor* actor = nullptr;
        if (bridge->FindKActor(name, &actor) && actor) {
            request.m_pTargetPawn = actor;
            auto* pawn = dynamic_cast<KPawnBase*>(actor);
            // An actor that is not a KPawnBase is still set as the target, with the id 0.
            const uint64_t id = pawn ? pawn->GetObjectID() : 0;
            // The 64-bit id travels as two halves: 0x0000000500000007 gives low 7 and high 5.
            request.m_dwTargetIdLow = uint32_t(id);
            request.m_dwTargetIdHigh = uint32_t(id >> 32);
        }
    }
    if (KOrvansWindowManager::Exists()) {
        // The request is passed to the update first and then shown, so the menu appears with this
        // target's data.
        KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
        KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
    }
    K_GUARD_END(u"CChatManager::ShowNameLinkMenu")
}

// ---- item links ----------------------------------------------------------------

int CChatManager::SeparateItemPackdata4String(const KBasicString& text, KBasicString& plain, SChatItemPack& pack) {
    K_GUARD_BEGIN
    return KItemLinkText::Separate(text, plain, pack);
    K_GUARD_END(u"CChatManager::SeparateItemPackdata4String")
}

int CChatManager::ComposeItemPackdata2String(const KBasicString& plain, KBasicString& out, const SChatItemPack& pack) {
    K_GUARD_BEGIN
    return KItemLinkText::Compose(plain, out, pack);
    K_GUARD_END(u"CChatManager::ComposeItemPackdata2String")
}

int32_t CChatManager::SeparateItemPackdata4String(KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString plain;
    SChatItemPack pack;
    const int result = SeparateItemPackdata4String(text, plain, pack);
    // The pending pack and the text change together, and only on kLinkDone; otherwise both keep
    // their old values.
    if (result == KItemLinkText::kLinkDone) {
        m_PendingItemPack = pack;
        text = plain;
    }
    return result;
    K_GUARD_END(u"CChatManager::SeparateItemPackdata4String")
}

void CChatManager::ComposeItemPackdata2String(KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString out;
    // The counterpart of the split above: the pending pack is joined to the text again, and a
    // failure leaves the text as it was.
    if (ComposeItemPackdata2String(text, out, m_PendingItemPack) == KItemLinkText::kLinkDone) text = out;
    K_GUARD_END(u"CChatManager::ComposeItemPackdata2String")
}

namespace {

bool ChatNameCharacterAllowed(char16_t c, int32_t region) {
    // ASCII digits and letters pass in each region; the switch adds to them.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    const bool ideograph = c >= 0x4E00 && c <= 0x9FA3;
    switch (region) {
        case 2:
            // Region 2 also takes hiragana and katakana, including the half-width forms.
            return ideograph || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
                   (c >= 0xFF66 && c <= 0xFF9D);
        case 6:
            // The Turkish letters outside ASCII. Ideographs are not accepted in this region.
            for (char16_t letter : std::u16string_view(u"\u00C7\u00D6\u00DC\u00E7\u00F6\u00FC\u011E\u011F\u0130\u0131\u015E\u015F"))
                if (c == letter) return true;
            return false;
        case 7: return false;
        default: return ideograph;
    }
}

}  // namespace

// Copies the allowed characters of the typed text and silently drops the others. A null text gives
// an empty result, and the return value is 1 in every case.
int CChatManager::NameFilterCallback(const char16_t* typed, char16_t* out, int32_t capacity) {
    K_GUARD_BEGIN
    if (!out || capacity <= 0) return 1;
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    int32_t n = 0;
    // One unit is held back for the terminator: a capacity of 17 takes at most 16 characters.
    // Dropped characters do not use up space, so later allowed ones can still fit.
    for (const char16_t* p = typed; p && *p && n < capacity - 1; ++p)
        if (ChatNameCharacterAllowed(*p, region)) out[n++] = *p;
    out[n] = 0;
    return 1;
    K_GUARD_END(u"CChatManager::NameFilterCallback")
}
