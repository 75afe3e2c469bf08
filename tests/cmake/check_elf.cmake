cmake_minimum_required(VERSION 3.18)

# Checks one shared object's program headers and dynamic section against elf_rules.cmake: 16 KB
# LOAD alignment, a GNU_RELRO that either page size can protect, BIND_NOW and a non-executable
# stack. Reads the ELF itself, so it serves any linker's output and any target, with CMake alone:
#   cmake -DLIBRARY=lib.so -P check_elf.cmake
include(${CMAKE_CURRENT_LIST_DIR}/elf_rules.cmake)

elf_read_headers(${LIBRARY})
elf_layout_problems(problems "${ELF_SEGMENTS}" "${ELF_DYNAMIC}")
get_filename_component(name ${LIBRARY} NAME)
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${name}:\n  ${text}")
endif()
list(FILTER ELF_SEGMENTS INCLUDE REGEX "^LOAD:")
list(LENGTH ELF_SEGMENTS loads)
message(STATUS "${name} (ELF${ELF_CLASS}): ${loads} LOAD segments aligned to 16 KB, GNU_RELRO "
               "protectable with 4 KB and 16 KB pages, BIND_NOW, non-executable GNU_STACK")
