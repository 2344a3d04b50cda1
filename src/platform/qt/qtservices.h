#pragma once
// Installs the real platform services of the desktop application (Qt alerts, URL opening, the
// name-conflict dialog, the library-copy window, Qt and FFmpeg versions, XDG folders, the system
// clock, quitting through the event loop). Call once after the QApplication exists.
namespace platformqt {

void installQtServices();

}
