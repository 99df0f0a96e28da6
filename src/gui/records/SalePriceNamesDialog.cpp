/*
 * Shows one line edit per sale price, captioned with the built-in grid names and filled from the
 * names file, and on 确定 writes all the names back together; 取消 closes without writing.
 */
#include "gui/records/SalePriceNamesDialog.h"

#include "core/masterdata/SalePriceNames.h"
#include "gui/base/Prompt.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

SalePriceNamesDialog::SalePriceNamesDialog(const QString &programFolder, QWidget *parent)
    : BaseForm(parent), m_file(SalePriceNames::filePath(programFolder)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TPriceItemDefFrm"_s);
    setWindowTitle(u"项目自定义"_s);

    // The built-in names are the fallback: proposals is overwritten only when reading m_file
    // completes inside the guard.
    QStringList proposals = SalePriceNames::builtInProposals();
    Prompt::guard(this, [this, &proposals] { proposals = SalePriceNames::proposals(m_file); });

    auto *form = new QFormLayout;
    const QStringList captions = SalePriceNames::builtInGridNames();
    for (int i = 0; i < SalePriceNames::Count; ++i) {
        // value(i) gives an empty string when the list holds fewer than Count names.
        auto *edit = new QLineEdit(proposals.value(i), this);
        edit->setObjectName(u"Edit%1"_s.arg(i + 1));
        edit->setMinimumWidth(180);
        form->addRow(captions.value(i) + u"："_s, edit);
        m_names[static_cast<size_t>(i)] = edit;
        moveOnEnter({edit});
    }

    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &SalePriceNamesDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({m_ok, m_cancel}));
}

void SalePriceNamesDialog::save()
{
    QStringList names;
    for (const QLineEdit *edit : m_names)
        names << edit->text();
    // A blank name is refused before anything is written.
    if (!Prompt::guard(this, [this, &names] { SalePriceNames::write(m_file, names); }))
        return;
    Prompt::information(this, u"保存完成，重启相应窗口设置生效！"_s);
    accept();
}

} // namespace smpos
