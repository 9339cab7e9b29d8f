// The chat tables are outside input: the two forbidden-word files and the
// emotion table must load or be refused with a line (or the fatal report
// of a word serial out of order), never read or write out of bounds, and
// the checks and look-ups after a load must stay inside their tables.
//
// Input: one control byte (which table, modulo their count), then the file.
// The other tables hold a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "base/SysFunctionManager.h"
#include "chat/IgnoreWordManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "pawn/MotionManager.h"
#include "world/WorldTables.h"

namespace {

const FileFuzz::TextTables& ChatTables() {
    static const FileFuzz::TextTables tables = {
        {"RiriData/Common2/MultiLangData_Common/R0/L0/CreateIgnoreWord_R0_L0.KDat", "1\tn\tGM\n2\tn\tadmin\n"},
        {"RiriData/Common2/MultiLangData_Common/R0/L0/ChatIgnoreWord_R0_L0.KDat", "1\tc\tAB\n2\tc\tABC\n3\tc\tABCD\n"},
        {"RiriData/Common1/MotionWord.KDat",
         "3\tw\t1\twave\t2\t0\t0\t5\tI\tNONE\tNONE\n24\ts\t1\tsmile\t2\t1\t0\t0\tI\tA\tNONE\n"
         "40\tc\t1\tcharge\t2\t2\t0\t0\tNONE\tNONE\tP.O\n"},
    };
    return tables;
}

CFunctionOption s_ChatOptions{};

void CheckLoaded(size_t index) {
    static const KBasicString texts[] = {KBasicString(u""), KBasicString(u"abcdab"), KBasicString(u"xAbCx gm"),
                                         KBasicString(u"\\Scharge\\")};
    if (index < 2) {
        CIgnoreWordManager* words = CIgnoreWordManager::Instance();
        for (const KBasicString& text : texts) {
            KBasicString out;
            words->CheckCreateIgnoreWord(text);
            words->CheckChatIgnoreWord(text);
            words->ReplaceChatIgnoreWord(text, out);
            if (out.Length() != text.Length()) __builtin_trap();
        }
        return;
    }
    CMotionManager* motions = CMotionManager::Instance();
    int32_t row = -1;
    for (const char16_t* word : {u"/wave", u"/SMILE", u"/charge", u"/", u""})
        if (motions->CheckMotionCmd(KBasicString(word), row) == 0 && (row < 0 || row >= motions->GetMotionCount()))
            __builtin_trap();
    KBasicString name;
    for (uint32_t id = 0; id < 300; ++id) {
        motions->GetEmotionIconName(id, name);
        motions->GetEmotSymbolAniName(id, name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(ChatTables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("chattables");
    for (size_t i = 0; i < ChatTables().size(); ++i) FileFuzz::WriteTable(root, ChatTables(), i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nNowLanguage = 0;
    s_ChatOptions.SetValue(FO_ENABLEIGNOREWORD, 1);
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_ChatOptions;
    // Every name the emotion table asks for has a text.
    WorldTables::SetStringLookup([](int32_t, KBasicString& out) {
        out = KBasicString(u"name");
        return 0;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("chattables");
    const size_t index = data[0] % ChatTables().size();
    FileFuzz::WriteFile(root / ChatTables()[index].first, data + 1, size - 1);
    try {
        const int rc = index < 2 ? CIgnoreWordManager::Instance()->Init() : CMotionManager::Instance()->Init();
        if (rc == 0) CheckLoaded(index);
    } catch (const char16_t*) {
        // The fatal report of a word serial out of order.
        ResetExceptionHistory();
    }
    if (CIgnoreWordManager::Exists()) CIgnoreWordManager::Instance()->Destroy();
    if (CMotionManager::Exists()) CMotionManager::Instance()->Destroy();
    FileFuzz::WriteTable(root, ChatTables(), index);
    return 0;
}
