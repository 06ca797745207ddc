# Build helpers shared by every area. Each area is one static library made of
# every source under src/<area>; tests, benchmarks and fuzz targets follow the
# same folder-per-area pattern so that adding a file needs no CMake edit.

# davivov_area(<name> [EXCLUDE subfolder...] [DEPS lib...] [PUBLIC_LIBS lib...])
# EXCLUDE leaves out sub-folders that form libraries of their own (an area
# split into a lower and a higher library).
function(davivov_area name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.c)
  # Sub-folders registered as areas of their own (a lower library of a split
  # area, such as engine/txutility under engine) are not compiled twice.
  # A parent area registered earlier does not take a sub-area's sources away.
  get_property(known_areas GLOBAL PROPERTY DAVIVOV_AREA_FOLDERS)
  foreach(folder ${known_areas})
    string(FIND "${folder}/" "${name}/" below)
    if(NOT below EQUAL 0)
      continue()
    endif()
    foreach(source ${sources})
      string(FIND "${source}" "${CMAKE_SOURCE_DIR}/src/${folder}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DAVIVOV_AREA_FOLDERS ${name})
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${name}/${sub}/")
  endforeach()
  if(NOT sources)
    return() # an area whose first sources have not landed yet
  endif()
  string(REPLACE "/" "_" target ${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
endfunction()

# davivov_tests(<area> DEPS lib...): one GoogleTest executable test_<area> of
# every source under tests/<area>.
function(davivov_tests area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${area}/*.cpp)
  foreach(dep ${ARG_DEPS})
    if(NOT TARGET ${dep})
      set(sources "")
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target test_${area})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    DAVIVOV_FIXTURES_DIR="${DAVIVOV_FIXTURES_DIR}"
    DAVIVOV_BUNDLE_DIR="${DAVIVOV_BUNDLE_DIR}"
    DAVIVOV_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Under ThreadSanitizer only some programs are built: their tests carry
  # the program's name, by which the tsan test preset picks them.
  set(prefix "")
  if(DAVIVOV_TSAN)
    set(prefix "${target}.")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}"
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
endfunction()

# davivov_bench(<area> DEPS lib...): one Google Benchmark executable bench_<area>
# ('/' in the area becomes '_').
function(davivov_bench area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${area}/*.cpp)
  foreach(dep ${ARG_DEPS})
    if(NOT TARGET ${dep})
      set(sources "")
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target bench_${area})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# davivov_fuzz(<name> SOURCE file DEPS lib... CORPUS dir [RUNS n])
# A fuzz target defines LLVMFuzzerTestOneInput. With DAVIVOV_FUZZ (clang) it
# links libFuzzer for long runs by hand; otherwise it links our own bounded
# mutation driver and runs as a test under the sanitizer build.
function(davivov_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS;RUNS" "DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCE})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  if(DAVIVOV_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(fuzz_${name} PRIVATE davivov_fuzz_driver)
    add_test(NAME fuzz.${name}
             COMMAND fuzz_${name} --runs=${ARG_RUNS} --seed=1 ${ARG_CORPUS})
    # The run count bounds a run; a loaded machine only makes it slower.
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 900)
  endif()
endfunction()

# davivov_test_fonts(<dir>): copies the faces that the text tests, fuzz
# targets and benchmarks open (Debian's DejaVu packages) into <dir>, so that
# nothing scans the system's font folders.
function(davivov_test_fonts dir)
  set(faces DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSansMono.ttf)
  foreach(face ${faces})
    set(source /usr/share/fonts/truetype/dejavu/${face})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${source} is missing: run scripts/install-deps")
    endif()
    file(COPY ${source} DESTINATION ${dir})
  endforeach()
endfunction()
