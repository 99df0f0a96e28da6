# Data grid, grid export and grid print.
target_sources(smpos_gui PRIVATE
  DataGrid.h DataGrid.cpp
  DataGridHeader.h DataGridHeader.cpp
  DataGridFooter.h DataGridFooter.cpp
  DataGridFindDialog.h DataGridFindDialog.cpp
  GridExportCommand.h GridExportCommand.cpp
  GridPrinter.h GridPrinter.cpp
  DatePresetBar.h DatePresetBar.cpp)
