# ATmega8 programs built with avr-gcc, for end-to-end tests that program a (simulated) chip.
#
#   orovorirur_avr_fixture(NAME name SOURCES file.c... [MCU atmega8] [F_CPU 1000000UL]
#                          [LINK_FLAGS flag...])
#
# writes into ${CMAKE_BINARY_DIR}/avr/:
#   name.elf
#   name.hex         flash, Intel HEX
#   name.eep.hex     EEPROM, Intel HEX (empty when the program has no .eeprom data)
#   name.flash.bin   flash, raw, from address 0
#   name.eeprom.bin  EEPROM, raw, from address 0
#   name.fuse.bin    the fuse bytes (avr-libc's FUSES), raw: low, high (empty without FUSES)
#   name.lock.bin    the lock byte (LOCKBITS), raw (empty without LOCKBITS)
# all built by the target avr_fixtures (part of "all"). Without avr-gcc it builds nothing and
# OROVORIRUR_AVR_FIXTURES stays OFF; tests look for the files and skip when they are missing.

find_program(OROVORIRUR_AVR_GCC avr-gcc)
find_program(OROVORIRUR_AVR_OBJCOPY avr-objcopy)
if(OROVORIRUR_AVR_GCC AND OROVORIRUR_AVR_OBJCOPY)
  set(OROVORIRUR_AVR_FIXTURES ON)
else()
  set(OROVORIRUR_AVR_FIXTURES OFF)
  message(STATUS "avr-gcc or avr-objcopy not found: AVR fixture programs are not built")
endif()
set(OROVORIRUR_AVR_FIXTURE_DIR ${CMAKE_BINARY_DIR}/avr)

function(orovorirur_avr_fixture)
  cmake_parse_arguments(ARG "" "NAME;MCU;F_CPU" "SOURCES;LINK_FLAGS" ${ARGN})
  if(NOT OROVORIRUR_AVR_FIXTURES)
    return()
  endif()
  if(NOT ARG_MCU)
    set(ARG_MCU atmega8)
  endif()
  if(NOT ARG_F_CPU)
    set(ARG_F_CPU 1000000UL)
  endif()
  set(dir ${OROVORIRUR_AVR_FIXTURE_DIR})
  set(base ${dir}/${ARG_NAME})
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(absolute ${source} ABSOLUTE)
    list(APPEND sources ${absolute})
  endforeach()
  # The sections of other memories, which the flash files leave out.
  set(not_flash -R .eeprom -R .fuse -R .lock -R .signature)
  add_custom_command(
    OUTPUT ${base}.elf ${base}.hex ${base}.eep.hex ${base}.flash.bin ${base}.eeprom.bin
           ${base}.fuse.bin ${base}.lock.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${OROVORIRUR_AVR_GCC} -mmcu=${ARG_MCU} -DF_CPU=${ARG_F_CPU} -Os -std=gnu99 -Wall
            ${ARG_LINK_FLAGS} -o ${base}.elf ${sources}
    COMMAND ${OROVORIRUR_AVR_OBJCOPY} -O ihex ${not_flash} ${base}.elf ${base}.hex
    COMMAND ${OROVORIRUR_AVR_OBJCOPY} -O binary ${not_flash} ${base}.elf ${base}.flash.bin
    COMMAND ${OROVORIRUR_AVR_OBJCOPY} -O ihex -j .eeprom --set-section-flags=.eeprom=alloc,load
            --no-change-warnings --change-section-lma .eeprom=0 ${base}.elf ${base}.eep.hex
    COMMAND ${OROVORIRUR_AVR_OBJCOPY} -O binary -j .eeprom --set-section-flags=.eeprom=alloc,load
            --no-change-warnings --change-section-lma .eeprom=0 ${base}.elf ${base}.eeprom.bin
    COMMAND ${OROVORIRUR_AVR_OBJCOPY} -O binary -j .fuse --no-change-warnings
            --change-section-lma .fuse=0 ${base}.elf ${base}.fuse.bin
    COMMAND ${OROVORIRUR_AVR_OBJCOPY} -O binary -j .lock --no-change-warnings
            --change-section-lma .lock=0 ${base}.elf ${base}.lock.bin
    DEPENDS ${sources}
    COMMENT "AVR fixture ${ARG_NAME}"
    VERBATIM)
  if(NOT TARGET avr_fixtures)
    add_custom_target(avr_fixtures ALL)
  endif()
  add_custom_target(avr_fixture_${ARG_NAME}
    DEPENDS ${base}.elf ${base}.hex ${base}.eep.hex ${base}.flash.bin ${base}.eeprom.bin
            ${base}.fuse.bin ${base}.lock.bin)
  add_dependencies(avr_fixtures avr_fixture_${ARG_NAME})
endfunction()
