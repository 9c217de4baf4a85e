# The progress and cancellation type shared by every algorithm.
dorvenal_add_test(tst_progress SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_progress.cpp LIBS numtheory)
