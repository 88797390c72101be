/* A larger ATmega8 program for end-to-end flash tests (about 2 KB, many pages): checks the
 * EEPROM with table-driven CRCs and PWM-blinks the result through a gamma table, all tables
 * in flash. */

#include <avr/eeprom.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

/* CRC-16/ARC and CRC-8 (poly 0x07) tables, folded by the compiler. */
#define CRC16_STEP(c) (((c) & 1) ? (((c) >> 1) ^ 0xA001u) : ((c) >> 1))
#define CRC16(n) CRC16_STEP(CRC16_STEP(CRC16_STEP(CRC16_STEP( \
    CRC16_STEP(CRC16_STEP(CRC16_STEP(CRC16_STEP((unsigned)(n)))))))))
#define CRC8_STEP(c) ((((c) & 0x80) ? (((c) << 1) ^ 0x07u) : ((c) << 1)) & 0xFFu)
#define CRC8(n) CRC8_STEP(CRC8_STEP(CRC8_STEP(CRC8_STEP( \
    CRC8_STEP(CRC8_STEP(CRC8_STEP(CRC8_STEP((unsigned)(n)))))))))
#define GAMMA(n) ((uint16_t)(((uint32_t)(n) * (n) * (n)) / (255u * 255u / 4u)))

#define X4(f, n) f(n), f((n) + 1), f((n) + 2), f((n) + 3)
#define X16(f, n) X4(f, n), X4(f, (n) + 4), X4(f, (n) + 8), X4(f, (n) + 12)
#define X64(f, n) X16(f, n), X16(f, (n) + 16), X16(f, (n) + 32), X16(f, (n) + 48)
#define X256(f) X64(f, 0), X64(f, 64), X64(f, 128), X64(f, 192)

static const uint16_t kCrc16[256] PROGMEM = {X256(CRC16)};
static const uint8_t kCrc8[256] PROGMEM = {X256(CRC8)};
static const uint16_t kGamma[256] PROGMEM = {X256(GAMMA)};

uint8_t ee_block[64] EEMEM = "The quick brown fox jumps over the lazy dog. 0123456789 ~!";
uint16_t ee_expected_crc EEMEM = 0xFFFF;

static uint16_t crc16(const uint8_t* ee, uint8_t length) {
  uint16_t crc = 0;
  while (length--) {
    crc = (crc >> 8) ^ pgm_read_word(&kCrc16[(crc ^ eeprom_read_byte(ee++)) & 0xFF]);
  }
  return crc;
}

static uint8_t crc8(const uint8_t* ee, uint8_t length) {
  uint8_t crc = 0;
  while (length--) crc = pgm_read_byte(&kCrc8[crc ^ eeprom_read_byte(ee++)]);
  return crc;
}

int main(void) {
  DDRB = 0xFF;
  DDRD = 0xFF;
  const uint16_t crc = crc16(ee_block, sizeof ee_block);
  if (eeprom_read_word(&ee_expected_crc) == 0xFFFF) eeprom_update_word(&ee_expected_crc, crc);
  const uint8_t ok = eeprom_read_word(&ee_expected_crc) == crc;
  PORTD = crc8(ee_block, sizeof ee_block);
  for (uint8_t level = 0;; ++level) {
    const uint16_t duty = pgm_read_word(&kGamma[level]);
    for (uint16_t t = 0; t < 4096; ++t) PORTB = (t < duty) == ok ? 0x01 : 0x00;
  }
}
