/*
 * Declares the Prompt that shows real Qt dialogs, the one Prompt::current falls back to when no
 * other prompt is installed. Each override maps one request onto a standard dialog, and exec
 * simply runs the given dialog modally and returns its result code.
 */
#pragma once

#include "gui/base/Prompt.h"

namespace smpos {

// The real dialogs.
class DialogPrompt : public Prompt
{
public:
    void message(QWidget *parent, const QString &text, const QString &title, Icon icon) override;
    bool question(QWidget *parent, const QString &text, const QString &title,
                  Answer defaultAnswer) override;
    std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &label,
                                     const QString &text) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter, QString *selectedFilter) override;
    QString folder(QWidget *parent, const QString &caption, const QString &start) override;
    int exec(QDialog &dialog) override;
};

} // namespace smpos
