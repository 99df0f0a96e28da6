/*
 * Builds the price adjustment dialog: a percentage, one check box per sale price titled with the
 * shop's price names, and two options that leave stopped or special-price goods alone. adjust asks
 * for confirmation and copies the inputs into a PriceAdjustment. It applies that to the shared
 * database and leaves the dialog open for another run.
 */
#include "gui/masterdata/PriceAdjustmentDialog.h"

#include "core/data/Database.h"
#include "core/masterdata/PriceAdjustment.h"
#include "core/masterdata/SalePriceNames.h"
#include "gui/base/Prompt.h"
#include "gui/controls/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

PriceAdjustmentDialog::PriceAdjustmentDialog(const QString &programFolder, QWidget *parent)
    : BaseForm(parent), m_percent(new NumberEdit(this)),
      m_leaveStopped(new QCheckBox(u"对停用商品不调价"_s, this)),
      m_leaveSpecial(new QCheckBox(u"对特价商品不调价"_s, this)),
      m_ok(new QPushButton(u"确定"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TGoodsTJFrm"_s);
    setWindowTitle(u"商品调价"_s);
    // Only a title bar and a close button are shown, with no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *amount = new QGroupBox(u"调价额度"_s, this);
    auto *amountRow = new QHBoxLayout(amount);
    m_percent->setObjectName(u"VelNumEdit1"_s);
    m_percent->setValueType(NumberEdit::ValueType::Float);
    // Three places, so that a percentage such as 12.345 can be typed; the
    // factor is rounded to two places anyway.
    m_percent->setDecimals(3);
    m_percent->setValue(0);
    m_percent->setMinimumWidth(90);
    amountRow->addWidget(new QLabel(u"商品售价=商品进价 X"_s, amount));
    amountRow->addWidget(m_percent);
    amountRow->addWidget(new QLabel(u"% + 商品售价"_s, amount));
    amountRow->addStretch(1);

    // The built-in names are the fallback: if reading the names file fails inside Prompt::guard,
    // names keeps this list.
    QStringList names = SalePriceNames::builtInGridNames();
    Prompt::guard(this, [&names, &programFolder] {
        names = SalePriceNames::gridNames(SalePriceNames::filePath(programFolder));
    });
    auto *content = new QGroupBox(u"调价内容"_s, this);
    auto *contentGrid = new QGridLayout(content);
    // Boxes are placed two per row: i = 0 and 1 go on row 0, and i = 2 and 3 on row 1.
    for (int i = 0; i < PriceAdjustment::PriceCount; ++i) {
        auto *box = new QCheckBox(names.value(i), content);
        box->setObjectName(u"CheckBox%1"_s.arg(i + 1));
        // adjust reads every slot of m_prices, so each slot must be filled here.
        m_prices[static_cast<size_t>(i)] = box;
        contentGrid->addWidget(box, i / 2, i % 2);
    }

    auto *options = new QGroupBox(u"调价选项"_s, this);
    auto *optionRow = new QHBoxLayout(options);
    m_leaveStopped->setObjectName(u"CheckBox5"_s);
    m_leaveSpecial->setObjectName(u"CheckBox6"_s);
    // The options were created with the dialog as parent; they are moved into the group box that
    // lays them out.
    m_leaveStopped->setParent(options);
    m_leaveSpecial->setParent(options);
    optionRow->addWidget(m_leaveStopped);
    optionRow->addWidget(m_leaveSpecial);
    optionRow->addStretch(1);

    m_ok->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    // With autoDefault off, Enter does not trigger OK by itself; Enter in the percentage field is
    // handled by moveOnEnter.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PriceAdjustmentDialog::adjust);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    moveOnEnter({m_percent});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(amount);
    layout->addWidget(content);
    layout->addWidget(options);
    layout->addLayout(buttonRow({m_ok, m_cancel}));
    // With SetFixedSize, the dialog keeps the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PriceAdjustmentDialog::adjust()
{
    // Nothing is read or applied until the user confirms; Yes is the default answer.
    if (!Prompt::ask(this, u"确定进行商品调价吗？"_s, Prompt::Answer::Yes))
        return;
    PriceAdjustment adjustment;
    // By the formula shown in the dialog, a percent of 10 with a purchase price of 20 and a sale
    // price of 25 gives 25 + 20 × 10% = 27.
    adjustment.percent = m_percent->value();
    for (size_t i = 0; i < m_prices.size(); ++i)
        adjustment.prices[i] = m_prices[i]->isChecked();
    adjustment.leaveStoppedGoods = m_leaveStopped->isChecked();
    adjustment.leaveSpecialGoods = m_leaveSpecial->isChecked();
    // With no price box checked, an error is shown and nothing is applied.
    if (!adjustment.anyPriceChosen()) {
        Prompt::error(this, u"请选择调价内容！"_s);
        return;
    }
    // A refused update changes nothing and must not be reported as done.
    if (Prompt::guard(this, [&adjustment] { adjustment.apply(Database::shared()); }))
        Prompt::information(this, u"调价完成！"_s);
}

} // namespace smpos
