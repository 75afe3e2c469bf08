cmake_minimum_required(VERSION 3.18)

# The GNU_RELRO rule of elf_rules.cmake on layouts drawn by hand after what each linker writes, so
# that every branch of it is seen to accept and to refuse, whatever the linkers at hand produce.
# Each case: a name, the writable LOAD segment (start, size), GNU_RELRO (start, size), and "ok" or
# the start of the complaint. All the LOAD segments are 16 KB-aligned and the rest is in order.
include(${CMAKE_CURRENT_LIST_DIR}/elf_rules.cmake)

set(cases
    # GNU ld: RELRO first in the one writable segment, padded to end on a 16 KB boundary.
    "gnu ld|0xfd88|0x2b0|0xfd88|0x278|ok"
    # lld 18 and later: RELRO is a writable segment of its own, padded to its end.
    "lld 18, common page 16 KB|0x8890|0x3770|0x8890|0x3770|ok"
    "lld 18, common page 4 KB|0x8890|0x770|0x8890|0x770|ok"
    # Older lld: RELRO rounded up past its segment's contents, to the common page size.
    "lld before 18, common page 4 KB|0x8880|0x240|0x8880|0x780|ok"
    "lld before 18, common page 16 KB|0x18fc0|0x558|0x18fc0|0x3040|GNU_RELRO 0x18fc0-0x1c000 runs past"
    # Writable data after a RELRO that ends on a 4 KB boundary only.
    "4 KB boundary inside the segment|0xed88|0x2000|0xed88|0x278|GNU_RELRO 0xed88-0xf000 ends neither"
    "outside every segment|0x8000|0x100|0x20000|0x100|GNU_RELRO 0x20000-0x20100 is not inside"
    "in the read-only segment|0x8000|0x100|0x100|0x100|GNU_RELRO 0x100-0x200 lies in a LOAD segment that is not writable")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  set(values "")
  foreach(index 1 2 3 4)
    list(GET fields ${index} hex)
    math(EXPR value "${hex}")
    list(APPEND values ${value})
  endforeach()
  list(GET values 0 rw_start)
  list(GET values 1 rw_size)
  list(GET values 2 relro_start)
  list(GET values 3 relro_size)
  list(GET fields 5 expected)
  # type:flags:vaddr:memsz:offset:align; flags 4 is R, 5 R+X, 6 R+W.
  set(segments "LOAD:4:0:4096:0:16384" "LOAD:5:16384:4096:16384:16384"
               "LOAD:6:${rw_start}:${rw_size}:${rw_start}:16384" "GNU_RELRO:4:${relro_start}:${relro_size}:${relro_start}:1"
               "GNU_STACK:6:0:0:0:0")
  elf_layout_problems(problems "${segments}" "FLAGS:8")
  if(expected STREQUAL "ok")
    if(problems)
      list(APPEND failures "${name}: refused, expected accepted: ${problems}")
    endif()
  else()
    string(FIND "${problems}" "${expected}" at)
    if(NOT at EQUAL 0)
      list(APPEND failures "${name}: expected '${expected}...', got '${problems}'")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "GNU_RELRO rule:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "GNU_RELRO rule: ${count} layouts judged as expected")
