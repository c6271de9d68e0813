// The one way the program shows an error, a question or a game message.
#include "app/app.h"

int ShowMessage(HWND owner, UINT textId, UINT beep, UINT style) {
  WCHAR text[256];

  if (beep != 0) MessageBeep(beep);
  if (LoadStringW(appInstance, textId, text, 255) == 0) text[0] = L'\0';
  return MessageBoxW(owner, text, appName, style);
}
