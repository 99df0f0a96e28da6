#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace smpos {

class DataGrid;

// The grid's find dialog: the text, the column to look in (or all shown
// columns), how the cell must match, and case. "查找下一个" moves the grid's
// cursor to the next matching row and leaves the dialog open.
class DataGridFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DataGridFindDialog(DataGrid *grid);

    void setText(const QString &text);
    // The grid column chosen, -1 for all shown columns.
    int column() const;

    // One search from the grid's current row; says so when nothing matches.
    bool findNext();

private:
    DataGrid *m_grid;
    QLineEdit *m_text;
    QComboBox *m_column;
    QComboBox *m_match;
    QCheckBox *m_case;
};

} // namespace smpos
