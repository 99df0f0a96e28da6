# Template tests.
smpos_add_test(tst_printtemplate SOURCES tst_printtemplate.cpp LIBS smpos_guitestsupport)
smpos_add_test(tst_shippedtemplates SOURCES tst_shippedtemplates.cpp LIBS smpos_guitestsupport)
target_compile_definitions(tst_shippedtemplates PRIVATE
  SMPOS_REPORT_DIR="${PROJECT_SOURCE_DIR}/report")
