/* A small ATmega8 program for end-to-end flash tests: walks an LED pattern from a table in
 * flash over PORTB, with the step delay and a start-up count kept in EEPROM. */

#include <avr/eeprom.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

#ifndef F_CPU
#define F_CPU 1000000UL
#endif
#include <util/delay.h>

static const uint8_t kPattern[] PROGMEM = {
    0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0,
    0x80, 0x00, 0x81, 0x42, 0x24, 0x18, 0x24, 0x42, 0x81, 0x00, 0xAA, 0x55, 0xAA, 0x55,
    0x33, 0xCC, 0x33, 0xCC, 0x0F, 0xF0, 0x0F, 0xF0, 0x3C, 0xC3, 0x3C, 0xC3, 0x00, 0xFF,
};

static const char kBanner[] PROGMEM = "Orovorirur blinker fixture: table in flash, settings in EEPROM";

uint8_t ee_step_ms EEMEM = 125;
uint16_t ee_boot_count EEMEM = 0;
uint8_t ee_greeting[16] EEMEM = "hello, eeprom!";

static void wait_ms(uint8_t ms) {
  while (ms--) _delay_ms(1);
}

int main(void) {
  DDRB = 0xFF;
  uint16_t boots = eeprom_read_word(&ee_boot_count);
  eeprom_update_word(&ee_boot_count, boots + 1);
  const uint8_t step = eeprom_read_byte(&ee_step_ms);
  uint8_t checksum = 0;
  for (uint8_t i = 0; i < sizeof kBanner; ++i) checksum += pgm_read_byte(&kBanner[i]);
  PORTD = checksum;
  for (;;) {
    for (uint8_t i = 0; i < sizeof kPattern; ++i) {
      PORTB = pgm_read_byte(&kPattern[i]);
      wait_ms(step);
    }
  }
}
