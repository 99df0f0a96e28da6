#pragma once

#include "gui/base/BaseForm.h"

class QRadioButton;

namespace smpos {

class DataGrid;
class LabeledEdit;

// "商品促销活动管理": the promotions not over yet (or those over) of the goods
// the text finds, listed when "查询" is pressed; add, edit, delete, export.
// Its buttons carry rights, but the list does not apply them.
class PromotionListWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit PromotionListWindow(QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }

    // "查询" with the trimmed search text.
    void query();
    // The list for a text, the search box left as it is.
    void list(const QString &text);
    // "添加", "修改" (the promotion under the cursor), "删除", "导出EXCEL".
    void addPromotion();
    void editPromotion();
    void removePromotion();
    void exportGrid();

private:
    int currentId() const;

    LabeledEdit *m_search;      // VelLabeledEdit1
    QRadioButton *m_notOver;    // "未过期"
    QRadioButton *m_over;       // "已过期"
    DataGrid *m_grid;
};

} // namespace smpos
