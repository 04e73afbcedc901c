# Sanitizer builds. TOVI_SANITIZE: everything under AddressSanitizer and UBSan (gcc or clang).
# TOVI_FUZZ: the same with clang's coverage for libFuzzer, plus the fuzz targets in fuzz/.
option(TOVI_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(TOVI_FUZZ "Build the libFuzzer targets (needs clang), everything with ASan and UBSan" OFF)

if(TOVI_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TOVI_FUZZ needs clang: configure a build of its own with "
                      "-DCMAKE_CXX_COMPILER=clang++-14 -DTOVI_FUZZ=ON")
endif()

if(TOVI_SANITIZE OR TOVI_FUZZ)
  # Any report ends the process with an error, so a test or a fuzz run cannot pass over one.
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${sanitize} -fno-omit-frame-pointer)
  add_link_options(${sanitize})
  if(TOVI_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()

  # The suppressions are compiled into every program, so a bare ctest, the test discovery at
  # build time and the end-to-end runs of the game all use them without any environment.
  file(READ ${CMAKE_CURRENT_LIST_DIR}/lsan.supp TOVI_LSAN_SUPPRESSIONS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp.in
                 ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
  add_library(tovi_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
  link_libraries(tovi_sanitizer_defaults)
endif()
