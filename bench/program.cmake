# Benchmarks of the program as a user feels it: start-up and memory beside an
# empty Qt Widgets window (bench/program/startup.sh runs them under Xvfb), and
# the launch command's costs (bench_launcher, and bench_chooser for the whole
# path from a key in the chooser to the started program).

# The stand-in for a course example that reports its start; static when the
# C library allows it.
add_executable(bench_start_probe program/start_probe.cpp)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -static)
check_cxx_source_compiles("int main() { return 0; }" DORVENAL_CAN_LINK_STATIC)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(DORVENAL_CAN_LINK_STATIC)
    target_link_options(bench_start_probe PRIVATE -static)
endif()

add_library(bench_launch_timing STATIC program/launch_timing.h program/launch_timing.cpp)
target_include_directories(bench_launch_timing PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/program)
target_compile_definitions(bench_launch_timing PUBLIC
    START_PROBE_PATH="$<TARGET_FILE:bench_start_probe>")
add_dependencies(bench_launch_timing bench_start_probe)

add_executable(bench_launcher program/bench_launcher.cpp)
target_link_libraries(bench_launcher PRIVATE launcher bench_launch_timing benchmark::benchmark)

if(DORVENAL_GUI)
    qt_add_executable(bench_empty_window program/empty_window.cpp)
    target_link_libraries(bench_empty_window PRIVATE Qt6::Widgets)

    if(TARGET dorvenal_ui AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/program/bench_chooser.cpp)
        qt_add_executable(bench_chooser program/bench_chooser.cpp)
        target_link_libraries(bench_chooser PRIVATE dorvenal_ui bench_launch_timing
                                                    benchmark::benchmark Qt6::Widgets)
    endif()
endif()

# The start-up watcher talks to the X server itself (xcb with DAMAGE).
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(XCB_DAMAGE QUIET IMPORTED_TARGET xcb xcb-damage)
endif()
if(XCB_DAMAGE_FOUND)
    add_executable(bench_startwatch program/startwatch.cpp)
    target_link_libraries(bench_startwatch PRIVATE PkgConfig::XCB_DAMAGE)
else()
    message(STATUS "xcb-damage not found: bench_startwatch is not built")
endif()
