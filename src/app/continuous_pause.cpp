// Every dialog pauses the total station's continuous distance mode while it is open: the first one to open
// ends the mode, and closing the last one leaves it off until the control bar or the auto-locator wants it.

#include "app/application.h"
#include "instruments/t2.h"

void CQuenterlodeApp::NotifyDialogOpened() {
  if (T2* driver = GetT2()) driver->SuspendContinuousMode(0);
}

void CQuenterlodeApp::NotifyDialogClosed() {
  if (T2* driver = GetT2()) driver->SuspendContinuousMode(1);
}
