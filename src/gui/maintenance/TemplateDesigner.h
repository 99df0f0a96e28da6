#pragma once

#include "gui/base/BaseForm.h"
#include "gui/templates/TemplateLayout.h"

#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace smpos {

// Edits one template file: its XML source on the left, on the right the pages
// it prints with sample data, redrawn shortly after each change. A file that
// does not exist yet opens as an empty layout and is created by saving.
class TemplateDesigner : public BaseForm
{
    Q_OBJECT

public:
    explicit TemplateDesigner(const QString &file, QWidget *parent = nullptr);

    const QString &file() const { return m_file; }
    // The report's base name ("pos", "stockinoutrpt", …), which picks the sample data.
    QString baseName() const;
    // The file did not exist when the designer opened it and was not saved since.
    bool isNewFile() const { return m_newFile; }
    bool isModified() const;

    // The last source that laid out without error; empty before the first.
    const std::optional<TemplateLayout> &preview() const { return m_preview; }
    // Why the current source does not lay out, or an empty text.
    const QString &previewError() const { return m_error; }

    // Lays the current source out again at once.
    void refreshPreview();
    // Writes the source to the file; a source with errors is written only if
    // the user says so. False when nothing was written.
    bool save();

public slots:
    // Offers to save unsaved changes first.
    void reject() override;

private:
    QPlainTextEdit *m_source;
    QScrollArea *m_previewArea;
    QLabel *m_status;
    QPushButton *m_save;
    QPushButton *m_close;

    void showPages();
    void showStatus();

    QString m_file;
    bool m_newFile = false;
    QString m_error;
    std::optional<TemplateLayout> m_preview;
    QTimer *m_refresh;
    QWidget *m_pages;
    QVBoxLayout *m_pagesLayout;
};

} // namespace smpos
