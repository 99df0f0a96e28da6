# Grid tests.
smpos_add_test(tst_datagrid SOURCES tst_datagrid.cpp LIBS smpos_guitestsupport)
smpos_add_test(tst_datepresetbar SOURCES tst_datepresetbar.cpp LIBS smpos_guitestsupport)
smpos_add_test(tst_gridexportcommand SOURCES tst_gridexportcommand.cpp LIBS smpos_guitestsupport)
target_compile_definitions(tst_gridexportcommand PRIVATE
  SMPOS_EXPECTED_DIR="${CMAKE_CURRENT_SOURCE_DIR}/grid_expected")
# The print is checked in its PDF with poppler-utils (pdftotext, pdfinfo, pdftoppm).
smpos_add_test(tst_gridprinter SOURCES tst_gridprinter.cpp LIBS smpos_guitestsupport)
