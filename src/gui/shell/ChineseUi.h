#pragma once

class QApplication;

namespace smpos {

// What every program of the system sets up before its first window: the
// system's CJK font and Qt's own Chinese texts, so that standard dialogs
// (file and folder choosers, print and preview, button boxes) speak Chinese.
class ChineseUi
{
public:
    // False when Qt's Chinese translations are not installed; the program
    // still runs, with Qt's English texts in the standard dialogs.
    static bool apply(QApplication &app);
    // Before the application is made: the dates and numbers Qt writes in the
    // system's way (the file dialogs' dates) follow Chinese rules, whatever
    // locale the desktop session set.
    static void useChineseLocale();
};

} // namespace smpos
