#pragma once
// The end of the session. Windows asks every program's top-level windows
// whether the session may end (WM_QUERYENDSESSION) and then tells them that
// it ends (WM_ENDSESSION); on Linux the same end comes as SIGTERM (a
// shutdown, a kill), SIGHUP (the user logging out) or the display going.

#include "win/types.h"

// The lParam of both messages.
#define ENDSESSION_CLOSEAPP 0x00000001u
#define ENDSESSION_CRITICAL 0x40000000u  // the end cannot be refused: ask nobody anything
#define ENDSESSION_LOGOFF 0x80000000u

// From now on SIGTERM and SIGHUP, and the loss of the display, end the
// session of the calling thread's top-level windows: from a thread of the
// platform each window is sent WM_QUERYENDSESSION (SIGHUP: with
// ENDSESSION_LOGOFF; the display's loss: ENDSESSION_CRITICAL, and no
// window can refuse); when all agree, each gets WM_ENDSESSION with TRUE and
// the thread WM_QUIT, else WM_ENDSESSION with FALSE and the program goes on.
// SIGPIPE is ignored from now on: the display's loss is seen as such. A
// thread that takes the end over again takes SIGTERM and SIGHUP back.
void tavo_sessionslut_til_traad(void);
// Whether the session has ended: every window agreed and the thread was
// sent WM_QUIT (a start still running stops at its next step).
BOOL tavo_session_sluttet(void);
// Whether the display has gone: a message box then answers its default
// button at once, there being nobody to show it to.
BOOL tavo_skaerm_tabt(void);
