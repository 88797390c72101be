// A program whose ELF file holds every memory a chip needs: flash (.text, and .data's initial
// values after it), EEPROM (EEMEM), the fuse bytes (FUSES), the lock byte (LOCKBITS) and the
// signature of the chip it was built for (.signature). Built for the ATmega8 and, to be refused,
// for the ATmega328P.
#include <avr/eeprom.h>
#include <avr/io.h>
#include <avr/signature.h>
#include <stdint.h>

// Internal 8 MHz RC oscillator; boot section neither read nor written by the application.
FUSES = {.low = 0xE4, .high = 0xD9};
LOCKBITS = BLB1_MODE_3;

uint8_t ee_settings[6] EEMEM = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
uint16_t ee_run_count EEMEM = 0x1234;

// Initialised RAM: its initial values sit in flash after the code and are copied at start-up.
volatile char banner[] = "ELF fixture: .data initial values";
volatile uint8_t table[8] = {1, 2, 4, 8, 16, 32, 64, 128};

int main(void) {
  DDRB = 0xFF;
  uint16_t runs = eeprom_read_word(&ee_run_count);
  eeprom_write_word(&ee_run_count, runs + 1);
  for (;;) {
    for (uint8_t i = 0; i < sizeof banner - 1; ++i) {
      PORTB = banner[i] ^ table[i & 7] ^ eeprom_read_byte(&ee_settings[i % 6]);
    }
  }
}
