#pragma once

#include "gui/records/ListWindow.h"

#include <QStringList>

namespace smpos {

// "客户资料管理": the clients by type, found by a free search, each with its
// stored-value balance; add, edit, delete, export, print through the
// clientinfo template, the member levels and clearing every member's points.
class ClientListWindow : public ListWindow
{
    Q_OBJECT

public:
    // The sale-price names (defItem.dat) and the print template come from
    // programFolder.
    explicit ClientListWindow(const QString &programFolder, QWidget *parent = nullptr);

protected:
    RecordSet rows(const QString &text) override;
    QList<CategoryTree::Node> categories() override;
    RecordSet rowsOfCategory(const QString &id) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
    void print() override;
    void afterSave(EditMode mode) override;

private:
    // "会员充值": the top-up window, when the grid lists a client.
    void topUp();
    void showLevels();
    void clearPoints();

    QString m_programFolder;
    // What buyprice 0..3 is shown as.
    QStringList m_priceNames;
};

} // namespace smpos
