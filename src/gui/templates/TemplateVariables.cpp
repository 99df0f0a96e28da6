/*
 * Holds named values in the order first set. set replaces the value and comparison rule of an
 * entry whose name matches exactly, or appends a new one. value returns the first entry matching
 * under that entry's own case rule, and lookup answers from a copy taken when it is called.
 */
#include "gui/templates/TemplateVariables.h"

namespace smpos {

void TemplateVariables::set(const QString &name, const QVariant &value,
                            Qt::CaseSensitivity comparison)
{
    for (Entry &entry : m_entries) {
        if (entry.name == name) {
            entry.value = value;
            entry.comparison = comparison;
            return;
        }
    }
    m_entries.append({name, value, comparison});
}

QVariant TemplateVariables::value(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (name.compare(entry.name, entry.comparison) == 0)
            return entry.value;
    }
    return {};
}

TemplateVariables::Lookup TemplateVariables::lookup() const
{
    return [copy = *this](const QString &name) { return copy.value(name); };
}

} // namespace smpos
