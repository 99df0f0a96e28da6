#pragma once

#include "gui/base/BaseForm.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace smpos {

// "项目自定义": renames the four sale prices in defItem.dat. Windows read the
// names when they open, so a change shows the next time each one is opened.
class SalePriceNamesDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit SalePriceNamesDialog(const QString &programFolder, QWidget *parent = nullptr);

    // Presses "确定".
    void save();

private:
    QString m_file;
    std::array<QLineEdit *, 4> m_names{};
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace smpos
