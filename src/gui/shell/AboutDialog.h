#pragma once

#include "gui/base/BaseForm.h"

namespace smpos {

class AboutDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The caption of the main window and of the application.
    static QString productCaption();
    // The owner's notice of the status bar.
    static QString ownerNotice();
};

} // namespace smpos
