/*
 * Lets the user pick groups of stored data to empty, then empties them through DatabaseReset::run
 * on a worker thread. Six check boxes are kept in m_boxes, and their positions tie together the
 * click coupling, choice() and the construction order. confirm() asks first, then takes a snapshot
 * of the ticked boxes and the shared connection settings before the job starts. The worker opens
 * its own Database from those settings, and JobWait::run shows a wait window while the job runs.
 * While m_busy is set, closeEvent and keyPressEvent refuse to let the dialog close.
 */
#include "gui/maintenance/ResetDialog.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/maintenance/JobWait.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace smpos {

// Box positions matter: 0 is the business-records group, 1 to 3 are its kinds, 4 is stock and
// debts, 5 is master data; couple() and choice() index by these numbers.
ResetDialog::ResetDialog(QWidget *parent)
    : BaseForm(parent), m_ok(new QPushButton(u"确定"_s, this)),
      m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TIniDBFrm"_s);
    setWindowTitle(u"数据库清理"_s);
    // CustomizeWindowHint with only WindowTitleHint leaves the title bar without close, minimise
    // or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"请选择要清理的数据。清理后的数据无法找回，清理前请先备份数据库。\n"
                            "清理商品库存或基本资料时，业务记录一并清理。"_s,
                            this);
    note->setObjectName(u"Label1"_s);
    note->setWordWrap(true);
    layout->addWidget(note);
    const QStringList captions{u"清理业务记录"_s,
                               u"商品采购/销售记录"_s,
                               u"会员充值记录"_s,
                               u"其它收入/支出记录"_s,
                               u"清理商品库存、应收款、应付款等"_s,
                               u"清除基本资料(商品资料、客户信息等)"_s};
    for (int i = 0; i < captions.size(); ++i) {
        auto *box = new QCheckBox(captions.at(i), this);
        box->setObjectName(u"CheckBox%1"_s.arg(i + 1));
        m_boxes << box;
        // The three kinds of business records sit under their group box.
        if (i >= 1 && i <= 3)
            box->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    // Neither button becomes the default when it takes focus, so Enter does not press "确定" on its
    // own.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    layout->addLayout(buttonRow({m_ok, m_cancel}));
    setFixedSize(400, 320);

    // Box 0 ticks or unticks its kinds but leaves them enabled, so single kinds can still be
    // changed. Boxes 4 and 5 also lock theirs: ticking 5 ticks 0 to 4 and disables them, and
    // unticking clears and re-enables them.
    connect(m_boxes[0], &QCheckBox::clicked, this, [this] { couple(0, {1, 2, 3}, false); });
    connect(m_boxes[4], &QCheckBox::clicked, this, [this] { couple(4, {0, 1, 2, 3}, true); });
    connect(m_boxes[5], &QCheckBox::clicked, this, [this] { couple(5, {0, 1, 2, 3, 4}, true); });
    connect(m_ok, &QPushButton::clicked, this, &ResetDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the clicked box's state onto every listed box. setChecked does not emit clicked, so this
// never cascades; that is why each list names all the narrower boxes itself.
void ResetDialog::couple(int box, const QList<int> &narrower, bool disable)
{
    const bool on = m_boxes[box]->isChecked();
    for (int i : narrower) {
        m_boxes[i]->setChecked(on);
        if (disable)
            m_boxes[i]->setEnabled(!on);
    }
}

DatabaseReset::Choice ResetDialog::choice() const
{
    // Box 0 is not read here; it only drives boxes 1 to 3.
    DatabaseReset::Choice c;
    c.salesRecords = m_boxes[1]->isChecked();
    c.topUps = m_boxes[2]->isChecked();
    c.otherCharges = m_boxes[3]->isChecked();
    c.stockAndDebts = m_boxes[4]->isChecked();
    c.masterData = m_boxes[5]->isChecked();
    return c;
}

void ResetDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_ok->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

void ResetDialog::confirm()
{
    // The default answer is No. Refusing rejects the whole dialog instead of returning to it.
    if (!Prompt::ask(this, u"清理数据库前建议先备份数据库，确认清理数据库吗？"_s,
                     Prompt::Answer::No)) {
        reject();
        return;
    }
    setBusy(true);
    // The choice and settings are copied here, so the worker thread touches no widget and no
    // shared object.
    const DatabaseReset::Choice chosen = choice();
    const ConnectionSettings settings = Database::shared().settings();
    // A connection of its own, as the deletes run off the window's thread.
    const QString failure = JobWait::run(this, windowTitle(), u"正在清理数据库，请稍候....."_s,
                                         QtConcurrent::run([settings, chosen] {
                                             // Any AppError becomes its message. An empty string
                                             // means the job finished without one.
                                             try {
                                                 Database db(settings);
                                                 db.open(true);
                                                 DatabaseReset::run(db, chosen);
                                                 return QString();
                                             } catch (const AppError &e) {
                                                 return e.message();
                                             }
                                         }));
    // Cleared before any message box, so the dialog can close once the user answers.
    setBusy(false);
    if (!failure.isEmpty()) {
        // On failure the dialog is rejected after the message, so the caller sees Rejected.
        Prompt::error(this, u"数据库清理失败，数据未做任何改动：%1"_s.arg(failure));
        reject();
        return;
    }
    Prompt::information(this, u"数据库清理完成！"_s);
    accept();
}

void ResetDialog::closeEvent(QCloseEvent *event)
{
    // While the job runs, closing is refused.
    if (m_busy) {
        event->ignore();
        return;
    }
    BaseForm::closeEvent(event);
}

void ResetDialog::keyPressEvent(QKeyEvent *event)
{
    // Alt+F4 is always swallowed, and so is every key while the job runs. Accepting the event
    // keeps it from reaching BaseForm.
    if (m_busy || (event->key() == Qt::Key_F4 && event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    BaseForm::keyPressEvent(event);
}

} // namespace smpos
