#pragma once

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

// A numeric edit that counts its refusal beeps instead of sounding them.
template <class Edit> class BeepCountingEdit : public Edit
{
public:
    using Edit::Edit;
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

// A shown window with the edit between two plain edits, so the focus can go
// in and out of it.
template <class Edit> struct EditWindow
{
    QWidget widget;
    QLineEdit *first = new QLineEdit(&widget);
    BeepCountingEdit<Edit> *edit = new BeepCountingEdit<Edit>(&widget);
    QLineEdit *last = new QLineEdit(&widget);

    EditWindow()
    {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(first);
        layout->addWidget(edit);
        layout->addWidget(last);
        widget.show();
    }
};
