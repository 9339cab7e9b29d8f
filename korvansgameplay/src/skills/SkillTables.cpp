#include "skills/SkillTables.h"

#include <vector>

#include "core/KWideChar.h"
#include "engine/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"

namespace SkillTables {

int32_t TolerateLangMismatch() {
    return KSystemConfig::Exists() ? KSystemConfig::Instance()->m_bTolerateLangMismatch : 0;
}

int32_t PreloadTurnResourceSwitch() {
    if (!CSysFunctionManager::Exists()) return 0;
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    return options ? options->GetValue(FO_ENABLEPRELOADTURNRESOURCE) : 0;
}

int OpenBaseTable(CU16TableReader& table, const char16_t* path) {
    const int32_t base = BaseTableRegion();
    if (base == 0) return table.Open(path);
    const KBasicString regional = MakeRegionTablePath(path, base);
    return table.OpenFirst({regional.c_str(), path}) < 0 ? -1 : 0;
}

KBasicString TranslationPath(const char16_t* name) {
    return MakeLanguageTablePath(u"..\\RiriData\\Common2\\MultiLangData_Common\\", name, u".KDat", Region(),
                                 Language());
}

int ReadPair(CU16TableReader& table, CU16TableReader& trans) {
    const int rc = table.ReadLine(false);
    if (rc == 1) return 1;
    if (rc != 0) return -1;
    const int trc = trans.ReadLine(false);
    if (trc == 0) return 0;
    if (trc == 1)
        Log(LOG_ERROR, u"%s ends before %s line %d\n", trans.GetPath(), table.GetPath(), table.LineNumber());
    return -1;
}

void ReadIntList(const KBasicString& text, char16_t delimiter, int maxParts, KVector<int32_t>& out) {
    out.Resize(0);
    std::vector<KBasicString> parts(size_t(maxParts > 0 ? maxParts : 1));
    const int count = KParseWideStringToToken(text.c_str(), parts.data(), delimiter, maxParts);
    for (int i = 0; i < count; ++i) out.PushBack(KWtol(parts[size_t(i)].c_str()));
}

void ReadFloatList(const KBasicString& text, char16_t delimiter, int maxParts, KVector<float>& out) {
    out.Resize(0);
    std::vector<KBasicString> parts(size_t(maxParts > 0 ? maxParts : 1));
    const int count = KParseWideStringToToken(text.c_str(), parts.data(), delimiter, maxParts);
    for (int i = 0; i < count; ++i) out.PushBack(float(KWtof(parts[size_t(i)].c_str())));
}

}  // namespace SkillTables
