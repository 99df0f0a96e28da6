#pragma once

#include "gui/base/BaseForm.h"

#include <QString>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace smpos {

// "报表设计": the list of the templates a shop may change; "编辑" opens the
// designer on the chosen one, which saves the file itself, so the next print
// uses the new layout.
class TemplateListDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit TemplateListDialog(const QString &programFolder, QWidget *parent = nullptr);

    // The template file of a list item (0..2).
    QString templateFile(int item) const;

    // "编辑": the designer on the selected item's template; nothing without a
    // selection.
    void editTemplate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *m_templatesGroup;
    QTreeWidget *m_templates;
    QPushButton *m_edit;
    QPushButton *m_close;

    QString m_programFolder;
};

} // namespace smpos
