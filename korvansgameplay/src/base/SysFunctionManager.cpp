/*
 * Loads the game's feature options from a configuration file into one record of 4-byte slots and
 * refuses a file whose options are incomplete or contradict each other. CSysFunctionManager::Init
 * drives it: CFunctionToken loads the file, a zeroed CFunctionOption is made, and its Init walks
 * g_FunctionOptionKeys, calling back into the manager to look up and parse each key. Each value is
 * stored and then checked against the rules for it, so the order of the key table is part of the
 * logic. Lookups share the manager's m_strValue as scratch space. At the end three options are
 * handed to the engine as switches, even when the checks failed.
 */
#include "base/SysFunctionManager.h"

#include <cstring>
#include <iterator>

#include "core/EngineFeatureSwitches.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"

// In value order, except ENABLERIDEDRESSUP (see there).
const SFunctionOptionKey g_FunctionOptionKeys[FUNCTION_OPTION_KEY_COUNT] = {
    {u"PUNCHHOLEPROB", FUNCOPT_INT, 0},
    {u"MOUNTSTONEPROB", FUNCOPT_INT, 1},
    {u"DELETEPLAYERTIME", FUNCOPT_INT, 2},
    {u"ENABLECOLORGAMEMESSAGE", FUNCOPT_BOOL, 3},
    {u"ENABLESHOWPLAYERCOORDINATE", FUNCOPT_BOOL, 4},
    {u"ENABLEBATTLEAUTOWARP", FUNCOPT_BOOL, 5},
    {u"ENABLEMULTIPLEJOB", FUNCOPT_BOOL, 6},
    {u"ENABLESWEETHEART", FUNCOPT_BOOL, 7},
    {u"ENABLEIBSHOPTRYON", FUNCOPT_BOOL, 8},
    {u"PETFREEREVIVELEV", FUNCOPT_INT, 9},
    {u"BGFIGHTLEV", FUNCOPT_INT, 10},
    {u"ENABLELIFESKILL", FUNCOPT_BOOL, 11},
    {u"MAXPLAYERLIFESKILLLEV", FUNCOPT_INT, 12},
    {u"MAXPLAYERLEV", FUNCOPT_INT, 13},
    {u"MAXPLAYERJOBLEV", FUNCOPT_INT, 14},
    {u"HUMANRELEASERACE", FUNCOPT_RACE, 15},
    {u"WATARELEASERACE", FUNCOPT_RACE, 15},
    {u"LULURELEASERACE", FUNCOPT_RACE, 15},
    {u"NYCTIRELEASERACE", FUNCOPT_RACE, 15},
    {u"MARINESSRELEASERACE", FUNCOPT_RACE, 15},
    {u"ENABLECHATROOM", FUNCOPT_BOOL, 17},
    {u"ENABLECHANNEL", FUNCOPT_BOOL, 18},
    {u"ENABLEBLACK", FUNCOPT_BOOL, 19},
    {u"ENABLEBULLETIN", FUNCOPT_BOOL, 20},
    {u"ENABLEP2PTRADE", FUNCOPT_BOOL, 21},
    {u"ENABLESTALLBUY", FUNCOPT_BOOL, 22},
    {u"ENABLEGUILD", FUNCOPT_BOOL, 23},
    {u"MAXGUILDLEV", FUNCOPT_INT, 24},
    {u"ENABLEMOBCOLLECT", FUNCOPT_BOOL, 25},
    {u"MOBCOLLECTMAXZONE", FUNCOPT_INT, 26},
    {u"ENABLEDEITYKEY", FUNCOPT_BOOL, 27},
    {u"ENABLEDNAKEY", FUNCOPT_BOOL, 28},
    {u"ENABLEDNAGUILDBUFF", FUNCOPT_BOOL, 29},
    {u"ENABLEMERGEEQUIPTYPE_WEAPON", FUNCOPT_BOOL, 30},
    {u"ENABLEMERGEEQUIPTYPE_ARMOR", FUNCOPT_BOOL, 31},
    {u"ENABLEMERGEEQUIPTYPE_PANTS", FUNCOPT_BOOL, 32},
    {u"ENABLEMERGEEQUIPTYPE_GLOVE", FUNCOPT_BOOL, 33},
    {u"ENABLEMERGEEQUIPTYPE_BOOT", FUNCOPT_BOOL, 34},
    {u"ENABLEMERGEEQUIPTYPE_SHIELD", FUNCOPT_BOOL, 35},
    {u"SETCURRENTGOLDTYPE", FUNCOPT_INT, 36},
    {u"SETGENERALNPCGOLDTYPE", FUNCOPT_INT, 37},
    {u"SETMERGENPCGOLDTYPE", FUNCOPT_INT, 38},
    {u"SETREPAIRNPCGOLDTYPE", FUNCOPT_INT, 39},
    {u"SETWARPNPCGOLDTYPE", FUNCOPT_INT, 40},
    {u"SETDNANPCGOLDTYPE", FUNCOPT_INT, 41},
    {u"SETMANUFACTNPCGOLDTYPE", FUNCOPT_INT, 42},
    {u"SETGUILDNPCGOLDTYPE", FUNCOPT_INT, 43},
    {u"SETSTALLNPCGOLDTYPE", FUNCOPT_INT, 44},
    {u"SETDEITYKEYGOLDTYPE", FUNCOPT_INT, 45},
    {u"SETMOUNTSTONENPCGOLDTYPE", FUNCOPT_INT, 46},
    {u"ENABLEIBJEM", FUNCOPT_BOOL, 47},
    {u"ENABLEIBCREDIT", FUNCOPT_BOOL, 48},
    {u"ENABLEIBSILVER", FUNCOPT_BOOL, 49},
    {u"MAXENABLEMISSION_PLAYERLEV", FUNCOPT_INT, 50},
    {u"ENABLEIGNOREWORD", FUNCOPT_BOOL, 51},
    {u"ENABLETEAMSIGN", FUNCOPT_BOOL, 52},
    {u"ENABLEFRUITMACHINE1", FUNCOPT_BOOL, 53},
    {u"ENABLEFRUITMACHINE2", FUNCOPT_BOOL, 54},
    {u"ENABLEFRUITMACHINE3", FUNCOPT_BOOL, 55},
    {u"ENABLEENTITLE", FUNCOPT_BOOL, 56},
    {u"SETLIMITEQUIPTIME", FUNCOPT_FLOAT, 57},
    {u"SETLIMITEQUIPCOUNT", FUNCOPT_INT, 58},
    {u"ALLMOUNTSTONENPC", FUNCOPT_BOOL, 59},
    {u"ENABLEDNAINSTANCE", FUNCOPT_BOOL, 60},
    {u"GUILDSTORAGENPC", FUNCOPT_BOOL, 61},
    {u"SETCAREERLEVEL", FUNCOPT_INT, 62},
    {u"ENABLEPKGROUND", FUNCOPT_BOOL, 63},
    {u"ENABLEACTIVITYPKGROUND", FUNCOPT_BOOL, 64},
    {u"MAXPLAYERGATHERTYPE", FUNCOPT_INT, 65},
    {u"MAXPLAYERMANUFACTPRODUCTTYPE", FUNCOPT_INT, 66},
    {u"MAXMERGELEV", FUNCOPT_INT, 67},
    {u"ENABLETURNEQUIPBAR", FUNCOPT_BOOL, 68},
    {u"ENABLEGUARDPET", FUNCOPT_BOOL, 69},
    {u"ENABLEGIVEBONUS_PER10LEV", FUNCOPT_BOOL, 70},
    {u"MAXGUILDSTORAGEPAGE", FUNCOPT_INT, 71},
    {u"ENABLEDISMOUNTSTONE", FUNCOPT_BOOL, 72},
    {u"ENABLEDEITYKEYELF", FUNCOPT_BOOL, 73},
    {u"EQUIPIDENTIFYNPC", FUNCOPT_BOOL, 74},
    {u"ENABLEACTIVITY", FUNCOPT_BOOL, 75},
    {u"ENABLEJEWELARTISAN", FUNCOPT_BOOL, 76},
    {u"ENABLERANKLIST", FUNCOPT_BOOL, 77},
    {u"ENABLENEWENTITLE", FUNCOPT_BOOL, 78},
    {u"ENABLECONCOURSE", FUNCOPT_BOOL, 79},
    {u"ENABLEFORGENAME", FUNCOPT_BOOL, 80},
    {u"ENABLECHANGEPASSWORD", FUNCOPT_BOOL, 81},
    {u"ENABLEENTERLOGINPASSWORD", FUNCOPT_BOOL, 82},
    {u"ENABLEFACEBOOKCONNECT", FUNCOPT_BOOL, 83},
    {u"ENABLETRADEKEYELF", FUNCOPT_BOOL, 84},
    {u"ENABLEEQUIPLOWERLEV", FUNCOPT_BOOL, 85},
    {u"ENABLETUTORIAL", FUNCOPT_BOOL, 86},
    {u"ENABLEPETSYS", FUNCOPT_BOOL, 87},
    {u"ENABLEGUILDCHANGENAME", FUNCOPT_BOOL, 88},
    {u"IDENTIFYASSUREPLUS", FUNCOPT_FLOAT, 89},
    {u"ENABLEGUIDE", FUNCOPT_BOOL, 90},
    {u"ENABLEEXCHANGEITEM", FUNCOPT_BOOL, 91},
    {u"ENABLECOUNTRYWAR", FUNCOPT_BOOL, 92},
    {u"ENABLEGROWWEAPON", FUNCOPT_BOOL, 93},
    {u"ENABLEDOMESTICAFFAIRS", FUNCOPT_BOOL, 94},
    {u"ENABLEPETTRAINING", FUNCOPT_BOOL, 95},
    {u"ENABLEGUILDSKILL", FUNCOPT_BOOL, 96},
    {u"ENABLEIBBACKPACKUPGRADE", FUNCOPT_BOOL, 97},
    {u"ENABLERENEWXML", FUNCOPT_BOOL, 98},
    {u"ENABLESHOWFIGHTINFO", FUNCOPT_BOOL, 99},
    {u"ENABLECANCELUSESKILL", FUNCOPT_BOOL, 100},
    {u"ENABLEUPDATESKILLICON", FUNCOPT_BOOL, 101},
    {u"ENABLEEVENTTIP", FUNCOPT_BOOL, 102},
    {u"ENABLEDICEALLOCATE", FUNCOPT_BOOL, 103},
    {u"ENABLEMISSIONSCENEHYPERLINK", FUNCOPT_BOOL, 104},
    {u"ENABLECHECKTEAMLOOT", FUNCOPT_BOOL, 105},
    {u"ENABLECHINAAUCTION", FUNCOPT_BOOL, 106},
    {u"ENABLECHINAMOBCOLLECT", FUNCOPT_BOOL, 107},
    {u"ENABLECHINAMAPFOOTPRINT", FUNCOPT_BOOL, 108},
    {u"ENABLEPETGUILDFUNCBTN", FUNCOPT_BOOL, 109},
    {u"ENABLEMISSIONAUTOFINDPATH", FUNCOPT_BOOL, 110},
    {u"ENABLEMAILSAVEPATH", FUNCOPT_BOOL, 111},
    {u"ENABLEMISSIONCURRENTSTATETIP", FUNCOPT_BOOL, 112},
    {u"ENABLEINSTANCELARGEMAP", FUNCOPT_BOOL, 113},
    {u"ENABLEDEITYKEYUIOPENCOMPOSE", FUNCOPT_BOOL, 114},
    {u"ENABLENEWMISSIONTIP", FUNCOPT_BOOL, 115},
    {u"ENABLESHOWMOREGAMEMESSAGE", FUNCOPT_BOOL, 116},
    {u"ENABLENEWNPCMENU", FUNCOPT_BOOL, 117},
    {u"ENABLECHINAPETBOTUI", FUNCOPT_BOOL, 118},
    {u"PETEVOLUTIONRATE", FUNCOPT_FLOAT, 119},
    {u"ENABLELEAVECONCOURSE", FUNCOPT_BOOL, 120},
    {u"ENABLEAUTOGETDEITYELF", FUNCOPT_BOOL, 121},
    {u"ENABLEAUTOLOGOUT", FUNCOPT_BOOL, 122},
    {u"ENABLECHINAMAILUI", FUNCOPT_BOOL, 123},
    {u"ENABLEPLAYERMAPZOOMLEVEL", FUNCOPT_BOOL, 124},
    {u"ENABLEDELMCBENTITLETAB", FUNCOPT_BOOL, 125},
    {u"ENABLENEWENTITLESELRULE", FUNCOPT_BOOL, 126},
    {u"ENABLENEWGUARDKEYTIMEBAR", FUNCOPT_BOOL, 127},
    {u"ENABLENEWGUILDSETUPUI", FUNCOPT_BOOL, 128},
    {u"ENABLENEWDEITYKEYTIP", FUNCOPT_BOOL, 129},
    {u"ENABLEMERGEIDENTIFYFROMEQUIPED", FUNCOPT_BOOL, 130},
    {u"ENABLEITEMINFO", FUNCOPT_BOOL, 131},
    {u"ENABLECHECKBOOKANDDEITY", FUNCOPT_BOOL, 132},
    {u"ENABLELIMITNPCFUNCTION", FUNCOPT_BOOL, 133},
    {u"ENABLEIBITEMGUIDEINFO", FUNCOPT_BOOL, 134},
    {u"ENABLEITEMMERGESHOWCLIENTPROB", FUNCOPT_BOOL, 135},
    {u"MERGERPROB", FUNCOPT_INT, 136},
    {u"IDENTIFYPAYGOLDCONSTANT", FUNCOPT_FLOAT, 137},
    // Read out of turn: its rule is checked before that of BASETABLEREGION.
    {u"ENABLERIDEDRESSUP", FUNCOPT_BOOL, 146},
    {u"ENABLEIDENTIFYEQUIPMENTCHINAONLY", FUNCOPT_BOOL, 138},
    {u"BASETABLEREGION", FUNCOPT_INT, 139},
    {u"ENABLECHINADEFAULTHOTKEY", FUNCOPT_BOOL, 140},
    {u"ENABLECHINAMISSIONMARK", FUNCOPT_BOOL, 141},
    {u"ENABLEBACKSPACECLEARCHATCHANNEL", FUNCOPT_BOOL, 142},
    {u"ENABLEAUTOREMOVERIDE", FUNCOPT_BOOL, 143},
    {u"ENABLENEWGUIDETIPUI", FUNCOPT_BOOL, 144},
    {u"ENABLENPCTALKLINKTXTIMGDES", FUNCOPT_BOOL, 145},
    {u"ENABLESHOWMOBHPMPPERCENT", FUNCOPT_BOOL, 147},
    {u"ENABLENEWIBSHOPUI", FUNCOPT_BOOL, 148},
    {u"ENABLEBOWATTACKCONSTANT", FUNCOPT_FLOAT, 149},
    {u"ENABLEIBSHOP", FUNCOPT_BOOL, 150},
    {u"ENABLEGUIDETIPBTNBIGPIC", FUNCOPT_BOOL, 151},
    {u"ENABLEEVENTTIPBTNBIGPIC", FUNCOPT_BOOL, 152},
    {u"ENABLENEWRANDOMMISSION", FUNCOPT_BOOL, 153},
    {u"ENABLEPETRANK", FUNCOPT_BOOL, 154},
    {u"ENABLESHOWPETFEEDLEV", FUNCOPT_BOOL, 155},
    {u"FUNCOPTRINGSIZE", FUNCOPT_INT, 156},
    {u"ENABLENEWRINGUI", FUNCOPT_BOOL, 157},
    {u"ENABLENEWPETEVOLUTION", FUNCOPT_BOOL, 158},
    {u"ENABLESHOWSUCCESSRATE", FUNCOPT_BOOL, 159},
    {u"ENABLENEWLOWERLEVPROB", FUNCOPT_BOOL, 160},
    {u"ENABLEITEMMERGECONFIRMMSG", FUNCOPT_BOOL, 161},
    {u"ENABLEMCBZONERECORD", FUNCOPT_BOOL, 162},
    {u"ENABLEBRANCHBTN", FUNCOPT_BOOL, 163},
    {u"ENABLEHIDEPLAYERBTN", FUNCOPT_BOOL, 164},
    {u"ENABLEGIVEUPROLLDICE", FUNCOPT_BOOL, 165},
    {u"ENABLEAUTOPUTIBITEM", FUNCOPT_BOOL, 166},
    {u"ENABLENEWIBSHOPNEWPRODUCT", FUNCOPT_BOOL, 167},
    {u"ENABLENEWIBSHOPSPECIALSALE", FUNCOPT_BOOL, 168},
    {u"ENABLEAPEX", FUNCOPT_BOOL, 169},
    {u"ENABLEPURPLENAME", FUNCOPT_BOOL, 170},
    {u"ENABLENEWIBSHOPFRUITMACHINE", FUNCOPT_BOOL, 171},
    {u"ENABLESHRINKACTIVITYBTN", FUNCOPT_BOOL, 172},
    {u"ENABLEENGLISHBREAKLINE", FUNCOPT_BOOL, 173},
    {u"ENABLECREATEBATTLELIMIT", FUNCOPT_BOOL, 174},
    {u"ENABLENEWSEARCHTEAM", FUNCOPT_BOOL, 175},
    {u"ENABLEWEEKSOLDIERPAY", FUNCOPT_BOOL, 176},
    {u"ENABLEFOOTHOLDWAR", FUNCOPT_BOOL, 177},
    {u"ENABLERESETATTRANDSKILLBTN", FUNCOPT_BOOL, 178},
    {u"ENABLECHANNELSETDLGENTERDEFAULT", FUNCOPT_BOOL, 179},
    {u"ENABLEAUCTIONBBCALL", FUNCOPT_BOOL, 180},
    {u"ENABLESIGN", FUNCOPT_BOOL, 181},
    {u"ENABLEONLINEREWARD", FUNCOPT_BOOL, 182},
    {u"ENABLENONPCMISSIONACCEPT", FUNCOPT_BOOL, 183},
    {u"ENABLENEWMISSIONUIORDER", FUNCOPT_BOOL, 184},
    {u"ENABLEPOTENTIALLIMIT", FUNCOPT_BOOL, 185},
    {u"ENABLENEWIBSHOPGIVEGIFT", FUNCOPT_BOOL, 186},
    {u"ENABLENEWIBSHOPSHOWJEWEL", FUNCOPT_BOOL, 187},
    {u"ENABLENPCLIMITTRADE", FUNCOPT_BOOL, 188},
    {u"ENABLEMISSIONTIPSHOWCOMPLETENPC", FUNCOPT_BOOL, 189},
    {u"ENABLEPETFUSE", FUNCOPT_BOOL, 190},
    {u"ENABLECHECKJOBLEVFOOTHOLD", FUNCOPT_BOOL, 191},
    {u"ENABLELGFINDDIFFERENT", FUNCOPT_BOOL, 192},
    {u"ENABLEPRELOADEMITTER", FUNCOPT_BOOL, 193},
    {u"ENABLERESERVEDSWITCH", FUNCOPT_BOOL, 194},
    {u"ENABLENEWMAILUI", FUNCOPT_BOOL, 195},
    {u"ENABLEMAINPLAYERLEVUI", FUNCOPT_BOOL, 196},
    {u"ENABLEEQUIPCOLLECT", FUNCOPT_BOOL, 197},
    {u"ENABLENEWMERGESYSTEM", FUNCOPT_BOOL, 198},
    {u"ENABLETURNEQUIPDRESSUP", FUNCOPT_BOOL, 199},
    {u"ENABLEPETHPMPFOODTIP", FUNCOPT_BOOL, 200},
    {u"ENABLEAUTOMISSIONMENU", FUNCOPT_BOOL, 201},
    {u"ENABLESHOWOTHERINFO", FUNCOPT_BOOL, 202},
    {u"ENABLEGAMEACTIVESYSTEM", FUNCOPT_BOOL, 203},
    {u"ENABLEFACEBOOKBROADCAST", FUNCOPT_BOOL, 204},
    {u"ENABLENEWBRANCHPKTYPE", FUNCOPT_BOOL, 205},
    {u"ENABLELGQUESTION", FUNCOPT_BOOL, 206},
    {u"ENABLENEWONLINEREWARD", FUNCOPT_BOOL, 207},
    {u"ENABLEPVPBLENDCOLOR", FUNCOPT_BOOL, 208},
    {u"PVPBLENDCOLOR_R", FUNCOPT_COLOR, 209},
    {u"PVPBLENDCOLOR_G", FUNCOPT_COLOR, 209},
    {u"PVPBLENDCOLOR_B", FUNCOPT_COLOR, 209},
    {u"ENABLEPRELOADTURNRESOURCE", FUNCOPT_BOOL, 210},
    {u"ENABLEEXTNEWGAMEUI", FUNCOPT_BOOL, 211},
    {u"MAXPOTENTIALLEV_ELEMENT", FUNCOPT_INT, 212},
    {u"MAXPOTENTIALLEV_HPMP", FUNCOPT_INT, 213},
    {u"MAXPOTENTIALLEV_STIR", FUNCOPT_INT, 214},
    {u"MAXPETSUMMONNUM", FUNCOPT_INT, 215},
    {u"MAXITEMMERGEKIND", FUNCOPT_INT, 216},
};

namespace {

// Each kind is one case of the switch in CFunctionOption::Init. They differ in what the value is
// measured against: ENABLERENEWXML, the region, another option or a fixed bound. A new kind needs
// a case there, or its rules pass without a check.
enum ERuleKind {
    // Fails both ways: the value 1 with ENABLERENEWXML 0, and the value 0 with ENABLERENEWXML 1.
    RULE_EQUALS_RENEW,                 // equals ENABLERENEWXML
    // One-way: a value of 0 passes whatever ENABLERENEWXML holds.
    RULE_ONLY_WITH_RENEW,              // on only when ENABLERENEWXML is on
    // In region 0 either value passes.
    RULE_EQUALS_RENEW_EXCEPT_REGION0,  // equals ENABLERENEWXML outside region 0
    RULE_EQUALS,                       // equals the other value
    // One-way as well: with the value off, the other option may be on or off.
    RULE_ONLY_WITH,                    // on only when the other value is on
    // An upper bound alone; exactly 1.0 passes.
    RULE_NOT_ABOVE_ONE,                // a real not above 1.0
    RULE_RENEW_BY_REGION,              // 0 in regions 0..2, 1 elsewhere
    RULE_PAYGOLD_BY_REGION,            // at least 1.0 in regions 0..2, 3.0 elsewhere
    RULE_BASETABLE_BY_REGION,          // 0 in regions 0..2, 4 elsewhere
    // A ring size of 1 leaves the option free, on or off.
    RULE_NEWRINGUI,                    // on when the ring size (other) is above 1
};

// One consistency check, tied to the option whose reading triggers it. What it compares with must
// stand earlier in g_FunctionOptionKeys: an option not read yet still holds the 0 of the cleared
// record, and the check would judge by that.
struct SRule {
    int16_t nValue;  // checked right after this value is read
    ERuleKind eKind;
    // Option number for RULE_EQUALS, RULE_ONLY_WITH and RULE_NEWRINGUI; the rules of the other
    // kinds carry -1 and do not look at it.
    int16_t nOther;
    // For RULE_RENEW_BY_REGION and RULE_BASETABLE_BY_REGION this is a format string, taking the
    // region, or the region, the value found and the correct value. The other kinds log it as
    // plain text, so a placeholder there would appear literally.
    const char16_t* pszMessage;
    // Logged outside regions 0 to 2 by RULE_RENEW_BY_REGION and RULE_PAYGOLD_BY_REGION, so a rule
    // of these kinds must supply it; elsewhere it is null.
    const char16_t* pszSecondMessage;  // the other case's text, where there are two
};

// Each is checked right after its value is read.
constexpr SRule kRules[] = {
    {FO_IDENTIFYASSUREPLUS, RULE_NOT_ABOVE_ONE, -1,
     u"CFunctionOption::Init GetFunctionValue_Int[OPTION][IDENTIFYASSUREPLUS] out of range!\n",
     nullptr},
    {FO_ENABLEDOMESTICAFFAIRS, RULE_EQUALS, FO_ENABLECOUNTRYWAR,
     u"ERROR GetFunctionValue_Bool[PLAYER][ENABLECOUNTRYWAR] != GetFunctionValue_Bool[PLAYER][ENABLEDOMESTICAFFAIRS]\n",
     nullptr},
    {FO_ENABLERENEWXML, RULE_RENEW_BY_REGION, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][ENABLERENEWXML] error! Region=%d   ENABLERENEWXML=1 Correct=0\n",
     u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][ENABLERENEWXML] error! Region=%d   ENABLERENEWXML=0 Correct=1\n"},
    {FO_ENABLEDICEALLOCATE, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEDICEALLOCATE error 擲骰分配限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLECHINAAUCTION, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAAUCTION error 新版拍賣場限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLECHINAMOBCOLLECT, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAMOBCOLLECT error 新版魔物蒐集簿限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLEPETGUILDFUNCBTN, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEPETGUILDFUNCBTN error 新版寵物和公會按鈕限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLEMISSIONAUTOFINDPATH, RULE_ONLY_WITH, FO_ENABLEMISSIONSCENEHYPERLINK,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMISSIONAUTOFINDPATH error 開啟任務自動尋路 也必須開啟 任務場景HyperLinke[ENABLEMISSIONSCENEHYPERLINK]!\n",
     nullptr},
    {FO_ENABLENEWMISSIONTIP, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWMISSIONTIP error 新版任務提示限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLENEWNPCMENU, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWNPCMENU error 新版NPC排版限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLECHINAPETBOTUI, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAPETBOTUI error 新版寵物UI限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLECHINAMAILUI, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHINAMAILUI error 新版郵件UI限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLEDELMCBENTITLETAB, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEDELMCBENTITLETAB error 刪除魔物蒐集簿稱號頁籤限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLENEWGUARDKEYTIMEBAR, RULE_EQUALS_RENEW_EXCEPT_REGION0, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWGUARDKEYTIMEBAR error 新版神鑰能量UI限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLEMERGEIDENTIFYFROMEQUIPED, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMERGEIDENTIFYFROMEQUIPED error 合成鑑定裝備時可用身上裝備限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLECHECKBOOKANDDEITY, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLECHECKBOOKANDDEITY error 確認收集簿與神鑰開啟才可承接魔物任務限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_IDENTIFYPAYGOLDCONSTANT, RULE_PAYGOLD_BY_REGION, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLELIMITNPCFUNCTION error 前置檢查 IDENTIFYPAYGOLDCONSTANT 設定有誤!!  應設定 1.0 以上\n",
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLELIMITNPCFUNCTION error 前置檢查 IDENTIFYPAYGOLDCONSTANT 設定有誤!!  應設定 3.0 以上\n"},
    {FO_ENABLERIDEDRESSUP, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLERIDEDRESSUP error 啟用騎乘試穿限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_BASETABLEREGION, RULE_BASETABLE_BY_REGION, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][BASETABLEREGION] error! Region=%d   BaseTableRegion=%d Correct=%d\n",
     nullptr},
    {FO_ENABLEAUTOREMOVERIDE, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 自動解除坐騎限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLENEWGUIDETIPUI, RULE_EQUALS_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 新版小燈泡UI限定Renew版本才能且必須開!\n",
     nullptr},
    {FO_ENABLESHOWMOBHPMPPERCENT, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLESHOWMOBHPMPPERCENT error 顯示怪物生命與魔法力百分比限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLENEWIBSHOPUI, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWIBSHOPUI error 新版商城UI限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLENEWRINGUI, RULE_NEWRINGUI, FO_FUNCOPTRINGSIZE,
     u"當預設開啟的戒指格數 > 1, 是否開啟戒指新UI必須設1 \n",
     nullptr},
    {FO_ENABLENEWPETEVOLUTION, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOREMOVERIDE error 新版寵物進化限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLESHOWSUCCESSRATE, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLESHOWSUCCESSRATE error 顯示成功率(合成 降階 打洞 鑲嵌)限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLEAUTOPUTIBITEM, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEAUTOPUTIBITEM error 啟用自動放置/搜尋道具限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLENEWIBSHOPGIVEGIFT, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWIBSHOPGIVEGIFT error 新商城送禮功能 限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLENEWIBSHOPSHOWJEWEL, RULE_ONLY_WITH_RENEW, -1,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLENEWIBSHOPSHOWJEWEL error 新商城顯示寶石幣 限定Renew版本才能開!\n",
     nullptr},
    {FO_ENABLEMISSIONTIPSHOWCOMPLETENPC, RULE_ONLY_WITH, FO_ENABLEMISSIONAUTOFINDPATH,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEMISSIONTIPSHOWCOMPLETENPC error 任務小提示顯示回報NPC 需 開啟任務自動尋路!\n",
     nullptr},
    {FO_ENABLEFACEBOOKBROADCAST, RULE_ONLY_WITH, FO_ENABLEFACEBOOKCONNECT,
     u"CSysFunctionManager::Init GetFunctionValue_Bool ENABLEFACEBOOKBROADCAST error  FaceBook廣播系統[ENABLEFACEBOOKBROADCAST] 需 開啟FaceBook廣播[ENABLEFACEBOOKCONNECT]!\n",
     nullptr},
};

// The ring-size bound is 4, as the ring bars and items use it; the text
// naming 3 is the system's own and stays as it is.
constexpr const char16_t* kRingSizeMessage =
    u"CSysFunctionManager::Init GetFunctionValue_Bool[PLAYER][FUNCOPTRINGSIZE] error 戒指格數 小於1 或 大於3 \n";
// The bound is inclusive: sizes 1 to 4 pass, while 0 and 5 make CFunctionOption::Init fail.
constexpr int kMaxRingSize = 4;

// Indexed by a key's eType when a read fails, so the order must follow the FUNCOPT_ values. Race
// and colour keys are read as integers too, which is why "Int" stands here more than once.
constexpr const char16_t* kTypeNames[] = {u"Bool", u"Int", u"Float", u"Int", u"Int"};

// Regions 0, 1 and 2 (compared unsigned: a negative region is not among them).
bool IsBaseRegion(int32_t region) { return uint32_t(region) <= 2u; }

// The text goes in as an argument of "%s", so a percent sign inside a message is printed and not
// taken as a placeholder.
void LogError(const char16_t* text) { CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s", text); }

}  // namespace

// --- CFunctionOption -------------------------------------------------------------

int32_t CFunctionOption::GetValue(int number) const {
    // Gives the raw 32 bits of a slot. A number outside the record gives 0, which a caller cannot
    // tell from an option that is off.
    K_GUARD_BEGIN
    if (number < 0 || number >= FUNCTION_OPTION_VALUE_COUNT) return 0;
    int32_t v;
    // The record is treated as an array of 4-byte slots: option 98 lies at byte 392. The named
    // members must therefore stand in number order with no gap, since Init writes by number and
    // other code here reads the same slots by member name. memcpy is used because the slots do not
    // all hold integers.
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(this) + size_t(number) * 4, 4);
    return v;
    K_GUARD_END(u"CFunctionOption::GetValue")
}

// Reinterprets the slot's bits and does not convert a number, so it suits options stored as
// FUNCOPT_FLOAT. A slot with the bits 0x3F800000 reads as 1.0, whereas an integer option holding 1
// would read as a tiny fraction near zero. A number out of range gives 0.0.
float CFunctionOption::GetFloat(int number) const {
    K_GUARD_BEGIN
    const int32_t bits = GetValue(number);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
    K_GUARD_END(u"CFunctionOption::GetFloat")
}

// The counterpart of GetValue, with the same slot layout. A number outside the record is ignored
// without a log line. For a real option the caller must pass the bit pattern, as Init does, not
// the rounded number.
void CFunctionOption::SetValue(int number, int32_t value) {
    K_GUARD_BEGIN
    if (number < 0 || number >= FUNCTION_OPTION_VALUE_COUNT) return;
    std::memcpy(reinterpret_cast<unsigned char*>(this) + size_t(number) * 4, &value, 4);
    K_GUARD_END(u"CFunctionOption::SetValue")
}

// Fills the record in table order and returns 0, or logs and returns -1 at the first key that
// cannot be read or first rule that is broken. Values stored up to then stay, and later ones keep
// what the record held before. The manager must have loaded its file and cleared the record by
// this point.
int CFunctionOption::Init() {
    K_GUARD_BEGIN
    CSysFunctionManager* manager = CSysFunctionManager::Instance();
    CLogManager* log = CLogManager::Instance();
    const KBasicString section(u"OPTION");
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    // These run across the loop because several race keys build one mask together. The first race
    // key in the table owns bit 1, the next bit 2, then 4, 8 and 16.
    int32_t raceMask = 0, raceCount = 0, raceBit = 1;
    uint8_t colour[3] = {0, 0, 0};
    // Position of the next colour key: the table lists red, green and blue in that order, and they
    // are told apart by position alone.
    int colourIndex = 0;

    // The order of the table decides when each rule runs, so moving a key can put a rule ahead of
    // the option it depends on.
    for (const SFunctionOptionKey& key : g_FunctionOptionKeys) {
        int rc = -1;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        // First switch: choose the reader that parses the text. Bool reads leave 0 or 1 in
        // intValue; race and colour keys take the default branch and are read as integers.
        switch (key.eType) {
            case FUNCOPT_BOOL: rc = manager->GetFunctionValue_Bool(section, KBasicString(key.pszKey), &intValue); break;
            case FUNCOPT_FLOAT:
                rc = manager->GetFunctionValue_Float(section, KBasicString(key.pszKey), &floatValue);
                break;
            default: rc = manager->GetFunctionValue_Int(section, KBasicString(key.pszKey), &intValue); break;
        }
        // There are no default values: a key that cannot be found ends the whole load, so each key
        // in the table has to be in the file.
        if (rc != 0) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CFunctionOption::Init GetFunctionValue_%s[OPTION][%s] error!\n",
                            kTypeNames[key.eType], key.pszKey);
            return -1;
        }

        // Second switch: store the parsed value. Race and colour keys feed shared fields, and the
        // rest go into the slot given by their number.
        switch (key.eType) {
            case FUNCOPT_FLOAT: {
                int32_t bits;
                // The float's bits are carried over unchanged, so that GetFloat gets the same
                // number back; a plain cast to int32_t would turn 0.75 into 0.
                std::memcpy(&bits, &floatValue, 4);
                SetValue(key.nValue, bits);
                break;
            }
            case FUNCOPT_RACE:
                if (intValue != 0) {
                    // With the first and third race keys on and the others off, the mask is 1 | 4
                    // = 5 and the count is 2.
                    raceMask |= raceBit;
                    ++raceCount;
                }
                // Shifts even when the race is off, so that a bit stands for the key's place in
                // the table and not for the number of races released so far.
                raceBit <<= 1;
                // Written after every race key, so the fields agree with the keys read so far even
                // if a later key fails.
                m_nRACEMASK = raceMask;
                m_nRACECOUNT = raceCount;
                break;
            case FUNCOPT_COLOR:
                // Keeps the low 8 bits: 255 stays 255, while 300 becomes 44. The array has three
                // places, so the table must not hold more than three colour keys.
                colour[colourIndex++] = uint8_t(intValue & 0xFF);
                // The colour is stored once all three parts are in, so a load that stops halfway
                // leaves red, green and blue as they were. The alpha is not read from the file;
                // the manager sets it beforehand.
                if (colourIndex == 3) {
                    m_oPVPCOLOR.byRed = colour[0];
                    m_oPVPCOLOR.byGreen = colour[1];
                    m_oPVPCOLOR.byBlue = colour[2];
                }
                break;
            default:
                // A few integer options are adjusted before they are stored, so the record and the
                // rules below see the adjusted value, not the one in the file.
                switch (key.nValue) {
                    case FO_PUNCHHOLEPROB:
                    // Integer division drops the remainder: 1000 in the file is stored as 100, and
                    // 25 as 2.
                    case FO_MOUNTSTONEPROB: intValue /= 10; break;
                    case FO_MAXPOTENTIALLEV_ELEMENT:
                    case FO_MAXPOTENTIALLEV_HPMP:
                    case FO_MAXPOTENTIALLEV_STIR:
                        // Raises a smaller value to 10 without an error: 0 and 9 both become 10,
                        // and 15 stays 15.
                        if (intValue < 10) intValue = 10;
                        break;
                    case FO_MAXPETSUMMONNUM:
                    case FO_MAXITEMMERGEKIND:
                        // Zero and negative values become 1, so code that uses these two limits
                        // can count on at least one.
                        if (intValue < 1) intValue = 1;
                        break;
                    default: break;
                }
                SetValue(key.nValue, intValue);
                break;
        }

        // Must follow SetValue, since it reads the member and not intValue. A size that is refused
        // stays in the record.
        if (key.nValue == FO_FUNCOPTRINGSIZE && (m_nFUNCOPTRINGSIZE < 1 || m_nFUNCOPTRINGSIZE > kMaxRingSize)) {
            LogError(kRingSizeMessage);
            return -1;
        }

        // The rules that follow this value (the race and colour keys carry none).
        for (const SRule& rule : kRules) {
            // The list is searched for every key, and the search goes on after a match, so an
            // option may have several rules; the first broken one ends the load.
            if (rule.nValue != key.nValue) continue;
            // For a real option this is the bit pattern, so the kinds that deal with reals call
            // GetFloat and leave v alone.
            const int32_t v = GetValue(rule.nValue);
            // Holds 0 until ENABLERENEWXML itself has been read. The options whose rules compare
            // with it stand after it in the key table, and a new one must do so too.
            const int32_t renew = m_bENABLERENEWXML;
            switch (rule.eKind) {
                case RULE_EQUALS_RENEW:
                    // The comma operator logs first and then yields -1 as the return value; the
                    // other one-line failures below work the same way.
                    if (v != renew) return LogError(rule.pszMessage), -1;
                    break;
                case RULE_ONLY_WITH_RENEW:
                    // Value 1 with ENABLERENEWXML 0 fails; the pairs 0 and 0, 0 and 1, and 1 and 1
                    // pass.
                    if (v && !renew) return LogError(rule.pszMessage), -1;
                    break;
                case RULE_EQUALS_RENEW_EXCEPT_REGION0:
                    if (region != 0 && v != renew) return LogError(rule.pszMessage), -1;
                    break;
                case RULE_EQUALS:
                    // ENABLEDOMESTICAFFAIRS uses this against ENABLECOUNTRYWAR, which is read two
                    // keys earlier. The direct comparison works because bool reads are normalised
                    // to 0 or 1.
                    if (v != GetValue(rule.nOther)) return LogError(rule.pszMessage), -1;
                    break;
                case RULE_ONLY_WITH:
                    // Rules of this kind can chain: ENABLEMISSIONTIPSHOWCOMPLETENPC needs
                    // ENABLEMISSIONAUTOFINDPATH, which in turn needs ENABLEMISSIONSCENEHYPERLINK.
                    if (v && !GetValue(rule.nOther)) return LogError(rule.pszMessage), -1;
                    break;
                case RULE_NOT_ABOVE_ONE:
                    if (GetFloat(rule.nValue) > 1.0f) return LogError(rule.pszMessage), -1;
                    break;
                case RULE_RENEW_BY_REGION:
                    // The region fixes this option completely. Region 1 with the value 1 fails
                    // here with the first text, and region 6 with the value 0 fails below with the
                    // second.
                    if (IsBaseRegion(region) && v != 0) {
                        log->LogMessage(LOG_ERROR, kLogCategory, rule.pszMessage, region);
                        return -1;
                    }
                    if (!IsBaseRegion(region) && v != 1) {
                        log->LogMessage(LOG_ERROR, kLogCategory, rule.pszSecondMessage, region);
                        return -1;
                    }
                    break;
                case RULE_PAYGOLD_BY_REGION:
                    // In region 2 a value of 0.5 fails and 1.0 passes; in region 6 a value of 2.5
                    // fails and 3.0 passes. There is no upper bound in either case.
                    if (IsBaseRegion(region) && GetFloat(rule.nValue) < 1.0f) return LogError(rule.pszMessage), -1;
                    if (!IsBaseRegion(region) && GetFloat(rule.nValue) < 3.0f)
                        return LogError(rule.pszSecondMessage), -1;
                    break;
                case RULE_BASETABLE_BY_REGION: {
                    // Region 1 expects 0 and region 6 expects 4; another value is logged together
                    // with the expected one.
                    const int32_t correct = IsBaseRegion(region) ? 0 : 4;
                    if (v != correct) {
                        log->LogMessage(LOG_ERROR, kLogCategory, rule.pszMessage, region, v, correct);
                        return -1;
                    }
                    break;
                }
                case RULE_NEWRINGUI:
                    // A ring size of 3 with the option off fails; a size of 1 passes with the
                    // option on or off. The ring size is read just before this option, so its slot
                    // is already filled.
                    if (GetValue(rule.nOther) > 1 && !v) return LogError(rule.pszMessage), -1;
                    break;
            }
        }
    }

    // Every key of the table has been found by now, so this looks for the opposite mismatch: a
    // section that reports more entries than the table knows. Adding an option therefore means
    // changing the file and the table together.
    const int count = manager->GetCountBySectionName(section);
    if (count != FUNCTION_OPTION_KEY_COUNT) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CSysFunctionManager::Init, Function 數量不符 [%d][%d]\n", count,
                        FUNCTION_OPTION_KEY_COUNT);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CFunctionOption::Init")
}

// --- CFunctionToken --------------------------------------------------------------

int CFunctionToken::Init() {
    // Returns 0 once the file is loaded, or logs and returns -1. One flag decides both the file
    // name and how the file is read.
    K_GUARD_BEGIN
    const int scrambled = KSystemConfig::Instance()->m_bIniEncrypted == 1 ? 1 : 0;
    // The path is relative, so it depends on the working directory. With m_bIniEncrypted equal to
    // 1 the name ends in .INC, and with another value in .INI.
    m_strFileName = u"../Game/FunctionOption";
    m_strFileName += scrambled ? u".INC" : u".INI";
    // The loader gets the same flag that chose the extension; the two must stay in step, or a file
    // would be read in the wrong form.
    if (LoadFileData(m_strFileName.c_str(), scrambled) != 0) {
        LogError(
            u"CFunctionToken::Init()CHECK FILE FunctionOption.ini !!!!!! CHECK FILE FunctionOption.ini !!!!!! CHECK "
            u"FILE FunctionOption.ini !!!!!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CFunctionToken::Init")
}

// --- CSysFunctionManager ---------------------------------------------------------

CSysFunctionManager::~CSysFunctionManager() {
    // The pointer may be null here, either because Init did not get as far as making a record or
    // because Destroy has freed it; delete accepts null.
    delete m_pFunctionOption;
    // The switches are kept outside this object, so without the reset the engine would go on using
    // the options of a manager that is gone.
    ResetEngineFeatureSwitches();
}

// Frees the record, takes the engine's switches back and then removes the manager itself. Pointers
// to the manager or to its record must not be used afterwards.
void CSysFunctionManager::Destroy() {
    K_GUARD_BEGIN
    delete m_pFunctionOption;
    // Cleared so that the destructor, when it runs, does not free the record a second time.
    m_pFunctionOption = nullptr;
    ResetEngineFeatureSwitches();
    // Has to come last: the object may no longer exist after it, so no member may be touched from
    // here on.
    DeleteSelf();
    K_GUARD_END(u"CSysFunctionManager::Destroy")
}

// Loads the file, builds a fresh record and publishes the engine's switches; it may be called
// again to reload. If the file cannot be loaded, it returns -1 before touching the old record, so
// earlier options and switches stay in force. If the file loads but is refused, the new record
// takes the place of the old one all the same.
int CSysFunctionManager::Init() {
    K_GUARD_BEGIN
    if (m_FunctionToken.Init() != 0) return -1;
    // Frees the record of an earlier Init. It comes after the file load, so a failed load does not
    // cost the options already held.
    delete m_pFunctionOption;
    m_pFunctionOption = new CFunctionOption();
    // Makes every option 0 until it is read, which the rules and a load that stops early rely on.
    // Clearing raw bytes like this requires that CFunctionOption has no virtual functions and no
    // members that manage memory.
    std::memset(static_cast<void*>(m_pFunctionOption), 0, sizeof(CFunctionOption));
    // Comes after the clearing, which would wipe it, and before the option Init, which fills in
    // red, green and blue and leaves the alpha alone.
    m_pFunctionOption->m_oPVPCOLOR.byAlpha = 255;
    // The member already points to the new record while it is being filled, so a failed Init
    // leaves a partly filled record in place, not a null pointer.
    const int result = m_pFunctionOption->Init() == 0 ? 0 : -1;
    // A refused file still hands down what it read: the record keeps it.
    PublishEngineSwitches();
    // The result is kept across the publishing step, so the caller still learns of a refusal
    // although the switches were handed over.
    return result;
    K_GUARD_END(u"CSysFunctionManager::Init")
}

// Copies the options that the engine needs into its own structure, so the engine does not have to
// know the option record. Called at the end of Init; a record changed later has no effect on the
// engine until this runs again.
void CSysFunctionManager::PublishEngineSwitches() const {
    K_GUARD_BEGIN
    SEngineFeatureSwitches switches;
    // Without a record the switches go out with the values SEngineFeatureSwitches starts with.
    if (m_pFunctionOption) {
        // The slots are 32-bit integers and the switch takes a truth value, hence the comparison
        // with 0. An option that was not reached during a failed load is 0 and comes out as off.
        switches.bEnglishBreakLine = m_pFunctionOption->m_bENABLEENGLISHBREAKLINE != 0;
        switches.bForgeName = m_pFunctionOption->m_bENABLEFORGENAME != 0;
        switches.bEquipLowerLevel = m_pFunctionOption->m_bENABLEEQUIPLOWERLEV != 0;
    }
    // Handed over as one set, after all the fields have been filled in.
    SetEngineFeatureSwitches(switches);
    K_GUARD_END(u"CSysFunctionManager::PublishEngineSwitches")
}

// Returns 0 when the key exists in the section and -1 when it does not; in that case *result is
// left as it was. The text found goes through m_strValue, which the Bool and Float readers
// overwrite too, so calls on one manager must not overlap.
int CSysFunctionManager::GetFunctionValue_Int(KBasicString section, KBasicString key, int* result) {
    K_GUARD_BEGIN
    if (m_FunctionToken.GetVarValue(section, key, m_strValue) != KCONFIG_FOUND) return -1;
    // A null result is allowed and turns the call into a plain test for the key.
    if (result) *result = KWtol(m_strValue.c_str());
    return 0;
    K_GUARD_END(u"CSysFunctionManager::GetFunctionValue_Int")
}

// Follows the same return rule as the integer reader. ParseBoolString decides which texts count as
// true.
int CSysFunctionManager::GetFunctionValue_Bool(KBasicString section, KBasicString key, int* result) {
    K_GUARD_BEGIN
    if (m_FunctionToken.GetVarValue(section, key, m_strValue) != KCONFIG_FOUND) return -1;
    // Stored as exactly 1 or 0, which the rules need: they compare two options with !=, and
    // ENABLERENEWXML with 1.
    if (result) *result = ParseBoolString(m_strValue) ? 1 : 0;
    return 0;
    K_GUARD_END(u"CSysFunctionManager::GetFunctionValue_Bool")
}

// Reads a real option. CFunctionOption::Init stores the result bit by bit, so it must fit a 4-byte
// slot.
int CSysFunctionManager::GetFunctionValue_Float(KBasicString section, KBasicString key, float* result) {
    K_GUARD_BEGIN
    if (m_FunctionToken.GetVarValue(section, key, m_strValue) != KCONFIG_FOUND) return -1;
    // The cast fixes the precision at float, so the rule bounds 1.0f and 3.0f are compared with
    // values of the same type.
    if (result) *result = float(KWtof(m_strValue.c_str()));
    return 0;
    K_GUARD_END(u"CSysFunctionManager::GetFunctionValue_Float")
}

// Lets CFunctionOption::Init compare the number of entries in the file with the size of its key
// table, without giving it access to the token file itself.
int CSysFunctionManager::GetCountBySectionName(KBasicString section) {
    K_GUARD_BEGIN
    return m_FunctionToken.GetSectionVarCount(section);
    K_GUARD_END(u"CSysFunctionManager::GetCountBySectionName")
}
