/*
 * Holds the installed prompt in a file-level pointer and builds error, information and ask on
 * whatever current() returns. A test that installs its own prompt therefore receives every message
 * those helpers send.
 */
#include "gui/base/Prompt.h"

#include "core/base/AppError.h"
#include "gui/base/DialogPrompt.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
Prompt *s_installed = nullptr;

const QString SystemTitle = u"系统提示"_s;
} // namespace

Prompt::~Prompt() = default;

Prompt &Prompt::current()
{
    // Built on first use and kept for the program's life; install(nullptr) makes current() return
    // it again.
    static DialogPrompt real;
    return s_installed ? *s_installed : real;
}

void Prompt::install(Prompt *prompt)
{
    s_installed = prompt;
}

void Prompt::error(QWidget *parent, const QString &text)
{
    current().message(parent, text, SystemTitle, Icon::Error);
}

void Prompt::information(QWidget *parent, const QString &text)
{
    current().message(parent, text, SystemTitle, Icon::Information);
}

bool Prompt::ask(QWidget *parent, const QString &text, Answer defaultAnswer)
{
    return current().question(parent, text, SystemTitle, defaultAnswer);
}

bool Prompt::guard(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const AppError &e) {
        error(parent, e.message());
        return false;
    }
}

} // namespace smpos
