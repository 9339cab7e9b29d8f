#pragma once
// CQuestMsgManager: the quest message texts.
//
// QuestMsg.xml maps each message id to a key of the mission string table;
// Init copies the key's text and colour into two tables. The file's export
// version is the version every other mission file must carry
// (CheckVersion). ReplaceMsgKeyWord is the key-word check the talk windows
// run over a quest text before they show it.
#include <cstdint>
#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class TiXmlDocument;

class CQuestMsgManager : public CManagerBase, public KSingleton<CQuestMsgManager> {
    friend class KSingleton<CQuestMsgManager>;

public:
    static constexpr const char16_t* kFileName = u"QuestMsg.xml";

    // Reads QuestMsg.xml (region folder first): 0, or -1 when the file does
    // not open, a key is not in the mission string table or an id repeats.
    // A missing version, a msg without id or without text is fatal.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Empties both tables; 0.
    int32_t ClearMagTable();
    // Quest/ExportVersion as a decimal number: 0, or -1 (out untouched).
    static int32_t ParseQuestMsg_Version(int32_t& out, TiXmlDocument& document);
    // 0, or 100 (logged, nothing changed) for an id already present.
    int32_t SetMsg(const KBasicString& idText, const KBasicString& text);
    int32_t SetMsgColor(const KBasicString& idText, uint32_t colour);
    // 0 and the text or colour; -1 (out untouched) for an id without one.
    int32_t GetMsg(uint32_t id, KBasicString& out) const;
    int32_t GetMsgColor(uint32_t id, uint32_t& out) const;
    // 0 when the version equals QuestMsg.xml's, else -1.
    int32_t CheckVersion(int32_t version) const { return version == m_nVersion ? 0 : -1; }
    int32_t GetVersion() const { return m_nVersion; }
    // -1 (text unchanged, a debug notice) when the text is empty or holds
    // one of the key words "$item_", "$npc_", "$name$", "$race$"; else 0.
    static int32_t ReplaceMsgKeyWord(KBasicString& text);
    // The message id of an id text (leading blanks, a sign, digits).
    static uint32_t ParseMsgId(const KBasicString& idText);

    // Parses an already read file: the steps of Init after the read.
    int ParseQuestMsg(const char* text);

private:
    CQuestMsgManager() = default;

    // Message id -> text and message id -> colour (100 buckets each). The
    // engine map's look-ups are not const, so the const getters reach the
    // maps as mutable.
    mutable KHashMap<uint32_t, KBasicString> m_mapMsg;
    mutable KHashMap<uint32_t, uint32_t> m_mapMsgColor;
    int32_t m_nVersion = 0;
};
