/*
 * Turns a text section of feature switches into one fixed record of 32-bit values that the rest of
 * the game can read by field or by number. The enum, the record and the offset checks describe the
 * same numbering, so a reader can use either m_bENABLESIGN or FO_ENABLESIGN and reach the same
 * four bytes. CSysFunctionManager::Init has to run after the system configuration is loaded: it
 * loads the token table, converts the keys named in g_FunctionOptionKeys into the record and
 * passes a few results to the engine. The static questions on the manager can be asked at any
 * time, because they answer off or 0 while there is no manager or no record. Destroy ends the life
 * of both, so a pointer to the record must not be kept beyond it.
 */
#pragma once
// The feature switches: which game features exist in this edition and
// region, and several limits and constants of the game rules.
//
// CSysFunctionManager loads "../Game/FunctionOption.INI" (or the scrambled
// ".INC" form, as INIDESC.INI says) into a sectioned table, reads the 222
// keys of its section [OPTION] into the record CFunctionOption (217 values
// of 32 bits), applies the consistency rules between switches and against
// the region of the system configuration, and refuses to start when a key
// is missing, a rule is broken or the section holds any other number of
// keys. Afterwards the record is read-only:
//
//     const CFunctionOption* fo = CSysFunctionManager::Instance()->m_pFunctionOption;
//     if (fo->m_bENABLECOUNTRYWAR) ...
//     if (fo->GetValue(FO_ENABLESIGN)) ...
//
// The engine reads none of this: Init hands the few switches its own code
// uses (SEngineFeatureSwitches, kengine's core/EngineFeatureSwitches.h)
// down to it, and Destroy turns them off again.
//
// Field names are the type letter (b switch 0/1, n integer, f real) and the
// key; g_FunctionOptionKeys lists every key with its type and value number.
#include <cstddef>
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "files/KConfigTokenBase.h"

// The number of 32-bit values, which is one more than the highest FO_ number (216). A value added
// at the end would be number 217 at byte offset 868; the enum, the record, the offset checks, the
// key table and both counts then have to grow together.
constexpr int FUNCTION_OPTION_VALUE_COUNT = 217;
// Larger than the value count because some values are built from several keys. Five race keys fill
// the two values 15 and 16, and three colour keys fill value 209; the other 214 values have one
// key each, so 214 + 5 + 3 = 222.
constexpr int FUNCTION_OPTION_KEY_COUNT = 222;

// The number of each value, for readers that name a switch by number.
enum EFunctionOptionValue : int {
    // The numbers are written out rather than left to the compiler, so a line moved or inserted
    // here does not renumber its neighbours. Each number is an index into the record: the value
    // lies at four times the number in bytes.
    FO_PUNCHHOLEPROB = 0,
    FO_MOUNTSTONEPROB = 1,
    FO_DELETEPLAYERTIME = 2,
    FO_ENABLECOLORGAMEMESSAGE = 3,
    FO_ENABLESHOWPLAYERCOORDINATE = 4,
    FO_ENABLEBATTLEAUTOWARP = 5,
    FO_ENABLEMULTIPLEJOB = 6,
    FO_ENABLESWEETHEART = 7,
    FO_ENABLEIBSHOPTRYON = 8,
    // An integer in the middle of a run of switches. The enum name does not carry the type letter
    // that the field has (m_nPETFREEREVIVELEV), so the record has to be consulted to learn whether
    // a number names a switch, an integer, a real or the colour.
    FO_PETFREEREVIVELEV = 9,
    FO_BGFIGHTLEV = 10,
    FO_ENABLELIFESKILL = 11,
    FO_MAXPLAYERLIFESKILLLEV = 12,
    FO_MAXPLAYERLEV = 13,
    FO_MAXPLAYERJOBLEV = 14,
    // Not a key of the file: the mask is collected from the five race keys. The usual rule that
    // the enum name without FO_ is the key's name therefore does not hold here, nor for
    // FO_RACECOUNT and FO_PVPCOLOR.
    FO_RACEMASK = 15,
    FO_RACECOUNT = 16,
    FO_ENABLECHATROOM = 17,
    FO_ENABLECHANNEL = 18,
    FO_ENABLEBLACK = 19,
    FO_ENABLEBULLETIN = 20,
    FO_ENABLEP2PTRADE = 21,
    FO_ENABLESTALLBUY = 22,
    FO_ENABLEGUILD = 23,
    FO_MAXGUILDLEV = 24,
    FO_ENABLEMOBCOLLECT = 25,
    FO_MOBCOLLECTMAXZONE = 26,
    FO_ENABLEDEITYKEY = 27,
    FO_ENABLEDNAKEY = 28,
    FO_ENABLEDNAGUILDBUFF = 29,
    // Numbers 30 to 35 give each equipment type a switch of its own instead of sharing a mask as
    // the races do. A test for one type is a plain IsSwitchOn with its number, with no bit to pick
    // out.
    FO_ENABLEMERGEEQUIPTYPE_WEAPON = 30,
    FO_ENABLEMERGEEQUIPTYPE_ARMOR = 31,
    FO_ENABLEMERGEEQUIPTYPE_PANTS = 32,
    FO_ENABLEMERGEEQUIPTYPE_GLOVE = 33,
    FO_ENABLEMERGEEQUIPTYPE_BOOT = 34,
    FO_ENABLEMERGEEQUIPTYPE_SHIELD = 35,
    // Numbers 36 to 46 are integers, not switches. Zero can be a stored value here, and
    // SwitchValue also gives 0 when there is no record, so that answer alone does not show that
    // the file was loaded.
    FO_SETCURRENTGOLDTYPE = 36,
    FO_SETGENERALNPCGOLDTYPE = 37,
    FO_SETMERGENPCGOLDTYPE = 38,
    FO_SETREPAIRNPCGOLDTYPE = 39,
    FO_SETWARPNPCGOLDTYPE = 40,
    FO_SETDNANPCGOLDTYPE = 41,
    FO_SETMANUFACTNPCGOLDTYPE = 42,
    FO_SETGUILDNPCGOLDTYPE = 43,
    FO_SETSTALLNPCGOLDTYPE = 44,
    FO_SETDEITYKEYGOLDTYPE = 45,
    FO_SETMOUNTSTONENPCGOLDTYPE = 46,
    FO_ENABLEIBJEM = 47,
    FO_ENABLEIBCREDIT = 48,
    FO_ENABLEIBSILVER = 49,
    FO_MAXENABLEMISSION_PLAYERLEV = 50,
    FO_ENABLEIGNOREWORD = 51,
    FO_ENABLETEAMSIGN = 52,
    FO_ENABLEFRUITMACHINE1 = 53,
    FO_ENABLEFRUITMACHINE2 = 54,
    FO_ENABLEFRUITMACHINE3 = 55,
    FO_ENABLEENTITLE = 56,
    // A real, although the next number, FO_SETLIMITEQUIPCOUNT, is an integer. Read it through the
    // field or GetFloat; SwitchValue would hand back the bits, for example 1056964608 for a stored
    // 0.5.
    FO_SETLIMITEQUIPTIME = 57,
    FO_SETLIMITEQUIPCOUNT = 58,
    FO_ALLMOUNTSTONENPC = 59,
    FO_ENABLEDNAINSTANCE = 60,
    FO_GUILDSTORAGENPC = 61,
    FO_SETCAREERLEVEL = 62,
    FO_ENABLEPKGROUND = 63,
    FO_ENABLEACTIVITYPKGROUND = 64,
    FO_MAXPLAYERGATHERTYPE = 65,
    FO_MAXPLAYERMANUFACTPRODUCTTYPE = 66,
    FO_MAXMERGELEV = 67,
    FO_ENABLETURNEQUIPBAR = 68,
    FO_ENABLEGUARDPET = 69,
    FO_ENABLEGIVEBONUS_PER10LEV = 70,
    FO_MAXGUILDSTORAGEPAGE = 71,
    FO_ENABLEDISMOUNTSTONE = 72,
    FO_ENABLEDEITYKEYELF = 73,
    FO_EQUIPIDENTIFYNPC = 74,
    FO_ENABLEACTIVITY = 75,
    FO_ENABLEJEWELARTISAN = 76,
    FO_ENABLERANKLIST = 77,
    FO_ENABLENEWENTITLE = 78,
    FO_ENABLECONCOURSE = 79,
    FO_ENABLEFORGENAME = 80,
    FO_ENABLECHANGEPASSWORD = 81,
    FO_ENABLEENTERLOGINPASSWORD = 82,
    FO_ENABLEFACEBOOKCONNECT = 83,
    FO_ENABLETRADEKEYELF = 84,
    FO_ENABLEEQUIPLOWERLEV = 85,
    FO_ENABLETUTORIAL = 86,
    FO_ENABLEPETSYS = 87,
    FO_ENABLEGUILDCHANGENAME = 88,
    // Also a real despite standing among switches. GetValue and SwitchValue return its bit
    // pattern, so their result cannot be compared with a plain number.
    FO_IDENTIFYASSUREPLUS = 89,
    FO_ENABLEGUIDE = 90,
    FO_ENABLEEXCHANGEITEM = 91,
    FO_ENABLECOUNTRYWAR = 92,
    FO_ENABLEGROWWEAPON = 93,
    FO_ENABLEDOMESTICAFFAIRS = 94,
    FO_ENABLEPETTRAINING = 95,
    FO_ENABLEGUILDSKILL = 96,
    FO_ENABLEIBBACKPACKUPGRADE = 97,
    FO_ENABLERENEWXML = 98,
    FO_ENABLESHOWFIGHTINFO = 99,
    FO_ENABLECANCELUSESKILL = 100,
    FO_ENABLEUPDATESKILLICON = 101,
    FO_ENABLEEVENTTIP = 102,
    FO_ENABLEDICEALLOCATE = 103,
    FO_ENABLEMISSIONSCENEHYPERLINK = 104,
    FO_ENABLECHECKTEAMLOOT = 105,
    FO_ENABLECHINAAUCTION = 106,
    FO_ENABLECHINAMOBCOLLECT = 107,
    FO_ENABLECHINAMAPFOOTPRINT = 108,
    FO_ENABLEPETGUILDFUNCBTN = 109,
    FO_ENABLEMISSIONAUTOFINDPATH = 110,
    FO_ENABLEMAILSAVEPATH = 111,
    FO_ENABLEMISSIONCURRENTSTATETIP = 112,
    FO_ENABLEINSTANCELARGEMAP = 113,
    FO_ENABLEDEITYKEYUIOPENCOMPOSE = 114,
    FO_ENABLENEWMISSIONTIP = 115,
    FO_ENABLESHOWMOREGAMEMESSAGE = 116,
    FO_ENABLENEWNPCMENU = 117,
    FO_ENABLECHINAPETBOTUI = 118,
    // A real; the integer readers would give its bits, for example 1065353216 for a stored 1.0.
    FO_PETEVOLUTIONRATE = 119,
    FO_ENABLELEAVECONCOURSE = 120,
    FO_ENABLEAUTOGETDEITYELF = 121,
    FO_ENABLEAUTOLOGOUT = 122,
    FO_ENABLECHINAMAILUI = 123,
    FO_ENABLEPLAYERMAPZOOMLEVEL = 124,
    FO_ENABLEDELMCBENTITLETAB = 125,
    FO_ENABLENEWENTITLESELRULE = 126,
    FO_ENABLENEWGUARDKEYTIMEBAR = 127,
    FO_ENABLENEWGUILDSETUPUI = 128,
    FO_ENABLENEWDEITYKEYTIP = 129,
    FO_ENABLEMERGEIDENTIFYFROMEQUIPED = 130,
    FO_ENABLEITEMINFO = 131,
    FO_ENABLECHECKBOOKANDDEITY = 132,
    FO_ENABLELIMITNPCFUNCTION = 133,
    FO_ENABLEIBITEMGUIDEINFO = 134,
    FO_ENABLEITEMMERGESHOWCLIENTPROB = 135,
    // An integer, while the next number, FO_IDENTIFYPAYGOLDCONSTANT, is a real. The two need
    // different readers although they are neighbours.
    FO_MERGERPROB = 136,
    FO_IDENTIFYPAYGOLDCONSTANT = 137,
    FO_ENABLEIDENTIFYEQUIPMENTCHINAONLY = 138,
    FO_BASETABLEREGION = 139,
    FO_ENABLECHINADEFAULTHOTKEY = 140,
    FO_ENABLECHINAMISSIONMARK = 141,
    FO_ENABLEBACKSPACECLEARCHATCHANNEL = 142,
    FO_ENABLEAUTOREMOVERIDE = 143,
    FO_ENABLENEWGUIDETIPUI = 144,
    FO_ENABLENPCTALKLINKTXTIMGDES = 145,
    FO_ENABLERIDEDRESSUP = 146,
    FO_ENABLESHOWMOBHPMPPERCENT = 147,
    FO_ENABLENEWIBSHOPUI = 148,
    // The name starts like a switch, but the value is a real (m_fENABLEBOWATTACKCONSTANT).
    // IsSwitchOn only tells whether its bits are nonzero; the number itself comes from the field
    // or GetFloat.
    FO_ENABLEBOWATTACKCONSTANT = 149,
    FO_ENABLEIBSHOP = 150,
    FO_ENABLEGUIDETIPBTNBIGPIC = 151,
    FO_ENABLEEVENTTIPBTNBIGPIC = 152,
    FO_ENABLENEWRANDOMMISSION = 153,
    FO_ENABLEPETRANK = 154,
    FO_ENABLESHOWPETFEEDLEV = 155,
    // An integer followed by a switch. IsSwitchOn on this number would be true for any nonzero
    // size, which is a different question from whether FO_ENABLENEWRINGUI is on.
    FO_FUNCOPTRINGSIZE = 156,
    FO_ENABLENEWRINGUI = 157,
    FO_ENABLENEWPETEVOLUTION = 158,
    FO_ENABLESHOWSUCCESSRATE = 159,
    FO_ENABLENEWLOWERLEVPROB = 160,
    FO_ENABLEITEMMERGECONFIRMMSG = 161,
    FO_ENABLEMCBZONERECORD = 162,
    FO_ENABLEBRANCHBTN = 163,
    FO_ENABLEHIDEPLAYERBTN = 164,
    FO_ENABLEGIVEUPROLLDICE = 165,
    FO_ENABLEAUTOPUTIBITEM = 166,
    FO_ENABLENEWIBSHOPNEWPRODUCT = 167,
    FO_ENABLENEWIBSHOPSPECIALSALE = 168,
    FO_ENABLEAPEX = 169,
    FO_ENABLEPURPLENAME = 170,
    FO_ENABLENEWIBSHOPFRUITMACHINE = 171,
    FO_ENABLESHRINKACTIVITYBTN = 172,
    FO_ENABLEENGLISHBREAKLINE = 173,
    FO_ENABLECREATEBATTLELIMIT = 174,
    FO_ENABLENEWSEARCHTEAM = 175,
    FO_ENABLEWEEKSOLDIERPAY = 176,
    FO_ENABLEFOOTHOLDWAR = 177,
    FO_ENABLERESETATTRANDSKILLBTN = 178,
    FO_ENABLECHANNELSETDLGENTERDEFAULT = 179,
    FO_ENABLEAUCTIONBBCALL = 180,
    FO_ENABLESIGN = 181,
    FO_ENABLEONLINEREWARD = 182,
    FO_ENABLENONPCMISSIONACCEPT = 183,
    FO_ENABLENEWMISSIONUIORDER = 184,
    FO_ENABLEPOTENTIALLIMIT = 185,
    FO_ENABLENEWIBSHOPGIVEGIFT = 186,
    FO_ENABLENEWIBSHOPSHOWJEWEL = 187,
    FO_ENABLENPCLIMITTRADE = 188,
    FO_ENABLEMISSIONTIPSHOWCOMPLETENPC = 189,
    FO_ENABLEPETFUSE = 190,
    FO_ENABLECHECKJOBLEVFOOTHOLD = 191,
    FO_ENABLELGFINDDIFFERENT = 192,
    FO_ENABLEPRELOADEMITTER = 193,
    FO_ENABLERESERVEDSWITCH = 194,
    FO_ENABLENEWMAILUI = 195,
    FO_ENABLEMAINPLAYERLEVUI = 196,
    FO_ENABLEEQUIPCOLLECT = 197,
    FO_ENABLENEWMERGESYSTEM = 198,
    FO_ENABLETURNEQUIPDRESSUP = 199,
    FO_ENABLEPETHPMPFOODTIP = 200,
    FO_ENABLEAUTOMISSIONMENU = 201,
    FO_ENABLESHOWOTHERINFO = 202,
    FO_ENABLEGAMEACTIVESYSTEM = 203,
    FO_ENABLEFACEBOOKBROADCAST = 204,
    FO_ENABLENEWBRANCHPKTYPE = 205,
    FO_ENABLELGQUESTION = 206,
    FO_ENABLENEWONLINEREWARD = 207,
    // The on/off question for the colour has to be asked with this number. The colour value cannot
    // answer it, since its alpha byte of 255 makes it nonzero whatever the three channels are.
    FO_ENABLEPVPBLENDCOLOR = 208,
    // Four packed bytes, not a number. Through GetValue they come back as one integer whose order
    // depends on the machine: with red 255, green 128 and blue 0, the bytes FF FF 80 00 read as
    // 0x0080FFFF on a little-endian processor. The field m_oPVPCOLOR gives the channels without
    // that dependence.
    FO_PVPCOLOR = 209,
    FO_ENABLEPRELOADTURNRESOURCE = 210,
    FO_ENABLEEXTNEWGAMEUI = 211,
    FO_MAXPOTENTIALLEV_ELEMENT = 212,
    FO_MAXPOTENTIALLEV_HPMP = 213,
    FO_MAXPOTENTIALLEV_STIR = 214,
    FO_MAXPETSUMMONNUM = 215,
    // The last value. Its number plus one must equal FUNCTION_OPTION_VALUE_COUNT, otherwise the
    // size check on the record and the range of GetValue no longer fit the enum.
    FO_MAXITEMMERGEKIND = 216,
};

// Value 209: four bytes in memory order alpha (255), red, green, blue.
struct SPvpBlendColor {
    // First in memory, so the order is alpha, red, green, blue. Code that expects another byte
    // order has to rearrange the channels instead of copying the four bytes as they are.
    uint8_t byAlpha;
    // A channel holds 0 to 255, and a larger number in the file is reduced to its low byte: 300 is
    // 0x12C and becomes 0x2C, which is 44, rather than being limited to 255.
    uint8_t byRed;
    uint8_t byGreen;
    uint8_t byBlue;
};
// The colour must take exactly the room of one value. A fifth byte would make it 5 bytes long, and
// alignment would then push value 210 from offset 840 to 844, along with everything behind it.
static_assert(sizeof(SPvpBlendColor) == 4);

// The record: value n at byte offset 4 * n.
struct CFunctionOption {
    // No field here has an initialiser, so a record created without value-initialisation holds
    // indeterminate contents until they are written. New fields belong at the end, because a field
    // inserted higher up shifts every later value away from its number.
    int32_t m_nPUNCHHOLEPROB;                               //   0
    int32_t m_nMOUNTSTONEPROB;                              //   1
    int32_t m_nDELETEPLAYERTIME;                            //   2
    // Switches use a full int32_t where a bool would do, so that each one fills a whole slot. This
    // one sits at byte 3 * 4 = 12 and can be read as a 32-bit value by number like the integers.
    int32_t m_bENABLECOLORGAMEMESSAGE;                      //   3
    int32_t m_bENABLESHOWPLAYERCOORDINATE;                  //   4
    int32_t m_bENABLEBATTLEAUTOWARP;                        //   5
    int32_t m_bENABLEMULTIPLEJOB;                           //   6
    int32_t m_bENABLESWEETHEART;                            //   7
    int32_t m_bENABLEIBSHOPTRYON;                           //   8
    int32_t m_nPETFREEREVIVELEV;                            //   9
    int32_t m_nBGFIGHTLEV;                                  //  10
    int32_t m_bENABLELIFESKILL;                             //  11
    int32_t m_nMAXPLAYERLIFESKILLLEV;                       //  12
    int32_t m_nMAXPLAYERLEV;                                //  13
    int32_t m_nMAXPLAYERJOBLEV;                             //  14
    // Each race contributes a different power of two, so the bits can be combined and tested
    // apart. If the races with bits 1, 4 and 8 are on, the mask is 1 + 4 + 8 = 13; with all five
    // it is 31. Test a race with a bitwise and, not by comparing the whole value.
    int32_t m_nRACEMASK;                                    //  15 bits 1, 2, 4, 8, 16 of the five race keys that are nonzero
    // Equals the number of bits set in m_nRACEMASK, as both come from the same keys: a mask of 13
    // goes with a count of 3. Code that changes one with SetValue has to change the other too. The
    // count is not a highest race number, since races can be missing in between.
    int32_t m_nRACECOUNT;                                   //  16 number of those race keys
    int32_t m_bENABLECHATROOM;                              //  17
    int32_t m_bENABLECHANNEL;                               //  18
    int32_t m_bENABLEBLACK;                                 //  19
    int32_t m_bENABLEBULLETIN;                              //  20
    int32_t m_bENABLEP2PTRADE;                              //  21
    int32_t m_bENABLESTALLBUY;                              //  22
    int32_t m_bENABLEGUILD;                                 //  23
    int32_t m_nMAXGUILDLEV;                                 //  24
    int32_t m_bENABLEMOBCOLLECT;                            //  25
    int32_t m_nMOBCOLLECTMAXZONE;                           //  26
    int32_t m_bENABLEDEITYKEY;                              //  27
    int32_t m_bENABLEDNAKEY;                                //  28
    int32_t m_bENABLEDNAGUILDBUFF;                          //  29
    // One of six separate fields, 30 to 35, each holding 0 or 1. They are independent in storage:
    // setting one leaves the others as they were.
    int32_t m_bENABLEMERGEEQUIPTYPE_WEAPON;                 //  30
    int32_t m_bENABLEMERGEEQUIPTYPE_ARMOR;                  //  31
    int32_t m_bENABLEMERGEEQUIPTYPE_PANTS;                  //  32
    int32_t m_bENABLEMERGEEQUIPTYPE_GLOVE;                  //  33
    int32_t m_bENABLEMERGEEQUIPTYPE_BOOT;                   //  34
    int32_t m_bENABLEMERGEEQUIPTYPE_SHIELD;                 //  35
    int32_t m_nSETCURRENTGOLDTYPE;                          //  36
    int32_t m_nSETGENERALNPCGOLDTYPE;                       //  37
    int32_t m_nSETMERGENPCGOLDTYPE;                         //  38
    int32_t m_nSETREPAIRNPCGOLDTYPE;                        //  39
    int32_t m_nSETWARPNPCGOLDTYPE;                          //  40
    int32_t m_nSETDNANPCGOLDTYPE;                           //  41
    int32_t m_nSETMANUFACTNPCGOLDTYPE;                      //  42
    int32_t m_nSETGUILDNPCGOLDTYPE;                         //  43
    int32_t m_nSETSTALLNPCGOLDTYPE;                         //  44
    int32_t m_nSETDEITYKEYGOLDTYPE;                         //  45
    int32_t m_nSETMOUNTSTONENPCGOLDTYPE;                    //  46
    int32_t m_bENABLEIBJEM;                                 //  47
    int32_t m_bENABLEIBCREDIT;                              //  48
    int32_t m_bENABLEIBSILVER;                              //  49
    int32_t m_nMAXENABLEMISSION_PLAYERLEV;                  //  50
    int32_t m_bENABLEIGNOREWORD;                            //  51
    int32_t m_bENABLETEAMSIGN;                              //  52
    int32_t m_bENABLEFRUITMACHINE1;                         //  53
    int32_t m_bENABLEFRUITMACHINE2;                         //  54
    int32_t m_bENABLEFRUITMACHINE3;                         //  55
    int32_t m_bENABLEENTITLE;                               //  56
    // The first of the five real values (57, 89, 119, 137 and 149). A float has the same size and
    // alignment as int32_t on this layout, so it fits between the integers without padding, at
    // byte 228.
    float m_fSETLIMITEQUIPTIME;                             //  57
    int32_t m_nSETLIMITEQUIPCOUNT;                          //  58
    // A 0/1 switch although its key has no ENABLE in it; m_bGUILDSTORAGENPC and
    // m_bEQUIPIDENTIFYNPC are the same. The type letter in the field name is what tells them from
    // integers.
    int32_t m_bALLMOUNTSTONENPC;                            //  59
    int32_t m_bENABLEDNAINSTANCE;                           //  60
    int32_t m_bGUILDSTORAGENPC;                             //  61
    int32_t m_nSETCAREERLEVEL;                              //  62
    int32_t m_bENABLEPKGROUND;                              //  63
    int32_t m_bENABLEACTIVITYPKGROUND;                      //  64
    int32_t m_nMAXPLAYERGATHERTYPE;                         //  65
    int32_t m_nMAXPLAYERMANUFACTPRODUCTTYPE;                //  66
    int32_t m_nMAXMERGELEV;                                 //  67
    int32_t m_bENABLETURNEQUIPBAR;                          //  68
    int32_t m_bENABLEGUARDPET;                              //  69
    int32_t m_bENABLEGIVEBONUS_PER10LEV;                    //  70
    int32_t m_nMAXGUILDSTORAGEPAGE;                         //  71
    int32_t m_bENABLEDISMOUNTSTONE;                         //  72
    int32_t m_bENABLEDEITYKEYELF;                           //  73
    int32_t m_bEQUIPIDENTIFYNPC;                            //  74
    int32_t m_bENABLEACTIVITY;                              //  75
    int32_t m_bENABLEJEWELARTISAN;                          //  76
    int32_t m_bENABLERANKLIST;                              //  77
    int32_t m_bENABLENEWENTITLE;                            //  78
    int32_t m_bENABLECONCOURSE;                             //  79
    int32_t m_bENABLEFORGENAME;                             //  80
    int32_t m_bENABLECHANGEPASSWORD;                        //  81
    int32_t m_bENABLEENTERLOGINPASSWORD;                    //  82
    int32_t m_bENABLEFACEBOOKCONNECT;                       //  83
    int32_t m_bENABLETRADEKEYELF;                           //  84
    int32_t m_bENABLEEQUIPLOWERLEV;                         //  85
    int32_t m_bENABLETUTORIAL;                              //  86
    int32_t m_bENABLEPETSYS;                                //  87
    int32_t m_bENABLEGUILDCHANGENAME;                       //  88
    // Read this directly as a float. Turning it into a switch test by number works on the bits, so
    // even a very small nonzero value would count as on.
    float m_fIDENTIFYASSUREPLUS;                            //  89
    int32_t m_bENABLEGUIDE;                                 //  90
    int32_t m_bENABLEEXCHANGEITEM;                          //  91
    int32_t m_bENABLECOUNTRYWAR;                            //  92
    int32_t m_bENABLEGROWWEAPON;                            //  93
    int32_t m_bENABLEDOMESTICAFFAIRS;                       //  94
    int32_t m_bENABLEPETTRAINING;                           //  95
    int32_t m_bENABLEGUILDSKILL;                            //  96
    int32_t m_bENABLEIBBACKPACKUPGRADE;                     //  97
    int32_t m_bENABLERENEWXML;                              //  98
    int32_t m_bENABLESHOWFIGHTINFO;                         //  99
    int32_t m_bENABLECANCELUSESKILL;                        // 100
    int32_t m_bENABLEUPDATESKILLICON;                       // 101
    int32_t m_bENABLEEVENTTIP;                              // 102
    int32_t m_bENABLEDICEALLOCATE;                          // 103
    int32_t m_bENABLEMISSIONSCENEHYPERLINK;                 // 104
    int32_t m_bENABLECHECKTEAMLOOT;                         // 105
    int32_t m_bENABLECHINAAUCTION;                          // 106
    int32_t m_bENABLECHINAMOBCOLLECT;                       // 107
    int32_t m_bENABLECHINAMAPFOOTPRINT;                     // 108
    int32_t m_bENABLEPETGUILDFUNCBTN;                       // 109
    int32_t m_bENABLEMISSIONAUTOFINDPATH;                   // 110
    int32_t m_bENABLEMAILSAVEPATH;                          // 111
    int32_t m_bENABLEMISSIONCURRENTSTATETIP;                // 112
    int32_t m_bENABLEINSTANCELARGEMAP;                      // 113
    int32_t m_bENABLEDEITYKEYUIOPENCOMPOSE;                 // 114
    int32_t m_bENABLENEWMISSIONTIP;                         // 115
    int32_t m_bENABLESHOWMOREGAMEMESSAGE;                   // 116
    int32_t m_bENABLENEWNPCMENU;                            // 117
    int32_t m_bENABLECHINAPETBOTUI;                         // 118
    float m_fPETEVOLUTIONRATE;                              // 119
    int32_t m_bENABLELEAVECONCOURSE;                        // 120
    int32_t m_bENABLEAUTOGETDEITYELF;                       // 121
    int32_t m_bENABLEAUTOLOGOUT;                            // 122
    int32_t m_bENABLECHINAMAILUI;                           // 123
    int32_t m_bENABLEPLAYERMAPZOOMLEVEL;                    // 124
    int32_t m_bENABLEDELMCBENTITLETAB;                      // 125
    int32_t m_bENABLENEWENTITLESELRULE;                     // 126
    int32_t m_bENABLENEWGUARDKEYTIMEBAR;                    // 127
    int32_t m_bENABLENEWGUILDSETUPUI;                       // 128
    int32_t m_bENABLENEWDEITYKEYTIP;                        // 129
    int32_t m_bENABLEMERGEIDENTIFYFROMEQUIPED;              // 130
    int32_t m_bENABLEITEMINFO;                              // 131
    int32_t m_bENABLECHECKBOOKANDDEITY;                     // 132
    int32_t m_bENABLELIMITNPCFUNCTION;                      // 133
    int32_t m_bENABLEIBITEMGUIDEINFO;                       // 134
    int32_t m_bENABLEITEMMERGESHOWCLIENTPROB;               // 135
    // An integer, so a fraction cannot be held here; the real constant in the next field has its
    // own slot and type.
    int32_t m_nMERGERPROB;                                  // 136
    float m_fIDENTIFYPAYGOLDCONSTANT;                       // 137
    int32_t m_bENABLEIDENTIFYEQUIPMENTCHINAONLY;            // 138
    int32_t m_nBASETABLEREGION;                             // 139
    int32_t m_bENABLECHINADEFAULTHOTKEY;                    // 140
    int32_t m_bENABLECHINAMISSIONMARK;                      // 141
    int32_t m_bENABLEBACKSPACECLEARCHATCHANNEL;             // 142
    int32_t m_bENABLEAUTOREMOVERIDE;                        // 143
    int32_t m_bENABLENEWGUIDETIPUI;                         // 144
    int32_t m_bENABLENPCTALKLINKTXTIMGDES;                  // 145
    int32_t m_bENABLERIDEDRESSUP;                           // 146
    int32_t m_bENABLESHOWMOBHPMPPERCENT;                    // 147
    int32_t m_bENABLENEWIBSHOPUI;                           // 148
    // The type letter f is decisive, not the ENABLE in the key: this is a number to calculate
    // with. Changing the field to an integer would keep the size and offset checks satisfied, yet
    // a stored 1.0 would then read as 1065353216.
    float m_fENABLEBOWATTACKCONSTANT;                       // 149
    int32_t m_bENABLEIBSHOP;                                // 150
    int32_t m_bENABLEGUIDETIPBTNBIGPIC;                     // 151
    int32_t m_bENABLEEVENTTIPBTNBIGPIC;                     // 152
    int32_t m_bENABLENEWRANDOMMISSION;                      // 153
    int32_t m_bENABLEPETRANK;                               // 154
    int32_t m_bENABLESHOWPETFEEDLEV;                        // 155
    int32_t m_nFUNCOPTRINGSIZE;                             // 156
    int32_t m_bENABLENEWRINGUI;                             // 157
    int32_t m_bENABLENEWPETEVOLUTION;                       // 158
    int32_t m_bENABLESHOWSUCCESSRATE;                       // 159
    int32_t m_bENABLENEWLOWERLEVPROB;                       // 160
    int32_t m_bENABLEITEMMERGECONFIRMMSG;                   // 161
    int32_t m_bENABLEMCBZONERECORD;                         // 162
    int32_t m_bENABLEBRANCHBTN;                             // 163
    int32_t m_bENABLEHIDEPLAYERBTN;                         // 164
    int32_t m_bENABLEGIVEUPROLLDICE;                        // 165
    int32_t m_bENABLEAUTOPUTIBITEM;                         // 166
    int32_t m_bENABLENEWIBSHOPNEWPRODUCT;                   // 167
    int32_t m_bENABLENEWIBSHOPSPECIALSALE;                  // 168
    int32_t m_bENABLEAPEX;                                  // 169
    int32_t m_bENABLEPURPLENAME;                            // 170
    int32_t m_bENABLENEWIBSHOPFRUITMACHINE;                 // 171
    int32_t m_bENABLESHRINKACTIVITYBTN;                     // 172
    int32_t m_bENABLEENGLISHBREAKLINE;                      // 173
    int32_t m_bENABLECREATEBATTLELIMIT;                     // 174
    int32_t m_bENABLENEWSEARCHTEAM;                         // 175
    int32_t m_bENABLEWEEKSOLDIERPAY;                        // 176
    int32_t m_bENABLEFOOTHOLDWAR;                           // 177
    int32_t m_bENABLERESETATTRANDSKILLBTN;                  // 178
    int32_t m_bENABLECHANNELSETDLGENTERDEFAULT;             // 179
    int32_t m_bENABLEAUCTIONBBCALL;                         // 180
    int32_t m_bENABLESIGN;                                  // 181
    int32_t m_bENABLEONLINEREWARD;                          // 182
    int32_t m_bENABLENONPCMISSIONACCEPT;                    // 183
    int32_t m_bENABLENEWMISSIONUIORDER;                     // 184
    int32_t m_bENABLEPOTENTIALLIMIT;                        // 185
    int32_t m_bENABLENEWIBSHOPGIVEGIFT;                     // 186
    int32_t m_bENABLENEWIBSHOPSHOWJEWEL;                    // 187
    int32_t m_bENABLENPCLIMITTRADE;                         // 188
    int32_t m_bENABLEMISSIONTIPSHOWCOMPLETENPC;             // 189
    int32_t m_bENABLEPETFUSE;                               // 190
    int32_t m_bENABLECHECKJOBLEVFOOTHOLD;                   // 191
    int32_t m_bENABLELGFINDDIFFERENT;                       // 192
    int32_t m_bENABLEPRELOADEMITTER;                        // 193
    // The slot has to stay even though nothing uses it. Without it the later values would move
    // down by four bytes, and FO_ENABLENEWMAILUI (195) would read m_bENABLEMAINPLAYERLEVUI. Its
    // key matters as well, since Init refuses a section with a missing key or another number of
    // keys.
    int32_t m_bENABLERESERVEDSWITCH;                        // 194 "ENABLERESERVEDSWITCH": read like the others, used by nothing
    int32_t m_bENABLENEWMAILUI;                             // 195
    int32_t m_bENABLEMAINPLAYERLEVUI;                       // 196
    int32_t m_bENABLEEQUIPCOLLECT;                          // 197
    int32_t m_bENABLENEWMERGESYSTEM;                        // 198
    int32_t m_bENABLETURNEQUIPDRESSUP;                      // 199
    int32_t m_bENABLEPETHPMPFOODTIP;                        // 200
    int32_t m_bENABLEAUTOMISSIONMENU;                       // 201
    int32_t m_bENABLESHOWOTHERINFO;                         // 202
    int32_t m_bENABLEGAMEACTIVESYSTEM;                      // 203
    int32_t m_bENABLEFACEBOOKBROADCAST;                     // 204
    int32_t m_bENABLENEWBRANCHPKTYPE;                       // 205
    int32_t m_bENABLELGQUESTION;                            // 206
    int32_t m_bENABLENEWONLINEREWARD;                       // 207
    // Kept apart from the colour so that black remains possible: red, green and blue of 0 are a
    // valid colour and do not mean off.
    int32_t m_bENABLEPVPBLENDCOLOR;                         // 208
    // Three keys each set one byte of this field, and the first byte is the fixed 255. With
    // channels 10, 20 and 30 the memory holds 255, 10, 20, 30. The struct needs only byte
    // alignment, but the int32_t before it ends at 836, so it still starts on its slot.
    SPvpBlendColor m_oPVPCOLOR;                             // 209 255, then the low bytes of PVPBLENDCOLOR_R, _G, _B
    int32_t m_bENABLEPRELOADTURNRESOURCE;                   // 210
    int32_t m_bENABLEEXTNEWGAMEUI;                          // 211
    // Three integer limits, 212 to 214, are held separately, one per kind. Code that handles all
    // kinds has to pick the matching field, as there is no common maximum in the record.
    int32_t m_nMAXPOTENTIALLEV_ELEMENT;                     // 212
    int32_t m_nMAXPOTENTIALLEV_HPMP;                        // 213
    int32_t m_nMAXPOTENTIALLEV_STIR;                        // 214
    int32_t m_nMAXPETSUMMONNUM;                             // 215
    // Ends the record at byte 864 + 4 = 868. A field added after it needs an offset check of its
    // own and a higher value count, or the size check stops the build.
    int32_t m_nMAXITEMMERGEKIND;                            // 216

    // Fills the record from the switches file (CSysFunctionManager::Init). 0 or -1.
    int Init();
    // Value n (0..216) as stored: an integer, a boolean 0/1, or the bits of a
    // float (GetFloat) or of the colour; 0 outside the record.
    int32_t GetValue(int number) const;
    // For reals, where GetValue gives only the bits: with 0.5 stored in value 57, this reads 0.5
    // and GetValue reads 1056964608. The bits are not converted between types, so an integer 1
    // read this way would be a tiny real of about 1.4e-45 and not 1.0.
    float GetFloat(int number) const;
    // The parameter is an integer, so a float passed to it is converted before the call: 0.5f
    // arrives as 0, not as the bits 0x3F000000 that stand for 0.5. For the five real values assign
    // the field itself, or pass the bit pattern.
    void SetValue(int number, int32_t value);
};
// 217 * 4 = 868 bytes. This catches a field added, dropped or given another width, but not two
// fields of equal size that changed places; the offset checks below cover that. A virtual function
// would break it too, as it adds a hidden pointer to the object.
static_assert(sizeof(CFunctionOption) == FUNCTION_OPTION_VALUE_COUNT * 4, "217 values of 32 bits");
// From here each line ties one field to its number, in rising order from 0 to 216. Swapping
// m_bENABLEBLACK and m_bENABLEBULLETIN, for example, would leave the size at 868 but fail the
// checks for offsets 76 and 80. The enum is not named in these lines, so its numbers have to be
// kept equal to the factors by hand.
static_assert(offsetof(CFunctionOption, m_nPUNCHHOLEPROB) == 0 * 4);
static_assert(offsetof(CFunctionOption, m_nMOUNTSTONEPROB) == 1 * 4);
static_assert(offsetof(CFunctionOption, m_nDELETEPLAYERTIME) == 2 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECOLORGAMEMESSAGE) == 3 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWPLAYERCOORDINATE) == 4 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEBATTLEAUTOWARP) == 5 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMULTIPLEJOB) == 6 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESWEETHEART) == 7 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBSHOPTRYON) == 8 * 4);
static_assert(offsetof(CFunctionOption, m_nPETFREEREVIVELEV) == 9 * 4);
static_assert(offsetof(CFunctionOption, m_nBGFIGHTLEV) == 10 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLELIFESKILL) == 11 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPLAYERLIFESKILLLEV) == 12 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPLAYERLEV) == 13 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPLAYERJOBLEV) == 14 * 4);
// The two race values need fixed places more than most, since no single key names them: the race
// type of a key writes to values 15 and 16 together.
static_assert(offsetof(CFunctionOption, m_nRACEMASK) == 15 * 4);
static_assert(offsetof(CFunctionOption, m_nRACECOUNT) == 16 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHATROOM) == 17 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHANNEL) == 18 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEBLACK) == 19 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEBULLETIN) == 20 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEP2PTRADE) == 21 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESTALLBUY) == 22 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGUILD) == 23 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXGUILDLEV) == 24 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMOBCOLLECT) == 25 * 4);
static_assert(offsetof(CFunctionOption, m_nMOBCOLLECTMAXZONE) == 26 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDEITYKEY) == 27 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDNAKEY) == 28 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDNAGUILDBUFF) == 29 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEEQUIPTYPE_WEAPON) == 30 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEEQUIPTYPE_ARMOR) == 31 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEEQUIPTYPE_PANTS) == 32 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEEQUIPTYPE_GLOVE) == 33 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEEQUIPTYPE_BOOT) == 34 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEEQUIPTYPE_SHIELD) == 35 * 4);
static_assert(offsetof(CFunctionOption, m_nSETCURRENTGOLDTYPE) == 36 * 4);
static_assert(offsetof(CFunctionOption, m_nSETGENERALNPCGOLDTYPE) == 37 * 4);
static_assert(offsetof(CFunctionOption, m_nSETMERGENPCGOLDTYPE) == 38 * 4);
static_assert(offsetof(CFunctionOption, m_nSETREPAIRNPCGOLDTYPE) == 39 * 4);
static_assert(offsetof(CFunctionOption, m_nSETWARPNPCGOLDTYPE) == 40 * 4);
static_assert(offsetof(CFunctionOption, m_nSETDNANPCGOLDTYPE) == 41 * 4);
static_assert(offsetof(CFunctionOption, m_nSETMANUFACTNPCGOLDTYPE) == 42 * 4);
static_assert(offsetof(CFunctionOption, m_nSETGUILDNPCGOLDTYPE) == 43 * 4);
static_assert(offsetof(CFunctionOption, m_nSETSTALLNPCGOLDTYPE) == 44 * 4);
static_assert(offsetof(CFunctionOption, m_nSETDEITYKEYGOLDTYPE) == 45 * 4);
static_assert(offsetof(CFunctionOption, m_nSETMOUNTSTONENPCGOLDTYPE) == 46 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBJEM) == 47 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBCREDIT) == 48 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBSILVER) == 49 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXENABLEMISSION_PLAYERLEV) == 50 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIGNOREWORD) == 51 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLETEAMSIGN) == 52 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFRUITMACHINE1) == 53 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFRUITMACHINE2) == 54 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFRUITMACHINE3) == 55 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEENTITLE) == 56 * 4);
// This confirms the place of the real, 57 * 4 = 228, but not its type. An int32_t here would pass
// as well, so the type of the field has to agree with the key's FUNCOPT_FLOAT entry by care alone.
static_assert(offsetof(CFunctionOption, m_fSETLIMITEQUIPTIME) == 57 * 4);
static_assert(offsetof(CFunctionOption, m_nSETLIMITEQUIPCOUNT) == 58 * 4);
static_assert(offsetof(CFunctionOption, m_bALLMOUNTSTONENPC) == 59 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDNAINSTANCE) == 60 * 4);
static_assert(offsetof(CFunctionOption, m_bGUILDSTORAGENPC) == 61 * 4);
static_assert(offsetof(CFunctionOption, m_nSETCAREERLEVEL) == 62 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPKGROUND) == 63 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEACTIVITYPKGROUND) == 64 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPLAYERGATHERTYPE) == 65 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPLAYERMANUFACTPRODUCTTYPE) == 66 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXMERGELEV) == 67 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLETURNEQUIPBAR) == 68 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGUARDPET) == 69 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGIVEBONUS_PER10LEV) == 70 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXGUILDSTORAGEPAGE) == 71 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDISMOUNTSTONE) == 72 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDEITYKEYELF) == 73 * 4);
static_assert(offsetof(CFunctionOption, m_bEQUIPIDENTIFYNPC) == 74 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEACTIVITY) == 75 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEJEWELARTISAN) == 76 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLERANKLIST) == 77 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWENTITLE) == 78 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECONCOURSE) == 79 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFORGENAME) == 80 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHANGEPASSWORD) == 81 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEENTERLOGINPASSWORD) == 82 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFACEBOOKCONNECT) == 83 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLETRADEKEYELF) == 84 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEEQUIPLOWERLEV) == 85 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLETUTORIAL) == 86 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPETSYS) == 87 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGUILDCHANGENAME) == 88 * 4);
static_assert(offsetof(CFunctionOption, m_fIDENTIFYASSUREPLUS) == 89 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGUIDE) == 90 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEEXCHANGEITEM) == 91 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECOUNTRYWAR) == 92 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGROWWEAPON) == 93 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDOMESTICAFFAIRS) == 94 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPETTRAINING) == 95 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGUILDSKILL) == 96 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBBACKPACKUPGRADE) == 97 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLERENEWXML) == 98 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWFIGHTINFO) == 99 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECANCELUSESKILL) == 100 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEUPDATESKILLICON) == 101 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEEVENTTIP) == 102 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDICEALLOCATE) == 103 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMISSIONSCENEHYPERLINK) == 104 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHECKTEAMLOOT) == 105 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINAAUCTION) == 106 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINAMOBCOLLECT) == 107 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINAMAPFOOTPRINT) == 108 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPETGUILDFUNCBTN) == 109 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMISSIONAUTOFINDPATH) == 110 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMAILSAVEPATH) == 111 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMISSIONCURRENTSTATETIP) == 112 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEINSTANCELARGEMAP) == 113 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDEITYKEYUIOPENCOMPOSE) == 114 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWMISSIONTIP) == 115 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWMOREGAMEMESSAGE) == 116 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWNPCMENU) == 117 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINAPETBOTUI) == 118 * 4);
static_assert(offsetof(CFunctionOption, m_fPETEVOLUTIONRATE) == 119 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLELEAVECONCOURSE) == 120 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAUTOGETDEITYELF) == 121 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAUTOLOGOUT) == 122 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINAMAILUI) == 123 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPLAYERMAPZOOMLEVEL) == 124 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEDELMCBENTITLETAB) == 125 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWENTITLESELRULE) == 126 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWGUARDKEYTIMEBAR) == 127 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWGUILDSETUPUI) == 128 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWDEITYKEYTIP) == 129 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMERGEIDENTIFYFROMEQUIPED) == 130 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEITEMINFO) == 131 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHECKBOOKANDDEITY) == 132 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLELIMITNPCFUNCTION) == 133 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBITEMGUIDEINFO) == 134 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEITEMMERGESHOWCLIENTPROB) == 135 * 4);
static_assert(offsetof(CFunctionOption, m_nMERGERPROB) == 136 * 4);
static_assert(offsetof(CFunctionOption, m_fIDENTIFYPAYGOLDCONSTANT) == 137 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIDENTIFYEQUIPMENTCHINAONLY) == 138 * 4);
static_assert(offsetof(CFunctionOption, m_nBASETABLEREGION) == 139 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINADEFAULTHOTKEY) == 140 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHINAMISSIONMARK) == 141 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEBACKSPACECLEARCHATCHANNEL) == 142 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAUTOREMOVERIDE) == 143 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWGUIDETIPUI) == 144 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENPCTALKLINKTXTIMGDES) == 145 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLERIDEDRESSUP) == 146 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWMOBHPMPPERCENT) == 147 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWIBSHOPUI) == 148 * 4);
// As with the other reals, only the place is checked: 149 * 4 = 596.
static_assert(offsetof(CFunctionOption, m_fENABLEBOWATTACKCONSTANT) == 149 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEIBSHOP) == 150 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGUIDETIPBTNBIGPIC) == 151 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEEVENTTIPBTNBIGPIC) == 152 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWRANDOMMISSION) == 153 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPETRANK) == 154 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWPETFEEDLEV) == 155 * 4);
static_assert(offsetof(CFunctionOption, m_nFUNCOPTRINGSIZE) == 156 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWRINGUI) == 157 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWPETEVOLUTION) == 158 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWSUCCESSRATE) == 159 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWLOWERLEVPROB) == 160 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEITEMMERGECONFIRMMSG) == 161 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMCBZONERECORD) == 162 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEBRANCHBTN) == 163 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEHIDEPLAYERBTN) == 164 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGIVEUPROLLDICE) == 165 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAUTOPUTIBITEM) == 166 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWIBSHOPNEWPRODUCT) == 167 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWIBSHOPSPECIALSALE) == 168 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAPEX) == 169 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPURPLENAME) == 170 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWIBSHOPFRUITMACHINE) == 171 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHRINKACTIVITYBTN) == 172 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEENGLISHBREAKLINE) == 173 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECREATEBATTLELIMIT) == 174 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWSEARCHTEAM) == 175 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEWEEKSOLDIERPAY) == 176 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFOOTHOLDWAR) == 177 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLERESETATTRANDSKILLBTN) == 178 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHANNELSETDLGENTERDEFAULT) == 179 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAUCTIONBBCALL) == 180 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESIGN) == 181 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEONLINEREWARD) == 182 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENONPCMISSIONACCEPT) == 183 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWMISSIONUIORDER) == 184 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPOTENTIALLIMIT) == 185 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWIBSHOPGIVEGIFT) == 186 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWIBSHOPSHOWJEWEL) == 187 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENPCLIMITTRADE) == 188 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMISSIONTIPSHOWCOMPLETENPC) == 189 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPETFUSE) == 190 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLECHECKJOBLEVFOOTHOLD) == 191 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLELGFINDDIFFERENT) == 192 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPRELOADEMITTER) == 193 * 4);
// Holds the unused slot at byte 776, so a removed field shows up as a build error here and not as
// wrong answers from values 195 to 216.
static_assert(offsetof(CFunctionOption, m_bENABLERESERVEDSWITCH) == 194 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWMAILUI) == 195 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEMAINPLAYERLEVUI) == 196 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEEQUIPCOLLECT) == 197 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWMERGESYSTEM) == 198 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLETURNEQUIPDRESSUP) == 199 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPETHPMPFOODTIP) == 200 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEAUTOMISSIONMENU) == 201 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLESHOWOTHERINFO) == 202 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEGAMEACTIVESYSTEM) == 203 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEFACEBOOKBROADCAST) == 204 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWBRANCHPKTYPE) == 205 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLELGQUESTION) == 206 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLENEWONLINEREWARD) == 207 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEPVPBLENDCOLOR) == 208 * 4);
// The colour has to start at byte 836, so that GetValue(209) covers exactly its four channels.
static_assert(offsetof(CFunctionOption, m_oPVPCOLOR) == 209 * 4);
// Byte 840, directly behind the colour. This line would fail first if the colour struct took more
// or less than one slot.
static_assert(offsetof(CFunctionOption, m_bENABLEPRELOADTURNRESOURCE) == 210 * 4);
static_assert(offsetof(CFunctionOption, m_bENABLEEXTNEWGAMEUI) == 211 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPOTENTIALLEV_ELEMENT) == 212 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPOTENTIALLEV_HPMP) == 213 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPOTENTIALLEV_STIR) == 214 * 4);
static_assert(offsetof(CFunctionOption, m_nMAXPETSUMMONNUM) == 215 * 4);
// The last field at byte 864. Together with the size check it shows that nothing follows value
// 216.
static_assert(offsetof(CFunctionOption, m_nMAXITEMMERGEKIND) == 216 * 4);

// How a key is read into the record.
enum EFunctionOptionKeyType : int {
    // The comparison is strict, so "2", "yes" and "tRUE" all store 0 and turn the feature off
    // without being an error. A key that may hold numbers above 1 needs FUNCOPT_INT, which would
    // store 2 for "2".
    FUNCOPT_BOOL,   // exactly "1", "TRUE", "true" or "True" is 1, anything else 0
    // Stored as it is read, so negative numbers and numbers above 1 survive. IsSwitchOn still
    // accepts such a value and reports on for anything but 0.
    FUNCOPT_INT,    // decimal integer
    // Belongs with the m_f fields. The 32 bits in the slot are those of the float, so the same
    // value must be read back as a float.
    FUNCOPT_FLOAT,  // decimal real, stored as a 32-bit float
    // Adds to the two values instead of replacing them, so both have to be 0 before the first race
    // key is read. A second pass over the same record without clearing it would count the races
    // again: three races would give 6, although the mask would stay the same.
    FUNCOPT_RACE,   // integer; nonzero adds the race's bit to value 15 and 1 to value 16
    // Three keys of this type share value 209 and each touches a single byte, so they can be read
    // in any order without overwriting one another. A key with -1 gives 255, the low byte of its
    // bits.
    FUNCOPT_COLOR,  // integer; its low byte is a channel of value 209
};

// One row of the reading table: which key to look up, how to convert it and where the result goes.
// The array's size is part of its declaration, so too many rows do not compile. Too few do
// compile, and the rest are filled with zeros: a null key, type FUNCOPT_BOOL and value 0. Changing
// the number of rows therefore means changing FUNCTION_OPTION_KEY_COUNT as well.
struct SFunctionOptionKey {
    // A plain pointer that owns nothing; the text has to live as long as the table, as a string
    // literal does.
    const char16_t* pszKey;
    // Has to match the type of the field that nValue points to. A FUNCOPT_INT row aimed at a float
    // field would store integer bits, and a 1 in the file would read back as about 1.4e-45.
    EFunctionOptionKeyType eType;
    // The same number as the FO_ enumerator, so 16 bits are ample for 0 to 216. It is not unique
    // across the table, because the three colour keys share one value; and a race key fills two
    // values, which a single number cannot name.
    int16_t nValue;  // the record value it fills
};
// Every key of [OPTION], in reading order.
extern const SFunctionOptionKey g_FunctionOptionKeys[FUNCTION_OPTION_KEY_COUNT];

// The loaded switches file.
class CFunctionToken : public KConfigTokenBase {
public:
    // Loads "../Game/FunctionOption" + ".INC" (scrambled) or ".INI", as the
    // system configuration's m_bIniEncrypted says. 0, or -1 with a message.
    int Init();

    KBasicString m_strFileName;
};

// Owns the loaded table and the record built from it. Create it and run Init once the system
// configuration is there, then read through m_pFunctionOption or the static questions. Code that
// may run before Init or after Destroy has to use the static questions, since they check for the
// manager and the record and a direct use of the pointer does not.
class CSysFunctionManager : public CManagerBase, public KSingleton<CSysFunctionManager> {
    // The constructor and destructor are private, so the singleton template needs this friendship
    // to create and delete the one instance.
    friend class KSingleton<CSysFunctionManager>;

public:
    // Deletes the record and the singleton itself, and turns the engine's
    // switches off (as deleting the instance does); nothing may use the
    // manager afterwards.
    void Destroy() override;
    // Whether a feature switch (FO_...) is on; off while no manager or no
    // loaded record exists.
    static bool IsSwitchOn(int32_t number) {
        // Asked before Instance(), so that the instance is used only when there is one. Code
        // running early at start or late at shutdown thereby gets a plain off.
        if (!Exists()) return false;
        // The pointer is read afresh on each call and not kept, so an answer after Destroy cannot
        // come from a deleted record.
        const CFunctionOption* options = Instance()->m_pFunctionOption;
        // The null test comes first and stops the expression, so GetValue is not called without a
        // record. Any nonzero value counts as on: 1 for a switch, but also 3 or -1 for an integer
        // and every nonzero bit pattern of a real.
        return options && options->GetValue(number) != 0;
    }
    // A feature value (FO_...); 0 while no manager or no loaded record exists.
    static int32_t SwitchValue(int32_t number) {
        // The same guard as in IsSwitchOn. A caller that must tell a stored 0 from a missing
        // manager has to ask Exists() itself.
        if (!Exists()) return 0;
        const CFunctionOption* options = Instance()->m_pFunctionOption;
        // Passes the value on unchanged, where IsSwitchOn reduces it to true or false. An integer
        // limit arrives as its number, while a real arrives as its bits and is better read with
        // GetFloat.
        return options ? options->GetValue(number) : 0;
    }
    // The text of a broadcast text id: 5032 (the week soldiers) becomes 5053
    // (their pay) while ENABLEWEEKSOLDIERPAY is on; any other id stays.
    static uint32_t BroadcastTextId(uint32_t textId) {
        // Comparison and && bind more tightly than ?:, so both conditions together choose the
        // text. The id is compared first, so the switch is looked up for 5032 alone. With the
        // switch off, or with no record, 5032 stays 5032; an id of 5053 passes through in either
        // case.
        return textId == kWeekSoldierText && IsSwitchOn(FO_ENABLEWEEKSOLDIERPAY) ? kWeekSoldierPayText : textId;
    }
    // The id that comes in and may be replaced. Declaring it below its use is allowed, because
    // bodies of member functions are compiled as if they stood after the whole class.
    static constexpr uint32_t kWeekSoldierText = 5032;
    // The id that goes out. It is not itself a trigger, so applying BroadcastTextId twice gives
    // the same result as applying it once.
    static constexpr uint32_t kWeekSoldierPayText = 5053;
    // Loads the file and fills the record. 0, or -1 with one logged message
    // (the record keeps the values read so far). Needs the system
    // configuration loaded first. Either way, once the file was found, the
    // engine's switches are set from the record (PublishEngineSwitches).
    int Init() override;
    // Empty because nothing here changes with time: the record is filled by Init and then just
    // read.
    void Tick(double, int32_t) override {}

    // Look the key up in the loaded table and convert it; 0, or -1 when the
    // key is missing (the result is then unchanged). They share m_strValue.
    int GetFunctionValue_Int(KBasicString section, KBasicString key, int* result);
    // Writes an int and not a bool, which suits the 32-bit switch fields. A value that means off
    // and a missing key are told apart by the return: the first gives 0 with *result set to 0, the
    // second gives -1 and leaves *result alone, so the return has to be checked before the result
    // is used.
    int GetFunctionValue_Bool(KBasicString section, KBasicString key, int* result);
    // Writes a float, so the target has to be one of the real fields and not an integer slot. As
    // with its two siblings, a default placed in *result beforehand survives a missing key.
    int GetFunctionValue_Float(KBasicString section, KBasicString key, float* result);
    // Keys in a section of the loaded table, -1 when it does not exist.
    int GetCountBySectionName(KBasicString section);
    // Sets the engine's switches (SetEngineFeatureSwitches) from the record:
    // "ENABLEENGLISHBREAKLINE", "ENABLEFORGENAME", "ENABLEEQUIPLOWERLEV"; all
    // off without a record.
    void PublishEngineSwitches() const;

    // Held by value, so the table lives as long as the manager and the lookups by section and key
    // still have their source after Init has filled the record. Without a loaded table they have
    // nothing to find.
    CFunctionToken m_FunctionToken;
    // Working space shared by the three GetFunctionValue_ lookups. Each call may replace the text
    // of the one before, so it must not be kept as a result, and the lookups must not run on two
    // threads at once.
    KBasicString m_strValue;
    // Null until a record exists, which is what IsSwitchOn and SwitchValue test for. The manager
    // owns it and Destroy deletes it, so others borrow the pointer and must not delete it. It is
    // not const here because the record has to be filled; readers should take it as a pointer to
    // const.
    CFunctionOption* m_pFunctionOption = nullptr;

private:
    // Loads nothing: a new manager exists with a null record, so the static questions answer off
    // and 0 until Init has done its work.
    CSysFunctionManager() = default;
    // Private, so outside code cannot delete the manager through this type or place one on the
    // stack; Destroy is the way to end it.
    ~CSysFunctionManager() override;
};
