/*
 * Builds the about box: an enlarged bold product caption, a two-line description of the system and
 * the owner's notice, stacked top to bottom above a single OK button. The caption and the notice
 * come from static functions, so they can be read without making a dialog.
 */
#include "gui/shell/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

QString AboutDialog::productCaption()
{
    return u"栖木超市POS销售系统--标准版 V9.7"_s;
}

QString AboutDialog::ownerNotice()
{
    return u"栖木软件 版权所有"_s;
}

AboutDialog::AboutDialog(QWidget *parent) : BaseForm(parent)
{
    setObjectName(u"TAboutFrm"_s);
    setWindowTitle(u"关于软件"_s);
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(productCaption(), this);
    QFont font = name->font();
    // Four points above the inherited size, so the caption stands out whatever base font the
    // application uses.
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    name->setFont(font);
    layout->addWidget(name);
    layout->addWidget(new QLabel(u"适用于小型超市与零售商店的前台收银和后台进销存管理。\n"
                                 "单店使用内置数据库，多台收银机可共用 PostgreSQL 数据库服务器。"_s,
                                 this));
    layout->addWidget(new QLabel(ownerNotice(), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The label is set here rather than left to Qt's translation, so the button reads in Chinese
    // even when Qt's Chinese texts could not be loaded.
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    // Only accepted is wired, because the box holds just the OK button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace smpos
