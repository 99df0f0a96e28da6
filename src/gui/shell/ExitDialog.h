#pragma once

#include "gui/base/BaseForm.h"

class QPushButton;

namespace smpos {

class LabeledEdit;

// Asked on exit when the shop wants to be asked: back up and exit, exit
// without a backup, or stay.
class ExitDialog : public BaseForm
{
    Q_OBJECT

public:
    // Result codes: Accepted = back up and exit, Ignore = exit, Rejected = stay.
    static constexpr int Ignore = 2;

    ExitDialog(const QString &backupFolder, QWidget *parent = nullptr);

    QString backupFolder() const;

private:
    void chooseFolder();

    LabeledEdit *m_folder;
};

} // namespace smpos
