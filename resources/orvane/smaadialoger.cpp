// The small dialogs' templates. Their sizes are only a start: each dialog
// is moved and sized at run time.
#include "smaadialoger.h"

#include "windows.h"

// Each template is filled and handed to RegisterDialog in turn; sizes and positions are in dialog
// units, and the 200-wide about box centres its 50-wide button at 75 (75 + 50 + 75 = 200).
void RegistrerSmaaDialoger() {
  tavo::res::DialogTemplate t;
  t.id = IDD_CELLEDITOR;
  t.style = DS_SETFONT | WS_POPUP | WS_VISIBLE;
  t.fontFace = "MS Sans Serif";
  t.cx = 60;
  t.cy = 14;
  t.items = {{"BUTTON", IDOK, "Ok", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 40, 14}};
  tavo::res::RegisterDialog(t);

  tavo::res::DialogTemplate v;
  v.id = IDD_VERSION;
  v.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  v.fontFace = "MS Sans Serif";
  v.cx = 200;
  v.cy = 100;
  v.items = {{"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 75, 80, 50, 14}};
  tavo::res::RegisterDialog(v);

  tavo::res::DialogTemplate b;
  b.id = IDD_PAKBJAELKE;
  // Only this template carries DS_CENTER.
  b.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;
  b.fontFace = "MS Sans Serif";
  b.cx = 240;
  b.cy = 50;
  // Both controls start at 6 and are 228 wide, leaving 6 on each side of the 240-wide dialog (6 +
  // 228 + 6 = 240).
  b.items = {{"STATIC", IDC_PAKBJAELKE_TEKST, "", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 6, 6, 228, 12},
             {"msctls_progress32", IDC_PAKBJAELKE, "", WS_VISIBLE | WS_BORDER, 0, 6, 20, 228, 12}};
  tavo::res::RegisterDialog(b);
}
