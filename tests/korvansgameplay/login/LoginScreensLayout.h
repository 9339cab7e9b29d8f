/*
 * Supplies the window tree as layout text held in memory, so a test fixture can build the dialogs
 * without a layout file. A fixture registers the group sizes with the UI support first, then loads
 * the text into the window manager and looks the dialogs up by their kind. The text is assembled
 * from two fixed stretches with a generated run of rows between them. Nothing here keeps state:
 * the sizes are constant and a call returns a fresh string. Positions are part of the contract,
 * since tests compare several of them and click at window centres worked out from them.
 */
#pragma once
// The login layout the login-screen suites build: the account dialog and
// its sub-menu, the world dialog (9), the choice dialog (10) with its list
// panel, the creation dialog (11) with its setting panel and race help, the
// key pad (6), the pop-up input (517) and the palette (524), children in the
// order the dialogs bind them. The group sizes of its layout record:
// kLoginScreensGroups.
#include <string>
#include <vector>

namespace loginscreens {

// Being inline, this is one object shared by the test sources that include the header. The
// bare-layout test registers the same sizes with a much smaller layout.
inline const std::vector<uint8_t> kLoginScreensGroups = {13, 0, 18, 0, 0, 0, 0, 0, 40, 0};

// Child coordinates count from the parent's corner. The right race arrow, for example, sits at
// (240, 60) in a panel at (700, 138), so it lands at (940, 198) on the screen and a click on its
// centre goes to (950, 208).
inline std::string Layout() {
    // This stretch stops inside the setting panel, right after the name edit, leaving two elements
    // open for the last stretch to close. A closing parenthesis directly before a double quote
    // ends the raw literal, so a title such as "Check (1)" would cut the text short.
    std::string text = R"(<Layout>
  <Dialog Class="KOrvanVerIDDlg" X="362" Y="440" Width="300" Height="160">
    <Child Kind="KSimplePicture" X="0" Y="0" Width="300" Height="160"/>
    <Child Kind="KSimplePicture" X="50" Y="0" Width="200" Height="80"/>
    <Child Kind="KEdit" X="90" Y="30" Width="180" Height="20"/>
    <Child Kind="KEdit" X="90" Y="60" Width="180" Height="20"/>
    <Child Kind="KCheckBox" X="90" Y="90" Width="16" Height="16"/>
    <Child Kind="KButton" X="110" Y="120" Width="85" Height="24"/>
    <Child Kind="KSimplePicture" X="20" Y="90" Width="60" Height="16"/>
  </Dialog>
  <Dialog Class="KOrvanSelectVWDlg" X="312" Y="200" Width="400" Height="360">
    <Child Kind="KButton" X="20" Y="320" Width="85" Height="24" Title="Back"/>
    <Child Kind="KButton" X="290" Y="320" Width="85" Height="24" Title="OK"/>
    <Child Kind="KListCtrl" X="10" Y="10" Width="180" Height="300"/>
    <Child Kind="KListCtrl" X="210" Y="10" Width="180" Height="300"/>
  </Dialog>
  <Dialog Class="KOrvanChosCharDlg" X="0" Y="0" Width="1024" Height="768">
    <Child Kind="KCharListDlg" X="783" Y="284" Width="230" Height="300">
      <Child Kind="KButton" X="20" Y="250" Width="85" Height="24" Title="New"/>
      <Child Kind="KButton" X="120" Y="250" Width="85" Height="24" Title="Delete"/>
      <Child Kind="KListCtrl" X="20" Y="50" Width="190" Height="190"/>
    </Child>
    <Child Kind="KButton" X="48" Y="652" Width="85" Height="24" Title="Back"/>
    <Child Kind="KButton" X="452" Y="652" Width="119" Height="24" Title="Enter"/>
    <Child Kind="KSimplePicture" X="0" Y="0" Width="113" Height="52"/>
    <Child Kind="KSimplePicture" X="0" Y="0" Width="147" Height="52"/>
  </Dialog>
  <Dialog Class="KOrvanCreateCharDlg" X="0" Y="0" Width="1024" Height="768">
    <Child Kind="KCharSettingDlg" X="700" Y="138" Width="290" Height="420">
      <Child Kind="KEdit" X="20" Y="20" Width="160" Height="20"/>)";
    // race, gender, face, hair: left button, label, right button
    for (int row = 0; row < 4; ++row) {
        // Rows 0 to 3 give 60, 100, 140 and 180; the last ends at 200, clear of the buttons at
        // 240.
        const std::string y = std::to_string(60 + 40 * row);
        text += R"(<Child Kind="KButton" X="20" Y=")" + y + R"(" Width="20" Height="20"/>)";
        text += R"(<Child Kind="KSimpleLabel" X="50" Y=")" + y + R"(" Width="180" Height="20"/>)";
        text += R"(<Child Kind="KButton" X="240" Y=")" + y + R"(" Width="20" Height="20"/>)";
    }
    // The three buttons come after the twelve row windows and must stay behind them to keep the
    // binding order. The two pictures at (0, 0) need no real place, because the screen draws them
    // 14 pixels left of and above their buttons; their sizes add that margin on both sides: 85 +
    // 28 = 113, 119 + 28 = 147 and 24 + 28 = 52.
    text += R"(
      <Child Kind="KButton" X="20" Y="240" Width="85" Height="24"/>
      <Child Kind="KButton" X="120" Y="240" Width="85" Height="24"/>
      <Child Kind="KButton" X="190" Y="20" Width="85" Height="24" Title="Check"/>
    </Child>
    <Child Kind="KButton" X="48" Y="652" Width="85" Height="24" Title="Back"/>
    <Child Kind="KButton" X="452" Y="652" Width="119" Height="24" Title="Create"/>
    <Child Kind="KButton" X="830" Y="646" Width="50" Height="50"/>
    <Child Kind="KButton" X="889" Y="646" Width="50" Height="50"/>
    <Child Kind="KRaceHelpWindow" X="30" Y="138" Width="260" Height="300">
      <Child Kind="KOrvanTextImageViewer" X="10" Y="10" Width="240" Height="280"/>
      <Child Kind="KSimplePicture" X="0" Y="0" Width="260" Height="300"/>
    </Child>
    <Child Kind="KSimplePicture" X="0" Y="0" Width="113" Height="52"/>
    <Child Kind="KSimplePicture" X="0" Y="0" Width="147" Height="52"/>
    <Child Kind="KLoginRichEditor" X="300" Y="700" Width="400" Height="40"/>
  </Dialog>
  <Dialog Class="KKeyPad_TR" X="600" Y="300" Width="200" Height="200"/>
  <Dialog Class="KOrvanPopupInputDlg" X="371" Y="300" Width="282" Height="161">
    <Child Kind="KButton" X="258" Y="4" Width="20" Height="20"/>
    <Child Kind="KButton" X="35" Y="120" Width="88" Height="22"/>
    <Child Kind="KButton" X="159" Y="120" Width="88" Height="22"/>
    <Child Kind="KEdit" X="41" Y="62" Width="206" Height="16"/>
    <Child Kind="KEdit" X="41" Y="82" Width="206" Height="16"/>
    <Child Kind="KEdit" X="41" Y="102" Width="206" Height="16"/>
    <Child Kind="KWindowBase" X="36" Y="122" Width="160" Height="16"/>
    <Child Kind="KRichEditor" X="36" Y="140" Width="160" Height="100"/>
    <Child Kind="KScrollBar" X="200" Y="138" Width="19" Height="100"/>
    <Child Kind="KSimpleLabel" X="50" Y="70" Width="140" Height="14"/>
    <Child Kind="KSimpleLabel" X="50" Y="140" Width="140" Height="14"/>
    <Child Kind="KSimpleLabel" X="50" Y="210" Width="140" Height="14"/>
  </Dialog>
  <Dialog Class="KOrvanPaletteDlg" X="600" Y="300" Width="200" Height="200"/>
</Layout>)";
    return text;
}

}  // namespace loginscreens
