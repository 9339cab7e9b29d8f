/*
 * Loads the quest message table and answers lookups of a message's text and colour by number. Init
 * reads the file and hands its text to ParseQuestMsg, which stores the version and then treats the
 * text of each msg element as a key into CStringInfoManager, so the string tables must be loaded
 * first. SetMsg and SetMsgColor fill two maps that share the same ids, and GetMsg and GetMsgColor
 * read them. ReplaceMsgKeyWord stands apart and touches neither map.
 */
#include "missions/QuestMsgManager.h"

#include <tinyxml.h>

#include <string>

#include "MissionFiles.h"
#include "PlatformText.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "ui/KLayoutReader.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CQuestMsgManager);

namespace {

constexpr const char16_t* kQuestMsgSource = u"src\\QuestMsgManager";

// Null becomes an empty string, so a missing attribute or text can be passed straight in.
KBasicString QuestMsgWide(const char* utf8) { return KBasicString(Platform::Utf8ToUtf16(utf8 ? utf8 : "").c_str()); }

}  // namespace

int CQuestMsgManager::Init() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::BaseTableRegion();
    // Used for the log lines only; ReadWholeFile gets the folder and the file name separately.
    const KBasicString plain = MissionFiles::PlainPath(MissionFiles::kClientSide2, kFileName);
    std::string text;
    if (!MissionFiles::ReadWholeFile(MissionFiles::kClientSide2, kFileName, text)) {
        if (region != 0)
            MissionFiles::Log(LOG_ERROR, u"CQuestMsgManager::Init() open file %s  Region=%d error...\n", plain, region);
        else
            MissionFiles::Log(LOG_ERROR, u"CQuestMsgManager::Init() open file %s error...\n", plain);
        return -1;
    }
    return ParseQuestMsg(text.c_str());
    K_GUARD_END(u"CQuestMsgManager::Init")
}

// Returns 0 once every msg is stored, or -1 at the first key that can't be resolved or id that
// repeats. Entries stored before the failure stay in the maps; ClearMagTable empties them.
int CQuestMsgManager::ParseQuestMsg(const char* text) {
    K_GUARD_BEGIN
    TiXmlDocument document;
    const KBasicString source = MissionFiles::PlainPath(MissionFiles::kClientSide2, kFileName);
    // A broken document is logged by the parser and holds no version below.
    if (!LayoutParseText(document, text ? text : "", source.c_str())) document.Clear();
    // Non-zero means that Quest, ExportVersion or its text is absent. The number is stored in
    // m_nVersion, not compared with an expected one.
    if (ParseQuestMsg_Version(m_nVersion, document) != 0) {
        MissionFiles::Log(LOG_ERROR, u"CQuestMsgManager::Init() Project Setting ERROR!! Mission File Version No Match!!\n");
        K_FATAL_ASSERT(kQuestMsgSource, 96, u"ERROR");
    }
    // The version check above returns 0 only when a Quest element exists, which is what makes the
    // dereference in the loop valid.
    TiXmlElement* quest = document.FirstChildElement("Quest");
    for (TiXmlElement* msg = quest->FirstChildElement("msg"); msg; msg = msg->NextSiblingElement("msg")) {
        const char* id = msg->Attribute("id");
        if (!id) {
            MissionFiles::Log(LOG_ERROR, u"QuestMsg.xml ERROR!! Quest lost msg id data. strMsgID=%s\n", KBasicString());
            K_FATAL_ASSERT(kQuestMsgSource, 117, u"Quest lost msg id data!");
        }
        const KBasicString idText = QuestMsgWide(id);
        const char* keyText = msg->GetText();
        if (!keyText) {
            MissionFiles::Log(LOG_ERROR, u"QuestMsg.xml ERROR!! msg is NULL. strMsgID=%s\n", idText);
            K_FATAL_ASSERT(kQuestMsgSource, 125, u"Quest lost msg inside data!");
        }
        // The file holds no display text: the element's content is a key, and the string manager
        // supplies the wording.
        const KBasicString key = QuestMsgWide(keyText);
        KBasicString value;
        // Exists is asked first, so a missing string manager ends in the same error path as an
        // unknown key.
        const CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
        if (!strings || strings->GetMissionStringInfoData(key, value) != 0) {
            MissionFiles::Log(LOG_ERROR, u"QuestMsg.xml ERROR!! msg NonFound. Key=[%s]\n", key);
            return -1;
        }
        // Starting value for a key whose colour lookup writes nothing; the result of that lookup
        // is not tested, so a missing colour doesn't fail the load.
        uint32_t colour = 0xFFFFFFFFu;
        strings->GetMissionStringInfoDataColor(key, colour);
        // A repeated id gives 100 here, which turns into -1 and ends the whole load.
        if (SetMsg(idText, value) != 0) return -1;
        if (SetMsgColor(idText, colour) != 0) return -1;
    }
    return 0;
    K_GUARD_END(u"CQuestMsgManager::ParseQuestMsg")
}

void CQuestMsgManager::Destroy() {
    K_GUARD_BEGIN
    ClearMagTable();
    DeleteSelf();
    K_GUARD_END(u"CQuestMsgManager::Destroy")
}

int32_t CQuestMsgManager::ClearMagTable() {
    K_GUARD_BEGIN
    m_mapMsg.Clear();
    m_mapMsgColor.Clear();
    return 0;
    K_GUARD_END(u"CQuestMsgManager::ClearMagTable")
}

// Writes out only on success, so on -1 the caller's version keeps its earlier value.
int32_t CQuestMsgManager::ParseQuestMsg_Version(int32_t& out, TiXmlDocument& document) {
    K_GUARD_BEGIN
    TiXmlElement* quest = document.FirstChildElement("Quest");
    if (!quest) return -1;
    TiXmlElement* version = quest->FirstChildElement("ExportVersion");
    if (!version || !version->GetText()) return -1;
    out = MissionFiles::ParseLeadingInt(QuestMsgWide(version->GetText()).c_str());
    return 0;
    K_GUARD_END(u"CQuestMsgManager::ParseQuestMsg_Version")
}

// SetMsg and SetMsgColor both take their key from here, which keeps the two maps in step. Ids that
// are spelt differently but parse to the same number count as one entry.
uint32_t CQuestMsgManager::ParseMsgId(const KBasicString& idText) {
    K_GUARD_BEGIN
    return uint32_t(MissionFiles::ParseLeadingInt(idText.c_str()));
    K_GUARD_END(u"CQuestMsgManager::ParseMsgId")
}

// The first text stored for an id wins: a second one is logged and refused with 100. The Contains
// test also keeps the rule of InsertUniqueResize that the key is new.
int32_t CQuestMsgManager::SetMsg(const KBasicString& idText, const KBasicString& text) {
    K_GUARD_BEGIN
    const uint32_t id = ParseMsgId(idText);
    if (m_mapMsg.Contains(id)) {
        MissionFiles::Log(LOG_ERROR, u"CQuestMsgManager::SetMsg() msg is repetition. strMsgId=%s, strData=%s\n", idText,
                          text);
        return 100;
    }
    m_mapMsg.InsertUniqueResize(id, text);
    return 0;
    K_GUARD_END(u"CQuestMsgManager::SetMsg")
}

int32_t CQuestMsgManager::SetMsgColor(const KBasicString& idText, uint32_t colour) {
    K_GUARD_BEGIN
    const uint32_t id = ParseMsgId(idText);
    if (m_mapMsgColor.Contains(id)) {
        MissionFiles::Log(LOG_ERROR, u"CQuestMsgManager::SetMsgColor() msg is repetition. strMsgId=%s\n", idText);
        return 100;
    }
    m_mapMsgColor.InsertUniqueResize(id, colour);
    return 0;
    K_GUARD_END(u"CQuestMsgManager::SetMsgColor")
}

// On -1 the caller's out is left as it was, so a default set beforehand survives. GetMsgColor
// behaves the same way.
int32_t CQuestMsgManager::GetMsg(uint32_t id, KBasicString& out) const {
    K_GUARD_BEGIN
    const KBasicString* text = m_mapMsg.FindValue(id);
    if (!text) return -1;
    out = *text;
    return 0;
    K_GUARD_END(u"CQuestMsgManager::GetMsg")
}

int32_t CQuestMsgManager::GetMsgColor(uint32_t id, uint32_t& out) const {
    K_GUARD_BEGIN
    const uint32_t* colour = m_mapMsgColor.FindValue(id);
    if (!colour) return -1;
    out = *colour;
    return 0;
    K_GUARD_END(u"CQuestMsgManager::GetMsgColor")
}

// Leaves text unchanged and reports whether it still holds a placeholder: 0 for none, -1 for an
// empty text or the first match in table order. For "Bring $item_12$ to $name$" the $item_ entry
// matches first, its notice is shown if debug output is on, and $name$ is not looked at.
int32_t CQuestMsgManager::ReplaceMsgKeyWord(KBasicString& text) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) return -1;
    // The first two words are prefixes, since a varying part follows them; the last two are
    // complete placeholders.
    static constexpr struct {
        const char16_t* word;
        const char16_t* notice;
    } kKeyWords[] = {
        {u"$item_", u"Debug：CQuestMsgManager::ReplaceMsgKeyWord() $item_xxxxx$"},
        {u"$npc_", u"Debug：CQuestMsgManager::ReplaceMsgKeyWord() $npc_xxxxx$"},
        {u"$name$", u"Debug：CQuestMsgManager::ReplaceMsgKeyWord() $name$"},
        {u"$race$", u"Debug：CQuestMsgManager::ReplaceMsgKeyWord() $race$"},
    };
    const std::u16string_view view = text.View();
    for (const auto& entry : kKeyWords) {
        if (view.find(entry.word) == std::u16string_view::npos) continue;
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(entry.notice);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CQuestMsgManager::ReplaceMsgKeyWord")
}
