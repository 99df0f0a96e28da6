#pragma once

#include "core/masterdata/Clients.h"
#include "gui/records/RecordEditor.h"

#include <QList>
#include <utility>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace smpos {

class MoneyEdit;
class NumberEdit;

// "客户资料编辑": one client on two pages. The number is typed by the user and
// fixed once stored; the short code follows the name. A new client starts
// with discount 1, today's date, the station's default member mode and the
// first level; in add mode the type, level, mode and price stay chosen from
// one client to the next. The balance is shown, never written. Also opened in
// add mode from the wholesale window and the front desk.
class ClientEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the client with the given number. The names of the
    // sale prices come from defItem.dat in programFolder.
    ClientEditor(EditMode mode, const QString &clientId, const QString &programFolder,
                 QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;

private:
    void fillChoices(const QString &programFolder);
    void load();
    // Discount 1 and today's date, as every new client starts.
    void setNewClientValues();

    QString m_clientId;
    QTabWidget *m_pages;
    QLineEdit *m_number;
    QComboBox *m_type;
    QLineEdit *m_name;
    QLineEdit *m_shortCode;
    QDateEdit *m_joined;
    NumberEdit *m_discount;
    QComboBox *m_salePrice;
    QComboBox *m_memberMode;
    QComboBox *m_level;
    NumberEdit *m_points;
    MoneyEdit *m_balance;
    QPlainTextEdit *m_remark;
    // The plain texts, each with the field of the record it shows.
    QList<std::pair<QLineEdit *, QString Clients::Record::*>> m_texts;
};

} // namespace smpos
