# Print templates: engine, preview and printing.
target_sources(smpos_gui PRIVATE
  ReportTemplate.h ReportTemplate.cpp
  TemplateData.h TemplateData.cpp
  TemplateVariables.h TemplateVariables.cpp
  TemplateBarcode.h TemplateBarcode.cpp
  TemplateLayout.h TemplateLayout.cpp
  PrintTemplate.h PrintTemplate.cpp)
target_link_libraries(smpos_gui PRIVATE Zint::Zint)

# The shipped templates sit in the program folder, beside the executable.
add_custom_target(smpos_report_templates ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/report
          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/report
  COMMENT "Copying the print templates")
add_dependencies(smpos_gui smpos_report_templates)
