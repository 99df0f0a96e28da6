#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "gui/base/BaseForm.h"
#include "gui/base/Prompt.h"

#include <QHash>

#include <optional>

class QFormLayout;
class QPushButton;

namespace smpos {

// The editors of the master data: one row, added or changed. "保存" stores
// through the core, which checks the inputs in order; a refusal is shown as
// an error and puts the focus on the input it names, and nothing is written.
// After a save the editor reports saved(mode) to its list, then shows its
// message; in add mode it stays open, cleared for the next row (prepareNext),
// in edit mode it closes. "取消" and Esc close it.
class RecordEditor : public BaseForm
{
    Q_OBJECT

public:
    EditMode mode() const { return m_mode; }
    bool isAdding() const { return m_mode == EditMode::Add; }

    // Presses "保存".
    void save();

signals:
    void saved(smpos::EditMode mode);

protected:
    RecordEditor(EditMode mode, QWidget *parent);

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Writes the row; false when refused (already shown) or given up.
    virtual bool store() = 0;
    // Add mode, after a save: clear the inputs for the next row.
    virtual void prepareNext() {}
    // Shown after a save; empty: none. "操作完成！" unless a window says otherwise.
    virtual QString savedMessage() const;

    // The input a refusal of the core's field puts the focus on.
    template <typename Field> void setFocusFor(Field field, QWidget *input)
    {
        m_inputs.insert(static_cast<int>(field), input);
    }

    // Shows a refusal as an error with the focus on its input; true when
    // there was one.
    template <typename Field> bool refused(const std::optional<Refusal<Field>> &refusal)
    {
        if (!refusal)
            return false;
        refuse(refusal->message, m_inputs.value(static_cast<int>(refusal->focus)));
        return true;
    }
    void refuse(const QString &message, QWidget *focus);

    // Adds an input under its caption to a form and names it; Enter in it
    // moves on to the next input.
    template <typename Input>
    Input *addInput(QFormLayout *form, const QString &objectName, const QString &caption,
                    Input *input)
    {
        placeInput(form, objectName, caption, input);
        return input;
    }

private:
    void placeInput(QFormLayout *form, const QString &objectName, const QString &caption,
                    QWidget *input);

    EditMode m_mode;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QHash<int, QWidget *> m_inputs;
};

} // namespace smpos
