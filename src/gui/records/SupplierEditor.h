#pragma once

#include "core/masterdata/Suppliers.h"
#include "gui/records/RecordEditor.h"

#include <QList>
#include <utility>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace smpos {

// "供应商资料编辑": one supplier on two pages. The number is typed by the user
// and fixed once stored; the short code follows the name.
class SupplierEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the supplier with the given number.
    SupplierEditor(EditMode mode, const QString &supplierId, QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;
    QString savedMessage() const override { return {}; }

private:
    void load();

    QString m_supplierId;
    QTabWidget *m_pages;
    QLineEdit *m_number;
    QLineEdit *m_name;
    QLineEdit *m_shortCode;
    QDateEdit *m_joined;
    QPlainTextEdit *m_remark;
    // The plain texts, each with the field of the record it shows.
    QList<std::pair<QLineEdit *, QString Suppliers::Record::*>> m_texts;
};

} // namespace smpos
