/*
 * Implements Prompt with Qt's standard dialogs. Message boxes get Chinese button labels and a
 * spacer wide enough for their title, questions report Yes as true, and text input turns cancel
 * into nullopt. The file and folder choices hand back Qt's result, which is empty when cancelled.
 */
#include "gui/base/DialogPrompt.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A message box is only as wide as its text, and a window manager elides a
// title that does not fit ("系…"). Room for the title, its icon and the
// frame's buttons keeps it whole.
void fitTitle(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    // The 160 pixels added to the title's width cover its icon and the frame buttons; a title 64
    // pixels wide gets a 224-pixel spacer.
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    // Placed in a new last row spanning every column, so it widens the box without moving any
    // existing item.
    layout->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}
} // namespace

void DialogPrompt::message(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
    case Icon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case Icon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case Icon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case Icon::Question:
        boxIcon = QMessageBox::Question;
        break;
    }
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    fitTitle(box);
    box.exec();
}

bool DialogPrompt::question(QWidget *parent, const QString &text, const QString &title,
                            Answer defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(u"是"_s);
    box.button(QMessageBox::No)->setText(u"否"_s);
    // Enter presses the default button, so Answer::No makes Enter refuse.
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    fitTitle(box);
    // Esc or closing the box also yields false, since only Yes counts.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompt::inputText(QWidget *parent, const QString &title,
                                               const QString &label, const QString &text)
{
    bool ok = false;
    const QString value = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    // Cancel gives nullopt, so an accepted empty line stays distinguishable from no answer.
    if (!ok)
        return std::nullopt;
    return value;
}

QString DialogPrompt::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DialogPrompt::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter, QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter);
}

QString DialogPrompt::folder(QWidget *parent, const QString &caption, const QString &start)
{
    // ShowDirsOnly keeps files out of the list; cancelling returns an empty string.
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

int DialogPrompt::exec(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace smpos
