// A main window of its own with the status row: the text bar from the main
// status bar's creator, every pane, the shared tooltip, a data folder, the
// program's colours and fonts. The window lays the row out on WM_SIZE and
// records the F10 it is sent with the modifiers held while it handles it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../datamappe.h"
#include "DESKTOP.h"
#include "FARVER.h"
#include "EPKONTAKT.h"
#include "FONTE.h"
#include "INDSTIL.h"
#include "PROGVINDUER.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "TOOLTIP.h"
#include "WEBKALD.h"
#include "tavo/test_dialog.h"
#include "tavo/test_user.h"
#include "windows.h"

// Called in SetUp before the main window loads its "MAIN" menu from hInst.
void RegistrerOrvaneRessourcer();

namespace statusbar_test {

namespace fs = std::filesystem;

// One record per F10 the main window receives, with whether Ctrl and Shift were down at that
// moment.
struct F10Kald {
  bool ctrl, shift;
};

// Shared by every test in the process. SetUp clears it, and tests that click more than once clear
// it again.
inline std::vector<F10Kald> &F10() {
  static std::vector<F10Kald> v;
  return v;
}

// Lays the row out on each resize. It records F10 system keys and passes menu selections to
// StatusMenuValg, which writes the entry's help line into the text bar. Everything else gets the
// default handling.
inline LRESULT CALLBACK HovedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SIZE:
      LayoutStatusBar();
      return 0;
    case WM_SYSKEYDOWN:
      // GetKeyState reflects the keyboard as of the message being handled; a negative value means
      // the key is down. So the modifiers sent around the F10 are what gets recorded.
      if (w == VK_F10) F10().push_back({GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
      return 0;
    case WM_MENUSELECT:
      StatusMenuValg(h, w, l);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class StatusRaekke : public ::testing::Test {
 protected:
  // Order matters here. Globals are saved before they are changed, and the path table is pointed
  // at the temporary folder before InitStiTab runs. The palette files are written before
  // InitPalette, and the fonts are copied before LoadFonts. The text bar is created before the
  // panes.
  void SetUp() override {
    tavo::test::ResetUser();
    F10().clear();
    // mkdtemp rewrites the trailing X's in place, so after the call the buffer holds the created
    // folder's path.
    std::string skabelon = (fs::temp_directory_path() / "status bar XXXXXX").string();
    ASSERT_NE(mkdtemp(skabelon.data()), nullptr);
    rod = skabelon;
    for (const char *m : {"ini", "data", "log"}) fs::create_directories(rod / m);
    // These copies are put back in TearDown, so each test starts from the program's own values.
    gemtSti = StiTab;
    gemtIndstil = GlobalIndstillinger;
    gemtNyheder = nyeNyheder;
    gemtEp = ElevplanSlaaetTil;
    gemtKroge = IndstilKrog;
    std::snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", DataMappeNavn(rod).c_str());
    InitStiTab();
    RegistrerOrvaneRessourcer();
    // A status background of its own, so that a picture's background that
    // was not replaced shows.
    SkrivFil(rod / "ini" / "tavo.pal", "Palette\r\n18 (200,220,240)\r\n");
    // Written before InitPalette so that it reads both files.
    SkrivFil(rod / "ini" / "tavo.ini", "[farver]\r\ntemafarver=nej\r\n");
    InitPalette();
    // With news and Elevplan switched on, those panes take part in the layout. "Klar" is the text
    // the bar returns to when the mouse leaves a pane.
    nyeNyheder = 1;
    ElevplanSlaaetTil = 1;
    std::strcpy(StatusStandardTekst, "Klar");

    // Classes outlive a test. In later tests RegisterClassA fails and the class registered first
    // is used.
    WNDCLASSA wc{};
    wc.lpfnWndProc = HovedProc;
    wc.lpszClassName = "StatusTestHoved";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassA(&wc);
    // The tooltip class is registered under the program's class name and procedure, so
    // OpretTooltip can create it here.
    WNDCLASSA tip{};
    tip.style = CS_OWNDC;
    tip.lpfnWndProc = TooltipWndProc;
    tip.lpszClassName = "TooltipWndClass";
    RegisterClassA(&tip);
    hoved = CreateWindowExA(0, "StatusTestHoved", "Tavo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 1000,
                            300, 0, LoadMenuA(hInst, "MAIN"), 0, nullptr);
    ASSERT_NE(hoved, 0u);
    // The program finds the main window through this global.
    hwndHoved = hoved;
    for (const char *f : {"Tvo11x8Txt.ttf", "Tvo11x8Tgn.ttf"})
      fs::copy_file(fs::path(TAVO_BINARY_DIR) / "fonts" / f, rod / "ini" / f, fs::copy_options::overwrite_existing);
    LoadFonts(hoved);
    // The tooltip exists before the panes, so their hover handling can show it.
    OpretTooltip(0, hoved);
    ASSERT_TRUE(RegistrerElevplanKontaktKlasse(0));
    CreateMainStatusBar(hoved);
    ASSERT_NE(StatusFelter.TekstBar, 0u);
    // Each creator returns the new pane's handle; a zero fails SetUp at once.
    for (auto opret : {OpretLaasFelt, OpretInsnrFelt, OpretDatoFelt, OpretInsStatusFelt, OpretForbindelseFelt,
                       OpretEpKontaktFelt, OpretEpStatusFelt, OpretGenFejlLogFelt, OpretNyhedsFelt})
      ASSERT_NE(opret(hoved), 0u);
    ShowWindow(hoved, SW_SHOWNORMAL);
    tavo::test::StartDialogScript(10000);
    tavo::test::PumpUntilIdle();
  }

  // Dialog failures are read before the script stops. The tooltip is destroyed and zeroed so the
  // next OpenTooltip starts from nothing. The pane handles are cleared, and the news address that
  // some tests set is emptied.
  void TearDown() override {
    EXPECT_EQ(tavo::test::DialogFailures(), std::vector<std::string>{});
    tavo::test::StopDialogScript();
    if (hwndTooltip) DestroyWindow(hwndTooltip);
    hwndTooltip = 0;
    DestroyWindow(hoved);
    UnloadFonts();
    tavo::test::ResetUser();
    hwndHoved = 0;
    StatusFelter = {};
    StiTab = gemtSti;
    GlobalIndstillinger = gemtIndstil;
    nyeNyheder = gemtNyheder;
    ElevplanSlaaetTil = gemtEp;
    // Restores the hooks that the news tests overwrite with their own WebNewsCheck.
    IndstilKrog = gemtKroge;
    NyhedsDokAdresse[0] = '\0';
    fs::remove_all(rod);
  }

  // The client width of the main window becomes `bredde`.
  void Bredde(int bredde) {
    RECT rc = {0, 0, bredde, 200};
    AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(hoved, 0, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
    tavo::test::PumpUntilIdle();
  }

  // A pane's rectangle in the main window's client area.
  RECT Rect(HWND h) const {
    RECT r;
    GetWindowRect(h, &r);
    // The desktop (0) is the source, so both screen corners map into the main window's client
    // coordinates. The cast treats the RECT as two POINTs.
    MapWindowPoints(0, hoved, reinterpret_cast<POINT *>(&r), 2);
    return r;
  }

  std::string TekstBar() const {
    char b[kStatusTekstLaengde] = "";
    GetWindowTextA(StatusFelter.TekstBar, b, sizeof b);
    return b;
  }

  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before the next line runs.
  void SkrivFil(const fs::path &p, const std::string &indhold) { std::ofstream(p, std::ios::binary) << indhold; }

  fs::path rod;
  HWND hoved = 0;
  StiTabData gemtSti;
  GlobalIndstillingerData gemtIndstil;
  uint8_t gemtNyheder = 0, gemtEp = 0;
  IndstilKroge gemtKroge;
};

}  // namespace statusbar_test
