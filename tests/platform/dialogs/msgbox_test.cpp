// Message boxes: buttons and their answers, Enter and Esc, the record the
// test hook keeps.

#include <thread>

#include "dialogs_support.h"

using namespace dlgtest;

TEST_F(DialogTest, YesNoWithSecondDefaultAnswersNoToEnterAndYesWhenScripted) {
  HWND main = Top();
  std::string text, caption;
  tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
    text = d.text;
    caption = d.caption;
    EXPECT_TRUE(d.messageBox);
    tavo::test::PressKey(VK_RETURN);
    return 0;
  });
  EXPECT_EQ(MessageBoxA(main, "Skal skemaet gemmes?\nÆndringer går ellers tabt.", "Orvane",
                        MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(text, "Skal skemaet gemmes?\nÆndringer går ellers tabt.");
  EXPECT_EQ(caption, "Orvane");
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return IDYES; });
  EXPECT_EQ(MessageBoxA(main, "Igen?", "Orvane", MB_YESNO | MB_DEFBUTTON2), IDYES);
  auto shown = tavo::test::MessageBoxesShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].type, (UINT)(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
  EXPECT_EQ(shown[0].result, IDNO);
  EXPECT_EQ(shown[1].text, "Igen?");
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogTest, EscAnswersOnlyBoxesWithAWayOut) {
  struct Case {
    UINT type;
    int expected;  // after Esc, then Enter
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},  // Esc does nothing; Enter takes the default
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
  };
  for (const Case &c : cases) {
    tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR {
      tavo::test::PressKey(VK_ESCAPE);
      tavo::test::PressKey(VK_RETURN);
      return 0;
    });
    EXPECT_EQ(MessageBoxA(0, "Tekst\tmed tabulator", "Fejl", c.type), c.expected) << c.type;
    tavo::test::PumpUntilIdle();  // a key the box did not need must not reach the next one
  }
}

TEST_F(DialogTest, WithoutAHandlerABoxTakesItsDefaultButton) {
  EXPECT_EQ(MessageBoxA(0, "Advarsel", "Tavo", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING), IDCANCEL);
  EXPECT_EQ(MessageBoxA(0, "Info", "Tavo", MB_ICONINFORMATION | MB_TASKMODAL), IDOK);
}

#ifdef TAVO_HAVE_CONTROLS
TEST_F(DialogTest, BoxButtonsCarryTheDanishTexts) {
  std::vector<std::string> texts;
  tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
    for (auto &c : d.controls)
      if (c.className == "BUTTON" || c.className == "Button") texts.push_back(c.text);
    // Alt+N as a user would: the No button's mnemonic.
    tavo::test::PressKey('N', tavo::test::ModAlt);
    return 0;
  });
  EXPECT_EQ(MessageBoxA(0, "Slet?", "Tavo", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(texts, (std::vector<std::string>{"&Ja", "&Nej", "Annuller"}));
}
#endif

// A task-modal box without an owner takes the keyboard when it opens, and
// the window that was active before has the activation and the focus again
// when it goes; an owned box hands them back to its owner the same way.
TEST_F(DialogTest, ABoxTakesTheKeysWhateverItsOwnerAndGivesThemBack) {
  HWND main = Top();
  struct Case {
    bool owned;
    UINT type;
  } cases[] = {{false, MB_OK | MB_TASKMODAL}, {false, MB_OK}, {true, MB_OK | MB_TASKMODAL}, {true, MB_OK}};
  for (const Case &c : cases) {
    SetActiveWindow(main);
    SetFocus(main);
    ASSERT_EQ(GetFocus(), main);
    static HWND box;
    box = 0;
    bool enabled = false;
    tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
      box = d.hwnd;
      enabled = IsWindowEnabled(d.hwnd) != 0;
      tavo::test::PressKey(VK_RETURN);
      // A box that takes no keys is ended after a while, answering Cancel.
      SetTimer(0, 0, 2000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(0, id);
        if (IsWindow(box)) EndDialog(box, IDCANCEL);
      });
      return 0;
    });
    EXPECT_EQ(MessageBoxA(c.owned ? main : 0, "Fejl i elevantal", "Fejl", c.type | MB_ICONEXCLAMATION), IDOK)
        << "owned " << c.owned << ", type " << c.type;
    EXPECT_TRUE(enabled) << "owned " << c.owned << ", type " << c.type;
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main) << "owned " << c.owned << ", type " << c.type;
    EXPECT_EQ(GetFocus(), main) << "owned " << c.owned << ", type " << c.type;
  }
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// A window of another thread that goes hands the activation to this
// thread's window by a request this thread carries out when it next looks
// at its queue; a box opened before then still takes Enter, owned or not.
TEST_F(DialogTest, ABoxOpenedRightAfterAnotherThreadsWindowWentTakesEnter) {
  HWND main = Top();
  for (bool owned : {true, false}) {
    SetActiveWindow(main);
    SetFocus(main);
    std::thread other([] {
      HWND w = CreateWindowExA(0, "TWnd", "Gemmer", WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80, 200, 100, 0, 0, 0,
                               nullptr);
      SetForegroundWindow(w);
      DestroyWindow(w);
    });
    other.join();
    static HWND box;
    box = 0;
    tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
      box = d.hwnd;
      tavo::test::PressKey(VK_RETURN);
      // A box that takes no keys is ended after a while, answering Yes.
      SetTimer(0, 0, 2000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(0, id);
        if (IsWindow(box)) EndDialog(box, IDYES);
      });
      return 0;
    });
    EXPECT_EQ(MessageBoxA(owned ? main : 0, "Gemningen mislykkedes.", "Gemme data", MB_YESNO | MB_DEFBUTTON2), IDNO)
        << "owned " << owned;
    EXPECT_EQ(GetActiveWindow(), main) << "owned " << owned;
  }
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}
