#pragma once

#include "core/masterdata/Goods.h"
#include "gui/records/ListWindow.h"

class QComboBox;

namespace smpos {

// "商品资料管理": the goods by category or by a free search with a status
// filter, with add, edit, delete, export, print and the price adjustment. The
// grid's column layout is kept in goodsdbgridlayout.ini in the program
// folder, and the sale-price columns carry the shop's price names.
class GoodsListWindow : public ListWindow
{
    Q_OBJECT

public:
    explicit GoodsListWindow(const QString &programFolder, QWidget *parent = nullptr);
    ~GoodsListWindow() override;

    // The layout file in a program folder.
    static QString layoutFile(const QString &programFolder);

    void done(int result) override;

protected:
    RecordSet rows(const QString &text) override;
    QList<CategoryTree::Node> categories() override;
    RecordSet rowsOfCategory(const QString &id) override;
    void addRow() override;
    void editRow(const QString &key) override;
    void removeRow(const QString &key) override;
    QString printHeader() const override { return QStringLiteral("商品资料信息"); }
    void afterSave(EditMode mode) override;

private:
    static QList<GridColumn> gridColumns(const QString &programFolder);
    Goods::Status status() const;
    void adjustPrices();
    void saveLayout();

    QString m_programFolder;
    QComboBox *m_status;
};

} // namespace smpos
