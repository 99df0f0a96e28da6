#pragma once

#include "gui/templates/ReportTemplate.h"
#include "gui/templates/TemplateData.h"
#include "gui/templates/TemplateVariables.h"

#include <QString>

namespace smpos {

// Made-up rows and variables for the designer's preview, shaped like what the
// printing window gives each shipped template (same alias, fields and
// variable names), so a layout can be judged before a real bill exists.
class TemplateSamples
{
public:
    // Three rows under the alias the window binds. For a template the
    // designer does not know, three empty rows under its own data band alias.
    static TemplateData data(const QString &baseName, const ReportTemplate &report);
    // The sample values; any other variable the template declares answers
    // with its own name, so its place shows in the preview.
    static TemplateVariables::RowLookup variables(const QString &baseName,
                                                  const ReportTemplate &report);
};

} // namespace smpos
