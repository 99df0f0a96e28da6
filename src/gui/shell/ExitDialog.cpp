/*
 * Builds the exit question: a read-only folder field with a browse button, and three buttons whose
 * result codes tell the caller what to do. After exec, the caller reads backupFolder() to learn
 * where to back up. The field changes only through chooseFolder.
 */
#include "gui/shell/ExitDialog.h"

#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

ExitDialog::ExitDialog(const QString &backupFolder, QWidget *parent)
    : BaseForm(parent), m_folder(new LabeledEdit(u"备份路径："_s, this))
{
    setObjectName(u"TExitHintFrm"_s);
    setWindowTitle(u"退出软件"_s);
    auto *layout = new QVBoxLayout(this);
    auto *advice = new QLabel(u"推荐您在退出软件前备份数据，以免由于意外掉电\n"
                              "等事故损坏当前使用的数据使您的损失降低到最低。"_s,
                              this);
    layout->addWidget(advice);

    auto *folderRow = new QHBoxLayout;
    m_folder->setObjectName(u"Edit1"_s);
    m_folder->setText(backupFolder);
    // The field is read-only, so the folder can come only from the folder picker and never from
    // typing.
    m_folder->setReadOnly(true);
    auto *browse = new QToolButton(this);
    browse->setObjectName(u"SpeedButton1"_s);
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(browse, &QToolButton::clicked, this, &ExitDialog::chooseFolder);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    auto *buttons = new QHBoxLayout;
    auto *backupExit = new QPushButton(u"备份退出"_s, this);
    backupExit->setObjectName(u"BitBtn1"_s);
    // The backup choice is the default button, the one Enter takes.
    backupExit->setDefault(true);
    auto *exit = new QPushButton(u"直接退出"_s, this);
    exit->setObjectName(u"BitBtn2"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn3"_s);
    connect(backupExit, &QPushButton::clicked, this, &QDialog::accept);
    // Ignore (2) is a third result beside Accepted and Rejected; MainWindow::closeEvent treats it
    // as exit without a backup.
    connect(exit, &QPushButton::clicked, this, [this] { done(Ignore); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(backupExit);
    buttons->addWidget(exit);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QString ExitDialog::backupFolder() const
{
    return m_folder->text();
}

void ExitDialog::chooseFolder()
{
    const QString folder =
        Prompt::current().folder(this, u"请选择数据备份路径："_s, m_folder->text());
    // A cancelled picker gives an empty text, which keeps the previous folder.
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

} // namespace smpos
