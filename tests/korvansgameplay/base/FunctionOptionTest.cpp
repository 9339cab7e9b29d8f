// The feature switches: all 222 keys, the values they fill, every rule and
// its message, the key count, the switches the engine gets from them, and
// the sample tree's switches file in each of its forms.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ConfigTreeWriter.h"
#include "core/EngineFeatureSwitches.h"
#include "GameConfigTestTree.h"
#include "KLogCapture.h"
#include "files/KSystemConfig.h"
#include "PlatformText.h"
#include "files/RiriDataPackManager.h"
#include "base/SysFunctionManager.h"

namespace {

using GameTreeWriter::ConfigFile;

// One row of the rule tables. The region chooses both the system configuration and the sample file
// the changes are laid over, so a row needs to name only the keys that matter to its rule.
struct RuleCase {
    int region;
    std::vector<std::pair<const char*, const char*>> changes;  // keys set over the region's sample file
    const char16_t* message;                                   // nullptr: the file is accepted
};

// Shared steps of the switch tests: LoadSystem puts a region in place, LoadSwitches writes a
// switches file and loads it, and Record reads the result. The order matters, because the rules
// and the form of the file that is read depend on the system configuration.
class FunctionOption : public ::testing::Test {
protected:
    // Loads the system configuration of a region (plain files).
    void LoadSystem(int region, bool scrambled = false) {
        // Clears what an earlier load left behind, so that the configuration below is read from
        // the files written here. A test may therefore change region midway by calling this again.
        GameConfigTestTree::DestroySingletons();
        ConfigFile user = ConfigTestTree::SampleConfig("User.ini");
        // The region is set as text in the user file and comes back through KSystemConfig; the
        // switches file does not carry it.
        user.Set("SYSTEMOPTION", "REGIONNO", std::to_string(region));
        tree.WriteSystemFiles(user, scrambled);
        ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
    }
    // The sample switches of a region (variants/R3 for region 3; region 0's
    // file elsewhere).
    static ConfigFile Sample(int region) {
        // Regions -1 and 2 of the rule tables thus start from region 0's switches, and their rows
        // differ from it only by the region and the changes.
        return ConfigTestTree::SampleConfig("FunctionOption.ini", region == 3 ? 3 : 0);
    }
    // Writes the switches and runs the manager's Init afresh.
    int LoadSwitches(const ConfigFile& file, bool scrambled = false) {
        // A new manager for each load, so no value of the last file can pass for one of this file.
        // Exists is asked first because Instance would otherwise make a manager merely to destroy
        // it.
        if (CSysFunctionManager::Exists()) CSysFunctionManager::Instance()->Destroy();
        // The form must agree with the one given to LoadSystem: Init opens only the form the
        // system configuration names, and a file in the other form is not found.
        if (scrambled)
            tree.WriteInc("Game/FunctionOption.INC", file);
        else
            tree.WriteIni("Game/FunctionOption.INI", file);
        // 0 means the file was taken, -1 that it was refused. The result is returned, not checked,
        // since many tests want the refusal.
        return CSysFunctionManager::Instance()->Init();
    }
    // Goes through the current manager at each call. Don't hold the reference over another
    // LoadSwitches, which destroys that manager; copy the record instead. After a missing file
    // there is no record to refer to.
    const CFunctionOption& Record() { return *CSysFunctionManager::Instance()->m_pFunctionOption; }

    // Each case loads its region's sample switches with its changes: one with
    // a message is refused with exactly that log line, one without is taken.
    void CheckRules(std::span<const RuleCase> cases) {
        for (const RuleCase& c : cases) {
            // A fresh sample for each row, so the changes of one row never reach the next.
            ConfigFile file = Sample(c.region);
            std::string trace = "region " + std::to_string(c.region);
            for (const auto& [key, value] : c.changes) {
                file.Set("OPTION", key, value);
                trace += std::string(" ") + key + "=" + value;
            }
            // Names the region and the changed keys in a failure, since all rows share the same
            // few checks.
            SCOPED_TRACE(trace);
            LoadSystem(c.region);
            // Opened after LoadSystem, so it holds the lines of the switches load alone. The
            // comparison with a single message below depends on that.
            KLogCapture log;
            if (c.message) {
                EXPECT_EQ(LoadSwitches(file), -1);
                // The whole list is compared, not searched: a second message would fail the row,
                // which also proves that loading stops at the first broken rule.
                EXPECT_EQ(log.Messages(), std::vector<std::u16string>{c.message});
            } else {
                EXPECT_EQ(LoadSwitches(file), 0) << log.Dump();
            }
        }
    }

    GameConfigTestTree tree;
};

// Counts how many keys fill each value of the record, so a key left out, listed twice or tied to
// the wrong value shows up by number.
TEST_F(FunctionOption, KeyListCoversTheRecord) {
    ASSERT_EQ(std::size(g_FunctionOptionKeys), size_t(FUNCTION_OPTION_KEY_COUNT));
    std::vector<int> filled(FUNCTION_OPTION_VALUE_COUNT, 0);
    // Below the first value, so the first key passes the order check.
    int previous = -1;
    for (const SFunctionOptionKey& key : g_FunctionOptionKeys) {
        ++filled[size_t(key.nValue)];
        // Keys are read in value order, but for one that is read early.
        if (key.nValue == FO_ENABLERIDEDRESSUP) {
            // This key is read straight after FO_IDENTIFYPAYGOLDCONSTANT. Leaving 'previous' alone
            // lets the next key be compared with that value and not with the early one.
            EXPECT_EQ(previous, FO_IDENTIFYPAYGOLDCONSTANT);
            continue;
        }
        // Equal numbers are allowed because some keys share a value: the race keys all fill the
        // mask, and the colour channels all fill one colour.
        EXPECT_GE(key.nValue, previous);
        previous = key.nValue;
    }
    for (int n = 0; n < FUNCTION_OPTION_VALUE_COUNT; ++n) {
        // Five race keys fill the mask and three channels the colour; the race count has no key,
        // as it is worked out from the races. With 222 keys that leaves 222 - 5 - 3 = 214 values
        // with one key each, and with these three 217 in all, which agrees with
        // FO_MAXITEMMERGEKIND, number 216, being in range.
        const int expected = n == FO_RACEMASK ? 5 : n == FO_RACECOUNT ? 0 : n == FO_PVPCOLOR ? 3 : 1;
        EXPECT_EQ(filled[size_t(n)], expected) << n;
    }
    // A few by number, as the rest of the program names them.
    EXPECT_EQ(std::u16string(g_FunctionOptionKeys[0].pszKey), u"PUNCHHOLEPROB");
    EXPECT_EQ(FO_ENABLERENEWXML, 98);
    EXPECT_EQ(FO_ENABLECOUNTRYWAR, 92);
    EXPECT_EQ(FO_ENABLEDOMESTICAFFAIRS, 94);
    EXPECT_EQ(FO_ENABLEFOOTHOLDWAR, 177);
    EXPECT_EQ(FO_ENABLESIGN, 181);
    EXPECT_EQ(FO_ENABLEFACEBOOKCONNECT, 83);
    EXPECT_EQ(FO_ENABLEGAMEACTIVESYSTEM, 203);
    EXPECT_EQ(FO_ENABLESHOWOTHERINFO, 202);
    EXPECT_EQ(FO_BASETABLEREGION, 139);
    EXPECT_EQ(FO_FUNCOPTRINGSIZE, 156);
    EXPECT_EQ(FO_ENABLEENGLISHBREAKLINE, 173);
    EXPECT_EQ(FO_MAXITEMMERGEKIND, 216);
}

// Loads the samples of a region without the renewed interface and of one with it, and checks
// values of each kind: switches, scaled and plain numbers, fractions, the race mask and the
// colour.
TEST_F(FunctionOption, SampleFilesLoad) {
    for (int region : {0, 3}) {
        SCOPED_TRACE(region);
        LoadSystem(region);
        KLogCapture log;
        ASSERT_EQ(LoadSwitches(Sample(region)), 0) << log.Dump();
        // A load that succeeds must also be quiet; the return value alone would not show an error
        // that was logged and passed over.
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
        const CFunctionOption& fo = Record();
        // Region 3 has the renewed interface and region 0 has not; many of the rules tested
        // further down hang on this one switch.
        EXPECT_EQ(fo.m_bENABLERENEWXML, region == 3 ? 1 : 0);
        EXPECT_EQ(fo.m_nBASETABLEREGION, region == 3 ? 4 : 0);
        EXPECT_EQ(fo.m_nPUNCHHOLEPROB, 50);   // 500 / 10
        EXPECT_EQ(fo.m_nMOUNTSTONEPROB, 80);  // 800 / 10
        EXPECT_EQ(fo.m_nMAXPLAYERLEV, 100);
        EXPECT_FLOAT_EQ(fo.m_fIDENTIFYASSUREPLUS, 0.5f);
        // Each sample sits exactly on its region's lower bound, 1.0 or 3.0, which
        // RulesOfRegionAndRange tests from below.
        EXPECT_FLOAT_EQ(fo.GetFloat(FO_IDENTIFYPAYGOLDCONSTANT), region == 3 ? 3.0f : 1.0f);
        // One bit for each race in key order: 1 + 2 + 4 = 7, and the count of 3 is the number of
        // bits set.
        EXPECT_EQ(fo.m_nRACEMASK, 7);  // human, wata, lulu
        EXPECT_EQ(fo.m_nRACECOUNT, 3);
        EXPECT_EQ(fo.m_oPVPCOLOR.byAlpha, 255);
        EXPECT_EQ(fo.m_oPVPCOLOR.byRed, 255);
        EXPECT_EQ(fo.m_oPVPCOLOR.byGreen, 64);
        EXPECT_EQ(fo.m_oPVPCOLOR.byBlue, 64);
        // A switch can be read by its number or by its member; both must give the same value.
        EXPECT_EQ(fo.GetValue(FO_ENABLECOUNTRYWAR), fo.m_bENABLECOUNTRYWAR);
        // Numbers just outside the range on either side give 0 instead of reading past the record.
        EXPECT_EQ(fo.GetValue(-1), 0);
        EXPECT_EQ(fo.GetValue(FUNCTION_OPTION_VALUE_COUNT), 0);
        // The count of keys in the section itself, which Init holds against the number it knows.
        EXPECT_EQ(CSysFunctionManager::Instance()->GetCountBySectionName(KBasicString(u"OPTION")), 222);
    }
}

// A named variant's keys apply after the region's: the newui tree is the
// region's sample with the extended interface on, and loads as it is.
TEST_F(FunctionOption, TheNewUiVariantTurnsTheExtendedInterfaceOnOverTheRegionsKeys) {
    for (int region : {0, 3}) {
        SCOPED_TRACE(region);
        // The last argument names the variant. The result is empty when the file cannot be given,
        // so it is checked before use.
        std::optional<ConfigFile> file =
            GameTreeWriter::LoadSampleConfig(ConfigTestTree::DataFolder(), "FunctionOption.ini", region, "newui");
        ASSERT_TRUE(file.has_value());
        LoadSystem(region);
        KLogCapture log;
        ASSERT_EQ(LoadSwitches(*file), 0) << log.Dump();
        // The variant's key must have won over the region's, while the check below shows that the
        // other keys were not replaced.
        EXPECT_EQ(Record().GetValue(FO_ENABLEEXTNEWGAMEUI), 1);
        EXPECT_EQ(Record().m_bENABLERENEWXML, region == 3 ? 1 : 0);  // the region's own keys stay
    }
    // (name, taken): letters, digits and dashes; never a region folder's
    // form or anything that names a path.
    const struct {
        const char* name;
        bool taken;
    } names[] = {{"newui", true}, {"new-ui2", true}, {"", false}, {"R6", false}, {"R", true},
                 {"../R6", false}, {"a/b", false}, {"new ui", false}, {"..", false}};
    // "R6" is refused because it has the form of a region folder, while a lone "R" is taken, as no
    // number follows it. Refusing dots, slashes and blanks keeps a variant's name from reaching
    // another folder.
    for (const auto& n : names) EXPECT_EQ(GameTreeWriter::IsVariantName(n.name), n.taken) << n.name;
    // The loader refuses the name too, so a caller that did not ask IsVariantName first gets an
    // empty result.
    EXPECT_FALSE(GameTreeWriter::LoadSampleConfig(ConfigTestTree::DataFolder(), "FunctionOption.ini", 0, "../R6"));
}

// Loads the same switches from both forms and expects the same record, then shows that the reader
// does not fall back to the other form.
TEST_F(FunctionOption, ScrambledFormFollowsIniDesc) {
    LoadSystem(0, true);
    ASSERT_EQ(LoadSwitches(Sample(0), true), 0);
    EXPECT_EQ(CSysFunctionManager::Instance()->m_FunctionToken.m_strFileName, u"../Game/FunctionOption.INC");
    // A copy, not a reference: the next load destroys the manager this record came from.
    const CFunctionOption scrambled = Record();

    LoadSystem(0, false);
    ASSERT_EQ(LoadSwitches(Sample(0), false), 0);
    EXPECT_EQ(CSysFunctionManager::Instance()->m_FunctionToken.m_strFileName, u"../Game/FunctionOption.INI");
    // Compared byte by byte, so every value counts without being named here, new ones included.
    EXPECT_EQ(std::memcmp(&scrambled, &Record(), sizeof(CFunctionOption)), 0);

    // Only the form INIDESC names is read.
    std::filesystem::remove(tree.Path("Game/FunctionOption.INI"));
    // The manager is renewed by hand here, because LoadSwitches would write the removed file
    // again. The scrambled file from the first half was not removed by this test, so a fallback
    // would have something to find.
    CSysFunctionManager::Instance()->Destroy();
    KLogCapture log;
    EXPECT_EQ(CSysFunctionManager::Instance()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CFunctionToken::Init()CHECK FILE FunctionOption.ini !!!!!! CHECK FILE "
                             u"FunctionOption.ini !!!!!! CHECK FILE FunctionOption.ini !!!!!!\n"));
    // A missing file leaves no record at all, unlike a file refused for its contents, whose record
    // stays.
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption, nullptr);
}

// Takes one key after another out of the sample and expects the load to fail at that very key.
// There are no default values: a file that lacks a switch is refused.
TEST_F(FunctionOption, EveryKeyIsRequired) {
    LoadSystem(0);
    const ConfigFile sample = Sample(0);
    for (const SFunctionOptionKey& key : g_FunctionOptionKeys) {
        const std::string name = Platform::Utf16ToUtf8(key.pszKey);
        SCOPED_TRACE(name);
        ConfigFile file = sample;
        // Also proves that the sample had the key. If Remove found nothing, the load would succeed
        // and the cause would be hard to see.
        ASSERT_TRUE(file.Remove("OPTION", name));
        KLogCapture log;
        EXPECT_EQ(LoadSwitches(file), -1);
        // The message names the reader used for the key's type; any type other than Bool and Float
        // is read as Int.
        const char16_t* type = key.eType == FUNCOPT_BOOL ? u"Bool" : key.eType == FUNCOPT_FLOAT ? u"Float" : u"Int";
        KBasicString expected;
        expected.sprintf(u"CFunctionOption::Init GetFunctionValue_%s[OPTION][%s] error!\n", type, key.pszKey);
        // Just this one line: the load ends at the missing key, before the count of keys is
        // compared, so 221 against 222 is never reported.
        EXPECT_EQ(log.Messages(), std::vector<std::u16string>{std::u16string(expected.View())});
    }
}

// The opposite of a missing key: one the program does not know. Its name is not searched for; it
// is noticed because the section has one key too many.
TEST_F(FunctionOption, ExactlyTheKeysOfTheSection) {
    LoadSystem(0);
    ConfigFile file = Sample(0);
    file.Set("OPTION", "ENABLESOMETHINGNEW", "1");
    KLogCapture log;
    EXPECT_EQ(LoadSwitches(file), -1);
    // The first number is what the file holds, the second what the program expects: 222 + 1 = 223
    // against 222.
    EXPECT_TRUE(log.Contains(u"CSysFunctionManager::Init, Function 數量不符 [223][222]\n")) << log.Dump();
    // Keys of other sections do not count.
    ConfigFile other = Sample(0);
    // The same key in a section of its own leaves the count of OPTION at 222, so the file loads.
    other.Set("EXTRA", "ENABLESOMETHINGNEW", "1");
    EXPECT_EQ(LoadSwitches(other), 0);
}

// Most rows come in pairs: a switch turned on in region 0, without the renewed interface, and the
// same switch turned off in region 3, which has it. The first is always refused. The second is
// accepted where the interface merely permits the switch, and refused where it also demands it.
TEST_F(FunctionOption, RulesTiedToTheRenewedInterface) {
    // The mission switches form a chain: the completion NPC tip needs automatic path finding,
    // which needs the scene hyperlink. Turning path finding off alone could break the link after
    // it, so the accepted row turns the tip off too. The broadcast switch hangs on the connect
    // switch in the same way, and in both chains the base may be on alone.
    const RuleCase cases[] = {
    {0, {{"ENABLEDICEALLOCATE", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEDICEALLOCATE error 擲骰分配限定Renew版本才能開!\n"},
    {3, {{"ENABLEDICEALLOCATE", "0"}}, nullptr},
    {0, {{"ENABLECHINAAUCTION", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAAUCTION error 新版拍賣場限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLECHINAAUCTION", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAAUCTION error 新版拍賣場限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLECHINAMOBCOLLECT", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAMOBCOLLECT error 新版魔物蒐集簿限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLECHINAMOBCOLLECT", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAMOBCOLLECT error 新版魔物蒐集簿限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLEPETGUILDFUNCBTN", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEPETGUILDFUNCBTN error 新版寵物和公會按鈕限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLEPETGUILDFUNCBTN", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEPETGUILDFUNCBTN error 新版寵物和公會按鈕限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLEMISSIONSCENEHYPERLINK", "0"}, {"ENABLEMISSIONAUTOFINDPATH", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMISSIONAUTOFINDPATH error 開啟任務自動尋路 也必須開啟 任務場景HyperLinke[ENABLEMISSIONSCENEHYPERLINK]!\n"},
    {0, {{"ENABLEMISSIONSCENEHYPERLINK", "1"}, {"ENABLEMISSIONAUTOFINDPATH", "0"}, {"ENABLEMISSIONTIPSHOWCOMPLETENPC", "0"}}, nullptr},
    {0, {{"ENABLENEWMISSIONTIP", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWMISSIONTIP error 新版任務提示限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLENEWMISSIONTIP", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWMISSIONTIP error 新版任務提示限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLENEWNPCMENU", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWNPCMENU error 新版NPC排版限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLENEWNPCMENU", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWNPCMENU error 新版NPC排版限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLECHINAPETBOTUI", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAPETBOTUI error 新版寵物UI限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLECHINAPETBOTUI", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAPETBOTUI error 新版寵物UI限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLECHINAMAILUI", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAMAILUI error 新版郵件UI限定Renew版本才能開!\n"},
    {3, {{"ENABLECHINAMAILUI", "0"}}, nullptr},
    {0, {{"ENABLEDELMCBENTITLETAB", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEDELMCBENTITLETAB error 刪除魔物蒐集簿稱號頁籤限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLEDELMCBENTITLETAB", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEDELMCBENTITLETAB error 刪除魔物蒐集簿稱號頁籤限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLEMERGEIDENTIFYFROMEQUIPED", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMERGEIDENTIFYFROMEQUIPED error 合成鑑定裝備時可用身上裝備限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLEMERGEIDENTIFYFROMEQUIPED", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMERGEIDENTIFYFROMEQUIPED error 合成鑑定裝備時可用身上裝備限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLECHECKBOOKANDDEITY", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHECKBOOKANDDEITY error 確認收集簿與神鑰開啟才可承接魔物任務限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLECHECKBOOKANDDEITY", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHECKBOOKANDDEITY error 確認收集簿與神鑰開啟才可承接魔物任務限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLERIDEDRESSUP", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLERIDEDRESSUP error 啟用騎乘試穿限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLERIDEDRESSUP", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLERIDEDRESSUP error 啟用騎乘試穿限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLEAUTOREMOVERIDE", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 自動解除坐騎限定Renew版本才能開!\n"},
    {3, {{"ENABLEAUTOREMOVERIDE", "0"}}, nullptr},
    {0, {{"ENABLENEWGUIDETIPUI", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 新版小燈泡UI限定Renew版本才能且必須開!\n"},
    {3, {{"ENABLENEWGUIDETIPUI", "0"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 新版小燈泡UI限定Renew版本才能且必須開!\n"},
    {0, {{"ENABLESHOWMOBHPMPPERCENT", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLESHOWMOBHPMPPERCENT error 顯示怪物生命與魔法力百分比限定Renew版本才能開!\n"},
    {3, {{"ENABLESHOWMOBHPMPPERCENT", "0"}}, nullptr},
    {0, {{"ENABLENEWIBSHOPUI", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWIBSHOPUI error 新版商城UI限定Renew版本才能開!\n"},
    {3, {{"ENABLENEWIBSHOPUI", "0"}}, nullptr},
    {0, {{"ENABLENEWPETEVOLUTION", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 新版寵物進化限定Renew版本才能開!\n"},
    {3, {{"ENABLENEWPETEVOLUTION", "0"}}, nullptr},
    {0, {{"ENABLESHOWSUCCESSRATE", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLESHOWSUCCESSRATE error 顯示成功率(合成 降階 打洞 鑲嵌)限定Renew版本才能開!\n"},
    {3, {{"ENABLESHOWSUCCESSRATE", "0"}}, nullptr},
    {0, {{"ENABLEAUTOPUTIBITEM", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOPUTIBITEM error 啟用自動放置/搜尋道具限定Renew版本才能開!\n"},
    {3, {{"ENABLEAUTOPUTIBITEM", "0"}}, nullptr},
    {0, {{"ENABLENEWIBSHOPGIVEGIFT", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWIBSHOPGIVEGIFT error 新商城送禮功能 限定Renew版本才能開!\n"},
    {3, {{"ENABLENEWIBSHOPGIVEGIFT", "0"}}, nullptr},
    {0, {{"ENABLENEWIBSHOPSHOWJEWEL", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWIBSHOPSHOWJEWEL error 新商城顯示寶石幣 限定Renew版本才能開!\n"},
    {3, {{"ENABLENEWIBSHOPSHOWJEWEL", "0"}}, nullptr},
    {0, {{"ENABLEMISSIONAUTOFINDPATH", "0"}, {"ENABLEMISSIONTIPSHOWCOMPLETENPC", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMISSIONTIPSHOWCOMPLETENPC error 任務小提示顯示回報NPC 需 開啟任務自動尋路!\n"},
    {0, {{"ENABLEMISSIONAUTOFINDPATH", "1"}, {"ENABLEMISSIONTIPSHOWCOMPLETENPC", "0"}}, nullptr},
    {0, {{"ENABLEFACEBOOKCONNECT", "0"}, {"ENABLEFACEBOOKBROADCAST", "1"}}, u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEFACEBOOKBROADCAST error  FaceBook廣播系統[ENABLEFACEBOOKBROADCAST] 需 開啟FaceBook廣播[ENABLEFACEBOOKCONNECT]!\n"},
    {0, {{"ENABLEFACEBOOKCONNECT", "1"}, {"ENABLEFACEBOOKBROADCAST", "0"}}, nullptr},
    };
    CheckRules(cases);
}

// Rules that depend on a number or on the region itself. Each bound is tried from both sides where
// it matters: 1.0 passes and 1.5 fails for IDENTIFYASSUREPLUS, and ring sizes 1 and 4 pass while 0
// and 5 fail.
TEST_F(FunctionOption, RulesOfRegionAndRange) {
    // The renewed interface is not a free choice: region 2 must have it off, regions 3 and -1 on.
    // The base table region must be 0 in region 0 and 4 in region 3. A ring size above 1 also
    // needs the new ring window, so size 3 fails with the window off and size 1 passes.
    const RuleCase cases[] = {
        {0, {{"IDENTIFYASSUREPLUS", "1.5"}},
         u"CFunctionOption::Init GetFunctionValue_Int[OPTION][IDENTIFYASSUREPLUS] out of range!\n"},
        {0, {{"IDENTIFYASSUREPLUS", "1.0"}}, nullptr},
        {0, {{"ENABLECOUNTRYWAR", "1"}, {"ENABLEDOMESTICAFFAIRS", "0"}},
         u"ERROR GetFunctionValue_Bool[PLAYER][ENABLECOUNTRYWAR] != GetFunctionValue_Bool[PLAYER][ENABLEDOMESTICAFFAIRS]\n"},
        {0, {{"ENABLECOUNTRYWAR", "0"}, {"ENABLEDOMESTICAFFAIRS", "0"}}, nullptr},
        {2, {{"ENABLERENEWXML", "1"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][ENABLERENEWXML] error! Region=2   ENABLERENEWXML=1 Correct=0\n"},
        {3, {{"ENABLERENEWXML", "0"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][ENABLERENEWXML] error! Region=3   ENABLERENEWXML=0 Correct=1\n"},
        {-1, {{"ENABLERENEWXML", "0"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][ENABLERENEWXML] error! Region=-1   ENABLERENEWXML=0 Correct=1\n"},
        {0, {{"ENABLENEWGUARDKEYTIMEBAR", "1"}}, nullptr},  // region 0 takes either value
        {3, {{"ENABLENEWGUARDKEYTIMEBAR", "0"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWGUARDKEYTIMEBAR error 新版神鑰能量UI限定Renew版本才能且必須開!\n"},
        {0, {{"IDENTIFYPAYGOLDCONSTANT", "0.5"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLELIMITNPCFUNCTION error 前置檢查 IDENTIFYPAYGOLDCONSTANT 設定有誤!!  應設定 1.0 以上\n"},
        {3, {{"IDENTIFYPAYGOLDCONSTANT", "2.5"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLELIMITNPCFUNCTION error 前置檢查 IDENTIFYPAYGOLDCONSTANT 設定有誤!!  應設定 3.0 以上\n"},
        {0, {{"BASETABLEREGION", "4"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][BASETABLEREGION] error! Region=0   BaseTableRegion=4 Correct=0\n"},
        {3, {{"BASETABLEREGION", "0"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][BASETABLEREGION] error! Region=3   BaseTableRegion=0 Correct=4\n"},
        {0, {{"FUNCOPTRINGSIZE", "3"}, {"ENABLENEWRINGUI", "0"}},
         u"當預設開啟的戒指格數 > 1, 是否開啟戒指新UI必須設1 \n"},
        {0, {{"FUNCOPTRINGSIZE", "1"}, {"ENABLENEWRINGUI", "0"}}, nullptr},
        {0, {{"FUNCOPTRINGSIZE", "4"}}, nullptr},
        // The bound is 4 though the system's text names 3.
        {0, {{"FUNCOPTRINGSIZE", "5"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][FUNCOPTRINGSIZE] error 戒指格數 小於1 或 大於3 \n"},
        {0, {{"FUNCOPTRINGSIZE", "0"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][FUNCOPTRINGSIZE] error 戒指格數 小於1 或 大於3 \n"},
        // Rules run in reading order: only the first broken one is reported.
        {0, {{"ENABLERENEWXML", "1"}, {"IDENTIFYASSUREPLUS", "2"}},
         u"CFunctionOption::Init GetFunctionValue_Int[OPTION][IDENTIFYASSUREPLUS] out of range!\n"},
        {0, {{"BASETABLEREGION", "4"}, {"ENABLERIDEDRESSUP", "1"}},
         u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLERIDEDRESSUP error 啟用騎乘試穿限定Renew版本才能且必須開!\n"},
    };
    // The last two rows break two rules at once. IDENTIFYASSUREPLUS is reported before
    // ENABLERENEWXML, and ENABLERIDEDRESSUP before BASETABLEREGION, which fits its early place in
    // the key list. Moving a key in that list can change which message appears.
    CheckRules(cases);
}

// Some values are not stored as written. These rows give the text of a key and the number that
// ends up in the record; all the files are accepted, so a value out of bounds is corrected here
// and not refused.
TEST_F(FunctionOption, ValuesChangedWhileLoading) {
    struct Case {
        // More than one key where they fill a value together: all five races are set when the mask
        // must not depend on the sample's own.
        std::vector<std::pair<const char*, const char*>> changes;
        // The number of the value to read back, not of a key, since several keys may feed one
        // value.
        int number;
        // For the colour this is the record's four bytes read as one integer. Red 266 is 0x10A and
        // keeps 0x0A, green 1 gives 0x01, blue -1 gives 0xFF, and alpha is 0xFF. With alpha in the
        // lowest byte and blue in the highest, a little-endian machine reads 0xFF010AFF.
        int32_t expected;
    };
    // Chances are divided by ten and cut towards zero: 75 gives 7, -15 gives -1 and 9 gives 0.
    // Counts are raised to at least 1 and potential levels to at least 10, so "abc", which reads
    // as 0, becomes 10. Numbers are read up to the first character that does not fit: " +42xyz" is
    // 42. For the races, the sample's 7 plus bits 8 and 16 gives 31.
    const Case cases[] = {
        {{{"PUNCHHOLEPROB", "75"}}, FO_PUNCHHOLEPROB, 7},
        {{{"PUNCHHOLEPROB", "-15"}}, FO_PUNCHHOLEPROB, -1},
        {{{"MOUNTSTONEPROB", "9"}}, FO_MOUNTSTONEPROB, 0},
        {{{"MAXPETSUMMONNUM", "0"}}, FO_MAXPETSUMMONNUM, 1},
        {{{"MAXPETSUMMONNUM", "4"}}, FO_MAXPETSUMMONNUM, 4},
        {{{"MAXITEMMERGEKIND", "-3"}}, FO_MAXITEMMERGEKIND, 1},
        {{{"MAXPOTENTIALLEV_STIR", "3"}}, FO_MAXPOTENTIALLEV_STIR, 10},
        {{{"MAXPOTENTIALLEV_ELEMENT", "12"}}, FO_MAXPOTENTIALLEV_ELEMENT, 12},
        {{{"MAXPOTENTIALLEV_HPMP", "abc"}}, FO_MAXPOTENTIALLEV_HPMP, 10},
        {{{"MAXPLAYERLEV", " +42xyz"}}, FO_MAXPLAYERLEV, 42},
        // Booleans: exactly 1, TRUE, true or True are on.
        {{{"ENABLEGUILD", "FALSE"}}, FO_ENABLEGUILD, 0},
        {{{"ENABLEGUILD", "TRUE"}}, FO_ENABLEGUILD, 1},
        {{{"ENABLEGUILD", "true"}}, FO_ENABLEGUILD, 1},
        {{{"ENABLEGUILD", "True"}}, FO_ENABLEGUILD, 1},
        {{{"ENABLEGUILD", "2"}}, FO_ENABLEGUILD, 0},
        {{{"ENABLEGUILD", "yes"}}, FO_ENABLEGUILD, 0},
        {{{"ENABLEGUILD", " 1"}}, FO_ENABLEGUILD, 0},
        // Races: a bit and a count per nonzero key.
        {{{"HUMANRELEASERACE", "0"}, {"WATARELEASERACE", "0"}, {"LULURELEASERACE", "0"}, {"NYCTIRELEASERACE", "0"},
          {"MARINESSRELEASERACE", "0"}},
         FO_RACEMASK, 0},
        {{{"HUMANRELEASERACE", "0"}, {"WATARELEASERACE", "5"}, {"LULURELEASERACE", "0"}, {"NYCTIRELEASERACE", "0"},
          {"MARINESSRELEASERACE", "0"}},
         FO_RACEMASK, 2},
        {{{"HUMANRELEASERACE", "0"}, {"WATARELEASERACE", "5"}, {"LULURELEASERACE", "0"}, {"NYCTIRELEASERACE", "0"},
          {"MARINESSRELEASERACE", "0"}},
         FO_RACECOUNT, 1},
        {{{"NYCTIRELEASERACE", "1"}, {"MARINESSRELEASERACE", "-1"}}, FO_RACEMASK, 31},
        {{{"NYCTIRELEASERACE", "1"}, {"MARINESSRELEASERACE", "-1"}}, FO_RACECOUNT, 5},
        // The colour keeps the low byte of each channel, alpha first.
        {{{"PVPBLENDCOLOR_R", "266"}, {"PVPBLENDCOLOR_G", "1"}, {"PVPBLENDCOLOR_B", "-1"}}, FO_PVPCOLOR,
         int32_t(0xFF01'0AFFu)},
    };
    // Once for all rows, as none of them changes the region; only the manager is renewed by each
    // load.
    LoadSystem(0);
    for (const Case& c : cases) {
        ConfigFile file = Sample(0);
        std::string trace;
        for (const auto& [key, value] : c.changes) {
            file.Set("OPTION", key, value);
            trace += std::string(" ") + key + "=" + value;
        }
        SCOPED_TRACE(trace);
        // Stops the test at a refused file, since the record would then hold only part of the
        // values.
        ASSERT_EQ(LoadSwitches(file), 0);
        // Read by number, so one check serves switches, counts, the mask and the colour alike.
        EXPECT_EQ(Record().GetValue(c.number), c.expected);
    }
}

// Reads values by section and key name after a load. Failure is told by the return value, and the
// caller's variable is then left as it was.
TEST_F(FunctionOption, Getters) {
    LoadSystem(0);
    ASSERT_EQ(LoadSwitches(Sample(0)), 0);
    CSysFunctionManager* m = CSysFunctionManager::Instance();
    // Values no key of the sample gives, so a failed read that still wrote something would be
    // seen.
    int i = -7;
    float f = -7.0f;
    EXPECT_EQ(m->GetFunctionValue_Int(KBasicString(u"OPTION"), KBasicString(u"MAXPLAYERLEV"), &i), 0);
    EXPECT_EQ(i, 100);
    EXPECT_EQ(m->GetFunctionValue_Int(KBasicString(u"OPTION"), KBasicString(u"NOSUCHKEY"), &i), -1);
    // An unknown section fails just like an unknown key, even though the key exists elsewhere.
    EXPECT_EQ(m->GetFunctionValue_Bool(KBasicString(u"NOSECTION"), KBasicString(u"ENABLEGUILD"), &i), -1);
    EXPECT_EQ(m->GetFunctionValue_Float(KBasicString(u"OPTION"), KBasicString(u"NOSUCHKEY"), &f), -1);
    // Still the 100 of the one good read: the two failed reads after it did not touch the
    // variable.
    EXPECT_EQ(i, 100);
    EXPECT_EQ(f, -7.0f);
    EXPECT_EQ(m->GetFunctionValue_Float(KBasicString(u"OPTION"), KBasicString(u"PETEVOLUTIONRATE"), &f), 0);
    EXPECT_FLOAT_EQ(f, 1.0f);
    // -1 and not 0, so a section that is absent can be told from one that is empty.
    EXPECT_EQ(m->GetCountBySectionName(KBasicString(u"NOSECTION")), -1);

    m->Destroy();
    // Destroy removes the instance itself, which LoadSwitches relies on to get a new manager.
    EXPECT_FALSE(CSysFunctionManager::Exists());
}

// The engine reads three of the switches (core/EngineFeatureSwitches.h): the
// manager hands them down with each load, a refused file's too (the record
// keeps what was read), and takes them back when it goes.
TEST_F(FunctionOption, TheEngineGetsItsSwitchesWithEachLoadAndLosesThemWithTheManager) {
    // Must stand before the first load. It would also catch switches left on by a test that ran
    // earlier in the same process.
    EXPECT_EQ(EngineFeatureSwitches(), SEngineFeatureSwitches());  // nothing loaded: all off
    LoadSystem(3);
    ASSERT_EQ(LoadSwitches(Sample(3)), 0);
    // Region 3's sample has all three on, which makes it the right base for turning them off one
    // at a time below.
    EXPECT_TRUE(EngineFeatureSwitches().bEnglishBreakLine);
    EXPECT_TRUE(EngineFeatureSwitches().bForgeName);
    EXPECT_TRUE(EngineFeatureSwitches().bEquipLowerLevel);
    EXPECT_EQ(EngineFeatureSwitches(), ConfigTestTree::SampleEngineSwitches(3));

    // Each key by itself.
    struct Case {
        const char* key;
        SEngineFeatureSwitches expected;
    };
    const Case cases[] = {
        {"ENABLEENGLISHBREAKLINE", {.bEnglishBreakLine = false, .bForgeName = true, .bEquipLowerLevel = true}},
        {"ENABLEFORGENAME", {.bEnglishBreakLine = true, .bForgeName = false, .bEquipLowerLevel = true}},
        {"ENABLEEQUIPLOWERLEV", {.bEnglishBreakLine = true, .bForgeName = true, .bEquipLowerLevel = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ConfigFile file = Sample(3);
        file.Set("OPTION", c.key, "0");
        ASSERT_EQ(LoadSwitches(file), 0);
        EXPECT_EQ(EngineFeatureSwitches(), c.expected);
    }

    // A file refused after its last key (one key too many) still hands down
    // what it read, as the record keeps it.
    ConfigFile extra = Sample(3);
    extra.Set("OPTION", "NOSUCHKEY", "0");
    ASSERT_EQ(LoadSwitches(extra), -1);
    // Checked before Record is used, which would otherwise follow a null pointer.
    ASSERT_NE(CSysFunctionManager::Instance()->m_pFunctionOption, nullptr);
    EXPECT_EQ(Record().m_bENABLEENGLISHBREAKLINE, 1);
    EXPECT_EQ(EngineFeatureSwitches(), ConfigTestTree::SampleEngineSwitches(3));

    // Destroy turns them off; so does deleting the instance any other way.
    CSysFunctionManager::Instance()->Destroy();
    EXPECT_EQ(EngineFeatureSwitches(), SEngineFeatureSwitches());
    ASSERT_EQ(LoadSwitches(Sample(3)), 0);
    EXPECT_TRUE(EngineFeatureSwitches().bEnglishBreakLine);
    // Goes round Destroy on purpose: the switches must be taken back when the instance is deleted,
    // not just in the one method.
    CSysFunctionManager::DestroyInstance();
    EXPECT_EQ(EngineFeatureSwitches(), SEngineFeatureSwitches());

    // A missing file changes nothing: the engine keeps the last load's.
    ASSERT_EQ(LoadSwitches(Sample(3)), 0);
    std::filesystem::remove(tree.Path("Game/FunctionOption.INI"));
    KLogCapture log;
    // Runs on the manager that is already loaded. Renewing it first, as LoadSwitches does, would
    // turn the switches off and hide what is tested here.
    EXPECT_EQ(CSysFunctionManager::Instance()->Init(), -1);
    EXPECT_EQ(EngineFeatureSwitches(), ConfigTestTree::SampleEngineSwitches(3));
}

// The sample tree in each of its forms (and regions 2 and 6, whose text
// inputs the engine's suites check): its switches file loads and passes its
// rules, and the engine gets the switches the sample source sets.
struct SampleTreeForm {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    int region;
    // Chooses between the plain .INI and the scrambled .INC form of the switches file.
    bool scrambled;
    // Puts the tree's files into a data pack, which the game then reads in place of the loose
    // ones.
    bool pack;
};

// Unlike FunctionOption, which writes the few files it needs, this one builds a whole sample tree
// and starts the managers in the order the files require.
class SampleTreeSwitches : public ::testing::TestWithParam<SampleTreeForm> {
protected:
    GameConfigTestTree tree;
};

TEST_P(SampleTreeSwitches, TheSwitchesFileLoadsAndHandsTheEngineItsSwitches) {
    const SampleTreeForm form = GetParam();
    tree.BuildSample(form.region, form.scrambled, form.pack);
    // With the loose files gone, a load that succeeds can only have come from the pack.
    if (form.pack) std::filesystem::remove_all(tree.Path("RiriData"));  // all from the pack

    // Opened before the first Init, so the check for a quiet log at the end covers the
    // configuration and the pack as well.
    KLogCapture log;
    KSystemConfig* config = KSystemConfig::Instance();
    ASSERT_EQ(config->Init(), 0) << log.Dump();
    EXPECT_EQ(config->m_nRegionNo, form.region);
    // The pack must be open before the switches are read, because their file is inside it. Without
    // a pack this step is left out.
    if (config->m_bDataEncrypted) {
        ASSERT_EQ(CRiriDataPackManager::Instance()->Init(), 0) << log.Dump();
    }
    ASSERT_EQ(CSysFunctionManager::Instance()->Init(), 0) << log.Dump();
    EXPECT_EQ(CSysFunctionManager::Instance()->m_FunctionToken.m_strFileName,
              form.scrambled ? u"../Game/FunctionOption.INC" : u"../Game/FunctionOption.INI");
    // Regions 3 and 6 have the renewed interface; 0, 1 and 2 do not. The rules refuse a file that
    // says otherwise.
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption->m_bENABLERENEWXML, form.region > 2 ? 1 : 0);
    EXPECT_EQ(CSysFunctionManager::Instance()->m_pFunctionOption->m_bENABLEENGLISHBREAKLINE,
              form.region == 2 ? 0 : 1);  // the sample's English texts break at spaces
    // Compares all three engine switches with what the sample source sets for the region, so the
    // way through the file, scrambled or packed, must not change them.
    EXPECT_EQ(EngineFeatureSwitches(), ConfigTestTree::SampleEngineSwitches(form.region));
    // Warnings count as failures too: the sample tree must load without a complaint in each of its
    // forms.
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR) + log.CountAtLevel(LOG_WARNING), 0u)
        << log.Dump();
}

// Covers the scrambled form and the pack each alone and then both together in region 3; the other
// rows vary the region over plain files.
INSTANTIATE_TEST_SUITE_P(Forms, SampleTreeSwitches,
                         ::testing::Values(SampleTreeForm{"Plain", 0, false, false},
                                           SampleTreeForm{"Region1", 1, false, false},
                                           SampleTreeForm{"Region2", 2, false, false},
                                           SampleTreeForm{"Region3Scrambled", 3, true, false},
                                           SampleTreeForm{"Region6", 6, false, false},
                                           SampleTreeForm{"DataPack", 0, false, true},
                                           SampleTreeForm{"Region3Pack", 3, true, true}),
                         [](const ::testing::TestParamInfo<SampleTreeForm>& info) {
                             // Names each test after its form, such as Region3Pack, where gtest
                             // would otherwise use the index, so a failure shows its form and
                             // inserting a row does not rename the others.
                             return std::string(info.param.name);
                         });

}  // namespace
