#pragma once
// Installs the real platform services of the desktop application (Qt alerts, URL opening, Qt and
// FFmpeg versions, XDG folders, the system clock, quitting through the event loop). Call once
// after the QApplication exists. The library windows (name-conflict prompt, library-copy
// progress) are added by librarywindows::addLibraryWindows.
namespace platformqt {

void installQtServices();

}
